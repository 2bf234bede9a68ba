#include "core/u_Dialogos.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int MARGEM_DA_BARRA_DE_TITULO = 140;

// As caixas de verdade, com os textos e botões do programa.
class TDialogosReais : public IDialogos
{
public:
    void mensagem(const QString& texto, const QString& titulo, TIcone icone) override
    {
        QMessageBox caixa(iconeQt(icone), titulo.isEmpty() ? TituloDoPrograma() : titulo, texto, QMessageBox::Ok,
                          QApplication::activeWindow());
        GarantirLarguraDoTitulo(caixa);
        caixa.exec();
    }

    bool pergunta(const QString& texto, const QString& titulo, bool simPadrao) override
    {
        QMessageBox caixa(QMessageBox::Question, titulo.isEmpty() ? TituloDoPrograma() : titulo, texto,
                          QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        caixa.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
        caixa.button(QMessageBox::No)->setText(QStringLiteral("Não"));
        caixa.setDefaultButton(simPadrao ? QMessageBox::Yes : QMessageBox::No);
        GarantirLarguraDoTitulo(caixa);
        return caixa.exec() == QMessageBox::Yes;
    }

    bool entrada(const QString& titulo, const QString& rotulo, QString& valor) override
    {
        QInputDialog caixa(QApplication::activeWindow());
        caixa.setWindowTitle(titulo);
        caixa.setLabelText(rotulo);
        caixa.setTextValue(valor);
        // o QInputDialog fixa o próprio tamanho pelo conteúdo: a largura vai no campo
        if (auto* campo = caixa.findChild<QLineEdit*>())
            campo->setMinimumWidth(LarguraParaOTitulo(caixa, titulo) -
                                   2 * caixa.style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
        if (caixa.exec() != QDialog::Accepted)
            return false;
        valor = caixa.textValue();
        return true;
    }

    QString escolherArquivo(const QString& titulo, const QString& filtro, const QString& pasta) override
    {
        // a do Qt, e não a do ambiente gráfico: a do Qt fala português com as traduções que o programa carrega
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), titulo, pasta, filtro, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    }

    int executarModal(QDialog* janela) override { return janela->exec(); }

private:
    // Caixa pequena com título longo ("Digite o Número da ordem"): a barra de título corta o texto.
    // Largura para o título em negrito mais o ícone e os três botões da barra.
    static int LarguraParaOTitulo(const QWidget& caixa, const QString& titulo)
    {
        QFont fonte = caixa.font();
        fonte.setBold(true);
        return QFontMetrics(fonte).horizontalAdvance(titulo) + MARGEM_DA_BARRA_DE_TITULO;
    }

    // A caixa de mensagem calcula a própria largura pelo texto; um espaçador na grade dela garante
    // a do título (a grade fica dona dele).
    static void GarantirLarguraDoTitulo(QMessageBox& caixa)
    {
        if (auto* grade = qobject_cast<QGridLayout*>(caixa.layout()))
            grade->addItem(new QSpacerItem(LarguraParaOTitulo(caixa, caixa.windowTitle()), 0, QSizePolicy::Minimum,
                                           QSizePolicy::Fixed),
                           grade->rowCount(), 0, 1, grade->columnCount());
    }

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
        return QMessageBox::NoIcon;
    }
};

TDialogosReais g_reais;
QString g_tituloDoPrograma;
IDialogos* g_atual = nullptr;

} // namespace

IDialogos& Dialogos()
{
    return g_atual ? *g_atual : static_cast<IDialogos&>(g_reais);
}

void InstalarDialogos(IDialogos* dialogos)
{
    g_atual = dialogos;
}

QString TituloDoPrograma()
{
    return g_tituloDoPrograma.isEmpty() ? QApplication::applicationName() : g_tituloDoPrograma;
}

void DefinirTituloDoPrograma(const QString& titulo)
{
    g_tituloDoPrograma = titulo;
}
