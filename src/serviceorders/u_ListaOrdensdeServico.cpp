/*
 * Lists service orders in a modal tool dialog so one can be chosen, deleted or have its return
 * receipt printed. Filters come from a client lookup, a date range or the IMEI digits. Each goes
 * through listar, which rebuilds the private m_lista query from kCampos, the filter lines and
 * kOrdem, binds the parameters and reopens it. Every model reset reruns ajustarColunas. Choosing a
 * row writes its NROS to ModuloDados->vNROS and accepts, and the context menu reaches deletion and
 * printing.
 */
#include "serviceorders/u_ListaOrdensdeServico.h"

#include <QFontMetrics>
#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>

#include "core/u_CaixaPesquisa.h"
#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "ui_u_ListaOrdensdeServico.h"

namespace {
// When the dialog is accepted, the chosen order number is left in ModuloDados->vNROS.
const TRegistroTela registroListaOS("ListaOrdensServico", [](QWidget* pai) {
    Tfrm_ListaOrdensdeServico frm_ListaOrdensdeServico(pai);
    Dialogos().executarModal(&frm_ListaOrdensdeServico);
});

// This screen key is used both to test availability with TelaDisponivel and to open the screen
// with AbrirTela.
const QString kImprimeRetorno = QStringLiteral("ImprimeRetornoOS");

// Colunas na ordem da grade: uma linha por OS que tem linha de serviço (as mesmas de um
// SELECT DISTINCT em V_IMPRESSAO_OS). Lidas da OS e não da visão com DISTINCT: a ordem vem do
// índice de DATAOS e a primeira tela sai sem ordenar todas as OS da loja (o DISTINCT da visão
// ordenava as 600 mil linhas de serviço antes da primeira). O texto do aparelho vem da visão.
const QStringList kCampos{
    QStringLiteral("SELECT OS.NROS,"), QStringLiteral("C.NOME,"), QStringLiteral("OS.DATAOS,"),
    QStringLiteral("OS.VALOR_TOTAL,"),
    QStringLiteral("(SELECT FIRST 1 V.APARELHO FROM V_IMPRESSAO_OS V WHERE V.NROS = OS.NROS) APARELHO,"),
    QStringLiteral("OS.MARCA,"), QStringLiteral("OS.STATUS,"), QStringLiteral("OS.RETORNO"),
    QStringLiteral("FROM ORDEM_SERVICO OS"), QStringLiteral("LEFT JOIN CLIENTES C ON C.CDCONTROLE = OS.CDCLIENTE"),
    QStringLiteral("WHERE EXISTS (SELECT 1 FROM ITENS_ORDEM_SERVICO I WHERE I.NROS = OS.NROS)")};
// as mais novas primeiro; no mesmo dia, a de número maior (índice descendente de DATAOS e NROS)
const QString kOrdem = QStringLiteral("ORDER BY OS.DATAOS DESC, OS.NROS DESC");

// Prefixes 'R$ ' to the base display text of the value column, and leaves empty text empty.
class TDelegadoMoeda : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& valor, const QLocale& local) const override
    {
        const QString texto = QStyledItemDelegate::displayText(valor, local);
        return texto.isEmpty() ? texto : QStringLiteral("R$ ") + texto;
    }
};

bool ehEnter(const QKeyEvent* tecla)
{
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}
} // namespace

Tfrm_ListaOrdensdeServico::Tfrm_ListaOrdensdeServico(QWidget* pai)
    : QDialog(pai), ui(std::make_unique<Ui::Tfrm_ListaOrdensdeServico>()),
      m_lista(std::make_unique<TDataset>(QStringLiteral("Qry_ListaOS")))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frm_ListaOrdensdeServico"));
    setWindowFlag(Qt::Tool);

    // Masks both date fields; edt_DataFinalEnter reads them with TextoComMascara and treats a
    // field with no digits as blank.
    DefinirMascara(ui->edt_DataInicial, QStringLiteral("99/99/9999"));
    DefinirMascara(ui->edt_DataFinal, QStringLiteral("99/99/9999"));

    ui->LCD_Cliente->vincular(ModuloDados->Qry_Clientes, QStringLiteral("NOME"));
    ui->LCD_Cliente->definirPesquisa(QStringLiteral("Buscar cliente"), {{QStringLiteral("NOME"), QStringLiteral("Nome")}});
    ui->LCD_Cliente->definirAbertura([] { ModuloDados->AbreClientes(); });
    ui->LCD_Cliente->setMaiusculas(true);
    // Picking a client lists that client's orders at once, using CDCONTROLE from the client
    // query's current row.
    connect(ui->LCD_Cliente, &TCaixaPesquisa::escolheu, this,
            [this] { ListarPorCliente(ModuloDados->Qry_Clientes->campo(QStringLiteral("CDCONTROLE")).toInt()); });

    const QVector<QPair<QString, QString>> titulos{
        {QStringLiteral("NROS"), QStringLiteral("Nro OS")},         {QStringLiteral("NOME"), QStringLiteral("Nome")},
        {QStringLiteral("DATAOS"), QStringLiteral("Dt. Abertura OS")}, {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor ")},
        {QStringLiteral("APARELHO"), QStringLiteral("Aparelho")},   {QStringLiteral("MARCA"), QStringLiteral("MARCA")},
        {QStringLiteral("STATUS"), QStringLiteral("STATUS")},       {QStringLiteral("RETORNO"), QStringLiteral("Retorno")}};
    for (const auto& t : titulos)
        m_lista->definirTitulo(t.first, t.second);
    m_lista->vincular(ui->dbg_ListaOS);
    ui->dbg_ListaOS->verticalHeader()->hide();
    ui->dbg_ListaOS->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Column 3 is VALOR_TOTAL in kCampos order, so only that column gets the currency prefix.
    ui->dbg_ListaOS->setItemDelegateForColumn(3, new TDelegadoMoeda(ui->dbg_ListaOS));
    // Connected before the first listar, so any reset caused by that call already reaches
    // ajustarColunas.
    connect(m_lista.get(), &QAbstractItemModel::modelReset, this, &Tfrm_ListaOrdensdeServico::ajustarColunas);
    // a grade começa vazia, já com as colunas
    listar({QStringLiteral("AND 1 = 2")}, {});

    ui->dbg_ListaOS->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->dbg_ListaOS, &QWidget::customContextMenuRequested, this, &Tfrm_ListaOrdensdeServico::menuDaGrade);
    connect(ui->dbg_ListaOS, &QAbstractItemView::doubleClicked, this, &Tfrm_ListaOrdensdeServico::Escolher);

    // Enter walks the filter fields: from the client to the start date, then to the end date,
    // where it runs the date filter. Enter in the IMEI field runs the IMEI filter.
    AoPressionarEnter(ui->LCD_Cliente->editor(), [this] { ui->edt_DataInicial->setFocus(Qt::TabFocusReason); });
    AoPressionarEnter(ui->edt_DataInicial, [this] { ui->edt_DataFinal->setFocus(Qt::TabFocusReason); });
    AoPressionarEnter(ui->edt_DataFinal, [this] { edt_DataFinalEnter(); });
    AoPressionarEnter(ui->edt_IMEI, [this] { ListarPorIMEI(ui->edt_IMEI->text()); });
    // The Down arrow in the end date field and Enter in the grid are handled in eventFilter.
    ui->edt_DataFinal->installEventFilter(this);
    ui->dbg_ListaOS->installEventFilter(this);

    ModuloDados->AbreClientes();
}

Tfrm_ListaOrdensdeServico::~Tfrm_ListaOrdensdeServico() = default;

void Tfrm_ListaOrdensdeServico::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui->LCD_Cliente->editor()->setFocus();
}

void Tfrm_ListaOrdensdeServico::done(int resultado)
{
    m_lista->fechar();
    ModuloDados->Qry_Clientes->fechar();
    QDialog::done(resultado);
}

bool Tfrm_ListaOrdensdeServico::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Down from the end date jumps into the grid, and the key is consumed so the field does
        // not also get it.
        if (objeto == ui->edt_DataFinal && tecla->key() == Qt::Key_Down) {
            ui->dbg_ListaOS->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (objeto == ui->dbg_ListaOS && ehEnter(tecla)) {
            Escolher();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_ListaOrdensdeServico::ajustarColunas()
{
    // cada coluna cabe com o seu título; o nome fica com o que sobra da largura da grade
    const int larguras[] = {55, 0, 100, 90, 70, 90, 85, 55};
    QHeaderView* cabecalho = ui->dbg_ListaOS->horizontalHeader();
    const QFontMetrics titulos(cabecalho->font());
    // The c < 8 bound keeps the index inside larguras even if the dataset reports more columns.
    for (int c = 0; c < m_lista->columnCount() && c < 8; ++c) {
        if (c == 1) {
            cabecalho->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        const int titulo = titulos.horizontalAdvance(m_lista->headerData(c, Qt::Horizontal).toString()) + 16;
        ui->dbg_ListaOS->setColumnWidth(c, std::max(larguras[c], titulo));
    }
}

void Tfrm_ListaOrdensdeServico::listar(const QStringList& filtro, const QVector<QPair<QString, QVariant>>& parametros)
{
    // The dataset is closed and its old parameters dropped before the SQL changes, so no value
    // from the previous filter carries over.
    m_lista->fechar();
    m_lista->limparParametros();
    // Filter lines go after the WHERE EXISTS clause in kCampos, which is why every filter starts
    // with AND. An empty filter lists every order that has service lines.
    m_lista->setSQL(QStringList(kCampos) << filtro << kOrdem);
    for (const auto& p : parametros)
        m_lista->setParametro(p.first, p.second);
    m_lista->abrir();
}

void Tfrm_ListaOrdensdeServico::ListarPorCliente(int vCdCliente)
{
    listar({QStringLiteral("AND OS.CDCLIENTE = :CDCLIENTE")}, {{QStringLiteral("CDCLIENTE"), vCdCliente}});
}

void Tfrm_ListaOrdensdeServico::edt_DataFinalEnter()
{
    const QString inicial = TextoComMascara(ui->edt_DataInicial);
    const QString fim = TextoComMascara(ui->edt_DataFinal);
    const bool semInicial = SemDigitos(inicial);
    const bool semFinal = SemDigitos(fim);
    if (semInicial && semFinal) {
        listar({}, {});
        return;
    }
    if (semInicial || semFinal)
        return; // só uma data: nada a fazer
    if (!DataValida(inicial) || !DataValida(fim)) {
        Dialogos().mensagem(QStringLiteral("Alguma data informada está inválida!"));
        ui->edt_DataInicial->setFocus();
        return;
    }
    const QDate dataInicial = DataDeTexto(inicial);
    const QDate dataFinal = DataDeTexto(fim);
    if (dataFinal < dataInicial) {
        Dialogos().mensagem(QStringLiteral("Você está informando a data inicial maior que a data final!"));
        ui->edt_DataInicial->setFocus();
        return;
    }
    // BETWEEN includes both ends, so a range of a single day lists that day's orders.
    listar({QStringLiteral("AND OS.DATAOS BETWEEN"), QStringLiteral(":DATA1 AND :DATA2")},
           {{QStringLiteral("DATA1"), dataInicial}, {QStringLiteral("DATA2"), dataFinal}});
}

void Tfrm_ListaOrdensdeServico::ListarPorIMEI(const QString& vIMEI)
{
    QString digitos;
    for (const QChar c : vIMEI)
        if (c.isDigit())
            digitos += c;
    // If no digit is left, no query runs and the grid keeps what it already showed.
    if (digitos.isEmpty())
        return;
    // o IMEI gravado pode ter pontuação: compara-se só os dígitos finais
    listar({QStringLiteral("AND REPLACE(REPLACE(REPLACE(TRIM(OS.IMEI), ' ', ''), '-', ''), '/', '') LIKE :IMEI")},
           {{QStringLiteral("IMEI"), QStringLiteral("%") + digitos}});
}

void Tfrm_ListaOrdensdeServico::Escolher()
{
    // An empty grid leaves vNROS at 0 and still accepts.
    ModuloDados->vNROS = m_lista->linhaAtual() < 0 ? 0 : m_lista->campo(QStringLiteral("NROS")).toInt();
    accept();
}

void Tfrm_ListaOrdensdeServico::ExcluirOSClick()
{
    if (m_lista->linhaAtual() < 0)
        return; // grade vazia: nenhuma OS a excluir
    if (!Dialogos().pergunta(QStringLiteral("Confirma excluir este Ordem de Serviço?"), QStringLiteral("Excluir Ordem"),
                             false))
        return;
    ModuloDados->ExcluirOS(m_lista->campo(QStringLiteral("NROS")).toInt());
    // Reloads through the date filter using whatever the date fields hold: both blank lists
    // everything, and only one filled leaves the grid as it was.
    edt_DataFinalEnter();
}

void Tfrm_ListaOrdensdeServico::ImprimirRetornoClick()
{
    if (m_lista->linhaAtual() < 0 || !TelaDisponivel(kImprimeRetorno))
        return;
    // a impressão lê o número em vNROS; a escolha da lista (o que a OS carrega ao voltar) fica como estava
    const int anterior = ModuloDados->vNROS;
    ModuloDados->vNROS = m_lista->campo(QStringLiteral("NROS")).toInt();
    AbrirTela(kImprimeRetorno, this);
    ModuloDados->vNROS = anterior;
}

bool Tfrm_ListaOrdensdeServico::RetornoHabilitado() const
{
    // Enabled only with a current row whose RETORNO, once trimmed, is exactly 'S', and only when
    // the print screen is available.
    return m_lista->linhaAtual() >= 0 &&
           m_lista->campo(QStringLiteral("RETORNO")).toString().trimmed() == QLatin1String("S") &&
           TelaDisponivel(kImprimeRetorno);
}

void Tfrm_ListaOrdensdeServico::menuDaGrade(const QPoint& ponto)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pop_ListaOS"));
    QAction* retorno = menu.addAction(QStringLiteral("Imprimir comprovante de retorno"));
    retorno->setObjectName(QStringLiteral("act_ImprimirRetorno"));
    retorno->setEnabled(RetornoHabilitado());
    QAction* excluir = menu.addAction(QStringLiteral("Excluir Ordem de Serviço"));
    excluir->setObjectName(QStringLiteral("act_ExcluirOS"));
    // exec blocks until the menu closes and returns null when it is dismissed, which matches
    // neither action.
    QAction* escolhida = menu.exec(ui->dbg_ListaOS->viewport()->mapToGlobal(ponto));
    if (escolhida == retorno)
        ImprimirRetornoClick();
    else if (escolhida == excluir)
        ExcluirOSClick();
}
