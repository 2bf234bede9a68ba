/*
 * Builds the device history panel for the service-order form and a read-only order viewer. When
 * the IMEI field loses focus during editing, the panel asks ModuloDados for earlier orders of that
 * IMEI and fills a five-column grid. It adds a red warranty line when GarantiaVigente finds one
 * still running. m_historico keeps the fetched list so each grid row maps back to its order
 * number. Enter or a double click opens that order in Tfrm_ConsultaOS, which reads all its data
 * once in its constructor.
 */
#include "serviceorders/u_HistoricoIMEI.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_Relogio.h"
#include "core/u_Valores.h"
#include "serviceorders/u_Garantia.h"

namespace {
// Cells are read-only: without ItemIsEditable the text cannot be changed, while rows can still be
// selected.
QTableWidgetItem* Celula(const QString& texto, Qt::Alignment alinhar = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(texto);
    item->setTextAlignment(alinhar);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}
} // namespace

TPainelHistoricoIMEI::TPainelHistoricoIMEI(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("pn_HistoricoIMEI"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_titulo = new QLabel(QStringLiteral("Este aparelho já esteve na loja"), this);
    m_titulo->setObjectName(QStringLiteral("lbl_JaEsteveNaLoja"));
    QFont negrito = m_titulo->font();
    negrito.setBold(true);
    m_titulo->setFont(negrito);
    layout->addWidget(m_titulo);

    m_garantia = new QLabel(this);
    m_garantia->setObjectName(QStringLiteral("lbl_EmGarantia"));
    m_garantia->setFont(negrito);
    m_garantia->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(m_garantia);

    // The grid starts with zero rows and consultar sets the count. Only column 3 stretches; the
    // others are sized to their contents after each fill.
    m_grade = new QTableWidget(0, 5, this);
    m_grade->setObjectName(QStringLiteral("dbg_HistoricoIMEI"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("OS"), QStringLiteral("Data"), QStringLiteral("Status"),
                                        QStringLiteral("Defeitos e serviços"), QStringLiteral("Valor")});
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_grade->setToolTip(QStringLiteral("Enter ou duplo clique: ver a OS"));
    m_grade->installEventFilter(this);
    layout->addWidget(m_grade, 1);
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { abrirLinha(linha); });
    limpar();
}

// m_historico and the grid rows are cleared together, so row indices stay aligned with the list.
void TPainelHistoricoIMEI::limpar()
{
    m_historico.clear();
    m_grade->setRowCount(0);
    m_titulo->hide();
    m_garantia->hide();
    m_grade->hide();
}

void TPainelHistoricoIMEI::consultar(const QString& imei, int nrosAtual)
{
    // Clearing first means a lookup that finds nothing leaves the panel hidden instead of still
    // showing the previous device.
    limpar();
    m_historico = ModuloDados->HistoricoIMEI(imei, nrosAtual);
    if (m_historico.isEmpty())
        return;
    // Row i shows m_historico[i]; abrirLinha relies on this mapping.
    m_grade->setRowCount(int(m_historico.size()));
    for (int i = 0; i < m_historico.size(); ++i) {
        const TOSAnterior& os = m_historico.at(i);
        m_grade->setItem(i, 0, Celula(QString::number(os.nros), Qt::AlignRight | Qt::AlignVCenter));
        m_grade->setItem(i, 1, Celula(TextoDeData(os.data)));
        m_grade->setItem(i, 2, Celula(os.status));
        QString servicos = os.servicos;
        // Multi-line service text is joined onto one line: 'Troca de tela\nLimpeza' shows as
        // 'Troca de tela; Limpeza'.
        m_grade->setItem(i, 3, Celula(servicos.replace(QLatin1Char('\n'), QStringLiteral("; "))));
        m_grade->setItem(i, 4, Celula(FormatarValor(os.valor), Qt::AlignRight | Qt::AlignVCenter));
    }
    m_grade->resizeColumnToContents(0);
    m_grade->resizeColumnToContents(1);
    m_grade->resizeColumnToContents(2);
    m_grade->resizeColumnToContents(4);
    // Selecting the first row gives currentRow a valid index, so Enter works without a click
    // first.
    m_grade->selectRow(0);
    m_titulo->show();
    m_grade->show();
    // The warranty uses the company's DIAS_GARANTIA and today's date. When no pickup is still
    // within that window, the red label stays hidden as limpar left it.
    if (const auto garantia = GarantiaVigente(m_historico, ModuloDados->FEmpresa().var_DIAS_GARANTIA, Hoje())) {
        m_garantia->setText(TextoGarantiaVigente(*garantia));
        m_garantia->show();
    }
}

void TPainelHistoricoIMEI::abrirLinha(int linha)
{
    // Guards against the -1 that currentRow gives when nothing is selected, and against any index
    // past the end of the list.
    if (linha < 0 || linha >= m_historico.size())
        return;
    // The dialog is parented to the top window rather than to the panel and runs modally; it is
    // destroyed when this method returns.
    Tfrm_ConsultaOS janela(m_historico.at(linha).nros, window());
    Dialogos().executarModal(&janela);
}

bool TPainelHistoricoIMEI::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter na grade abre a OS (o Enter do formulário andaria para o próximo campo)
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        // Return and keypad Enter both open the order, and consuming the event keeps the grid's
        // own key handling from also seeing it.
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            abrirLinha(m_grade->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

TPainelHistoricoIMEI* InstalarHistoricoIMEI(QWidget* quadro, QLineEdit* imei, std::function<int()> numeroDaOS,
                                            std::function<bool()> emEdicao)
{
    auto* painel = new TPainelHistoricoIMEI(quadro);
    // Reuses the frame's layout when it has one and otherwise creates a vertical one on the frame.
    // Either way the margins are zeroed so the panel fills the frame.
    auto* layout = quadro->layout() ? quadro->layout() : new QVBoxLayout(quadro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(painel);
    // The callbacks are copied into the lambda and called on each exit from the IMEI field. The
    // order number and the edit state are therefore read at that moment, not when the panel is
    // installed.
    AoSairDoCampo(imei, [painel, imei, numeroDaOS, emEdicao] {
        if (emEdicao())
            painel->consultar(imei->text(), numeroDaOS());
    });
    return painel;
}

Tfrm_ConsultaOS::Tfrm_ConsultaOS(int nros, QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frm_ConsultaOS"));
    setWindowTitle(QStringLiteral("Ordem de Serviço nº %1 (só leitura)").arg(nros));
    resize(720, 520);
    // All data is read once here; the window does not update if the order changes while it is
    // open.
    const TOrdemServico os = ModuloDados->FOrdemServico(nros);
    const TCliente cliente = ModuloDados->FCliente(os.fCDCLIENTE);
    const TEmpresa empresa = ModuloDados->FEmpresa();

    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    // Adds a form row holding a selectable, word-wrapped label whose object name is taken from
    // 'nome'.
    auto linha = [this, campos](const QString& rotulo, const QString& valor, const char* nome) {
        auto* l = new QLabel(valor, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setWordWrap(true);
        campos->addRow(rotulo, l);
    };
    linha(QStringLiteral("Ordem de Serviço:"), QString::number(os.fNROS), "lbl_NROS");
    linha(QStringLiteral("Data:"), os.fDATAOS + QLatin1Char(' ') + os.fHORA, "lbl_Data");
    linha(QStringLiteral("Cliente:"), cliente.var_NOME + QStringLiteral("  ") + cliente.var_CELULAR, "lbl_Cliente");
    linha(QStringLiteral("Aparelho:"), (os.fMARCA + QLatin1Char(' ') + os.fMODELO).trimmed(), "lbl_Aparelho");
    linha(QStringLiteral("IMEI:"), os.fIMEI, "lbl_IMEI");
    linha(QStringLiteral("Status:"), os.fSTATUS, "lbl_Status");
    linha(QStringLiteral("Observações:"), os.fOBSERVACAO, "lbl_Observacao");
    linha(QStringLiteral("Finalizado em:"), os.fDATA_FINALIZADO, "lbl_Finalizado");
    // DATA_RETIRADA is stored as text, and the warranty text is added only when it parses as
    // dd/MM/yyyy. An empty or differently formatted date is shown as it is, with no warranty text.
    const QDate retirada = QDate::fromString(os.fDATA_RETIRADA, QStringLiteral("dd/MM/yyyy"));
    linha(QStringLiteral("Retirado em:"),
          os.fDATA_RETIRADA +
              (retirada.isValid()
                   ? QStringLiteral("   (") + TextoGarantia(retirada, empresa.var_DIAS_GARANTIA) + QLatin1Char(')')
                   : QString()),
          "lbl_Retirado");
    // The return row appears only for orders that have a return date.
    if (!os.fDATA_RETORNO.isEmpty())
        linha(QStringLiteral("Retorno:"), os.fDATA_RETORNO + QStringLiteral(" - ") + os.fMOTIVO_RETORNO, "lbl_Retorno");
    linha(QStringLiteral("Total:"), FormatarValor(os.fVALOR_TOTAL), "lbl_Total");
    linha(QStringLiteral("Pago:"), FormatarValor(os.fVALOR_PAGO), "lbl_Pago");
    layout->addLayout(campos);

    const QVector<QSqlRecord> servicos = ModuloDados->ServicosDaOS(nros);
    // The table gets one row per service line and is sized before it is filled; the defect and
    // service columns share the stretch.
    auto* grade = new QTableWidget(int(servicos.size()), 4, this);
    grade->setObjectName(QStringLiteral("dbg_ServicosConsulta"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Defeito"), QStringLiteral("Serviço executado"),
                                      QStringLiteral("Valor"), QStringLiteral("Funcionário")});
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int i = 0; i < servicos.size(); ++i) {
        const QSqlRecord& r = servicos.at(i);
        grade->setItem(i, 0, Celula(r.value(QStringLiteral("DEFEITO")).toString()));
        grade->setItem(i, 1, Celula(r.value(QStringLiteral("SERVICO_EXECUTADO")).toString()));
        grade->setItem(
            i, 2,
            Celula(FormatarValor(r.value(QStringLiteral("VALOR")).toDouble()), Qt::AlignRight | Qt::AlignVCenter));
        grade->setItem(i, 3, Celula(r.value(QStringLiteral("FUNCIONARIO")).toString()));
    }
    layout->addWidget(grade, 1);

    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btn_Fechar"));
    fechar->setDefault(true);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(fechar, 0, Qt::AlignRight);
}
