/*
 * Shows a dialog that lists sales with their line total and whether they are paid. The list can be
 * filtered by sale number, by customer name or by a date period. From the selected sale the user
 * can print it, delete it or settle it. The constructor prepares an unfiltered query through
 * Listagem, binds it to the grid and wires the buttons, the context menu and Enter on the date
 * fields. btnBuscarClick and buscarPeriodo only store the filter in m_filtro, m_numero, m_nome,
 * m_periodo, m_inicio and m_fim; reabrir turns that state into SQL and parameters and reopens the
 * dataset. Button enablement follows the dataset's current row and whether the target screens are
 * available.
 */
#include "sales/u_Lista_Vendas.h"

#include <QFontMetrics>
#include <algorithm>

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>

#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "ui_u_Lista_Vendas.h"

namespace {

// Registers the "ListaVendas" screen. The form is built on the stack inside the factory, so it
// exists only while the modal call runs.
const TRegistroTela registroListaVendas("ListaVendas", [](QWidget* pai) {
    Tfrm_Lista_Vendas frm_Lista_Vendas(pai);
    Dialogos().executarModal(&frm_Lista_Vendas);
});

// True only for a KeyPress whose key is Return or keypad Enter. The type check comes first, so the
// cast to QKeyEvent is only reached for key events.
bool ehEnter(const QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<const QKeyEvent*>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// A listagem: uma linha por venda que tem linhas (as mesmas do GROUP BY em V_IMPRESSAO_VENDA),
// com o total das linhas; a restrição ("AND ...") vem antes da ordem. Lida de VENDA e não da
// visão agrupada: a ordem (data e, no mesmo dia, número) vem do índice de DATA_VENDA e a primeira
// tela sai sem agrupar e ordenar todas as linhas de venda da loja. Pelo nome do cliente, as vendas
// vêm de VENDAS_POR_CLIENTE, já nessa ordem (com o período, se houver).
QStringList Listagem(const QStringList& restricao, bool peloNome = false)
{
    // PAGO is selected only so the situation text can be derived and the column hidden later. The
    // cast to VARCHAR(13) fits "Venda quitada", which has 13 characters; "Venda aberta" has 12.
    QStringList linhas{QStringLiteral("SELECT"),
                       QStringLiteral("V.nrvenda,"),
                       QStringLiteral("V.data_venda,"),
                       QStringLiteral("V.cliente,"),
                       QStringLiteral("V.pago,"),
                       QStringLiteral("(SELECT SUM(I.valor_total) FROM ITENS_VENDA I WHERE I.nrvenda = V.nrvenda) "
                                      "TOTAL_DA_VENDA,"),
                       // a situação sai do PAGO; vazio ou nulo é venda aberta
                       QStringLiteral("CAST(TRIM(IIF(V.pago = 'S', 'Venda quitada', 'Venda aberta')) AS VARCHAR(13)) SITUACAO")};
    // Filtering by name, the procedure supplies only the sale numbers, and the join back to VENDA
    // brings the same columns as the unfiltered branch.
    if (peloNome)
        linhas << QStringLiteral("FROM VENDAS_POR_CLIENTE(:CLIENTE, :DTINICIAL, :DTFINAL) B")
               << QStringLiteral("JOIN VENDA V ON V.NRVENDA = B.NRVENDA");
    else
        linhas << QStringLiteral("FROM VENDA V");
    // The WHERE clause is always present, so every restriction passed in can start with "AND".
    linhas << QStringLiteral("WHERE EXISTS (SELECT 1 FROM ITENS_VENDA I WHERE I.nrvenda = V.nrvenda)");
    // An empty restriction adds nothing, which leaves every sale that has lines.
    linhas << restricao;
    // An ORDER BY here would replace the order the procedure already returns, so it is added only
    // outside the name filter.
    if (!peloNome)
        linhas << QStringLiteral("ORDER BY V.DATA_VENDA, V.NRVENDA");
    return linhas;
}

// A field counts as filled only when SemDigitos does not flag its masked text. The mask keeps the
// separators, so an untouched field is not the empty string.
bool DataPreenchida(const QLineEdit* campo)
{
    return !SemDigitos(TextoComMascara(campo));
}

} // namespace

Tfrm_Lista_Vendas::Tfrm_Lista_Vendas(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tfrm_Lista_Vendas>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::Tool);
    // Both date fields share the same day/month/year mask, which DataDeTexto later parses.
    DefinirMascara(ui->edt_DtInicial, QStringLiteral("99/99/9999"));
    DefinirMascara(ui->edt_Dtfinal, QStringLiteral("99/99/9999"));
    // Only digits, or nothing, can be typed. A number text can therefore fail toInt only by
    // exceeding int range, for example "99999999999".
    ui->edt_NrVenda->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui->edt_NrVenda));
    DefinirCaixa(ui->edt_cliente, TCaixa::Maiusculas);

    // The dataset is parented to the form. Its SQL is set here, but it is not opened in this
    // constructor, so the grid fills on the first search.
    m_vendas = new TDataset(QStringLiteral("Qry_Vendas"), this);
    m_vendas->setSQL(Listagem({}));
    m_vendas->definirTitulo(QStringLiteral("NRVENDA"), QStringLiteral("Nro da Venda"));
    m_vendas->definirTitulo(QStringLiteral("DATA_VENDA"), QStringLiteral("Data da Venda"));
    m_vendas->definirTitulo(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"));
    m_vendas->definirTitulo(QStringLiteral("TOTAL_DA_VENDA"), QStringLiteral("Total da venda"));
    m_vendas->definirTitulo(QStringLiteral("SITUACAO"), QStringLiteral("Situação"));
    m_vendas->vincular(ui->dbg_Lista_Vendas);
    // linhas da altura do texto, como nas outras grades
    ui->dbg_Lista_Vendas->verticalHeader()->hide();
    // Row height is the font height plus 6 pixels.
    ui->dbg_Lista_Vendas->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Hiding PAGO and setting the widths run again after every model reset, so each reopen in
    // reabrir gets the same layout.
    connect(m_vendas, &QAbstractItemModel::modelReset, this, &Tfrm_Lista_Vendas::ajustarColunas);
    // Both signals re-evaluate the buttons: moving the current row and closing the dataset can
    // each change whether a sale is selected.
    connect(m_vendas, &TDataset::linhaAtualMudou, this, &Tfrm_Lista_Vendas::atualizarBotoes);
    connect(m_vendas, &TDataset::fechou, this, &Tfrm_Lista_Vendas::atualizarBotoes);

    auto* menu = new QMenu(this);
    QAction* imprimir = menu->addAction(QStringLiteral("Imprimir "), this, &Tfrm_Lista_Vendas::btnImprimirVendaClick);
    imprimir->setObjectName(QStringLiteral("Imprimir1"));
    imprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The action is added to the grid and given a widget shortcut context, so Ctrl+P prints only
    // while the grid has focus.
    ui->dbg_Lista_Vendas->addAction(imprimir);
    imprimir->setShortcutContext(Qt::WidgetShortcut);
    ui->dbg_Lista_Vendas->setContextMenuPolicy(Qt::CustomContextMenu);
    // When the menu opens, the menu item copies the print button's enabled state.
    // btnImprimirVendaClick checks the row and the screen again anyway.
    connect(ui->dbg_Lista_Vendas, &QWidget::customContextMenuRequested, this, [this, menu, imprimir](const QPoint& p) {
        imprimir->setEnabled(ui->btnImprimirVenda->isEnabled());
        menu->popup(ui->dbg_Lista_Vendas->viewport()->mapToGlobal(p));
    });

    connect(ui->btnBuscar, &QPushButton::clicked, this, &Tfrm_Lista_Vendas::btnBuscarClick);
    connect(ui->btnImprimirVenda, &QPushButton::clicked, this, &Tfrm_Lista_Vendas::btnImprimirVendaClick);
    connect(ui->btnExcluir, &QPushButton::clicked, this, &Tfrm_Lista_Vendas::btnExcluirClick);
    connect(ui->btnQuitar, &QPushButton::clicked, this, &Tfrm_Lista_Vendas::btnQuitarClick);
    // The form filters its own date fields to handle Enter in eventFilter.
    ui->edt_DtInicial->installEventFilter(this);
    ui->edt_Dtfinal->installEventFilter(this);
    atualizarBotoes();
}

Tfrm_Lista_Vendas::~Tfrm_Lista_Vendas() = default;

// The dataset is closed whether the dialog is accepted or rejected, before the base class finishes
// it.
void Tfrm_Lista_Vendas::done(int resultado)
{
    m_vendas->fechar();
    QDialog::done(resultado);
}

// Enter in the start date moves to the end date, and Enter in the end date runs the period search.
// Returning true consumes the key, so the dialog does not also treat it as Enter.
bool Tfrm_Lista_Vendas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (ehEnter(evento)) {
        if (objeto == ui->edt_DtInicial) {
            ui->edt_Dtfinal->setFocus();
            return true;
        }
        if (objeto == ui->edt_Dtfinal) {
            buscarPeriodo();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_Lista_Vendas::ajustarColunas()
{
    // colunaDe gives a negative index for a missing column, so every adjustment is guarded.
    const int pago = m_vendas->colunaDe(QStringLiteral("PAGO"));
    if (pago >= 0)
        ui->dbg_Lista_Vendas->setColumnHidden(pago, true);
    const int cliente = m_vendas->colunaDe(QStringLiteral("CLIENTE"));
    if (cliente >= 0)
        ui->dbg_Lista_Vendas->setColumnWidth(cliente, 330);
    // a situação cabe inteira, com o título e com o texto mais longo que ela tem
    const int situacao = m_vendas->colunaDe(QStringLiteral("SITUACAO"));
    if (situacao >= 0) {
        const QFontMetrics texto(ui->dbg_Lista_Vendas->font());
        // The width is the largest of the header's size hint and the two possible texts plus 16
        // pixels of padding.
        const int largura = std::max({ui->dbg_Lista_Vendas->horizontalHeader()->sectionSizeHint(situacao),
                                      texto.horizontalAdvance(QStringLiteral("Venda quitada")) + 16,
                                      texto.horizontalAdvance(QStringLiteral("Venda aberta")) + 16});
        ui->dbg_Lista_Vendas->setColumnWidth(situacao, largura);
    }
}

void Tfrm_Lista_Vendas::atualizarBotoes()
{
    // A sale counts as selected only when the dataset is active and has a current row. Deleting
    // needs only that; printing and settling also need their target screens to be available.
    const bool temVenda = m_vendas->ativo() && m_vendas->linhaAtual() >= 0;
    ui->btnImprimirVenda->setEnabled(temVenda && TelaDisponivel(QStringLiteral("ImprimeVenda")));
    ui->btnExcluir->setEnabled(temVenda);
    ui->btnQuitar->setEnabled(temVenda && TelaDisponivel(QStringLiteral("FichaCliente")));
}

void Tfrm_Lista_Vendas::btnBuscarClick()
{
    bool aplicou = false;
    if (!ui->edt_NrVenda->text().isEmpty()) {
        bool ok = false;
        const int numero = ui->edt_NrVenda->text().toInt(&ok);
        if (!ok)
            throw EConversao(QStringLiteral("'%1' não é um número de venda válido").arg(ui->edt_NrVenda->text()).toStdString());
        // The number is read and kept only after it parses, so a bad number leaves the previous
        // filter in place.
        m_filtro = PorNumero;
        m_numero = numero;
        aplicou = true;
    }
    if (!ui->edt_cliente->text().isEmpty()) {
        m_filtro = PorNome;
        m_nome = ui->edt_cliente->text();
        aplicou = true;
    }
    // With both dates filled, the search always goes through buscarPeriodo, which keeps whatever
    // number or name filter was just set. When neither was set, the filter is reset so the period
    // alone applies.
    if (DataPreenchida(ui->edt_DtInicial) && DataPreenchida(ui->edt_Dtfinal)) {
        if (!aplicou)
            m_filtro = Nenhum; // só o período: todas as vendas dele
        buscarPeriodo();
        return;
    }
    // Without a full period, a new number or name clears any earlier period. When nothing is
    // filled, or only one date is, the list is left unchanged.
    if (aplicou) {
        m_periodo = false;
        reabrir();
    }
}

void Tfrm_Lista_Vendas::buscarPeriodo()
{
    // The method is also reached from Enter in the end date, where one date may still be blank; it
    // then does nothing.
    if (!DataPreenchida(ui->edt_DtInicial) || !DataPreenchida(ui->edt_Dtfinal))
        return;
    // data errada: o erro da conversão aparece e a lista fica como estava
    const QDate inicio = DataDeTexto(TextoComMascara(ui->edt_DtInicial));
    const QDate fim = DataDeTexto(TextoComMascara(ui->edt_Dtfinal));
    m_periodo = true;
    m_inicio = inicio;
    m_fim = fim;
    reabrir();
}

// Rebuilds the query from the stored filter. For example, PorNumero with a period gives "AND
// V.NRVENDA = :NRVENDA AND V.DATA_VENDA BETWEEN :DTINICIAL AND :DTFINAL". PorNome adds no
// condition, because the procedure takes the customer and the dates itself.
void Tfrm_Lista_Vendas::reabrir()
{
    QStringList restricao;
    QStringList condicoes;
    const bool peloNome = m_filtro == PorNome;
    if (m_filtro == PorNumero)
        condicoes << QStringLiteral("V.NRVENDA = :NRVENDA");
    // pelo nome, o período vai para o procedimento (que o usa no índice)
    if (m_periodo && !peloNome)
        condicoes << QStringLiteral("V.DATA_VENDA BETWEEN :DTINICIAL AND :DTFINAL");
    if (!condicoes.isEmpty())
        restricao << QStringLiteral("AND ") + condicoes.join(QStringLiteral(" AND "));
    // The dataset is closed before its SQL and parameters are replaced.
    m_vendas->fechar();
    m_vendas->setSQL(Listagem(restricao, peloNome));
    if (m_filtro == PorNumero)
        m_vendas->setParametro(QStringLiteral("NRVENDA"), m_numero);
    else if (peloNome)
        m_vendas->setParametro(QStringLiteral("CLIENTE"), m_nome); // contém o texto: '%texto%'
    // The date parameters are bound only when the SQL names them: in the period condition, or in
    // the procedure call, which always takes both.
    if (m_periodo || peloNome) {
        // sem período, as datas vão nulas (QDate vazia)
        m_vendas->setParametro(QStringLiteral("DTINICIAL"), m_periodo ? m_inicio : QDate());
        m_vendas->setParametro(QStringLiteral("DTFINAL"), m_periodo ? m_fim : QDate());
    }
    m_vendas->abrir();
    atualizarBotoes();
}

void Tfrm_Lista_Vendas::btnImprimirVendaClick()
{
    if (m_vendas->linhaAtual() < 0 || !TelaDisponivel(QStringLiteral("ImprimeVenda")))
        return;
    // The sale number is handed over through ModuloDados->vNRVENDA_Impressao, so it must be set
    // before the screen is opened.
    ModuloDados->vNRVENDA_Impressao = m_vendas->campo(QStringLiteral("NRVENDA")).toInt();
    AbrirTela(QStringLiteral("ImprimeVenda"), this);
}

void Tfrm_Lista_Vendas::btnExcluirClick()
{
    if (m_vendas->linhaAtual() < 0)
        return;
    // The number is taken before the confirmation dialog, from the row that was current when the
    // button was pressed.
    const int numero = m_vendas->campo(QStringLiteral("NRVENDA")).toInt();
    if (!Dialogos().pergunta(QStringLiteral("Confirma excluir esta venda?"), QStringLiteral("ATENÇÃO"), false))
        return;
    // After the delete, the list is reopened with the same filter so the removed sale disappears.
    ModuloDados->ExcluirVenda(numero);
    reabrir();
}

void Tfrm_Lista_Vendas::btnQuitarClick()
{
    if (m_vendas->linhaAtual() < 0 || !TelaDisponivel(QStringLiteral("FichaCliente")))
        return;
    const int numero = m_vendas->campo(QStringLiteral("NRVENDA")).toInt();
    // The payment form and the paid flag are read fresh from VENDA, because the grid does not
    // carry FORMA_PAGAMENTO and its PAGO may be stale.
    const QSqlRecord venda =
        ModuloDados->LerRegistro({QStringLiteral("SELECT CDCLIENTE, FORMA_PAGAMENTO, PAGO FROM VENDA"),
                                  QStringLiteral("WHERE NRVENDA = :NRVENDA")},
                                 {{QStringLiteral("NRVENDA"), numero}});
    // só a venda a prazo ainda em aberto tem conta a quitar, na ficha do cliente
    if (venda.isEmpty() || venda.value(QStringLiteral("FORMA_PAGAMENTO")).toString() != QLatin1String("PRAZO") ||
        venda.value(QStringLiteral("PAGO")).toString() == QLatin1String("S")) {
        Dialogos().mensagem(QStringLiteral("Atenção\nEsta venda não tem valor a quitar"));
        return;
    }
    // The customer code is passed to the FichaCliente screen through
    // ModuloDados->vCDCONTROLE_CLIENTE.
    ModuloDados->vCDCONTROLE_CLIENTE = venda.value(QStringLiteral("CDCLIENTE")).toInt();
    AbrirTela(QStringLiteral("FichaCliente"), this);
    // Reopening after AbrirTela returns shows any change to the sale's situation.
    reabrir();
}
