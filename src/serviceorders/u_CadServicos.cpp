/*
 * Keeps the service catalogue in a tool dialog. The dialog lists Qry_Servicos in a grid and lets
 * the user add a service with a description and a value, or delete the current row. A double click
 * hands the chosen service and its value back through ModuloDados and closes the dialog. Two
 * screen registrations open the same dialog modally, and the second also sets tag 3 first. The
 * toolbar switches between a browse set (Novo, Buscar, Excluir) and an insert set (Salvar,
 * Cancelar). Saving and deleting both reopen the query so the grid shows the change, and each
 * close through accept, reject or done closes it.
 */
#include "serviceorders/u_CadServicos.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>

#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "ui_u_CadServicos.h"
#include "util/u_alicerce_com.h"

namespace {
// Do menu "Serviços" da janela principal.
const TRegistroTela registroServicos("Servicos", [](QWidget* pai) {
    // The dialog lives on the stack for the modal run and is destroyed when the lambda returns.
    Tfrm_CadServicos frm_CadServicos(pai);
    Dialogos().executarModal(&frm_CadServicos);
});
// Do botão "..." da ordem de serviço: a escolha volta nos campos de passagem.
const TRegistroTela registroEscolherServico("Servicos.Escolher", [](QWidget* pai) {
    Tfrm_CadServicos frm_CadServicos(pai);
    // Setting the tag before the modal run is the only difference from the menu registration.
    frm_CadServicos.setTag(3);
    Dialogos().executarModal(&frm_CadServicos);
});
} // namespace

Tfrm_CadServicos::Tfrm_CadServicos(QWidget* pai) : QDialog(pai), ui(std::make_unique<Ui::Tfrm_CadServicos>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frm_CadServicos"));
    setWindowFlag(Qt::Tool);

    ui->IMG_Novo->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    ui->IMG_Salvar->setIcon(QIcon(QStringLiteral(":/icones/salvar.png")));
    ui->IMG_Excluir->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    ui->IMG_Buscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ui->IMG_Cancelar->setIcon(QIcon(QStringLiteral(":/icones/cancelar.png")));
    connect(ui->IMG_Novo, &QToolButton::clicked, this, &Tfrm_CadServicos::IMG_NovoClick);
    connect(ui->IMG_Salvar, &QToolButton::clicked, this, &Tfrm_CadServicos::IMG_SalvarClick);
    connect(ui->IMG_Cancelar, &QToolButton::clicked, this, &Tfrm_CadServicos::IMG_CancelarClick);
    connect(ui->IMG_Excluir, &QToolButton::clicked, this, &Tfrm_CadServicos::IMG_ExcluirClick);
    // "Buscar ..." fica à mostra mas não faz nada

    DefinirCaixa(ui->edt_Servico, TCaixa::Maiusculas);
    // Matches the 50-character limit that IMG_SalvarClick checks again through ProblemaNoTexto.
    ui->edt_Servico->setMaxLength(50);

    // ao entrar no valor, os pontos de milhar saem; ao sair, tem de ser um número
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        // This runs for every focus change in the application, so it acts only at the moment focus
        // lands on edt_Valor; the widget that lost focus is ignored.
        if (agora == ui->edt_Valor)
            ui->edt_Valor->setText(TirarPontoValor(ui->edt_Valor->text()));
    });
    // On leaving the field the value is checked only for the message and the refocus; the parsed
    // number is thrown away here and parsed again on save.
    AoSairDoCampo(ui->edt_Valor, [this] {
        double valor = 0;
        valorValido(valor);
    });

    ModuloDados->Qry_Servicos->vincular(ui->dbg_Servicos);
    ui->dbg_Servicos->verticalHeader()->hide();
    ui->dbg_Servicos->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Widths are set again on every model reset of Qry_Servicos rather than once, so code width 70
    // and description width 300 survive each reload.
    connect(ModuloDados->Qry_Servicos, &QAbstractItemModel::modelReset, this, [this] {
        ui->dbg_Servicos->setColumnWidth(0, 70);
        ui->dbg_Servicos->setColumnWidth(1, 300);
    });
    ui->dbg_Servicos->horizontalHeader()->setStretchLastSection(true);
    connect(ui->dbg_Servicos, &QAbstractItemView::doubleClicked, this, &Tfrm_CadServicos::dbg_ServicosDblClick);

    // Starts in browse mode; the hide on the next line must come after this call, because
    // modoInclusao(false) shows Excluir.
    modoInclusao(false);
    ui->IMG_Excluir->hide(); // só aparece depois do primeiro salvar ou cancelar
    // The query is opened after the modelReset connection, so a reset caused by this first open
    // also reaches that handler.
    ModuloDados->AbreServicos();
}

Tfrm_CadServicos::~Tfrm_CadServicos() = default;

// Shows exactly one toolbar set: the browse buttons when incluindo is false, Salvar and Cancelar
// when it is true.
void Tfrm_CadServicos::modoInclusao(bool incluindo)
{
    ui->IMG_Novo->setVisible(!incluindo);
    ui->IMG_Buscar->setVisible(!incluindo);
    ui->IMG_Excluir->setVisible(!incluindo);
    ui->IMG_Salvar->setVisible(incluindo);
    ui->IMG_Cancelar->setVisible(incluindo);
}

// Returns true and fills valor only when the text passes ValorAceito, holds no group separator and
// converts. On a ValorAceito failure it returns false with no message of its own, and valor keeps
// whatever the caller put there.
bool Tfrm_CadServicos::valorValido(double& valor)
{
    const QString texto = ui->edt_Valor->text();
    if (!ValorAceito(texto, QStringLiteral("Valor"), ui->edt_Valor))
        return false;
    try {
        // o separador de milhar só sai ao entrar no campo; digitado depois, o valor é recusado
        if (texto.contains(QLocale().groupSeparator()))
            throw EConversao(QStringLiteral("'%1' não é um valor válido").arg(texto).toStdString());
        valor = ValorDeTexto(texto);
        return true;
    } catch (const EConversao& erro) {
        Dialogos().mensagem(QStringLiteral("O valor digitado está inválido : ") + QString::fromUtf8(erro.what()));
        ui->edt_Valor->setFocus();
        return false;
    }
}

// Gives the same visibility as modoInclusao(true); the text fields are not cleared, so text left
// from an earlier entry stays in them.
void Tfrm_CadServicos::IMG_NovoClick()
{
    ui->IMG_Novo->hide();
    ui->IMG_Excluir->hide();
    ui->IMG_Buscar->hide();
    ui->IMG_Salvar->show();
    ui->IMG_Cancelar->show();
}

// Checks run in order: empty description, then description problems, then the value. The first
// failure stops before anything is written; only a full pass saves, returns to browse mode and
// reloads the grid.
void Tfrm_CadServicos::IMG_SalvarClick()
{
    // The text is trimmed first, so a description made only of spaces counts as empty.
    const QString servico = ui->edt_Servico->text().trimmed();
    if (servico.isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Informe a descrição do serviço!"));
        ui->edt_Servico->setFocus();
        return;
    }
    const QString problema = ProblemaNoTexto(servico, 50, QStringLiteral("Descrição do serviço"));
    if (!problema.isEmpty()) {
        Dialogos().mensagem(problema);
        ui->edt_Servico->setFocus();
        return;
    }
    double valor = 0;
    if (!valorValido(valor))
        return;
    ModuloDados->GravarServico(servico, valor);
    modoInclusao(false);
    ModuloDados->AbreServicos();
}

// Clears both fields and returns to browse mode, which also shows Excluir.
void Tfrm_CadServicos::IMG_CancelarClick()
{
    ui->edt_Servico->clear();
    ui->edt_Valor->clear();
    modoInclusao(false);
}

// Puts the toolbar in browse mode but leaves Excluir hidden. It then deletes the current grid row
// by its CDCONTROLE and reloads; this method asks for no confirmation.
void Tfrm_CadServicos::IMG_ExcluirClick()
{
    TDataset* servicos = ModuloDados->Qry_Servicos;
    ui->IMG_Novo->show();
    ui->IMG_Buscar->show();
    ui->IMG_Salvar->hide();
    ui->IMG_Excluir->hide();
    ui->IMG_Cancelar->hide();
    if (servicos->linhaAtual() < 0)
        return; // lista vazia: nada a excluir
    ModuloDados->ExcluirServico(servicos->campo(QStringLiteral("CDCONTROLE")).toInt());
    ModuloDados->AbreServicos();
}

// Takes the current row: the description and a two-decimal value text go into ModuloDados, and the
// dialog closes through accept.
void Tfrm_CadServicos::dbg_ServicosDblClick()
{
    TDataset* servicos = ModuloDados->Qry_Servicos;
    if (servicos->linhaAtual() < 0)
        return;
    ModuloDados->vServicoSelecionado = servicos->campo(QStringLiteral("SERVICO")).toString();
    // duas casas, sem separador de milhar: a ordem de serviço lê o texto de volta como número
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    // Example: a VALOR of 1234.5 gives '1234.50' or '1234,50', depending on the default locale's
    // decimal mark, and never '1,234.50'.
    ModuloDados->vValorServicoSelecionado = local.toString(servicos->campo(QStringLiteral("VALOR")).toDouble(), 'f', 2);
    accept();
}

void Tfrm_CadServicos::keyPressEvent(QKeyEvent* evento)
{
    // a janela não fecha com Esc
    if (evento->key() == Qt::Key_Escape) {
        // Accepting the event keeps QDialog from turning Esc into reject.
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Runs for accept and reject alike, so the shared query is closed however the dialog ends.
void Tfrm_CadServicos::done(int resultado)
{
    ModuloDados->Qry_Servicos->fechar();
    QDialog::done(resultado);
}
