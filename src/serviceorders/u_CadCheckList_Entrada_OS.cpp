/*
 * Shows and edits the entry checklist of one service order. AbrirCheckListdaOS creates the
 * checklist lines when the order has none, opens the shared Qry_CheckLista_Entrada_OS for that
 * order and runs the form modally. The form binds its grid to that dataset. A double-click marks a
 * line and reloads the dataset, and the dataset is closed when the form finishes. Both registered
 * entry points read the order number from ModuloDados->vNROS, so the caller must set it before
 * opening them.
 */
#include "serviceorders/u_CadCheckList_Entrada_OS.h"

#include <QAction>
#include <QHeaderView>
#include <QMenuBar>
#include <QPainter>
#include <QStyledItemDelegate>

#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "serviceorders/u_RegrasOS.h"
#include "ui_u_CadCheckList_Entrada_OS.h"

namespace {
// Screen key of the receipt print. The menu action is enabled only when a screen is registered
// under this key.
const QString kImprimeRecibo = QStringLiteral("ImprimeReciboEntradaOS");

// A ordem de serviço põe o número em vNROS antes de abrir.
const TRegistroTela registroCheckListEntrada("CheckListEntradaOS",
                                             [](QWidget* pai) { AbrirCheckListdaOS(ModuloDados->vNROS, pai); });
// Replaces the lines of the order held in vNROS with freshly generated ones.
const TRegistroTela registroNovaCheckList("GerarNovaCheckListOS",
                                          [](QWidget*) { GerarNovaCheckListdaOS(ModuloDados->vNROS); });

// CHECADO vale "ü" (a marca na fonte de símbolos do recibo); na grade, uma marca vermelha em negrito.
class TDelegadoChecado : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the displayed look changes. The stored value is read from EditRole and compared, and
    // the cell shows a check mark or nothing. The text is bold and centred, and it stays red even
    // when the row is selected.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const bool checado = indice.data(Qt::EditRole).toString() == QStringLiteral("ü");
        opcao->text = checado ? QStringLiteral("\u2714") : QString();
        opcao->font.setBold(true);
        opcao->displayAlignment = Qt::AlignCenter;
        opcao->palette.setColor(QPalette::Text, Qt::red);
        opcao->palette.setColor(QPalette::HighlightedText, Qt::red);
    }
};
} // namespace

void AbrirCheckListdaOS(int vNROS, QWidget* pai)
{
    // Lines are generated only when missing, so reopening keeps the marks already made.
    if (!ModuloDados->ExisteCheckListparaOS(vNROS))
        ModuloDados->GerarCheckList_para_OS(vNROS);
    ModuloDados->AbrirCheckList_Entrada_OS(vNROS);
    Tfrm_CadChecklist_Entrada_OS frm_CadChecklist_Entrada_OS(vNROS, pai);
    const TOrdemServico os = ModuloDados->FOrdemServico(vNROS);
    frm_CadChecklist_Entrada_OS.MostrarAparelho(os.fMARCA, os.fMODELO);
    Dialogos().executarModal(&frm_CadChecklist_Entrada_OS);
    // The shared query is closed once the modal run returns.
    ModuloDados->Qry_CheckLista_Entrada_OS->fechar();
}

void GerarNovaCheckListdaOS(int vNROS)
{
    // as linhas antigas só saem se as novas entrarem
    ModuloDados->EmTransacao([vNROS] {
        ModuloDados->ExcluirCheckList_da_OS(vNROS);
        ModuloDados->GerarCheckList_para_OS(vNROS);
    });
    Dialogos().mensagem(kCheckListGerado);
    Dialogos().mensagem(QStringLiteral("Nova Checklista gerada para a Ordem de Serviço ") + QString::number(vNROS));
}

Tfrm_CadChecklist_Entrada_OS::Tfrm_CadChecklist_Entrada_OS(int vNROS, QWidget* pai)
    : QDialog(pai), ui(std::make_unique<Ui::Tfrm_CadChecklist_Entrada_OS>()), m_nros(vNROS)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frm_CadChecklist_Entrada_OS"));

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* cadastro = menu->addMenu(QStringLiteral("Cadastro"));
    act_ImprimirRecibo = cadastro->addAction(QStringLiteral("Imprimir recibo"));
    act_ImprimirRecibo->setObjectName(QStringLiteral("act_ImprimirRecibo"));
    act_ImprimirRecibo->setShortcut(QKeySequence(Qt::Key_F2));
    // The action is also added to the dialog so that its F2 shortcut works from anywhere in the
    // form. It stays disabled when the receipt screen is not registered.
    act_ImprimirRecibo->setEnabled(TelaDisponivel(kImprimeRecibo));
    addAction(act_ImprimirRecibo);
    connect(act_ImprimirRecibo, &QAction::triggered, this, &Tfrm_CadChecklist_Entrada_OS::ImprimirReciboClick);
    layout()->setMenuBar(menu);

    TDataset* linhas = ModuloDados->Qry_CheckLista_Entrada_OS;
    linhas->vincular(ui->dbg_CheckList_OS);
    ui->dbg_CheckList_OS->verticalHeader()->hide();
    ui->dbg_CheckList_OS->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    auto* delegado = new TDelegadoChecado(ui->dbg_CheckList_OS);
    // Hides every column, then shows ITEM, DATA, FUNCIONARIO and CHECADO in that visual order,
    // each with the width at the same index. A name the query lacks is skipped. The lambda runs
    // again on each modelReset so a reloaded query keeps this layout, and it reuses the single
    // delegate for CHECADO.
    auto ajustar = [this, linhas, delegado] {
        const QStringList mostrados{QStringLiteral("ITEM"), QStringLiteral("DATA"), QStringLiteral("FUNCIONARIO"),
                                    QStringLiteral("CHECADO")};
        QHeaderView* cabecalho = ui->dbg_CheckList_OS->horizontalHeader();
        for (int c = 0; c < linhas->columnCount(); ++c)
            ui->dbg_CheckList_OS->setColumnHidden(c, true);
        const int larguras[] = {230, 85, 110, 65};
        for (int i = 0; i < mostrados.size(); ++i) {
            const int coluna = linhas->colunaDe(mostrados[i]);
            if (coluna < 0)
                continue;
            ui->dbg_CheckList_OS->setColumnHidden(coluna, false);
            ui->dbg_CheckList_OS->setColumnWidth(coluna, larguras[i]);
            // Moves the column from wherever it sits to visual position i. For example, CHECADO
            // ends at position 3 when all four names exist.
            cabecalho->moveSection(cabecalho->visualIndex(coluna), i);
        }
        const int checado = linhas->colunaDe(QStringLiteral("CHECADO"));
        if (checado >= 0)
            ui->dbg_CheckList_OS->setItemDelegateForColumn(checado, delegado);
    };
    connect(linhas, &QAbstractItemModel::modelReset, this, ajustar);
    ajustar();
    ui->dbg_CheckList_OS->horizontalHeader()->setStretchLastSection(true);
    connect(ui->dbg_CheckList_OS, &QAbstractItemView::doubleClicked, this,
            &Tfrm_CadChecklist_Entrada_OS::dbg_CheckListDblClick);
}

Tfrm_CadChecklist_Entrada_OS::~Tfrm_CadChecklist_Entrada_OS() = default;

void Tfrm_CadChecklist_Entrada_OS::MostrarAparelho(const QString& vMarca, const QString& vModelo)
{
    ui->lbl_detalhes->setText(QStringLiteral("Aparelho : ") + vMarca + QStringLiteral("-") + vModelo);
}

void Tfrm_CadChecklist_Entrada_OS::dbg_CheckListDblClick()
{
    TDataset* linhas = ModuloDados->Qry_CheckLista_Entrada_OS;
    // The row index is saved because AbrirCheckList_Entrada_OS reloads the dataset. It is restored
    // only if the reloaded data still has that many rows.
    const int linha = linhas->linhaAtual();
    if (linha < 0)
        return;
    // The line is identified by its CDCONTROLE. Its APROVADO value and the logged-in user are
    // passed along with it.
    ModuloDados->MarcarConferido(linhas->campo(QStringLiteral("CDCONTROLE")).toInt(),
                                 linhas->campo(QStringLiteral("APROVADO")).toString(),
                                 ModuloDados->vp_usuario_conectado);
    ModuloDados->AbrirCheckList_Entrada_OS(m_nros);
    // continua na linha marcada, para conferir a seguinte
    if (linha < linhas->rowCount())
        linhas->irPara(linha);
}

void Tfrm_CadChecklist_Entrada_OS::ImprimirReciboClick()
{
    if (!TelaDisponivel(kImprimeRecibo))
        return;
    // The receipt screen reads the order from vNROS, so it is set to this form's order just before
    // opening.
    ModuloDados->vNROS = m_nros;
    AbrirTela(kImprimeRecibo, this);
}

void Tfrm_CadChecklist_Entrada_OS::done(int resultado)
{
    // Accept, reject and Escape all pass through done, so the shared checklist query is closed on
    // every way out of the dialog.
    ModuloDados->Qry_CheckLista_Entrada_OS->fechar();
    QDialog::done(resultado);
}
