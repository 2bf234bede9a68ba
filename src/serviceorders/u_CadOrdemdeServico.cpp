/*
 * Dialog for opening, creating and altering a service order with its service lines. m_modo is 0
 * with nothing loaded, 1 for a new order and 2 for an order loaded from the base. estadoNavegacao
 * and estadoEdicao switch panels and buttons between browsing and typing. Service lines go to the
 * base as soon as OK is pressed, while the order itself is written only by salvarNova or
 * salvarAlteracao, each ending in CarregarOS. Fields filled by code run under m_carregando so
 * change handlers do not stamp dates, and other screens open by key through AbrirTela, exchanging
 * values in ModuloDados fields such as vNROS.
 */
#include "serviceorders/u_CadOrdemdeServico.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QButtonGroup>
#include <QEvent>
#include <QHeaderView>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <tuple>

#include "core/u_CaixaPesquisa.h"
#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "serviceorders/u_AvisoOS.h"
#include "serviceorders/u_HistoricoIMEI.h"
#include "serviceorders/u_RegrasOS.h"
#include "ui_u_CadOrdemdeServico.h"

namespace {

// Chaves das telas de outros lugares que esta abre (cada uma só habilitada quando registrada).
const QString kListaOS = QStringLiteral("ListaOrdensServico");
const QString kEscolherServico = QStringLiteral("Servicos.Escolher");
const QString kDesenharPIN = QStringLiteral("DesenharPIN");
const QString kCheckListPadrao = QStringLiteral("CheckListPadrao");
const QString kCheckListEntrada = QStringLiteral("CheckListEntradaOS");
const QString kNovaCheckList = QStringLiteral("GerarNovaCheckListOS");
const QString kImprimirOS = QStringLiteral("ImprimirOS");
const QString kImprimeRetorno = QStringLiteral("ImprimeRetornoOS");
const QString kNovoCliente = QStringLiteral("Clientes.Novo");
const QString kAtualizaCliente = QStringLiteral("AtualizaDadosCliente");

// Roda 'acao' quando a lista suspensa de uma caixa fecha (escolhendo ou não).
class TFechamentoDaLista : public QObject
{
public:
    // The filter is a child of the combo box, so it is deleted with it, yet it watches the popup
    // widget rather than the box.
    TFechamentoDaLista(QObject* lista, std::function<void()> acao) : QObject(lista), m_acao(std::move(acao)) {}
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Hide)
            QTimer::singleShot(0, parent(), m_acao); // depois que a caixa terminou de tratar a escolha
        // Returning false lets the popup go on hiding normally.
        return false;
    }

private:
    std::function<void()> m_acao;
};

// A faixa da direita: uma figura alta com "ÚLTIMA OS" na vertical.
QIcon figuraUltimaOS()
{
    // The 30 by 220 pixmap matches the icon size set on IMG_UltimaOS in the constructor.
    QPixmap figura(30, 220);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 30, 0);
    fundo.setColorAt(0, QColor(0x1f, 0x4e, 0x9a));
    fundo.setColorAt(1, QColor(0x3d, 0x7c, 0xd6));
    p.setBrush(fundo);
    p.setPen(QColor(0x12, 0x2e, 0x5c));
    p.drawRoundedRect(QRectF(0.5, 0.5, 29, 219), 5, 5);
    // Moving the origin near the bottom and rotating by -90 degrees makes the text run upward from
    // the lower edge, with its baseline 21 pixels from the left.
    p.translate(21, 200);
    p.rotate(-90);
    QFont fonte(QStringLiteral("Liberation Sans"), 11, QFont::Bold);
    p.setFont(fonte);
    p.setPen(Qt::white);
    p.drawText(0, 0, QStringLiteral("ÚLTIMA OS  ▶"));
    return QIcon(figura);
}

} // namespace

Tfrm_CadOrdemdeServico::Tfrm_CadOrdemdeServico(QWidget* pai)
    : QDialog(pai), ui(std::make_unique<Ui::Tfrm_CadOrdemdeServico>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frm_CadOrdemdeServico"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    criarMenu();

    // figuras da barra (o desenho não importa, só a função)
    QStyle* estilo = style();
    ui->btn_NovaOS->setIcon(estilo->standardIcon(QStyle::SP_FileIcon));
    ui->btn_AlterarOS->setIcon(estilo->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->btn_CancelarOS->setIcon(estilo->standardIcon(QStyle::SP_DialogCancelButton));
    ui->btn_ImprimirOS->setIcon(estilo->standardIcon(QStyle::SP_ComputerIcon));
    ui->btn_BuscarOS->setIcon(estilo->standardIcon(QStyle::SP_FileDialogContentsView));
    ui->btn_SalvarOS->setIcon(estilo->standardIcon(QStyle::SP_DialogSaveButton));
    ui->btn_GerenciarOS->setIcon(estilo->standardIcon(QStyle::SP_DirOpenIcon));
    ui->IMG_UltimaOS->setIcon(figuraUltimaOS());
    ui->IMG_UltimaOS->setIconSize(QSize(30, 220));

    // máscaras: datas dd/mm/aaaa e hora hh:mm; vazias são a máscara pura
    for (QLineEdit* data : {ui->edt_DataOS, ui->edt_RetirarAte, ui->edt_Finalizado, ui->edt_Retirado, ui->edt_Devolucao,
                            ui->edt_DataPagto, ui->edt_DataRetorno})
        DefinirMascara(data, QStringLiteral("00/00/0000"));
    DefinirMascara(ui->edt_HoraOS, QStringLiteral("00:00"));
    for (QLineEdit* campo :
         {ui->edt_Senha, ui->edt_IMEI, ui->edt_Observacao, ui->edt_Problema, ui->edt_Servico, ui->edt_MotivoRetorno})
        DefinirCaixa(campo, TCaixa::Maiusculas);
    DefinirCaixa(ui->cb_Marca, TCaixa::Maiusculas);
    DefinirCaixa(ui->cb_Modelo, TCaixa::Maiusculas);
    // The maximum lengths of the brand, model, status and payment editors match the limits that
    // conferirTextos checks before saving.
    ui->cb_Marca->lineEdit()->setMaxLength(30);
    ui->cb_Modelo->lineEdit()->setMaxLength(30);
    ui->cb_Status->lineEdit()->setMaxLength(20);
    ui->cb_FormaPagamento->lineEdit()->setMaxLength(30);
    // NoInsert keeps typed text out of the item lists. What gets saved is the current edit text,
    // whether or not it is a list item.
    ui->cb_Status->setInsertPolicy(QComboBox::NoInsert);
    ui->cb_Marca->setInsertPolicy(QComboBox::NoInsert);
    ui->cb_Modelo->setInsertPolicy(QComboBox::NoInsert);
    ui->cb_FormaPagamento->setInsertPolicy(QComboBox::NoInsert);
    ui->cb_FormaPagamento->addItems(FormasDePagamento());
    // Index -1 together with empty edit text leaves the payment form blank until one is chosen.
    // limparCampos, regrasAoCarregar and salvarAlteracao repeat this same pair.
    ui->cb_FormaPagamento->setCurrentIndex(-1);
    ui->cb_FormaPagamento->setEditText(QString());

    // The group makes the two radio buttons exclusive, and limparCampos uses this group to uncheck
    // both.
    auto* tipos = new QButtonGroup(this);
    tipos->addButton(ui->rb_Celular);
    tipos->addButton(ui->rb_Tablet);

    // faixa de entrada de serviços em cinza
    QPalette cinza = ui->pn_EntradaServico->palette();
    cinza.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    cinza.setColor(QPalette::WindowText, Qt::black);
    ui->pn_EntradaServico->setPalette(cinza);
    // o total em preto (ou vermelho) precisa de fundo claro em qualquer estilo
    for (QLabel* rotulo : {ui->lbl_ValorTotal, ui->lbl_ValorFaltante}) {
        QPalette claro = rotulo->palette();
        claro.setColor(QPalette::Window, QColor(0xf4, 0xf4, 0xf0));
        rotulo->setPalette(claro);
        rotulo->setAutoFillBackground(true);
        rotulo->setContentsMargins(6, 0, 6, 0);
    }
    ui->lbl_ValorFaltante->setStyleSheet(QStringLiteral("color: #a00000;"));
    // botões da barra não encolhem o texto quando os quadros da direita aparecem
    for (QToolButton* botao : ui->pn_BarraFerramentas->findChildren<QToolButton*>())
        botao->setMinimumWidth(botao->sizeHint().width());

    // quadros que aparecem e somem guardam o lugar: nada muda de posição entre os estados
    for (QWidget* w : {static_cast<QWidget*>(ui->gb_ValorDevolvido), static_cast<QWidget*>(ui->gb_Retorno),
                       static_cast<QWidget*>(ui->gb_Pago), static_cast<QWidget*>(ui->pn_Pagamento),
                       static_cast<QWidget*>(ui->pn_MotivoRetorno), static_cast<QWidget*>(ui->lbl_ValorFaltante),
                       static_cast<QWidget*>(ui->btn_AvisarWhatsApp), static_cast<QWidget*>(ui->pnl_HistoricoIMEI)}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
    // o rótulo do funcionário e a lista que o substitui ocupam o mesmo espaço
    ui->lbl_Funcionario->setFixedHeight(ui->cb_Funcionario->sizeHint().height());
    ui->cb_Funcionario->setFixedHeight(ui->cb_Funcionario->sizeHint().height());
    // aviso ao cliente pelo WhatsApp (u_AvisoOS) e histórico do aparelho ao sair do IMEI
    // (u_HistoricoIMEI), só numa OS nova ou em alteração
    ui->btn_AvisarWhatsApp->setText(QStringLiteral("Avisar pelo\nWhatsApp"));
    ui->btn_AvisarWhatsApp->setToolTip(QStringLiteral("Avisar pelo WhatsApp"));
    ui->btn_AvisarWhatsApp->setMinimumWidth(ui->btn_AvisarWhatsApp->sizeHint().width());
    // The button passes the number shown in edt_NROS. AvisarClienteDaOS itself refuses an order
    // that is not saved.
    connect(ui->btn_AvisarWhatsApp, &QToolButton::clicked, this, [this] { AvisarClienteDaOS(numeroOS()); });
    // The history panel asks for the current order number and whether the form is editing. Editing
    // is read as btn_CancelarOS being enabled, which only estadoEdicao turns on.
    m_historicoIMEI = InstalarHistoricoIMEI(
        ui->pnl_HistoricoIMEI, ui->edt_IMEI, [this] { return numeroOS(); },
        [this] { return ui->btn_CancelarOS->isEnabled(); });

    // escondidos até as regras os mostrarem
    for (QWidget* w : {static_cast<QWidget*>(ui->gb_ValorDevolvido), static_cast<QWidget*>(ui->gb_Retorno),
                       static_cast<QWidget*>(ui->cb_Funcionario), static_cast<QWidget*>(ui->gb_Pago),
                       static_cast<QWidget*>(ui->pn_Pagamento), static_cast<QWidget*>(ui->pn_MotivoRetorno),
                       static_cast<QWidget*>(ui->lbl_ValorFaltante)})
        w->hide();
    ui->lbl_ValorTotal->clear();
    estiloTotal(false);

    // cliente: a lista compartilhada de clientes, escolhida pelo nome
    ui->LCD_Cliente->vincular(ModuloDados->Qry_Clientes, QStringLiteral("NOME"));
    // The client box is tied to the shared Qry_Clientes by NOME. The search offers name and mobile
    // number, and its opening callback reloads the list with AbreClientes.
    ui->LCD_Cliente->definirPesquisa(
        QStringLiteral("Clientes"),
        {{QStringLiteral("NOME"), QStringLiteral("Nome")}, {QStringLiteral("CELULAR"), QStringLiteral("Celular")}});
    ui->LCD_Cliente->definirAbertura([] { ModuloDados->AbreClientes(); });
    ui->LCD_Cliente->setMaiusculas(true);
    if (TelaDisponivel(kNovoCliente))
        ui->LCD_Cliente->definirBotaoExtra(QStringLiteral("Novo Cliente"), [this] { novoCliente(); });
    connect(ui->LCD_Cliente, &TCaixaPesquisa::escolheu, this, &Tfrm_CadOrdemdeServico::clienteEscolhido);

    // linhas de serviço
    TDataset* linhas = ModuloDados->Qry_Servicos_OS;
    linhas->vincular(ui->dbg_Servicos);
    // Runs each time Qry_Servicos_OS opens. It hides every column whose upper-cased name is not in
    // visiveis and moves the visible ones into the listed order. DEFEITO and SERVICO_EXECUTADO are
    // widened to 200 pixels only when both exist.
    auto ajustarColunas = [this, linhas] {
        const QStringList visiveis{QStringLiteral("DEFEITO"), QStringLiteral("SERVICO_EXECUTADO"),
                                   QStringLiteral("VALOR"), QStringLiteral("FUNCIONARIO"), QStringLiteral("NROS")};
        QHeaderView* cabecalho = ui->dbg_Servicos->horizontalHeader();
        for (int c = 0; c < linhas->columnCount(); ++c)
            ui->dbg_Servicos->setColumnHidden(c, !visiveis.contains(linhas->record().fieldName(c).toUpper()));
        for (int i = 0; i < visiveis.size(); ++i) {
            const int coluna = linhas->colunaDe(visiveis[i]);
            if (coluna >= 0)
                cabecalho->moveSection(cabecalho->visualIndex(coluna), i);
        }
        const int servico = linhas->colunaDe(QStringLiteral("SERVICO_EXECUTADO"));
        const int defeito = linhas->colunaDe(QStringLiteral("DEFEITO"));
        if (servico >= 0 && defeito >= 0) {
            ui->dbg_Servicos->setColumnWidth(defeito, 200);
            ui->dbg_Servicos->setColumnWidth(servico, 200);
        }
    };
    connect(linhas, &TDataset::abriu, this, ajustarColunas);
    ui->dbg_Servicos->verticalHeader()->hide();
    ui->dbg_Servicos->verticalHeader()->setDefaultSectionSize(ui->dbg_Servicos->fontMetrics().height() + 6);
    connect(ui->dbg_Servicos, &QAbstractItemView::doubleClicked, this, &Tfrm_CadOrdemdeServico::linhaDuploClique);
    pm_Servicos = new QMenu(this);
    pm_Servicos->setObjectName(QStringLiteral("pm_Servicos"));
    QAction* excluir = pm_Servicos->addAction(QStringLiteral("Excluir este serviço"));
    excluir->setObjectName(QStringLiteral("act_ExcluirServico"));
    connect(excluir, &QAction::triggered, this, &Tfrm_CadOrdemdeServico::ExcluirEsteServicoClick);
    // The point arrives in viewport coordinates and is mapped to the screen before the menu pops
    // up.
    connect(ui->dbg_Servicos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { pm_Servicos->popup(ui->dbg_Servicos->viewport()->mapToGlobal(ponto)); });

    pm_Telefone = new QMenu(this);
    pm_Telefone->setObjectName(QStringLiteral("pm_Telefone"));
    QAction* telefone = pm_Telefone->addAction(QStringLiteral("Quero atualizar o telefone do cliente"));
    telefone->setObjectName(QStringLiteral("act_AtualizarTelefone"));
    // The entry is enabled only when the update screen is registered. AtualizarTelefoneClick still
    // does nothing while no client is chosen.
    telefone->setEnabled(TelaDisponivel(kAtualizaCliente));
    connect(telefone, &QAction::triggered, this, &Tfrm_CadOrdemdeServico::AtualizarTelefoneClick);
    connect(ui->lbl_Telefone, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { pm_Telefone->popup(ui->lbl_Telefone->mapToGlobal(ponto)); });

    // botões
    connect(ui->btn_NovaOS, &QToolButton::clicked, this, &Tfrm_CadOrdemdeServico::btn_NovaOSClick);
    connect(ui->btn_AlterarOS, &QToolButton::clicked, this, &Tfrm_CadOrdemdeServico::btn_AlterarOSClick);
    connect(ui->btn_CancelarOS, &QToolButton::clicked, this, &Tfrm_CadOrdemdeServico::btn_CancelarOSClick);
    connect(ui->btn_ImprimirOS, &QToolButton::clicked, this, &Tfrm_CadOrdemdeServico::btn_ImprimirOSClick);
    connect(ui->btn_BuscarOS, &QToolButton::clicked, this, &Tfrm_CadOrdemdeServico::btn_BuscarOSClick);
    connect(ui->btn_SalvarOS, &QToolButton::clicked, this, &Tfrm_CadOrdemdeServico::btn_SalvarOSClick);
    connect(ui->btn_GerenciarOS, &QToolButton::clicked, this, &Tfrm_CadOrdemdeServico::btn_GerenciarOSClick);
    connect(ui->IMG_UltimaOS, &QToolButton::clicked, this, &Tfrm_CadOrdemdeServico::IMG_UltimaOSClick);
    connect(ui->btn_Ok, &QPushButton::clicked, this, &Tfrm_CadOrdemdeServico::btn_OkClick);
    connect(ui->btn_Servicos, &QToolButton::clicked, this, &Tfrm_CadOrdemdeServico::btn_ServicosClick);
    connect(ui->btn_DesenharPIN, &QPushButton::clicked, this, &Tfrm_CadOrdemdeServico::btn_DesenharPINClick);
    ui->btn_Servicos->setEnabled(TelaDisponivel(kEscolherServico));
    ui->btn_DesenharPIN->setEnabled(TelaDisponivel(kDesenharPIN));

    // reações
    connect(ui->cb_Status, &QComboBox::currentTextChanged, this, [this](const QString& texto) {
        // This guard, repeated for the payment form and the employee list, keeps values filled by
        // code from triggering the handlers. Without it, loading an order would stamp today's date
        // into its fields.
        if (!m_carregando)
            statusMudou(texto);
    });
    connect(ui->rb_Celular, &QRadioButton::clicked, this, [this] { tipoAparelhoEscolhido(QStringLiteral("Celular")); });
    connect(ui->rb_Tablet, &QRadioButton::clicked, this, [this] { tipoAparelhoEscolhido(QStringLiteral("Tablet")); });
    connect(ui->cb_Marca, qOverload<int>(&QComboBox::activated), this,
            [this](int linha) { marcaEscolhida(ui->cb_Marca->itemText(linha)); });
    // Ticking Pago only shows or hides the payment panel. salvarAlteracao empties the payment
    // fields when saving with the box unticked.
    connect(ui->cb_Pago, &QCheckBox::toggled, ui->pn_Pagamento, &QWidget::setVisible);
    connect(ui->cb_Retorno, &QCheckBox::toggled, this, &Tfrm_CadOrdemdeServico::retornoMarcado);
    connect(ui->cb_FormaPagamento, &QComboBox::currentTextChanged, this, [this] {
        if (!m_carregando)
            formaPagamentoMudou();
    });
    // After the payment-form list closes, whether or not something was chosen, focus moves to the
    // payment date. Enter there then moves on to the paid value.
    aoFecharLista(ui->cb_FormaPagamento, [this] { ui->edt_DataPagto->setFocus(); });
    AoSairDoCampo(ui->edt_DataPagto, [this] { saiuDaDataPagto(); });
    AoPressionarEnter(ui->edt_Senha, [this] { ui->edt_IMEI->setFocus(); });
    AoPressionarEnter(ui->edt_DataPagto, [this] { ui->edt_ValorPago->setFocus(); });

    // funcionário: duplo clique troca o rótulo por uma lista dos logins
    ui->lbl_Funcionario->setText(ModuloDados->vp_usuario_conectado);
    // The label goes through this dialog's eventFilter, which turns a double-click into
    // funcionarioDuploClique.
    ui->lbl_Funcionario->installEventFilter(this);
    // A chosen login replaces the label text, and the label text is what gets saved as the
    // employee.
    connect(ui->cb_Funcionario, &QComboBox::currentTextChanged, this, [this](const QString& texto) {
        if (!m_carregando && !texto.isEmpty())
            ui->lbl_Funcionario->setText(texto);
    });
    aoFecharLista(ui->cb_Funcionario, [this] { funcionarioEscolhido(); });

    // abertura
    ModuloDados->Qry_Servicos_OS->fechar();
    // Opening starts with no service lines shown and the client list loaded. exigirTelas then
    // disables the entries whose screens are missing.
    ModuloDados->AbreClientes();
    exigirTelas();
}

Tfrm_CadOrdemdeServico::~Tfrm_CadOrdemdeServico() = default;

void Tfrm_CadOrdemdeServico::criarMenu()
{
    auto* barra = new QMenuBar(this);
    barra->setObjectName(QStringLiteral("MainMenu1"));
    layout()->setMenuBar(barra);
    QMenu* menu = barra->addMenu(QStringLiteral("Ordem de Serviço"));
    menu->setObjectName(QStringLiteral("mn_OrdemServico"));
    // Each entry gets a window-wide shortcut and runs its action when triggered. The returned
    // QAction is kept in the matching member so exigirTelas can enable or disable it.
    auto entrada = [this, menu](const char* nome, const QString& texto, const QKeySequence& tecla,
                                std::function<void()> acaoDoMenu) {
        QAction* acao = menu->addAction(texto);
        acao->setObjectName(QString::fromLatin1(nome));
        acao->setShortcut(tecla);
        acao->setShortcutContext(Qt::WindowShortcut);
        connect(acao, &QAction::triggered, this, std::move(acaoDoMenu));
        return acao;
    };
    act_Imprimir = entrada("act_Imprimir", QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P),
                           [this] { btn_ImprimirOSClick(); });
    act_ListaOS = entrada("act_ListaOS", QStringLiteral("Lista de Ordens de Serviço"),
                          QKeySequence(Qt::CTRL | Qt::Key_O), [this] { btn_GerenciarOSClick(); });
    act_BuscarOrdem = entrada("act_BuscarOrdem", QStringLiteral("Buscar Ordem pelo numero"), QKeySequence(Qt::Key_F3),
                              [this] { BuscarOrdemPeloNumero(); });
    menu->addSeparator();
    act_CheckListPadrao = entrada("act_CheckListPadrao", QStringLiteral("Check List padrão"), QKeySequence(Qt::Key_F5),
                                  [this] { AbrirTela(kCheckListPadrao, this); });
    act_GerarCheckList = entrada("act_GerarCheckList", QStringLiteral("Gerar Checklist para a OS"),
                                 QKeySequence(Qt::Key_F6), [this] { GerarCheckListClick(); });
    act_NovaCheckList = entrada("act_NovaCheckList", QStringLiteral("Gerar nova Checklist para a OS"),
                                QKeySequence(Qt::Key_F7), [this] { GerarNovaCheckListClick(); });
    // Printing starts disabled. exigirTelas enables it only after m_imprimirLiberado has been set
    // by estadoNavegacao, CarregarOS or salvarNova.
    act_Imprimir->setEnabled(false);
    act_CheckListPadrao->setEnabled(TelaDisponivel(kCheckListPadrao));
    act_GerarCheckList->setEnabled(TelaDisponivel(kCheckListEntrada));
    act_NovaCheckList->setEnabled(TelaDisponivel(kNovaCheckList));
}

void Tfrm_CadOrdemdeServico::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Centres the dialog on the available area of its screen every time it is shown.
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

// Entradas que abrem telas de outros lugares só ficam habilitadas com a tela registrada.
void Tfrm_CadOrdemdeServico::exigirTelas()
{
    // The buttons are ANDed with their current state, so this can only disable them. The menu
    // entries are set outright, and act_Imprimir also needs m_imprimirLiberado.
    ui->btn_GerenciarOS->setEnabled(ui->btn_GerenciarOS->isEnabled() && TelaDisponivel(kListaOS));
    act_ListaOS->setEnabled(TelaDisponivel(kListaOS));
    ui->btn_ImprimirOS->setEnabled(ui->btn_ImprimirOS->isEnabled() && TelaDisponivel(kImprimirOS));
    act_Imprimir->setEnabled(m_imprimirLiberado && TelaDisponivel(kImprimirOS));
}

//--------------------------------------------------------------------------------------------------
// Estados
//--------------------------------------------------------------------------------------------------

bool Tfrm_CadOrdemdeServico::camposPreenchidos() const
{
    // An order counts as filled when it has a number, a client name, a device type and a brand.
    // Model and status are not checked here.
    return !ui->edt_NROS->text().isEmpty() && !ui->LCD_Cliente->texto().isEmpty() && !tipoAparelho().isEmpty() &&
           !ui->cb_Marca->currentText().isEmpty();
}

void Tfrm_CadOrdemdeServico::estadoNavegacao()
{
    ui->pn_Principal->setEnabled(false);
    ui->pn_BarraFerramentas->show();
    ui->gb_Retorno->hide();
    ui->btn_NovaOS->setEnabled(true);
    ui->btn_BuscarOS->setEnabled(true);
    ui->btn_GerenciarOS->setEnabled(true);
    ui->btn_CancelarOS->setEnabled(false);
    const bool preenchidos = camposPreenchidos();
    ui->btn_AlterarOS->setEnabled(preenchidos);
    ui->btn_ImprimirOS->setEnabled(preenchidos);
    // In navigation, saving stays possible only for a filled new order. A loaded order (m_modo 2)
    // needs Alterar first, and the WhatsApp notice is offered only for such an order.
    ui->btn_SalvarOS->setEnabled(preenchidos && m_modo == 1);
    // o aviso fala da OS gravada que está na tela
    ui->btn_AvisarWhatsApp->setEnabled(m_modo == 2);
    ui->pn_Cabecalho->setEnabled(false);
    ui->pn_EntradaServico->setEnabled(false);
    ui->pn_Pagamento->hide();
    ui->pn_MotivoRetorno->hide();
    ui->gb_Pago->hide();
    // Navigation always allows printing, so after this act_Imprimir depends only on the print
    // screen being registered.
    m_imprimirLiberado = true;
    exigirTelas();
}

// Editing disables every navigation button, including the WhatsApp notice, until the user saves or
// cancels.
void Tfrm_CadOrdemdeServico::estadoEdicao()
{
    ui->pn_Principal->setEnabled(true);
    ui->pn_Cabecalho->setEnabled(true);
    ui->pn_EntradaServico->setEnabled(true);
    ui->btn_CancelarOS->setEnabled(true);
    ui->btn_SalvarOS->setEnabled(true);
    ui->btn_NovaOS->setEnabled(false);
    ui->btn_BuscarOS->setEnabled(false);
    ui->btn_AlterarOS->setEnabled(false);
    ui->btn_GerenciarOS->setEnabled(false);
    ui->btn_ImprimirOS->setEnabled(false);
    ui->btn_AvisarWhatsApp->setEnabled(false);
}

void Tfrm_CadOrdemdeServico::limparCampos()
{
    // The flag stays set through the whole clear, so emptying the status, payment and return
    // fields triggers no handler.
    m_carregando = true;
    m_historicoIMEI->limpar();
    ui->lbl_Telefone->clear();
    ModuloDados->Qry_Servicos_OS->fechar();
    // An exclusive group refuses to uncheck its checked button. Exclusivity is therefore switched
    // off to clear both buttons and then restored.
    ui->rb_Celular->group()->setExclusive(false);
    ui->rb_Celular->setChecked(false);
    ui->rb_Tablet->setChecked(false);
    ui->rb_Celular->group()->setExclusive(true);
    ui->edt_NROS->clear();
    ui->edt_DataOS->clear();
    ui->edt_HoraOS->clear();
    ui->LCD_Cliente->limpar();
    m_cliente = 0;
    ui->gb_Cliente->setTitle(QStringLiteral("Cliente"));
    ui->cb_Status->clear();
    ui->cb_Marca->clear();
    ui->cb_Modelo->clear();
    ui->edt_IMEI->clear();
    ui->edt_Senha->clear();
    ui->edt_Observacao->clear();
    ui->lbl_ValorTotal->clear();
    estiloTotal(false);
    mostrarFigura(QImage());
    ui->gb_ValorDevolvido->hide();
    ui->lbl_ValorFaltante->hide();
    ui->edt_RetirarAte->clear();
    for (QCheckBox* estado : ui->gb_EstadoEquipamento->findChildren<QCheckBox*>())
        estado->setChecked(false);
    ui->cb_FormaPagamento->setCurrentIndex(-1);
    ui->cb_FormaPagamento->setEditText(QString());
    ui->edt_DataPagto->clear();
    ui->edt_ValorPago->setText(QStringLiteral("0"));
    // o que ficou de uma OS mostrada antes não pode aparecer numa OS nova
    ui->edt_Finalizado->clear();
    ui->edt_Retirado->clear();
    ui->edt_Devolucao->clear();
    ui->edt_ValorDevolvido->setText(QStringLiteral("0"));
    ui->cb_Retorno->setChecked(false);
    ui->edt_DataRetorno->clear();
    ui->edt_MotivoRetorno->clear();
    ui->cb_Pago->setChecked(false);
    ui->edt_Problema->clear();
    ui->edt_Servico->clear();
    ui->edt_Valor->clear();
    m_linhaEditada = 0;
    m_carregando = false;
}

void Tfrm_CadOrdemdeServico::montarListaStatus()
{
    // This always sets m_carregando to false at the end, whatever it was before. Callers that are
    // still loading must raise it again afterwards.
    m_carregando = true;
    ui->cb_Status->clear();
    ui->cb_Status->addItems(StatusDaOS());
    ui->cb_Status->setCurrentIndex(0);
    m_carregando = false;
}

//--------------------------------------------------------------------------------------------------
// Barra de ferramentas
//--------------------------------------------------------------------------------------------------

void Tfrm_CadOrdemdeServico::btn_NovaOSClick()
{
    // A new order sets both modes to 1, so OK adds service lines. The number comes from
    // NumeroNovaOS and the date and time from the clock, then focus goes to the client.
    m_modo = 1;
    m_modoServico = 1;
    limparCampos();
    ModuloDados->AbreClientes();
    estadoEdicao();
    ui->edt_NROS->setText(QString::number(ModuloDados->NumeroNovaOS()));
    ui->edt_DataOS->setText(TextoDeData(Hoje()));
    ui->edt_HoraOS->setText(Agora().toString(QStringLiteral("hh:mm")));
    montarListaStatus();
    ui->LCD_Cliente->setFocus();
}

void Tfrm_CadOrdemdeServico::btn_AlterarOSClick()
{
    // Alterar keeps the loaded fields and only unlocks them. With m_modo 2, Salvar goes to
    // salvarAlteracao.
    m_modo = 2;
    estadoEdicao();
}

void Tfrm_CadOrdemdeServico::btn_CancelarOSClick()
{
    // nada escolhido: "Salvar OS" não fica habilitado sobre campos vazios
    m_modo = 0;
    estadoNavegacao();
    limparCampos();
}

void Tfrm_CadOrdemdeServico::btn_BuscarOSClick()
{
    // The prompt starts at "0". Text that is not a number is refused with a message, but 0 or a
    // negative number still reaches CarregarOS, which reports it when no order is found.
    QString texto = QStringLiteral("0");
    Dialogos().entrada(QStringLiteral("Digite o Número da Ordem"), QStringLiteral("ORDEM DE SERVIÇO"), texto);
    int numero = 0;
    if (lerNumeroDigitado(texto, numero))
        CarregarOS(numero);
}

void Tfrm_CadOrdemdeServico::BuscarOrdemPeloNumero()
{
    QString texto = QStringLiteral("0");
    Dialogos().entrada(QStringLiteral("Digite o Número da ordem"), QStringLiteral("Nro"), texto);
    int numero = 0;
    // Unlike the toolbar search, numbers below 1 are dropped here without any message.
    if (lerNumeroDigitado(texto, numero) && numero > 0)
        CarregarOS(numero);
}

bool Tfrm_CadOrdemdeServico::lerNumeroDigitado(const QString& texto, int& numero)
{
    bool ok = false;
    // Surrounding spaces are trimmed before parsing. For example, " 42 " gives 42, while "4a" is
    // refused and the text is echoed in the message.
    numero = texto.trimmed().toInt(&ok);
    if (!ok)
        Dialogos().mensagem(
            QStringLiteral("Atenção\n\"%1\" não é um número de Ordem de Serviço. Digite só o número.").arg(texto));
    return ok;
}

void Tfrm_CadOrdemdeServico::btn_GerenciarOSClick()
{
    // The list screen hands the chosen order back in vNROS. Nothing loads when the screen does not
    // open or vNROS is not positive.
    if (!AbrirTela(kListaOS, this))
        return;
    if (ModuloDados->vNROS > 0)
        CarregarOS(ModuloDados->vNROS);
}

void Tfrm_CadOrdemdeServico::IMG_UltimaOSClick()
{
    CarregarOS(ModuloDados->UltimaOrdemdeServico());
}

void Tfrm_CadOrdemdeServico::btn_ImprimirOSClick()
{
    if (ui->edt_NROS->text().isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Você deve informar uma Ordem de Serviço antes"));
        return;
    }
    // The print screen reads the order from vNROS, so it is set right before opening. The two
    // checklist actions below use the same hand-off.
    ModuloDados->vNROS = numeroOS();
    AbrirTela(kImprimirOS, this);
}

void Tfrm_CadOrdemdeServico::GerarCheckListClick()
{
    if (ui->edt_NROS->text().isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Informe a Ordem de Serviço! - Clique no botão \"Buscar OS\" "));
        return;
    }
    ModuloDados->vNROS = numeroOS();
    AbrirTela(kCheckListEntrada, this);
}

void Tfrm_CadOrdemdeServico::GerarNovaCheckListClick()
{
    if (ui->edt_NROS->text().isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Informe a Ordem de Serviço! - Clique no botão \"Buscar OS\" "));
        return;
    }
    ModuloDados->vNROS = numeroOS();
    AbrirTela(kNovaCheckList, this);
}

int Tfrm_CadOrdemdeServico::numeroOS() const
{
    // Empty or non-numeric text gives 0. btn_OkClick and AvisarClienteDaOS treat 0 as no order.
    return ui->edt_NROS->text().toInt();
}

//--------------------------------------------------------------------------------------------------
// Carregar
//--------------------------------------------------------------------------------------------------

bool Tfrm_CadOrdemdeServico::CarregarOS(int nros)
{
    m_historicoIMEI->limpar();
    mostrarFigura(QImage::fromData(ModuloDados->SimboloAcessoDaOS(nros)));
    const TOrdemServico os = ModuloDados->FOrdemServico(nros);
    // An fNROS of 0 means the number was not found. The order fields keep what they showed before.
    if (os.fNROS == 0) {
        Dialogos().mensagem(QStringLiteral("Este número de Ordem de serviço não existe"));
        return false;
    }
    m_modo = 2;
    m_carregando = true;
    ui->edt_NROS->setText(QString::number(os.fNROS));
    ui->edt_DataOS->setText(os.fDATAOS);
    ui->edt_HoraOS->setText(os.fHORA);
    const TCliente cliente = ModuloDados->FCliente(os.fCDCLIENTE);
    ui->LCD_Cliente->setTexto(cliente.var_NOME);
    // The client code goes both to vCDCONTROLE_CLIENTE and to m_cliente, the value that salvarNova
    // checks and AtualizarTelefoneClick uses.
    ModuloDados->vCDCONTROLE_CLIENTE = os.fCDCLIENTE;
    m_cliente = os.fCDCLIENTE;
    ui->gb_Cliente->setTitle(QStringLiteral(" ( código : %1)").arg(os.fCDCLIENTE));
    ui->lbl_Telefone->setText(cliente.var_CELULAR);
    ui->lbl_Funcionario->setText(os.fFUNCIONARIO);
    // montarListaStatus clears the flag itself, so the flag is lowered first and raised again
    // before the saved status goes into the edit text. Otherwise statusMudou would fire and stamp
    // today's date into a loaded order.
    m_carregando = false;
    montarListaStatus();
    m_carregando = true;
    ui->cb_Status->setEditText(os.fSTATUS);
    ui->edt_RetirarAte->setText(os.fDATA_PRAZO_RETIRAR);
    // Only "C" and "T" select a device type, which also reloads the brand list; only a phone also
    // reloads the models of its brand. The saved brand and model are then written as edit text, so
    // they show even when missing from the reloaded lists.
    if (os.fTPAPARELHO == QLatin1String("C") || os.fTPAPARELHO == QLatin1String("T")) {
        const bool celular = os.fTPAPARELHO == QLatin1String("C");
        (celular ? ui->rb_Celular : ui->rb_Tablet)->setChecked(true);
        tipoAparelhoEscolhido(celular ? QStringLiteral("Celular") : QStringLiteral("Tablet"));
        if (celular)
            marcaEscolhida(os.fMARCA);
    }
    ui->cb_Marca->setEditText(os.fMARCA);
    ui->cb_Modelo->setEditText(os.fMODELO);
    ui->edt_IMEI->setText(os.fIMEI);
    ui->edt_Senha->setText(os.fSENHA); // a alteração grava o que está no campo: a senha precisa vir junto
    ui->edt_Observacao->setText(os.fOBSERVACAO);
    // The ten stored flags and the ten check boxes are paired by position, in the same order
    // flagsDoEstado writes them. "S" ticks a box and anything else leaves it clear.
    const QStringList flags{os.fSEM_CHIP,         os.fNAO_LIGA,       os.fCARREGADOR,     os.fSEM_TAMPA_BATERIA,
                            os.fCARTAO_MEMORIA,   os.fLENTE_RISCADA,  os.fLENTE_TRINCADA, os.fDISPLAY_TRINCADO,
                            os.fCARCACA_TRINCADA, os.fCARCACA_RISCADA};
    const QList<QCheckBox*> caixas{ui->cb_SemChip,         ui->cb_NaoLiga,         ui->cb_Carregador,
                                   ui->cb_SemTampaBateria, ui->cb_CartaoMemoria,   ui->cb_LenteRiscada,
                                   ui->cb_LenteTrincada,   ui->cb_DisplayTrincado, ui->cb_CarcacaTrincada,
                                   ui->cb_CarcacaRiscada};
    for (int i = 0; i < caixas.size(); ++i)
        caixas[i]->setChecked(flags[i] == QLatin1String("S"));
    ui->edt_Finalizado->setText(os.fDATA_FINALIZADO);
    ui->edt_Retirado->setText(os.fDATA_RETIRADA);
    ui->edt_Devolucao->setText(os.fDATA_DEVOLUCAO);
    ui->edt_Problema->clear();
    ui->edt_Servico->clear();
    ui->edt_Valor->clear();
    m_carregando = false;

    // The total is shown plain first. regrasAoCarregar restyles it once the status has been
    // classified.
    mostrarTotal(os.fVALOR_TOTAL, false);
    ModuloDados->AbreServicosOS(nros);
    ui->pn_EntradaServico->setEnabled(true);
    m_modoServico = 1;
    m_linhaEditada = 0;
    m_imprimirLiberado = true;
    mostrarFaltante(nros, os.fVALOR_TOTAL);
    // Navigation is set before the rules, because estadoNavegacao hides the paid panel that the
    // rules may show again.
    estadoNavegacao();
    regrasAoCarregar(os);
    return true;
}

void Tfrm_CadOrdemdeServico::regrasAoCarregar(const TOrdemServico& os)
{
    m_carregando = true;
    // Payment fields always start empty after a load. The amount already paid shows only through
    // lbl_ValorFaltante.
    ui->cb_Pago->setChecked(false);
    ui->edt_ValorPago->setText(QStringLiteral("0"));
    ui->cb_FormaPagamento->setCurrentIndex(-1);
    ui->cb_FormaPagamento->setEditText(QString());
    ui->edt_DataPagto->clear();

    const TStatusOS status = ClassificarStatus(os.fSTATUS);
    mostrarTotal(os.fVALOR_TOTAL, status == TStatusOS::SemReparo);
    if (status == TStatusOS::SemReparo) {
        // Without repair, the returned value defaults to the full total. For example, an order
        // totalling 80 gets 80 as its returned value.
        ui->edt_ValorDevolvido->setText(ValorSimples(os.fVALOR_TOTAL, 2));
        ui->gb_ValorDevolvido->show();
    } else {
        ui->edt_ValorDevolvido->setText(QStringLiteral("0"));
        ui->gb_ValorDevolvido->hide();
    }
    if (status == TStatusOS::Retirado)
        ui->gb_Pago->show();

    ui->edt_DataRetorno->setText(os.fDATA_RETORNO);
    ui->edt_MotivoRetorno->setText(os.fMOTIVO_RETORNO);
    // Return panel rules, first match wins. A saved return date or a Retirado status shows the
    // panel ticked, and status "Aberta" hides it. Otherwise the panel shows, ticked only when
    // RETORNO is "S". So an Aberta order that has a return date still shows ticked.
    bool mostrar = true;
    bool marcar = false;
    if (!os.fDATA_RETORNO.isEmpty())
        marcar = true;
    else if (status == TStatusOS::Retirado)
        marcar = true;
    else if (os.fSTATUS == QLatin1String("Aberta"))
        mostrar = false;
    else
        marcar = os.fRETORNO == QLatin1String("S");
    ui->gb_Retorno->setVisible(mostrar);
    ui->cb_Retorno->setChecked(marcar);
    retornoMarcado(marcar); // habilita a data e mostra o motivo, sem trocar a data gravada
    m_carregando = false;
}

void Tfrm_CadOrdemdeServico::mostrarTotal(double total, bool semReparo)
{
    ui->lbl_ValorTotal->setText(FormatarValor(total));
    estiloTotal(semReparo);
}

// Negrito sempre; riscado e vermelho quando a OS foi devolvida sem reparo.
void Tfrm_CadOrdemdeServico::estiloTotal(bool semReparo)
{
    QFont fonte = ui->lbl_ValorTotal->font();
    fonte.setBold(true);
    fonte.setStrikeOut(semReparo);
    ui->lbl_ValorTotal->setFont(fonte);
    QPalette cores = ui->lbl_ValorTotal->palette();
    cores.setColor(QPalette::WindowText, semReparo ? QColor(Qt::red) : QColor(Qt::black));
    ui->lbl_ValorTotal->setPalette(cores);
}

void Tfrm_CadOrdemdeServico::mostrarFaltante(int nros, double total)
{
    const double pago = ModuloDados->ValorJaPago(nros);
    // The comparison and the subtraction both use the EmCentavos values. For example, 12050 and
    // 10000 show 20.50 still owed, while an equal or larger payment hides the label.
    if (EmCentavos(total) > EmCentavos(pago)) {
        ui->lbl_ValorFaltante->setText(FormatarValor((EmCentavos(total) - EmCentavos(pago)) / 100.0));
        ui->lbl_ValorFaltante->show();
    } else {
        ui->lbl_ValorFaltante->hide();
    }
}

// Linhas mudadas numa OS já gravada: o total da base mudou junto.
void Tfrm_CadOrdemdeServico::atualizarTotalDaBase()
{
    // Only a saved order has a total in the base; for a new order the label is left untouched.
    if (m_modo != 2)
        return;
    const TOrdemServico os = ModuloDados->FOrdemServico(numeroOS());
    if (os.fNROS == 0)
        return;
    // Only the text changes here. The without-repair styling set by regrasAoCarregar or
    // statusMudou is kept.
    ui->lbl_ValorTotal->setText(FormatarValor(os.fVALOR_TOTAL));
    mostrarFaltante(os.fNROS, os.fVALOR_TOTAL);
}

void Tfrm_CadOrdemdeServico::mostrarFigura(const QImage& figura)
{
    // m_figuraPIN is the only copy the form keeps. figuraEmBmp encodes it for saving and for the
    // drawing screen.
    m_figuraPIN = figura;
    if (figura.isNull())
        ui->img_PIN->clear();
    else
        ui->img_PIN->setPixmap(QPixmap::fromImage(figura));
}

QByteArray Tfrm_CadOrdemdeServico::figuraEmBmp() const
{
    QByteArray bytes;
    // A null figure gives an empty array, and GravarOS or AlterarOS receive that array when
    // nothing was drawn.
    if (m_figuraPIN.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    m_figuraPIN.save(&buffer, "BMP");
    return bytes;
}

//--------------------------------------------------------------------------------------------------
// Salvar
//--------------------------------------------------------------------------------------------------

QString Tfrm_CadOrdemdeServico::tipoAparelho() const
{
    if (ui->rb_Celular->isChecked())
        return QStringLiteral("C");
    if (ui->rb_Tablet->isChecked())
        return QStringLiteral("T");
    // Returns empty when neither button is ticked, which camposPreenchidos and salvarNova treat as
    // missing.
    return QString();
}

QStringList Tfrm_CadOrdemdeServico::flagsDoEstado() const
{
    QStringList flags;
    // The order of this list must match both the f[0] to f[9] arguments passed to GravarOS and
    // AlterarOS and the pairing used in CarregarOS.
    for (QCheckBox* caixa : {ui->cb_SemChip, ui->cb_NaoLiga, ui->cb_Carregador, ui->cb_SemTampaBateria,
                             ui->cb_CartaoMemoria, ui->cb_LenteRiscada, ui->cb_LenteTrincada, ui->cb_DisplayTrincado,
                             ui->cb_CarcacaTrincada, ui->cb_CarcacaRiscada})
        flags << (caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    return flags;
}

// Texto que a base não guardaria (fora do WIN1252, maior que a coluna): avisa e não grava.
bool Tfrm_CadOrdemdeServico::conferirTextos()
{
    // Each entry holds the text, its column limit and the name used in the refusal. The limits of
    // 20 and 30 match the maximum lengths set on the combo editors.
    return TextosAceitos({{ui->cb_Status->currentText(), 20, QStringLiteral("STATUS da OS")},
                          {ui->cb_Marca->currentText(), 30, QStringLiteral("Marca")},
                          {ui->cb_Modelo->currentText(), 30, QStringLiteral("Modelo")},
                          {ui->edt_IMEI->text(), 30, QStringLiteral("IMEI")},
                          {ui->edt_Senha->text(), 10, QStringLiteral("Senha do aparelho")},
                          {ui->edt_Observacao->text(), 100, QStringLiteral("Observações da OS")},
                          {ui->edt_MotivoRetorno->text(), 50, QStringLiteral("Motivo do retorno")},
                          {ui->cb_FormaPagamento->currentText(), 30, QStringLiteral("Forma de Pagamento")},
                          {ui->lbl_Funcionario->text(), 30, QStringLiteral("Funcionário")}});
}

void Tfrm_CadOrdemdeServico::btn_SalvarOSClick()
{
    const int nros = numeroOS();
    // The checklist warning only informs, and saving goes on without one. The check runs only when
    // the checklist screen is registered.
    if (TelaDisponivel(kCheckListEntrada) && !ModuloDados->ExisteCheckListparaOS(nros))
        Dialogos().mensagem(QStringLiteral("Providencie o CHECK LIST de entrada para essa Ordem de Serviço"));
    const QByteArray figura = figuraEmBmp();
    // With m_modo 0 nothing is saved.
    if (m_modo == 1)
        salvarNova(figura);
    else if (m_modo == 2)
        salvarAlteracao(figura);
}

bool Tfrm_CadOrdemdeServico::salvarNova(const QByteArray& figura)
{
    // Each refusal shows its text, optionally focuses the field at fault and returns false, so
    // every check can end in a single return.
    auto recusar = [](const QString& texto, QWidget* foco = nullptr) {
        Dialogos().mensagem(texto);
        if (foco)
            foco->setFocus();
        return false;
    };
    // The existing comment says an empty masked field holds just the mask, so the date is tested
    // for digits rather than for emptiness.
    if (SemDigitos(TextoComMascara(ui->edt_DataOS)))
        return recusar(QStringLiteral("Voce deve informar uma data para Ordem de Serviço"), ui->edt_DataOS);
    // só o cliente escolhido na caixa: nunca o primeiro da lista por acaso
    if (m_cliente <= 0 || ui->LCD_Cliente->texto().isEmpty() ||
        ModuloDados->FCliente(m_cliente).var_NOME != ui->LCD_Cliente->texto())
        return recusar(QStringLiteral("Voce deve informar o Cliente da Ordem de Serviço"), ui->LCD_Cliente);
    if (tipoAparelho().isEmpty())
        return recusar(QStringLiteral("Voce deve informar o Tipo de Aparelho para Ordem de Serviço"));
    if (ui->cb_Status->currentText().isEmpty())
        return recusar(QStringLiteral("Voce deve informa o Status de Abertura da Ordem de Serviço"));
    if (ui->cb_Marca->currentText().isEmpty())
        return recusar(QStringLiteral("Voce deve pelo menos uma Marca do aparelho na Ordem de Serviço"));
    if (ui->cb_Modelo->currentText().isEmpty())
        return recusar(QStringLiteral("Voce deve pelo menos um Modelo do aparelho na Ordem de Serviço"));
    // A missing IMEI only warns, and saving continues.
    if (ui->edt_IMEI->text().isEmpty())
        Dialogos().mensagem(QStringLiteral("ATENÇÃO você não registrou o IMEI"));
    if (!conferirTextos())
        return false;
    const int nros = numeroOS();
    // Lines are saved by OK before the order exists, so at least one line under this number is
    // required.
    if (!ModuloDados->ExisteServiconaOS(nros))
        return recusar(QStringLiteral("Você não incluiu nenhum serviço para a Ordem de Serviço!"));

    const QString vp_TPAPARELHO = tipoAparelho();
    const QStringList f = flagsDoEstado();
    try {
        ModuloDados->GravarOS(nros, m_cliente, TextoComMascara(ui->edt_DataOS), ui->cb_Status->currentText(),
                              vp_TPAPARELHO, ui->cb_Marca->currentText(), ui->cb_Modelo->currentText(),
                              ui->edt_IMEI->text(), ui->edt_Observacao->text(), f[0], f[1], f[2], f[3], f[4], f[5],
                              f[6], f[7], f[8], f[9], 0, QStringLiteral("N"), TextoComMascara(ui->edt_DataRetorno),
                              TextoComMascara(ui->edt_Finalizado), TextoComMascara(ui->edt_Retirado),
                              TextoComMascara(ui->edt_Devolucao), ui->lbl_Funcionario->text(), ui->edt_Senha->text(),
                              figura);
    } catch (const std::exception& erro) {
        // nada se perde: a tela continua em edição com tudo o que foi digitado e as linhas gravadas
        Dialogos().mensagem(QStringLiteral("ERRO : ") + QString::fromUtf8(erro.what()));
        return false;
    }
    // After success the form goes to navigation and reloads the saved order, which also sets
    // m_modo to 2.
    estadoNavegacao();
    Dialogos().mensagem(QStringLiteral("Ordem de Serviço #%1 Gerada com sucesso").arg(nros));
    CarregarOS(nros);
    m_imprimirLiberado = true;
    exigirTelas();
    return true;
}

bool Tfrm_CadOrdemdeServico::salvarAlteracao(const QByteArray& figura)
{
    // VPRETORNO is "S" with Retorno ticked and empty otherwise. It is sent to AlterarOS and also
    // decides whether the return print opens afterwards.
    VPRETORNO = ui->cb_Retorno->isChecked() ? QStringLiteral("S") : QString();
    // An emptied paid value becomes 0 before the receipt check reads it.
    if (ui->edt_ValorPago->text().trimmed().isEmpty())
        ui->edt_ValorPago->setText(QStringLiteral("0"));
    if (FaltamDadosDoRecebimento(ui->cb_Status->currentText(), ui->cb_Retorno->isChecked(), ui->cb_Pago->isChecked(),
                                 ui->cb_FormaPagamento->currentText(), TextoComMascara(ui->edt_DataPagto),
                                 ui->edt_ValorPago->text())) {
        Dialogos().mensagem(QStringLiteral("Necessário informar os dados do recebimento!"));
        return false;
    }
    if (ui->edt_ValorDevolvido->text().trimmed().isEmpty())
        ui->edt_ValorDevolvido->setText(QStringLiteral("0"));
    // Without Pago, the payment fields are emptied under m_carregando so formaPagamentoMudou
    // cannot put today's date back. AlterarOS then receives 0, no payment form and an empty date.
    if (!ui->cb_Pago->isChecked()) {
        m_carregando = true;
        ui->edt_ValorPago->setText(QStringLiteral("0"));
        ui->cb_FormaPagamento->setCurrentIndex(-1);
        ui->cb_FormaPagamento->setEditText(QString());
        ui->edt_DataPagto->clear();
        m_carregando = false;
    }
    if (!conferirTextos())
        return false;

    const int nros = numeroOS();
    const QStringList f = flagsDoEstado();
    // data de retorno só com o retorno marcado: senão a OS voltaria marcada como retorno ao carregar
    const QString dataRetorno = ui->cb_Retorno->isChecked() ? TextoComMascara(ui->edt_DataRetorno) : kDataVazia;
    try {
        const double valorPago = ValorDeTexto(ui->edt_ValorPago->text());
        const double valorDevolvido = ValorDeTexto(ui->edt_ValorDevolvido->text());
        ModuloDados->AlterarOS(ui->edt_NROS->text(), ui->cb_Status->currentText(), tipoAparelho(),
                               ui->cb_Marca->currentText(), ui->cb_Modelo->currentText(), ui->edt_IMEI->text(),
                               ui->edt_Observacao->text(), f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9],
                               0, VPRETORNO, dataRetorno, TextoComMascara(ui->edt_Finalizado),
                               TextoComMascara(ui->edt_Retirado), TextoComMascara(ui->edt_Devolucao),
                               TextoComMascara(ui->edt_DataPagto), valorDevolvido, ui->edt_MotivoRetorno->text(),
                               ui->cb_FormaPagamento->currentText(), valorPago, ui->edt_Senha->text(), figura);
    } catch (const ERegraOS& recusa) {
        // An ERegraOS refusal, caught ahead of the generic handler, is shown as a notice and focus
        // goes to the paid value. With either error the form stays in editing with everything
        // typed.
        Dialogos().mensagem(QStringLiteral("Atenção\n") + QString::fromUtf8(recusa.what()));
        ui->edt_ValorPago->setFocus();
        return false;
    } catch (const std::exception& erro) {
        Dialogos().mensagem(QStringLiteral("ERRO : ") + QString::fromUtf8(erro.what()));
        return false;
    }
    Dialogos().mensagem(QStringLiteral("Ordem de Serviço #%1 ALTERADA com sucesso").arg(nros));
    CarregarOS(nros);
    // After a saved return, the return print opens for this order through vNROS, provided that
    // screen is registered.
    if (VPRETORNO == QLatin1String("S") && TelaDisponivel(kImprimeRetorno)) {
        ModuloDados->vNROS = nros;
        AbrirTela(kImprimeRetorno, this);
    }
    return true;
}

//--------------------------------------------------------------------------------------------------
// Reações da tela
//--------------------------------------------------------------------------------------------------

void Tfrm_CadOrdemdeServico::statusMudou(const QString& status)
{
    const QString hoje = TextoDeData(Hoje());
    // Each status class stamps its own date with today and sets the panels. Finalizada fills the
    // finished date. Retirado fills the pickup and payment dates and shows the paid panel.
    // SemReparo strikes the total and fills the returned value with it, and any other status only
    // hides the panels.
    switch (ClassificarStatus(status)) {
    case TStatusOS::Finalizada:
        estiloTotal(false);
        ui->edt_Finalizado->setText(hoje);
        ui->edt_Finalizado->setFocus();
        ui->gb_ValorDevolvido->hide();
        ui->gb_Pago->hide();
        break;
    case TStatusOS::Retirado:
        ui->edt_Retirado->setText(hoje);
        ui->gb_Pago->show();
        // The stored total is read from the base only when the form has a number. Without one, the
        // paid value is left as it is.
        if (!ui->edt_NROS->text().isEmpty())
            ui->edt_ValorPago->setText(ValorSimples(ModuloDados->FOrdemServico(numeroOS()).fVALOR_TOTAL));
        ui->edt_DataPagto->setText(hoje);
        estiloTotal(false);
        ui->gb_ValorDevolvido->hide();
        break;
    case TStatusOS::SemReparo:
        estiloTotal(true);
        ui->edt_Devolucao->setText(hoje);
        ui->edt_ValorDevolvido->setText(ValorSimples(ModuloDados->FOrdemServico(numeroOS()).fVALOR_TOTAL));
        ui->gb_ValorDevolvido->show();
        ui->gb_Pago->hide();
        break;
    case TStatusOS::Outro:
        ui->gb_ValorDevolvido->hide();
        estiloTotal(false);
        ui->gb_Pago->hide();
        break;
    }
}

void Tfrm_CadOrdemdeServico::tipoAparelhoEscolhido(const QString& tipo)
{
    // Brands come from Qry_Marcas for the chosen type, and the dataset is closed once its names
    // are copied. The box is then left with no brand chosen.
    ModuloDados->AbrirMarcas(tipo);
    TDataset* marcas = ModuloDados->Qry_Marcas;
    QStringList nomes;
    for (int i = 0; i < marcas->registros(); ++i)
        nomes << marcas->valor(i, QStringLiteral("NOMEMARCA")).toString();
    marcas->fechar();
    ui->cb_Marca->clear();
    ui->cb_Marca->addItems(nomes);
    ui->cb_Marca->setCurrentIndex(-1);
    ui->cb_Marca->setEditText(QString());
}

void Tfrm_CadOrdemdeServico::marcaEscolhida(const QString& marca)
{
    // só celular tem a lista de modelos refeita pela marca
    if (!ui->rb_Celular->isChecked())
        return;
    const QStringList modelos = ModuloDados->AbrirModelos(QStringLiteral("Celular"), marca);
    ui->cb_Modelo->clear();
    ui->cb_Modelo->addItems(modelos);
    ui->cb_Modelo->setCurrentIndex(-1);
    ui->cb_Modelo->setEditText(QString());
}

void Tfrm_CadOrdemdeServico::clienteEscolhido()
{
    // The code is read from vCDCONTROLE_CLIENTE, and both the group title and the phone label
    // follow it.
    m_cliente = ModuloDados->vCDCONTROLE_CLIENTE;
    ui->gb_Cliente->setTitle(QStringLiteral(" ( código : %1)").arg(m_cliente));
    ui->lbl_Telefone->setText(ModuloDados->FCliente(m_cliente).var_CELULAR);
}

void Tfrm_CadOrdemdeServico::novoCliente()
{
    // The code is zeroed so that only a client created by the screen leaves a positive value to
    // look up afterwards.
    ModuloDados->vCDCONTROLE_CLIENTE = 0;
    AbrirTela(kNovoCliente, this);
    const int novo = ModuloDados->vCDCONTROLE_CLIENTE;
    ModuloDados->AbreClientes();
    // a lista reaberta vai para o primeiro: volta ao cliente recém-cadastrado
    if (novo > 0)
        ModuloDados->Qry_Clientes->localizar(QStringLiteral("CDCONTROLE"), novo);
}

void Tfrm_CadOrdemdeServico::AtualizarTelefoneClick()
{
    if (m_cliente <= 0)
        return;
    // The client code is handed to the update screen through vCDCONTROLE_CLIENTE. The phone is
    // read again from the base when that screen closes.
    ModuloDados->vCDCONTROLE_CLIENTE = m_cliente;
    AbrirTela(kAtualizaCliente, this);
    ui->lbl_Telefone->setText(ModuloDados->FCliente(m_cliente).var_CELULAR);
}

void Tfrm_CadOrdemdeServico::retornoMarcado(bool marcado)
{
    // The return date is editable and the reason panel visible only while the box is ticked. A
    // tick by the user stamps today and moves focus to the date, while a load keeps the saved
    // date.
    ui->edt_DataRetorno->setEnabled(marcado);
    ui->pn_MotivoRetorno->setVisible(marcado);
    if (marcado && !m_carregando) {
        ui->edt_DataRetorno->setText(TextoDeData(Hoje()));
        ui->edt_DataRetorno->setFocus();
    }
}

void Tfrm_CadOrdemdeServico::formaPagamentoMudou()
{
    // Any change of payment form made by the user resets the payment date to today.
    ui->edt_DataPagto->setText(TextoDeData(Hoje()));
}

void Tfrm_CadOrdemdeServico::saiuDaDataPagto()
{
    const QString texto = TextoComMascara(ui->edt_DataPagto);
    // An empty masked date is accepted. An invalid one is reported, and focus is handed back on
    // the next event-loop turn because the field is still being left.
    if (SemDigitos(texto) || DataValida(texto))
        return;
    Dialogos().mensagem(QStringLiteral("A data informada está inválida!"));
    QTimer::singleShot(0, ui->edt_DataPagto, [this] { ui->edt_DataPagto->setFocus(); });
}

bool Tfrm_CadOrdemdeServico::eventFilter(QObject* objeto, QEvent* evento)
{
    // The double-click is consumed so the label does not handle it, and every other event goes on
    // to QDialog.
    if (objeto == ui->lbl_Funcionario && evento->type() == QEvent::MouseButtonDblClick) {
        funcionarioDuploClique();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_CadOrdemdeServico::funcionarioDuploClique()
{
    ModuloDados->AbrirUsuarios();
    TDataset* usuarios = ModuloDados->Qry_Usuarios;
    QStringList logins;
    for (int i = 0; i < usuarios->registros(); ++i)
        logins << usuarios->valor(i, QStringLiteral("CDLOGIN")).toString();
    usuarios->fechar();
    // The list is filled under m_carregando so its text changes do not overwrite the label. Index
    // -1 leaves nothing chosen when the current name is not a login.
    m_carregando = true;
    ui->cb_Funcionario->clear();
    ui->cb_Funcionario->addItems(logins);
    ui->cb_Funcionario->setCurrentIndex(logins.indexOf(ui->lbl_Funcionario->text()));
    m_carregando = false;
    ui->lbl_Funcionario->hide();
    ui->cb_Funcionario->show();
    ui->cb_Funcionario->setFocus();
    // The popup opens at once. When it closes, whether by a choice or not, funcionarioEscolhido
    // swaps the label back.
    ui->cb_Funcionario->showPopup();
}

void Tfrm_CadOrdemdeServico::funcionarioEscolhido()
{
    ui->cb_Funcionario->hide();
    ui->lbl_Funcionario->show();
}

void Tfrm_CadOrdemdeServico::aoFecharLista(QComboBox* lista, std::function<void()> acao)
{
    // The filter is installed on the popup container, the parent of the list view, because that
    // container is what hides when the list closes.
    QWidget* popup = lista->view()->parentWidget();
    popup->installEventFilter(new TFechamentoDaLista(lista, std::move(acao)));
}

//--------------------------------------------------------------------------------------------------
// Linhas de serviço
//--------------------------------------------------------------------------------------------------

void Tfrm_CadOrdemdeServico::btn_OkClick()
{
    const int nros = numeroOS();
    // A form with no number adds no line.
    if (nros <= 0)
        return;
    double valor = 0;
    // On failure the helper reports the text, focuses the value field and returns false.
    auto lerValor = [this, &valor] {
        if (LerValor(ui->edt_Valor->text(), valor))
            return true;
        Dialogos().mensagem(
            QStringLiteral("Atenção\nO valor \"%1\" não é um número válido.").arg(ui->edt_Valor->text()));
        ui->edt_Valor->setFocus();
        return false;
    };
    // The insert branch runs whenever m_modoServico is 1 or the order is new. The edit branch runs
    // only when a line was picked by double-click on an order that is not new.
    if (m_modoServico == 1 || m_modo == 1) {
        if (ui->edt_Problema->text().isEmpty() || ui->edt_Servico->text().isEmpty() ||
            ui->edt_Valor->text().isEmpty()) {
            Dialogos().mensagem(
                QStringLiteral("Você deve registrar o Defeito, Serviço realizado e valor para registrar !"));
            return;
        }
        if (!lerValor())
            return;
        // Defect and service text are limited to 80 characters each.
        if (!TextosAceitos({{ui->edt_Problema->text(), 80, QStringLiteral("Problema encontrado")},
                            {ui->edt_Servico->text(), 80, QStringLiteral("Serviço realizado")}}))
            return;
        ModuloDados->GravarServicodaOS(ui->edt_Problema->text(), ui->edt_Servico->text(), valor,
                                       ModuloDados->vp_usuario_conectado, nros);
        ModuloDados->AbreServicosOS(nros);
        ui->edt_Problema->clear();
        ui->edt_Servico->clear();
        ui->edt_Valor->clear();
    } else if (m_modoServico == 2 || m_modo == 2) {
        if (!lerValor())
            return;
        // Only the new value is sent, for the line identified by m_linhaEditada (its CDCONTROLE).
        // The defect and service texts in the fields are not sent.
        ModuloDados->AlterarServico(m_linhaEditada, valor);
        ui->edt_Problema->clear();
        ui->edt_Servico->clear();
        ui->edt_Valor->clear();
        ModuloDados->AbreServicosOS(nros);
        m_modoServico = 1;
        m_linhaEditada = 0;
    }
    // For a saved order, the total and the amount still owed are refreshed from the base after
    // each line change.
    atualizarTotalDaBase();
    ui->edt_Problema->setFocus();
}

void Tfrm_CadOrdemdeServico::linhaDuploClique()
{
    TDataset* linhas = ModuloDados->Qry_Servicos_OS;
    if (linhas->linhaAtual() < 0)
        return;
    m_modoServico = 2;
    // Picking a line switches OK to edit mode and keeps the line's CDCONTROLE in m_linhaEditada.
    m_linhaEditada = linhas->campo(QStringLiteral("CDCONTROLE")).toInt();
    ui->edt_Problema->setText(linhas->campo(QStringLiteral("DEFEITO")).toString());
    ui->edt_Servico->setText(linhas->campo(QStringLiteral("SERVICO_EXECUTADO")).toString());
    ui->edt_Valor->setText(ValorSimples(linhas->campo(QStringLiteral("VALOR")).toDouble()));
    ui->edt_Valor->setFocus();
}

void Tfrm_CadOrdemdeServico::ExcluirEsteServicoClick()
{
    TDataset* linhas = ModuloDados->Qry_Servicos_OS;
    if (linhas->linhaAtual() < 0)
        return;
    const int linha = linhas->campo(QStringLiteral("CDCONTROLE")).toInt();
    // If the deleted line is the one being edited, OK goes back to insert mode so it does not
    // refer to a line that no longer exists.
    ModuloDados->ExcluiServicos_Da_OS(linha);
    ModuloDados->AbreServicosOS(numeroOS());
    if (linha == m_linhaEditada) {
        m_modoServico = 1;
        m_linhaEditada = 0;
    }
    atualizarTotalDaBase();
}

void Tfrm_CadOrdemdeServico::btn_ServicosClick()
{
    // a escolha de uma abertura anterior não vale para esta
    ModuloDados->vServicoSelecionado.clear();
    ModuloDados->vValorServicoSelecionado.clear();
    if (!AbrirTela(kEscolherServico, this))
        return;
    // An empty choice leaves the service and value fields as they were typed.
    if (ModuloDados->vServicoSelecionado.isEmpty())
        return;
    ui->edt_Servico->setText(ModuloDados->vServicoSelecionado);
    ui->edt_Valor->setText(ModuloDados->vValorServicoSelecionado);
}

void Tfrm_CadOrdemdeServico::btn_DesenharPINClick()
{
    // The current figure goes out in vImagemPIN as BMP and comes back the same way. An empty array
    // after the screen closes clears the figure.
    ModuloDados->vNROS = numeroOS();
    ModuloDados->vImagemPIN = figuraEmBmp();
    if (!AbrirTela(kDesenharPIN, this))
        return;
    mostrarFigura(QImage::fromData(ModuloDados->vImagemPIN));
}

//--------------------------------------------------------------------------------------------------
// Fechar
//--------------------------------------------------------------------------------------------------

void Tfrm_CadOrdemdeServico::reject()
{
    // Closing while editing cancels first, which clears the fields and returns the form to
    // navigation.
    if (ui->btn_SalvarOS->isEnabled())
        btn_CancelarOSClick();
    try {
        // LimpaServicosSEMOS runs on every close. If it fails, the error is reported, but the
        // dialog still closes.
        ModuloDados->LimpaServicosSEMOS();
    } catch (const std::exception& erro) {
        Dialogos().mensagem(QStringLiteral("ERRO : ") + QString::fromUtf8(erro.what()));
    }
    ModuloDados->Qry_Clientes->fechar();
    QDialog::reject();
}

// A janela aberta pela janela principal (F3 e a figura da ordem de serviço).
static TRegistroTela g_telaOrdemServico("OrdemServico", [](QWidget* pai) {
    // The dialog lives on the stack for the modal run and is destroyed as soon as it returns.
    Tfrm_CadOrdemdeServico frm_CadOrdemdeServico(pai);
    Dialogos().executarModal(&frm_CadOrdemdeServico);
});
