#include "customers/u_Ficha_do_Cliente.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_Janelas.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "sales/u_CobrancaPix.h"
#include "ui_u_Ficha_do_Cliente.h"
#include "util/u_Pix.h"

namespace {

// Colunas de RECEBER na ordem da grade, com os títulos.
const QVector<QPair<QString, QString>> kColunas{
    {QStringLiteral("CDCONTROLE"), QStringLiteral("Cont.")},
    {QStringLiteral("CDCLIENTE"), QStringLiteral("Cód.cliente")},
    {QStringLiteral("NRVENDA"), QStringLiteral("Nro. da Venda")},
    {QStringLiteral("DATA_DA_DIVIDA"), QStringLiteral("Data da conta")},
    {QStringLiteral("DATA_RECEBIMENTO"), QStringLiteral("Data do recebimento")},
    {QStringLiteral("VALOR_DEVIDO"), QStringLiteral("R$ devido")},
    {QStringLiteral("VALOR_PAGO"), QStringLiteral("R$ Pago")}};

// Cada célula com a cor da situação da conta da sua linha; os valores à direita.
class TDelegadoContas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const TDataset* contas = ModuloDados->qry_Contas;
        const QVariant pago = contas->valor(indice.row(), QStringLiteral("VALOR_PAGO"));
        const QVariant devido = contas->valor(indice.row(), QStringLiteral("VALOR_DEVIDO"));
        const QColor normal = CorDoTextoDaConta(pago, devido, opcao->palette, false);
        if (normal.isValid()) {
            // a linha selecionada também mostra a situação
            opcao->palette.setColor(QPalette::Text, normal);
            opcao->palette.setColor(QPalette::HighlightedText, CorDoTextoDaConta(pago, devido, opcao->palette, true));
        }
        if (indice.column() == contas->colunaDe(QStringLiteral("VALOR_DEVIDO")) ||
            indice.column() == contas->colunaDe(QStringLiteral("VALOR_PAGO")))
            opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

QColor CorDaConta(const QVariant& valorPago, const QVariant& valorDevido)
{
    // comparados como números, exatamente (NUMERIC(18,2) chega como double)
    const double pago = valorPago.toDouble();
    const double devido = valorDevido.toDouble();
    if (pago == 0)
        return QColor(Qt::red);
    if (pago == devido)
        return QColor(Qt::blue);
    if (pago < devido)
        return QColor(0x80, 0x80, 0x00); // oliva
    return QColor();
}

namespace {
double luminancia(const QColor& cor)
{
    auto canal = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(cor.redF()) + 0.7152 * canal(cor.greenF()) + 0.0722 * canal(cor.blueF());
}
} // namespace

double ContrasteEntre(const QColor& a, const QColor& b)
{
    const double la = luminancia(a);
    const double lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor CorDoTextoDaConta(const QVariant& valorPago, const QVariant& valorDevido, const QPalette& paleta,
                         bool selecionada)
{
    const QColor cor = CorDaConta(valorPago, valorDevido);
    if (!cor.isValid())
        return cor;
    // nos estilos escuros as cores puras quase somem no fundo: o mesmo tom, mais claro
    QColor tom = paleta.color(QPalette::Base).lightness() < 128 ? cor.lighter(160) : cor;
    if (!selecionada)
        return tom;
    // sobre a barra de seleção, o mesmo tom clareado ou escurecido até ler bem (contraste 4,5)
    const QColor fundo = paleta.color(QPalette::Highlight);
    const bool clarear = luminancia(fundo) < 0.18;
    for (int passo = 0; passo < 20 && ContrasteEntre(tom, fundo) < 4.5; ++passo)
        tom = clarear ? tom.lighter(125) : tom.darker(125);
    if (ContrasteEntre(tom, fundo) < 4.5)
        tom = clarear ? QColor(Qt::white) : QColor(Qt::black);
    return tom;
}

Tfrm_Ficha_Do_Cliente::Tfrm_Ficha_Do_Cliente(QWidget* pai)
    : QDialog(pai), ui(std::make_unique<Ui::Tfrm_Ficha_Do_Cliente>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frm_Ficha_Do_Cliente"));

    QFont grande = ui->pn_cliente->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    ui->pn_cliente->setFont(grande);

    TDataset* contas = ModuloDados->qry_Contas;
    for (const auto& coluna : kColunas)
        contas->definirTitulo(coluna.first, coluna.second);
    contas->vincular(ui->dbg_Contas);
    QFont negrito = ui->dbg_Contas->font();
    negrito.setBold(true);
    ui->dbg_Contas->setFont(negrito);
    ui->dbg_Contas->setItemDelegate(new TDelegadoContas(ui->dbg_Contas));
    ui->dbg_Contas->verticalHeader()->hide();
    ui->dbg_Contas->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    ui->dbg_Contas->horizontalHeader()->setStretchLastSection(true);
    connect(contas, &QAbstractItemModel::modelReset, this, &Tfrm_Ficha_Do_Cliente::ajustarColunas);

    QFont fonteBotao = ui->pn_baixar_venda->font();
    fonteBotao.setBold(true);
    fonteBotao.setPointSizeF(fonteBotao.pointSizeF() * 1.2);
    ui->pn_baixar_venda->setFont(fonteBotao);
    ui->pn_baixar_venda->setCursor(Qt::PointingHandCursor);
    ui->pn_baixar_venda->installEventFilter(this);
    pintarBotao(QPalette::Button);
    // sem chave PIX na empresa o botão nem aparece
    ui->btn_CobrarPix->setVisible(!ModuloDados->FEmpresa().var_PIX_CHAVE.isEmpty());
    connect(ui->btn_CobrarPix, &QPushButton::clicked, this, &Tfrm_Ficha_Do_Cliente::btn_CobrarPixClick);
}

Tfrm_Ficha_Do_Cliente::~Tfrm_Ficha_Do_Cliente()
{
    // fechar a ficha fecha a lista de contas
    if (ModuloDados)
        ModuloDados->qry_Contas->fechar();
}

void Tfrm_Ficha_Do_Cliente::CarregarCliente(int cdCliente)
{
    // o nome vem do próprio cliente: quem abre (a lista de vendas) pode ter outra linha atual
    // na lista de clientes
    m_cliente = cdCliente;
    ui->pn_cliente->setText(ModuloDados->FCliente(cdCliente).var_NOME);
    ModuloDados->AbrirContasReceber(cdCliente);
}

void Tfrm_Ficha_Do_Cliente::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    CentralizarNaTela(this);
    ui->dbg_Contas->setFocus();
}

bool Tfrm_Ficha_Do_Cliente::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ui->pn_baixar_venda) {
        switch (evento->type()) {
        case QEvent::Enter:
            pintarBotao(QPalette::Highlight);
            break;
        case QEvent::Leave:
            pintarBotao(QPalette::Button);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton &&
                ui->pn_baixar_venda->rect().contains(static_cast<QMouseEvent*>(evento)->position().toPoint())) {
                pn_baixar_vendaClick();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_Ficha_Do_Cliente::pintarBotao(QPalette::ColorRole cor)
{
    QPalette cores = ui->pn_baixar_venda->palette();
    cores.setColor(QPalette::Window, palette().color(cor));
    cores.setColor(QPalette::WindowText,
                   palette().color(cor == QPalette::Highlight ? QPalette::HighlightedText : QPalette::ButtonText));
    ui->pn_baixar_venda->setPalette(cores);
}

void Tfrm_Ficha_Do_Cliente::ajustarColunas()
{
    // títulos inteiros (o cabeçalho pode ser negrito no estilo escolhido), com uma folga
    ui->dbg_Contas->resizeColumnsToContents();
    for (int c = 0; c + 1 < ModuloDados->qry_Contas->columnCount(); ++c)
        ui->dbg_Contas->setColumnWidth(c, ui->dbg_Contas->columnWidth(c) + 16);
}

void Tfrm_Ficha_Do_Cliente::pn_baixar_vendaClick()
{
    TDataset* contas = ModuloDados->qry_Contas;
    if (!contas->ativo() || contas->linhaAtual() < 0)
        return;
    const int conta = contas->campo(QStringLiteral("CDCONTROLE")).toInt();
    const double pago = contas->campo(QStringLiteral("VALOR_PAGO")).toDouble();
    const double devido = contas->campo(QStringLiteral("VALOR_DEVIDO")).toDouble();

    if (pago == devido) {
        Dialogos().mensagem(QStringLiteral("Esta conta já foi paga!"));
        return;
    }
    if (pago < devido && !contas->campo(QStringLiteral("DATA_RECEBIMENTO")).isNull()) {
        Dialogos().mensagem(QStringLiteral("Esta conta já foi paga parcialmente, você deve quitar a conta cujo valor "
                                           "ainda não teve nenhum recebimento !"));
        return;
    }

    if (Dialogos().pergunta(QStringLiteral("Cliente vai pagar todo o valor?"), QStringLiteral("Atenção"), false)) {
        if (!gravarPagamento(conta, [conta] { ModuloDados->QuitartotalReceber(conta); }))
            return;
        // a lista já mostra a conta quitada, mesmo que o recibo não chegue a sair
        reabrirContas(conta);
        ModuloDados->ImprimirRecibo(conta);
        return;
    }

    QString texto = QStringLiteral("0");
    if (!Dialogos().entrada(QStringLiteral("Informe o valor pago"), QStringLiteral("Valor pago"), texto))
        return; // cancelar vale o "0" de antes: nada acontece
    double valor = 0;
    try {
        valor = ValorDeTexto(texto);
    } catch (const EConversao& erro) {
        Dialogos().mensagem(QStringLiteral("Erro ao digitar o valor, parece ter sido digitado incorretamente! ") +
                            QString::fromUtf8(erro.what()));
        return;
    }
    // zero ou menos (também o que arredonda para 0,00 na base) não é pagamento: nada acontece
    if (EmCentavos(valor) <= 0)
        return;
    // pago a mais não existe numa conta: um zero a mais na digitação deixaria a conta com crédito falso
    if (EmCentavos(valor) > EmCentavos(devido)) {
        Dialogos().mensagem(QStringLiteral("Atenção\nO valor pago (%1) é maior que o valor devido (%2). "
                                           "Para quitar a conta inteira, responda Sim à pergunta.")
                                .arg(FormatarValor(valor), FormatarValor(devido)));
        return;
    }
    if (gravarPagamento(conta, [conta, valor] { ModuloDados->QuitarpartetotalReceber(conta, valor); }))
        reabrirContas(conta);
}

void Tfrm_Ficha_Do_Cliente::btn_CobrarPixClick()
{
    TDataset* contas = ModuloDados->qry_Contas;
    if (!contas->ativo() || contas->linhaAtual() < 0)
        return;
    const qint64 falta = EmCentavos(contas->campo(QStringLiteral("VALOR_DEVIDO")).toDouble()) -
                         EmCentavos(contas->campo(QStringLiteral("VALOR_PAGO")).toDouble());
    if (falta <= 0) {
        Dialogos().mensagem(QStringLiteral("Esta conta já foi paga!"));
        return;
    }
    const int conta = contas->campo(QStringLiteral("CDCONTROLE")).toInt();
    const int venda = contas->campo(QStringLiteral("NRVENDA")).toInt();
    MostrarCobrancaPix(this, falta / 100.0, IdentificadorPix(QStringLiteral("CONTA"), conta),
                       venda > 0 ? QStringLiteral("Conta da venda nº %1").arg(venda)
                                 : QStringLiteral("Conta nº %1").arg(conta));
}

bool Tfrm_Ficha_Do_Cliente::gravarPagamento(int conta, const std::function<void()>& gravacao)
{
    try {
        gravacao(); // uma transação só: falhou, nada fica gravado
        return true;
    } catch (const EErroBanco& erro) {
        Dialogos().mensagem(QStringLiteral("Atenção\nO pagamento da conta %1 não foi gravado.\n").arg(conta) +
                                QString::fromUtf8(erro.what()),
                            QString(), TIcone::Erro);
        return false;
    }
}

void Tfrm_Ficha_Do_Cliente::reabrirContas(int conta)
{
    // as contas do cliente da ficha (a linha atual da lista de clientes pode ser outra), com a
    // mesma conta selecionada
    ModuloDados->AbrirContasReceber(m_cliente);
    ModuloDados->qry_Contas->localizar(QStringLiteral("CDCONTROLE"), conta);
}

// Para o cliente vCDCONTROLE_CLIENTE: o menu do cadastro de clientes põe ali a linha atual da
// lista; a lista de vendas, o cliente da venda.
static TRegistroTela g_telaFichaCliente("FichaCliente", [](QWidget* pai) {
    Tfrm_Ficha_Do_Cliente frm_Ficha_Do_Cliente(pai);
    frm_Ficha_Do_Cliente.CarregarCliente(ModuloDados->vCDCONTROLE_CLIENTE);
    if (ModuloDados->qry_Contas->registros() == 0) {
        Dialogos().mensagem(QStringLiteral("Este cliente não tem contas abertas!"));
        return;
    }
    Dialogos().executarModal(&frm_Ficha_Do_Cliente);
});
