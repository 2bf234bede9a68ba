/*
 * Gives screens one place for modal boxes: Dialogos returns the installed implementation or, when
 * none is installed, TDialogosReais, built on Qt's message, input and file boxes parented to the
 * active window. Tests swap it through InstalarDialogos without passing ownership. Boxes with an
 * empty title use TituloDoPrograma, which falls back to the application name until
 * DefinirTituloDoPrograma sets one.
 */
#include "core/u_Dialogos.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// As caixas de verdade, com os textos e botões do programa.
class TDialogosReais : public IDialogos
{
public:
    void mensagem(const QString& texto, const QString& titulo, TIcone icone) override
    {
        QMessageBox caixa(iconeQt(icone), titulo.isEmpty() ? TituloDoPrograma() : titulo, texto, QMessageBox::Ok,
                          QApplication::activeWindow());
        caixa.exec();
    }

    bool pergunta(const QString& texto, const QString& titulo, bool simPadrao) override
    {
        QMessageBox caixa(QMessageBox::Question, titulo.isEmpty() ? TituloDoPrograma() : titulo, texto,
                          QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        // The standard Yes/No buttons get fixed Portuguese labels; the result is still compared
        // against QMessageBox::Yes.
        caixa.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
        caixa.button(QMessageBox::No)->setText(QStringLiteral("Não"));
        caixa.setDefaultButton(simPadrao ? QMessageBox::Yes : QMessageBox::No);
        return caixa.exec() == QMessageBox::Yes;
    }

    bool entrada(const QString& titulo, const QString& rotulo, QString& valor) override
    {
        bool ok = false;
        // valor is the initial text and is only overwritten on OK, so a cancel keeps what the
        // caller passed.
        const QString lido =
            QInputDialog::getText(QApplication::activeWindow(), titulo, rotulo, QLineEdit::Normal, valor, &ok);
        if (ok)
            valor = lido;
        return ok;
    }

    QString escolherArquivo(const QString& titulo, const QString& filtro, const QString& pasta) override
    {
        // a do Qt, e não a do ambiente gráfico: a do Qt fala português com as traduções que o programa carrega
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), titulo, pasta, filtro, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    }

    int executarModal(QDialog* janela) override { return janela->exec(); }

private:
    static QMessageBox::Icon iconeQt(TIcone icone)
    {
        switch (icone) {
        case TIcone::Informacao:
            return QMessageBox::Information;
        case TIcone::Aviso:
            return QMessageBox::Warning;
        case TIcone::Erro:
            return QMessageBox::Critical;
        case TIcone::Pergunta:
            return QMessageBox::Question;
        case TIcone::Nenhum:
            break;
        }
        // Nenhum, and any value outside the enum, end up with NoIcon.
        return QMessageBox::NoIcon;
    }
};

TDialogosReais g_reais;
QString g_tituloDoPrograma;
IDialogos* g_atual = nullptr;

} // namespace

IDialogos& Dialogos()
{
    // The real implementation is a static object needing no setup; a null g_atual selects it.
    return g_atual ? *g_atual : static_cast<IDialogos&>(g_reais);
}

void InstalarDialogos(IDialogos* dialogos)
{
    g_atual = dialogos;
}

QString TituloDoPrograma()
{
    // An empty title given to DefinirTituloDoPrograma also falls back to the application name.
    return g_tituloDoPrograma.isEmpty() ? QApplication::applicationName() : g_tituloDoPrograma;
}

void DefinirTituloDoPrograma(const QString& titulo)
{
    g_tituloDoPrograma = titulo;
}
