/*
 * Dialog that edits the WhatsApp message template of each situation listed by ModelosAviso,
 * keeping every edited text in m_textos by key until saving. List rows are added in ModelosAviso
 * order, so row i and ModelosAviso().at(i) are always the same situation. Picking a row loads its
 * text into the editor; typing copies the text back into m_textos and rebuilds the example below.
 * Saving checks every template before writing any, then writes them all in one transaction.
 */
#include "company/u_MensagensWhatsApp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "util/u_WhatsApp.h"

Tfrm_MensagensWhatsApp::Tfrm_MensagensWhatsApp(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frm_MensagensWhatsApp"));
    setWindowTitle(QStringLiteral("Mensagens do WhatsApp"));
    resize(760, 460);
    auto* grade = new QGridLayout(this);

    m_situacoes = new QListWidget(this);
    m_situacoes->setObjectName(QStringLiteral("lst_Situacoes"));
    m_situacoes->setMaximumWidth(220);
    for (const TModeloAviso& m : ModelosAviso()) {
        m_situacoes->addItem(m.titulo);
        // Starts from MensagemWhatsApp, so a situation with no stored text shows its default.
        m_textos.insert(m.chave, ModuloDados->MensagemWhatsApp(m.chave));
    }
    grade->addWidget(m_situacoes, 0, 0, 3, 1);

    m_modelo = new QPlainTextEdit(this);
    m_modelo->setObjectName(QStringLiteral("mem_Modelo"));
    grade->addWidget(m_modelo, 0, 1);

    auto* campos = new QLabel(QStringLiteral("Campos: ") + NomesDosCamposAviso().join(QStringLiteral("  ")) +
                                  QStringLiteral("\n{data}: prazo para retirar (recebido), data da finalização, "
                                                 "da devolução, do retorno ou o fim da garantia (retirado)."),
                              this);
    campos->setObjectName(QStringLiteral("lbl_Campos"));
    campos->setWordWrap(true);
    grade->addWidget(campos, 1, 1);

    m_exemplo = new QLabel(this);
    m_exemplo->setObjectName(QStringLiteral("lbl_Exemplo"));
    m_exemplo->setWordWrap(true);
    m_exemplo->setFrameShape(QFrame::StyledPanel);
    m_exemplo->setMinimumHeight(70);
    m_exemplo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grade->addWidget(m_exemplo, 2, 1);

    auto* botoes = new QHBoxLayout;
    auto* padrao = new QPushButton(QStringLiteral("Texto &padrão"), this);
    padrao->setObjectName(QStringLiteral("btn_Padrao"));
    auto* salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    salvar->setObjectName(QStringLiteral("btn_Salvar"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btn_Fechar"));
    botoes->addWidget(padrao);
    botoes->addStretch(1);
    botoes->addWidget(salvar);
    botoes->addWidget(fechar);
    grade->addLayout(botoes, 3, 0, 1, 2);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(0, 1);

    connect(m_situacoes, &QListWidget::currentRowChanged, this, &Tfrm_MensagensWhatsApp::mostrarSituacao);
    // Each edit is stored at once under the current row's key, so switching rows never loses text.
    connect(m_modelo, &QPlainTextEdit::textChanged, this, [this] {
        m_textos[chaveAtual()] = m_modelo->toPlainText();
        atualizarExemplo();
    });
    connect(salvar, &QPushButton::clicked, this, &Tfrm_MensagensWhatsApp::btn_SalvarClick);
    connect(padrao, &QPushButton::clicked, this, &Tfrm_MensagensWhatsApp::btn_PadraoClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // The signal is already connected, so selecting row 0 calls mostrarSituacao and fills the
    // editor and the example.
    m_situacoes->setCurrentRow(0);
}

QString Tfrm_MensagensWhatsApp::chaveAtual() const
{
    // With no current row (-1), qMax falls back to row 0.
    const int linha = qMax(0, m_situacoes->currentRow());
    return ModelosAviso().at(linha).chave;
}

void Tfrm_MensagensWhatsApp::mostrarSituacao(int linha)
{
    if (linha < 0)
        return;
    // textChanged is blocked while loading, so setPlainText does not write back into m_textos; the
    // example is then refreshed once by hand.
    const QSignalBlocker bloqueio(m_modelo);
    m_modelo->setPlainText(m_textos.value(ModelosAviso().at(linha).chave));
    atualizarExemplo();
}

void Tfrm_MensagensWhatsApp::atualizarExemplo()
{
    // Uses fixed sample values. The store name is read through FEmpresa on every call, which means
    // on every keystroke.
    TCamposAviso exemplo;
    exemplo.cliente = QStringLiteral("MARIA");
    exemplo.os = QStringLiteral("1234");
    exemplo.aparelho = QStringLiteral("SAMSUNG GALAXY A12");
    exemplo.valor = FormatarValor(150);
    exemplo.data = TextoDeData(QDate(2025, 3, 15));
    exemplo.loja = ModuloDados->FEmpresa().var_NOEMPRESA.trimmed();
    m_exemplo->setText(QStringLiteral("Exemplo: ") + MontarMensagem(m_modelo->toPlainText(), exemplo));
}

// Not blocked: the default flows through textChanged into m_textos and the example, but it is
// written to the database only on Salvar.
void Tfrm_MensagensWhatsApp::btn_PadraoClick()
{
    m_modelo->setPlainText(ModelosAviso().at(qMax(0, m_situacoes->currentRow())).padrao);
}

void Tfrm_MensagensWhatsApp::btn_SalvarClick()
{
    // todos conferidos antes de gravar: ou grava os cinco, ou nenhum
    for (int i = 0; i < ModelosAviso().size(); ++i) {
        const TModeloAviso& m = ModelosAviso().at(i);
        // Each text is limited to 1000. The first problem selects its row, which loads that text,
        // and then shows the message.
        const QString problema = ProblemaNoTexto(m_textos.value(m.chave), 1000, m.titulo);
        if (!problema.isEmpty()) {
            m_situacoes->setCurrentRow(i);
            Dialogos().mensagem(problema);
            m_modelo->setFocus();
            return;
        }
    }
    ModuloDados->EmTransacao([this] {
        for (const TModeloAviso& m : ModelosAviso())
            ModuloDados->GravarMensagemWhatsApp(m.chave, m_textos.value(m.chave));
    });
    // The dialog stays open after saving.
    Dialogos().mensagem(QStringLiteral("Confirmado\nMensagens do WhatsApp gravadas."));
}

static TRegistroTela g_telaMensagensWhatsApp("MensagensWhatsApp", [](QWidget* pai) {
    Tfrm_MensagensWhatsApp frm_MensagensWhatsApp(pai);
    Dialogos().executarModal(&frm_MensagensWhatsApp);
});
