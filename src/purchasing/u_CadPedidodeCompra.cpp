/*
 * Dialog for entering, loading, altering, deleting and printing purchase orders. The client comes
 * from a search box over ModuloDados->Qry_Clientes and is held in m_cdCliente and m_nomeCliente,
 * while material lines collect in lst_PEDIDO and are joined by TextoDoMaterial on save. m_tag
 * chooses the save path: 2, set by CarregarPedido, alters the shown order, and any other value
 * inserts a new one. The number label, 0 when nothing is loaded, gates printing and deleting.
 * Printing opens the separately registered kImpressao screen and passes the order number through
 * ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA.
 */
#include "purchasing/u_CadPedidodeCompra.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <tuple>

#include "core/u_CaixaPesquisa.h"
#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_Janelas.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "customers/u_BuscaClientes.h"
#include "purchasing/u_Lista_Pedido_Compras.h"
#include "purchasing/u_MaterialPedido.h"
#include "ui_u_CadPedidodeCompra.h"

namespace {

// Name of the print screen. TelaDisponivel and AbrirTela both look it up by this name, so the
// save, button and menu paths all depend on the same registration.
const QString kImpressao = QStringLiteral("ImprimePedidoCompra");

// Registers this form under 'PedidoCompra'. Each opening builds a fresh dialog on the stack, sets
// its tag to 1 and runs it modally, so nothing survives from a previous opening.
const TRegistroTela registroPedidoCompra("PedidoCompra", [](QWidget* pai) {
    Tfrm_CadPedidodeCompra janela(pai);
    janela.setTag(1);
    Dialogos().executarModal(&janela);
});

} // namespace

Tfrm_CadPedidodeCompra::Tfrm_CadPedidodeCompra(QWidget* pai)
    : QDialog(pai), ui(std::make_unique<Ui::Tfrm_CadPedidodeCompra>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frm_CadPedidodeCompra"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* pedido = m_menu->addMenu(QStringLiteral("Pedido"));
    pedido->setObjectName(QStringLiteral("Pedido1"));
    // Creates one entry of the Pedido menu with a fixed object name and a window-wide shortcut;
    // each returned action is wired below to the same slot as its button.
    const auto novaAcao = [this, pedido](const char* nome, const QString& texto, const QKeySequence& atalho) {
        QAction* acao = pedido->addAction(texto);
        acao->setObjectName(QString::fromLatin1(nome));
        acao->setShortcut(atalho);
        acao->setShortcutContext(Qt::WindowShortcut);
        addAction(acao); // atalho vale na janela toda
        return acao;
    };
    QAction* salvar = novaAcao("Salvar1", QStringLiteral("Salvar"), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+P goes to Imprimir1Click, which asks for an order number, whereas the Imprimir button
    // prints the order on screen.
    QAction* imprimir = novaAcao("Imprimir1", QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* buscar = novaAcao("Buscar1", QStringLiteral("Buscar"), QKeySequence(Qt::CTRL | Qt::Key_F));
    QAction* excluir = novaAcao("Excluir1", QStringLiteral("Excluir "), QKeySequence(Qt::CTRL | Qt::Key_E));
    layout()->setMenuBar(m_menu);
    // a impressão vem de outra parte do programa: sem ela, os botões de imprimir ficam desligados
    const bool podeImprimir = TelaDisponivel(kImpressao);
    imprimir->setEnabled(podeImprimir);
    ui->btn_Imprimir->setEnabled(podeImprimir);

    connect(salvar, &QAction::triggered, this, &Tfrm_CadPedidodeCompra::btn_SalvarClick);
    connect(imprimir, &QAction::triggered, this, &Tfrm_CadPedidodeCompra::Imprimir1Click);
    connect(buscar, &QAction::triggered, this, &Tfrm_CadPedidodeCompra::btn_BuscarClick);
    connect(excluir, &QAction::triggered, this, &Tfrm_CadPedidodeCompra::btn_ExcluirClick);
    connect(ui->btn_Salvar, &QPushButton::clicked, this, &Tfrm_CadPedidodeCompra::btn_SalvarClick);
    connect(ui->IMG_Salvar, &QToolButton::clicked, this, &Tfrm_CadPedidodeCompra::btn_SalvarClick);
    connect(ui->btn_Imprimir, &QPushButton::clicked, this, &Tfrm_CadPedidodeCompra::btn_ImprimirClick);
    connect(ui->btn_Buscar, &QPushButton::clicked, this, &Tfrm_CadPedidodeCompra::btn_BuscarClick);
    connect(ui->btn_Excluir, &QPushButton::clicked, this, &Tfrm_CadPedidodeCompra::btn_ExcluirClick);

    ui->IMG_Salvar->setIcon(QIcon(QStringLiteral(":/icones/salvar.png")));
    // Mask of two, two and four digits separated by slashes. On save the text is read with
    // TextoComMascara and converted by DataDeTexto in GravarPedidodeCompra.
    DefinirMascara(ui->edt_DtAberturaOS, QStringLiteral("99/99/9999"));
    DefinirCaixa(ui->CB_Marcas, TCaixa::Maiusculas);
    // The length limits on brand and status match the 30 and 20 that textosAceitos checks.
    ui->CB_Marcas->lineEdit()->setMaxLength(30);
    DefinirCaixa(ui->edt_Modelo, TCaixa::Maiusculas);
    DefinirCaixa(ui->edt_Material, TCaixa::Maiusculas);
    ui->CB_Status->lineEdit()->setMaxLength(20);

    LigarBuscaDeClientes(ui->LCD_Cliente);
    ui->LCD_Cliente->definirPesquisa(QStringLiteral("Buscar cliente"), {{QStringLiteral("NOME"), QStringLiteral("Nome")}});
    ui->LCD_Cliente->definirAbertura([] { ModuloDados->AbreClientes(); });
    ui->LCD_Cliente->setMaiusculas(true);
    // Records the client from the current row of Qry_Clientes when a choice is made, so that
    // dataset must be open and positioned on the chosen client. btn_SalvarClick later compares
    // m_nomeCliente with the box text.
    connect(ui->LCD_Cliente, &TCaixaPesquisa::escolheu, this, [this] {
        m_cdCliente = ModuloDados->Qry_Clientes->campo(QStringLiteral("CDCONTROLE")).toInt();
        m_nomeCliente = ModuloDados->Qry_Clientes->campo(QStringLiteral("NOME")).toString();
    });

    // Enter in the material field adds a line to the list instead of moving on.
    AoPressionarEnter(ui->edt_Material, [this] { edt_MaterialEnter(); });

    // Number 0 hides the order-number group; btn_ImprimirClick and btn_ExcluirClick test for this
    // nothing-loaded state.
    mostrarNumero(0);
    PreencherStatus();
    // Opened here for the client search box and closed again in done.
    ModuloDados->AbreClientes();
    PreencherMarcas();
}

Tfrm_CadPedidodeCompra::~Tfrm_CadPedidodeCompra() = default;

// Closes the client dataset on every way out, whether accepted, rejected or closed, because the
// constructor opened it.
void Tfrm_CadPedidodeCompra::done(int resultado)
{
    ModuloDados->Qry_Clientes->fechar();
    QDialog::done(resultado);
}

void Tfrm_CadPedidodeCompra::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example when the window is
    // re-exposed. They are skipped so a date the user typed is not reset to today.
    if (evento->spontaneous())
        return;
    ui->edt_DtAberturaOS->setText(TextoDeData(Hoje()));
    CentralizarNaTela(this);
}

// Refills the brand list from the brands of category 'Celular', trimming each name. The brand
// dataset is closed once copied, and the edit text is cleared so no brand is preselected.
// CarregarPedido calls this before setting the stored brand as edit text, so a brand no longer in
// the table still shows.
void Tfrm_CadPedidodeCompra::PreencherMarcas()
{
    ui->CB_Marcas->clear();
    ModuloDados->AbrirMarcas(QStringLiteral("Celular"));
    TDataset* marcas = ModuloDados->Qry_Marcas;
    for (int linha = 0; linha < marcas->registros(); ++linha)
        ui->CB_Marcas->addItem(marcas->valor(linha, QStringLiteral("NOMEMARCA")).toString().trimmed());
    marcas->fechar();
    ui->CB_Marcas->setCurrentIndex(-1);
    ui->CB_Marcas->setEditText(QString());
}

void Tfrm_CadPedidodeCompra::PreencherStatus()
{
    ui->CB_Status->clear();
    // The three fixed status choices. The first, 'Aberto', is selected, so a new order starts open
    // unless the user changes it.
    ui->CB_Status->addItems({QStringLiteral("Aberto"), QStringLiteral("Em andamento"), QStringLiteral("concluido")});
    ui->CB_Status->setCurrentIndex(0);
}

void Tfrm_CadPedidodeCompra::mostrarNumero(int numero)
{
    ui->lbl_NumerodoPedido->setText(QString::number(numero));
    ui->gb_NumeroPedido->setVisible(numero != 0);
}

QStringList Tfrm_CadPedidodeCompra::linhasDoMaterial() const
{
    QStringList linhas;
    for (int i = 0; i < ui->lst_PEDIDO->count(); ++i)
        linhas << ui->lst_PEDIDO->item(i)->text();
    return linhas;
}

// Adds the typed text as one material line ending in '#', so 'PARAFUSO' becomes 'PARAFUSO#'. Empty
// text adds nothing, but focus still returns to the field.
void Tfrm_CadPedidodeCompra::edt_MaterialEnter()
{
    const QString texto = ui->edt_Material->text();
    if (!texto.isEmpty()) {
        ui->lst_PEDIDO->addItem(texto + QLatin1Char('#'));
        ui->edt_Material->clear();
    }
    ui->edt_Material->setFocus(); // a regra do Enter do programa pode ter levado o foco adiante
}

// Each entry is the text, its maximum length, the name used in the message and the widget to
// focus. The whole joined material text is checked against 300 and reported on the material field,
// not line by line.
bool Tfrm_CadPedidodeCompra::textosAceitos(const QString& material)
{
    // texto que a base recusaria (tamanho da coluna, caracteres fora do WIN1252): avisa antes
    return TextosAceitos({{ui->CB_Marcas->currentText(), 30, QStringLiteral("Marca"), ui->CB_Marcas},
                          {ui->edt_Modelo->text(), 30, QStringLiteral("Modelo"), ui->edt_Modelo},
                          {ui->CB_Status->currentText(), 20, QStringLiteral("STATUS do Pedido"), ui->CB_Status},
                          {material, 300, QStringLiteral("Material solicitado"), ui->edt_Material}},
                         QStringLiteral("Atenção\n"));
}

// m_tag chooses between two paths. For 2 the loaded order is altered using the number taken from
// the label, without the client and empty-list checks, and the form returns to new-order mode.
// Otherwise a new order is validated and inserted with PEDIDOCOMPRADO 'N'; the form is then
// cleared and, when the print screen exists, the highest order number is printed.
void Tfrm_CadPedidodeCompra::btn_SalvarClick()
{
    const QString material = TextoDoMaterial(linhasDoMaterial());
    if (m_tag == 2) {
        if (!textosAceitos(material))
            return;
        ModuloDados->AlterarPedidoCompra(ui->lbl_NumerodoPedido->text().toInt(), ui->CB_Marcas->currentText(),
                                         ui->edt_Modelo->text(), material, ui->CB_Status->currentText());
        Dialogos().mensagem(QStringLiteral("Pedido de Compra salvo!"));
        // Label, fields and m_tag are reset together. Leaving m_tag at 2 would make the next save
        // run an alteration with label 0, which matches no row.
        mostrarNumero(0);
        LimparTela();
        m_tag = 1;
        return;
    }

    const QString nome = ui->LCD_Cliente->texto().trimmed();
    // só vale o cliente escolhido na caixa: texto que não é de um cliente não grava para outro
    if (nome.isEmpty() || m_cdCliente == 0 || nome != m_nomeCliente) {
        // For example, after choosing 'JOAO' (code 7) and then typing 'JOAO S', the names differ
        // and the save is refused. It is also refused when nothing was chosen and m_cdCliente is
        // 0.
        Dialogos().mensagem(QStringLiteral("Necessário informar para qual cliente você está fazendo o pedido"));
        ui->LCD_Cliente->setFocus();
        return;
    }
    // An order needs at least one line in the list; text still in the material field but not added
    // with Enter does not count.
    if (ui->lst_PEDIDO->count() == 0) {
        Dialogos().mensagem(QStringLiteral("Você não especificou o que irá solicitar!"));
        return;
    }
    if (!textosAceitos(material))
        return;
    ModuloDados->GravarPedidodeCompra(m_cdCliente, TextoComMascara(ui->edt_DtAberturaOS), ui->CB_Marcas->currentText(),
                                      ui->edt_Modelo->text(), material, QStringLiteral("N"),
                                      ui->CB_Status->currentText());
    Dialogos().mensagem(QStringLiteral("Pedido de Compra salvo!"));
    LimparTela();
    // UltimoPedidoCompra gives the highest number in the table, which is taken as the order just
    // inserted.
    if (TelaDisponivel(kImpressao))
        Imprimir(ModuloDados->UltimoPedidoCompra());
}

void Tfrm_CadPedidodeCompra::Imprimir(int numero)
{
    // a impressão lê o número de vCDCONTROLE_PEDIDO_DE_COMPRA; depois volta o escolhido na lista
    const int escolhido = ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA;
    ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA = numero;
    // If opening the print screen throws, the previous number is put back before rethrowing, so
    // both exits leave vCDCONTROLE_PEDIDO_DE_COMPRA as it was.
    try {
        AbrirTela(kImpressao, this);
    } catch (...) {
        ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA = escolhido;
        throw;
    }
    ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA = escolhido;
}

void Tfrm_CadPedidodeCompra::btn_ImprimirClick()
{
    // Label '0' means no order is loaded, so there is nothing to print until a search loads one.
    if (ui->lbl_NumerodoPedido->text() == QLatin1String("0")) {
        Dialogos().mensagem(QStringLiteral("Você deve buscar um pedido para depois imprimir!"));
        return;
    }
    Imprimir(ui->lbl_NumerodoPedido->text().toInt());
}

void Tfrm_CadPedidodeCompra::Imprimir1Click()
{
    if (!TelaDisponivel(kImpressao))
        return;
    // The prompt starts at '0'. The answer is trimmed before conversion, so ' 15 ' prints order
    // 15, while 'abc' or an empty answer shows the error message instead.
    QString resposta = QStringLiteral("0");
    if (!Dialogos().entrada(QStringLiteral("Número do pedido"), QStringLiteral("Numero"), resposta))
        return; // cancelado: não imprime o pedido 0, que não existe
    bool ok = false;
    const int numero = resposta.trimmed().toInt(&ok);
    if (!ok) {
        Dialogos().mensagem(QStringLiteral("'%1' não é um número de pedido válido").arg(resposta));
        return;
    }
    Imprimir(numero);
}

void Tfrm_CadPedidodeCompra::btn_BuscarClick()
{
    // The inner block destroys the list dialog before the client dataset is reopened, so anything
    // the list does while being destroyed happens before the reopening.
    bool escolheu = false;
    {
        Tfrm_Lista_Pedido_Compra lista(this);
        escolheu = Dialogos().executarModal(&lista) == QDialog::Accepted;
    }
    // a lista fechou a lista de clientes que a caixa do pedido também usa: reabre na escolha daqui
    ModuloDados->AbreClientes();
    // Repositions Qry_Clientes on the client shown, because the search box's choice handler reads
    // the current row of that dataset.
    if (m_cdCliente != 0)
        ModuloDados->Qry_Clientes->localizar(QStringLiteral("CDCONTROLE"), m_cdCliente);
    // fechada sem escolha, o pedido na tela fica como estava
    if (escolheu)
        CarregarPedido(ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA);
}

void Tfrm_CadPedidodeCompra::CarregarPedido(int numero)
{
    const TPedidoCompra p = ModuloDados->FPedidoCompra(numero);
    if (p.var_CDCONTROLE == 0) {
        // não achado (excluído noutra estação, cliente que não existe mais): alterar apagaria os dados
        Dialogos().mensagem(QStringLiteral("Atenção\nPedido de Compra não encontrado!"));
        return;
    }
    // Loading fills every field and the client pair, then sets m_tag to 2 and shows the number.
    // That switches save to altering and enables printing and deleting of this order.
    ui->edt_DtAberturaOS->setText(TextoDeData(p.var_DATA_PEDIDO));
    ui->LCD_Cliente->setTexto(p.var_NOMECLIENTE);
    m_cdCliente = p.var_CDCLIENTE;
    m_nomeCliente = p.var_NOMECLIENTE;
    PreencherMarcas();
    ui->CB_Marcas->setEditText(p.var_MARCA);
    ui->edt_Modelo->setText(p.var_MODELO);
    ui->lst_PEDIDO->clear();
    // The list is rebuilt from the stored text by LinhasDoMaterial; TextoDoMaterial joins it into
    // one text again on save.
    ui->lst_PEDIDO->addItems(LinhasDoMaterial(p.var_MATERIALPEDIDO));
    PreencherStatus();
    ui->CB_Status->setEditText(p.var_STATUS);
    m_tag = 2;
    mostrarNumero(numero);
}

void Tfrm_CadPedidodeCompra::btn_ExcluirClick()
{
    // Confirmation is asked before the loaded-order check, so with nothing loaded the user
    // confirms first and then gets the search message.
    if (!Dialogos().pergunta(QStringLiteral("Confirma excluir este pedido?"), QStringLiteral("ATENÇÃO"), false))
        return;
    // Either test means no order is loaded: a label of '0' or a hidden number group.
    if (ui->lbl_NumerodoPedido->text() == QLatin1String("0") || ui->gb_NumeroPedido->isHidden()) {
        Dialogos().mensagem(QStringLiteral("Pesquise o pedido para excluir"));
        return;
    }
    // Deletes by the number shown, then returns the form to the new-order state the same way a
    // save after alteration does.
    ModuloDados->ExcluirPedidodeCompra(ui->lbl_NumerodoPedido->text().toInt());
    Dialogos().mensagem(QStringLiteral("Pedido de Compra excluido!"));
    mostrarNumero(0);
    LimparTela();
    m_tag = 1;
}

// Resets the date to today and clears client, material, model, brand and status. The number label
// and m_tag are left to the caller, which is why save and delete reset them separately.
void Tfrm_CadPedidodeCompra::LimparTela()
{
    ui->edt_DtAberturaOS->clear();
    ui->edt_DtAberturaOS->setText(TextoDeData(Hoje()));
    ui->LCD_Cliente->limpar();
    m_cdCliente = 0;
    m_nomeCliente.clear();
    ui->lst_PEDIDO->clear();
    ui->edt_Modelo->clear();
    PreencherMarcas();
    PreencherStatus();
}
