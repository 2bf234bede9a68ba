/*
 * Dialog that records a stock entry (cost, quantity and date) for the product whose code is in
 * ModuloDados->vp_cdproduto. That code must be set before construction, because the constructor
 * reads the product from it. An event filter on the date, cost and quantity fields makes Enter
 * move to the next field. Enter in the quantity posts the entry through LancarEntrada. After each
 * entry the labels are filled again from the product as read back from the data module, so they
 * show the totals the entry produced.
 */
#include "stock/u_cad_Entrada_produto.h"

#include <QKeyEvent>

#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Valores.h"
#include "stock/u_CadProdutos.h"
#include "ui_u_cad_Entrada_produto.h"

namespace {
bool ehEnter(const QKeyEvent* tecla)
{
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

void focarESelecionar(QLineEdit* campo)
{
    campo->setFocus();
    campo->selectAll();
}
} // namespace

Tfrm_Cad_entrada_produto::Tfrm_Cad_entrada_produto(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tfrm_Cad_entrada_produto>())
{
    ui->setupUi(this);
    DefinirMascara(ui->edt_dtentrada, QStringLiteral("99/99/9999"));
    // These three fields go through eventFilter so that Enter moves between them instead of being
    // handled by the dialog.
    for (QObject* o : std::initializer_list<QObject*>{ui->edt_dtentrada, ui->edt_valor_custo, ui->edt_qtEntrada})
        o->installEventFilter(this);

    const TEstoque produto = ModuloDados->FEstoque(ModuloDados->vp_cdproduto);
    ui->lbl_produto->setText(produto.var_PRODUTO);
    ui->lbl_valor_de_venda_atual->setText(FormatarValor(produto.var_VALOR_VENDA));
    ui->lbl_qtde_estoque_atual->setText(TextoDeQuantidade(produto.var_QTDE_ATUAL));
    ui->edt_dtentrada->setText(TextoDeData(Hoje()));
}

Tfrm_Cad_entrada_produto::~Tfrm_Cad_entrada_produto() = default;

void Tfrm_Cad_entrada_produto::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Focus starts on the cost, not the date, because the date already holds today's date.
    focarESelecionar(ui->edt_valor_custo);
}

bool Tfrm_Cad_entrada_produto::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only Enter and Return key presses are taken. Every other event, and Enter on any other
    // watched object, goes on to QDialog::eventFilter.
    if (evento->type() == QEvent::KeyPress && ehEnter(static_cast<QKeyEvent*>(evento))) {
        if (objeto == ui->edt_dtentrada) {
            focarESelecionar(ui->edt_valor_custo);
            return true;
        }
        if (objeto == ui->edt_valor_custo) {
            focarESelecionar(ui->edt_qtEntrada);
            return true;
        }
        if (objeto == ui->edt_qtEntrada) {
            // The quantity field keeps its text, so a second Enter posts the same quantity again.
            LancarEntrada();
            // a próxima entrada começa pela quantidade (o Enter do programa já tinha andado adiante)
            ui->edt_qtEntrada->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_Cad_entrada_produto::LancarEntrada()
{
    // Checks run in order: the date, then ValorAceito on both fields, then numeric parsing. The
    // first failure returns with nothing posted.
    QDate data;
    try {
        // DataDeTexto reports a bad date by throwing EConversao, which is caught just below.
        data = DataDeTexto(TextoComMascara(ui->edt_dtentrada));
    } catch (const EConversao&) {
        Dialogos().mensagem(QStringLiteral("Data informada esta errada"));
        return;
    }
    if (!ValorAceito(ui->edt_valor_custo->text(), QStringLiteral("Valor de custo"), ui->edt_valor_custo) ||
        !ValorAceito(ui->edt_qtEntrada->text(), QStringLiteral("Quantidade"), ui->edt_qtEntrada))
        return;
    double custo = 0;
    if (!LerValor(ui->edt_valor_custo->text(), custo)) {
        Dialogos().mensagem(QStringLiteral("Valor informado do Valor de custo está errado"));
        return;
    }
    double qtde = 0;
    if (!LerValor(ui->edt_qtEntrada->text(), qtde)) {
        Dialogos().mensagem(QStringLiteral("Valor informado da quantidade está errada"));
        return;
    }
    const int cdProduto = ModuloDados->vp_cdproduto;
    ModuloDados->LancarEntradaEstoque(cdProduto, custo, qtde, data);
    // quantidade e custo médio são os que a base acabou de apurar com a entrada
    const TEstoque produto = ModuloDados->FEstoque(cdProduto);
    ui->lbl_qtde_estoque_atual->setText(TextoDeQuantidade(produto.var_QTDE_ATUAL));
    // The stock cost label is written only here, not in the constructor.
    ui->lbl_valor_de_custo_do_estoque->setText(FormatarValor(produto.var_VALOR_CUSTO));
}
