/*
 * A client registration dialog whose behaviour depends on m_tag: 0 for browsing, 1 for a new
 * client, 2 for editing the client in m_clienteCarregado, and 3 for picking a client for the
 * caller. It works on shared state in ModuloDados: the Qry_Clientes grid, the Qry_Cidades list
 * behind the city box, and the vCDCONTROLE_CLIENTE and vp_cdcidade values. Typing a name runs a
 * deferred search while Salvar is hidden. Leaving the name or CPF field checks for duplicates and
 * can load the match, and leaving the CEP field fills the address from the web lookup.
 * Double-click loads a row, or returns it in mode 3. IMG_SalvarClick validates, then inserts or
 * updates according to m_tag. The three screen registrations at the end open the dialog plain,
 * already in mode 1, or in mode 3.
 */
#include "customers/u_CadCliente.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

#include "core/u_BuscaAdiada.h"
#include "core/u_Dialogos.h"
#include "core/u_Janelas.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "customers/u_AvisoWhatsApp.h"
#include "customers/u_ConsultasWeb.h"
#include "customers/u_IconesCadastro.h"
#include "ui_u_CadCliente.h"
#include "util/u_WhatsApp.h"
#include "util/u_alicerce_com.h"

//==================================================================================================
// Tfrm_CadCliente
//==================================================================================================

Tfrm_CadCliente::Tfrm_CadCliente(QWidget* pai) : QDialog(pai), ui(std::make_unique<Ui::Tfrm_CadCliente>())
{
    // setupUi has to run first, because every later line reaches the widgets through ui.
    ui->setupUi(this);
    setObjectName(QStringLiteral("frm_CadCliente"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ui->IMG_Novo->setIcon(IconeCadastro(QStringLiteral("novo")));
    ui->IMG_Salvar->setIcon(IconeCadastro(QStringLiteral("salvar")));
    ui->IMG_Excluir->setIcon(IconeCadastro(QStringLiteral("excluir")));
    ui->IMG_Buscar->setIcon(IconeCadastro(QStringLiteral("buscar")));
    ui->IMG_Cancelar->setIcon(IconeCadastro(QStringLiteral("cancelar")));
    // dicas dos botões em balão azul com letra branca
    ui->pn_Botoes->setStyleSheet(QStringLiteral(
        "QToolTip { background-color: #1f5fbf; color: white; border: 1px solid #123b7a; padding: 4px; }"));
    // para o balão do programa, quando ele souber a cor pedida por controle
    for (QToolButton* b : {ui->IMG_Novo, ui->IMG_Salvar, ui->IMG_Excluir, ui->IMG_Buscar, ui->IMG_Cancelar})
        b->setProperty("corDaDica", QStringLiteral("#1f5fbf"));
    // At the start only Novo and Buscar are visible. mostrarBotoes later toggles these same five
    // buttons.
    ui->IMG_Salvar->hide();
    ui->IMG_Excluir->hide();
    ui->IMG_Cancelar->hide();
    ui->grp_Codigo->hide();

    DefinirMascara(ui->edt_CEP, QStringLiteral("99999-000"));
    DefinirMascara(ui->edt_Celular, QStringLiteral("(00)00000-0000"));
    DefinirMascara(ui->edt_CPF, QStringLiteral("999.999.999-99"));
    DefinirMascara(ui->edt_RG, QStringLiteral("99.999.999-9"));
    for (QLineEdit* campo : {ui->edt_Nome, ui->edt_Endereco, ui->edt_NumeroEndereco, ui->edt_Bairro, ui->edt_OBS})
        DefinirCaixa(campo, TCaixa::Maiusculas);

    // The city box is bound to the shared Qry_Cidades, and the city list is opened lazily through
    // AbreCidades when the box needs it.
    TDataset* cidades = ModuloDados->Qry_Cidades;
    ui->LCD_Cidades->vincular(cidades, QStringLiteral("CIDADE"));
    ui->LCD_Cidades->definirPesquisa(QStringLiteral("Busca cidades"),
                                     {{QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
                                      {QStringLiteral("UF"), QStringLiteral("UF")},
                                      {QStringLiteral("CONTROLE"), QStringLiteral("Código")}});
    ui->LCD_Cidades->definirAbertura([] { ModuloDados->AbreCidades(); });
    ui->LCD_Cidades->setMaiusculas(true);
    // UF is refreshed on a row change, on the list closing and on typed text, so it follows what
    // the box currently shows.
    connect(cidades, &TDataset::linhaAtualMudou, this, &Tfrm_CadCliente::mostrarUF);
    connect(cidades, &TDataset::fechou, this, &Tfrm_CadCliente::mostrarUF);
    connect(ui->LCD_Cidades->editor(), &QLineEdit::textChanged, this, &Tfrm_CadCliente::mostrarUF);

    TDataset* clientes = ModuloDados->Qry_Clientes;
    clientes->definirTitulo(QStringLiteral("CDCONTROLE"), QStringLiteral("Controle"));
    clientes->definirTitulo(QStringLiteral("NOME"), QStringLiteral("Nome"));
    clientes->vincular(ui->dbg_ListaDeClientes);
    // Columns are hidden again after every model reset, because a reopened query can bring back
    // columns that were hidden before.
    connect(clientes, &QAbstractItemModel::modelReset, this, &Tfrm_CadCliente::ajustarColunas);
    ajustarColunas();
    // The row height is the font height plus 6 px, so a 14 px font gives rows 20 px tall.
    ui->dbg_ListaDeClientes->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The filter in eventFilter turns Ctrl+Del and Enter on the grid into delete and load.
    ui->dbg_ListaDeClientes->installEventFilter(this);
    connect(ui->dbg_ListaDeClientes, &QAbstractItemView::doubleClicked, this,
            &Tfrm_CadCliente::dbg_ListaDeClientesDblClick);
    connect(ui->dbg_ListaDeClientes, &QWidget::customContextMenuRequested, this, &Tfrm_CadCliente::mostrarMenuClientes);

    auto* painel1 = new QLabel(QStringLiteral("Clique 2x no nome para alterar"), this);
    auto* painel2 =
        new QLabel(QStringLiteral("Clique com o botão direito do mouse para que você possa obter mais açoes"), this);
    painel1->setObjectName(QStringLiteral("pn_Status1"));
    painel2->setObjectName(QStringLiteral("pn_Status2"));
    ui->BarraStatus->addWidget(painel1);
    ui->BarraStatus->addWidget(painel2, 1);

    connect(ui->IMG_Novo, &QToolButton::clicked, this, &Tfrm_CadCliente::IMG_NovoClick);
    connect(ui->IMG_Salvar, &QToolButton::clicked, this, &Tfrm_CadCliente::IMG_SalvarClick);
    connect(ui->IMG_Excluir, &QToolButton::clicked, this, &Tfrm_CadCliente::IMG_ExcluirClick);
    connect(ui->IMG_Buscar, &QToolButton::clicked, this, &Tfrm_CadCliente::IMG_BuscarClick);
    connect(ui->IMG_Cancelar, &QToolButton::clicked, this, &Tfrm_CadCliente::IMG_CancelarClick);
    connect(ui->btn_AvisarWhatsApp, &QToolButton::clicked, this, &Tfrm_CadCliente::btn_AvisarWhatsAppClick);

    // textEdited fires only on user edits, so filling edt_Nome with setText when a client is
    // loaded does not start a search.
    connect(ui->edt_Nome, &QLineEdit::textEdited, this, &Tfrm_CadCliente::edt_NomeChange);
    AoSairDoCampo(ui->edt_Nome, [this] { edt_NomeExit(); });
    AoSairDoCampo(ui->edt_CPF, [this] { edt_CPFExit(); });
    AoSairDoCampo(ui->edt_CEP, [this] { edt_CEPExit(); });

    // Enter leva ao próximo campo (a regra do programa pode já ter movido o foco; este decide)
    const QVector<QPair<QLineEdit*, QWidget*>> cadeia{{ui->edt_Nome, ui->edt_CEP},
                                                      {ui->edt_CEP, ui->edt_Endereco},
                                                      {ui->edt_Endereco, ui->edt_NumeroEndereco},
                                                      {ui->edt_NumeroEndereco, ui->edt_Bairro},
                                                      {ui->edt_Bairro, ui->LCD_Cidades},
                                                      {ui->LCD_Cidades->editor(), ui->edt_Celular},
                                                      {ui->edt_Celular, ui->edt_CPF},
                                                      {ui->edt_CPF, ui->edt_RG}};
    // proximo is captured by value, so each lambda holds its own target after the loop variable is
    // gone. For example, Enter in CEP moves to Endereço.
    for (const auto& elo : cadeia) {
        QWidget* proximo = elo.second;
        AoPressionarEnter(elo.first, [proximo] { proximo->setFocus(Qt::TabFocusReason); });
    }
    // criada depois dos outros filtros do campo: a busca pendente roda antes do Enter e da saída
    m_buscaNome = new TBuscaAdiada(ui->edt_Nome, [](const QString& texto) { ModuloDados->BuscarCliente(texto); });

    // The cities are opened before the first mostrarUF, so UF can be read if the box already has
    // text.
    ModuloDados->AbreCidades();
    mostrarUF();
}

Tfrm_CadCliente::~Tfrm_CadCliente() = default;

void Tfrm_CadCliente::done(int resultado)
{
    // Closes the shared city query on every way out of the dialog, accept or reject, before the
    // base class finishes.
    ModuloDados->Qry_Cidades->fechar();
    QDialog::done(resultado);
}

void Tfrm_CadCliente::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Centers the window after the base handling, on every show.
    CentralizarNaTela(this);
}

bool Tfrm_CadCliente::eventFilter(QObject* objeto, QEvent* evento)
{
    // Returning true swallows the key, so the grid does not also act on Ctrl+Del or Enter. Other
    // keys and objects go to the base filter.
    if (objeto == ui->dbg_ListaDeClientes && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Delete && (tecla->modifiers() & Qt::ControlModifier)) {
            dbg_ListaDeClientesCtrlDel();
            return true;
        }
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            dbg_ListaDeClientesDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_CadCliente::ajustarColunas()
{
    TDataset* clientes = ModuloDados->Qry_Clientes;
    // colunaDe may return a negative index. No column c matches it, so only the other column stays
    // visible, and the width is set only when the code column exists.
    const int codigo = clientes->colunaDe(QStringLiteral("CDCONTROLE"));
    const int nome = clientes->colunaDe(QStringLiteral("NOME"));
    for (int c = 0; c < clientes->columnCount(); ++c)
        ui->dbg_ListaDeClientes->setColumnHidden(c, c != codigo && c != nome);
    if (codigo >= 0)
        ui->dbg_ListaDeClientes->setColumnWidth(codigo, 80);
}

void Tfrm_CadCliente::mostrarUF()
{
    // sem cidade na caixa não há UF, seja qual for a linha em que a lista de cidades está
    ui->edt_UF->setText(ui->LCD_Cidades->texto().isEmpty()
                            ? QString()
                            : ModuloDados->Qry_Cidades->campo(QStringLiteral("UF")).toString());
}

// A code of 0 or less leaves the city list closed if it was closed. If the list is open, it is
// moved off any row. A positive code that is not found also moves the list off any row, so UF
// cannot come from a stale city.
void Tfrm_CadCliente::mostrarCidade(int codigo)
{
    // a lista de cidades vai para a cidade do cliente, para a UF ao lado ser a dela
    TDataset* cidades = ModuloDados->Qry_Cidades;
    if (codigo > 0 && !cidades->ativo())
        ModuloDados->AbreCidades();
    if (cidades->ativo() && (codigo <= 0 || !cidades->localizar(QStringLiteral("CONTROLE"), codigo)))
        cidades->irPara(-1);
    ui->LCD_Cidades->setTexto(ModuloDados->NomedaCidade(codigo));
    mostrarUF();
}

// The arguments follow the button order Novo, Salvar, Excluir, Buscar, Cancelar.
void Tfrm_CadCliente::mostrarBotoes(bool novo, bool salvar, bool excluir, bool buscar, bool cancelar)
{
    ui->IMG_Novo->setVisible(novo);
    ui->IMG_Salvar->setVisible(salvar);
    ui->IMG_Excluir->setVisible(excluir);
    ui->IMG_Buscar->setVisible(buscar);
    ui->IMG_Cancelar->setVisible(cancelar);
}

// Also closes the city list, so the next city use reopens it. mostrarUF then blanks UF because the
// box is empty.
void Tfrm_CadCliente::LimparCampos()
{
    for (QLineEdit* campo : {ui->edt_Codigo, ui->edt_Nome, ui->edt_Endereco, ui->edt_NumeroEndereco, ui->edt_Bairro,
                             ui->edt_Celular, ui->edt_CPF, ui->edt_RG, ui->edt_OBS, ui->edt_CEP})
        campo->clear();
    ui->LCD_Cidades->limpar();
    ModuloDados->Qry_Cidades->fechar();
    mostrarUF();
}

// Enters mode 1 with only Salvar and Cancelar visible. It is public so the "Clientes.Novo" screen
// can call it before showing the dialog.
void Tfrm_CadCliente::IMG_NovoClick()
{
    LimparCampos();
    mostrarBotoes(false, true, false, false, true);
    m_tag = 1;
    ui->edt_Nome->setFocus();
}

// Hiding Salvar switches the name search in edt_NomeChange back on. m_tag is left as it was.
void Tfrm_CadCliente::IMG_BuscarClick()
{
    ui->IMG_Salvar->hide();
    ui->IMG_Excluir->hide();
    ui->IMG_Novo->show();
    LimparCampos();
    ui->edt_Nome->setFocus();
}

// Goes back to the initial button set, with Novo and Buscar.
void Tfrm_CadCliente::IMG_CancelarClick()
{
    LimparCampos();
    mostrarBotoes(true, false, false, true, false);
}

void Tfrm_CadCliente::IMG_ExcluirClick()
{
    // exclui o cliente que está nos campos (o que o usuário vê), não a linha em que a lista está
    const TCliente cliente = ModuloDados->FCliente(m_clienteCarregado);
    // Deletes only when a client is loaded (code not 0) and the user confirms. The list is
    // reopened and the buttons are reset even when nothing is deleted.
    if (cliente.var_CDCONTROLE != 0 &&
        Dialogos().pergunta(
            QStringLiteral("Confirma excluir este cliente?\n%1 - %2").arg(cliente.var_CDCONTROLE).arg(cliente.var_NOME),
            QStringLiteral("Excluir cliente"), false))
        ModuloDados->ExcluirCliente(cliente.var_CDCONTROLE);
    ModuloDados->AbreClientes();
    mostrarBotoes(true, false, false, true, false);
}

// Unlike IMG_ExcluirClick, this one deletes the grid's current row, not the loaded client.
void Tfrm_CadCliente::dbg_ListaDeClientesCtrlDel()
{
    TDataset* clientes = ModuloDados->Qry_Clientes;
    // With no current row there is nothing to delete, so it returns before asking.
    if (clientes->linhaAtual() < 0)
        return;
    if (!Dialogos().pergunta(QStringLiteral("Excluir registro?"), QString(), false))
        return;
    ModuloDados->ExcluirCliente(clientes->campo(QStringLiteral("CDCONTROLE")).toInt());
    ModuloDados->AbreClientes();
}

// The menu lives on the stack, and exec blocks until it closes, so the action and its connection
// go away with it.
void Tfrm_CadCliente::mostrarMenuClientes(const QPoint& ponto)
{
    QMenu MenuClientes(this);
    MenuClientes.setObjectName(QStringLiteral("MenuClientes"));
    QAction* Checarcontadocliente1 = MenuClientes.addAction(QStringLiteral("Checar ficha do cliente"));
    Checarcontadocliente1->setObjectName(QStringLiteral("Checarcontadocliente1"));
    // The item is enabled only with a current row and only when the FichaCliente screen is
    // available.
    Checarcontadocliente1->setEnabled(ModuloDados->Qry_Clientes->linhaAtual() >= 0 &&
                                      TelaDisponivel(QStringLiteral("FichaCliente")));
    connect(Checarcontadocliente1, &QAction::triggered, this, [this] {
        // a ficha é a do cliente da linha atual, não a do último achado pelo nome ou CPF
        ModuloDados->vCDCONTROLE_CLIENTE = ModuloDados->Qry_Clientes->campo(QStringLiteral("CDCONTROLE")).toInt();
        AbrirTela(QStringLiteral("FichaCliente"), this);
    });
    // The point is in viewport coordinates, so it is mapped from the viewport and not from the
    // grid.
    MenuClientes.exec(ui->dbg_ListaDeClientes->viewport()->mapToGlobal(ponto));
}

// Mensagem livre: o celular do campo (o que está na tela, gravado ou não) é conferido antes de
// pedir o texto, para não digitar à toa.
void Tfrm_CadCliente::btn_AvisarWhatsAppClick()
{
    const QString celular = ui->edt_Celular->text();
    if (!NumeroWhatsApp(celular)) {
        Dialogos().mensagem(MensagemCelularInvalido(celular), QString(), TIcone::Aviso);
        return;
    }
    const QString nome = ui->edt_Nome->text().trimmed();
    // Greets by the first word of the trimmed name: "JOAO DA SILVA" gives "Olá, JOAO! ". An empty
    // name gives "Olá, ! ".
    QString texto = QStringLiteral("Olá, %1! ").arg(nome.section(QLatin1Char(' '), 0, 0));
    // entrada lets the user edit texto in place. Cancelling stops here without opening anything.
    if (!Dialogos().entrada(QStringLiteral("Avisar pelo WhatsApp"), QStringLiteral("Mensagem"), texto))
        return;
    // The number is checked again inside AbrirConversaWhatsApp, which also reports a link that
    // fails to open.
    AbrirConversaWhatsApp(celular, texto);
}

// Runs only while Salvar is hidden, so typing a new or edited client's name does not move the
// grid.
void Tfrm_CadCliente::edt_NomeChange(const QString& texto)
{
    // um caractere que a base não guarda não acha ninguém (e a base recusaria a consulta)
    if (ui->IMG_Salvar->isHidden() && CabeEmWin1252(texto))
        m_buscaNome->pedir(texto);
}

// On yes, the client loaded is whatever code vCDCONTROLE_CLIENTE holds at that moment.
void Tfrm_CadCliente::perguntarSeCarrega()
{
    if (Dialogos().pergunta(QStringLiteral("Deseja que o sistema retorne os dados encontrados ?"),
                            QStringLiteral("Atenção"), true))
        CarregarClienteOferecido();
}

void Tfrm_CadCliente::edt_NomeExit()
{
    const QString nome = ui->edt_Nome->text();
    // A name that CabeEmWin1252 rejects is skipped before the duplicate query runs.
    if (!CabeEmWin1252(nome) || !ModuloDados->ClienteJaExiste(nome))
        return;
    Dialogos().mensagem(QStringLiteral("Já existe um cliente com o nome ") + nome + QStringLiteral(" em seu cadastro"));
    perguntarSeCarrega();
}

void Tfrm_CadCliente::edt_CPFExit()
{
    const QString cpf = TextoComMascara(ui->edt_CPF);
    // A field with no digits at all, such as a bare mask, skips both the CPF check and the lookup.
    if (SemDigitos(cpf))
        return;
    VerCpf(cpf); // mostra as próprias mensagens; o resultado não impede a procura abaixo
    if (!ModuloDados->VerificaCPFExistente(cpf))
        return;
    Dialogos().mensagem(QStringLiteral("esse CPF já existe em seu cadastro"));
    perguntarSeCarrega();
}

void Tfrm_CadCliente::edt_CEPExit()
{
    const QString cep = TextoComMascara(ui->edt_CEP);
    // An empty CEP mask skips the web lookup entirely.
    if (SemDigitos(cep))
        return;
    const TRespostaConsulta resposta = ConsultarCEP(cep);
    // Address and neighbourhood are overwritten only on Encontrado. Not found and failure messages
    // come from AvisarResultadoConsulta.
    if (AvisarResultadoConsulta(resposta)) {
        ui->edt_Endereco->setText(EnderecoDoCEP(resposta));
        ui->edt_Bairro->setText(resposta.membro(QStringLiteral("BAIRRO")));
    }
    if (resposta.situacao == TSituacaoConsulta::Falhou)
        return; // nada muda quando a consulta não chegou ao fim

    // a cidade pelo CEP da tabela de cidades; sem ele, pelo código do IBGE que o serviço mandou
    int cidade = ModuloDados->RetornaCIDADE_CEP(cep);
    if (cidade == 0 && resposta.encontrado())
        cidade = ModuloDados->RetornaCIDADE_IBGE(resposta.membro(QStringLiteral("IBGE")));
    if (cidade == 0)
        return; // a caixa de cidade fica como o usuário a deixou
    // The city list may have been closed by LimparCampos, so it is reopened before the list moves
    // to the city found.
    TDataset* cidades = ModuloDados->Qry_Cidades;
    if (!cidades->ativo())
        ModuloDados->AbreCidades();
    cidades->localizar(QStringLiteral("CONTROLE"), cidade);
    ui->LCD_Cidades->setTexto(cidades->campo(QStringLiteral("CIDADE")).toString());
    mostrarUF();
}

// Does nothing without a current row. In mode 3 it returns the code in vCDCONTROLE_CLIENTE and
// closes with accept.
void Tfrm_CadCliente::dbg_ListaDeClientesDblClick()
{
    TDataset* clientes = ModuloDados->Qry_Clientes;
    if (clientes->linhaAtual() < 0)
        return;
    const int codigo = clientes->campo(QStringLiteral("CDCONTROLE")).toInt();
    if (m_tag == 3) {
        ModuloDados->vCDCONTROLE_CLIENTE = codigo;
        accept();
        return;
    }
    mostrarBotoes(false, true, true, false, true);
    const int cidade = clientes->campo(QStringLiteral("CDCIDADE")).toInt();
    // vp_cdcidade keeps the row's city, which cidadeEscolhida uses when saving in mode 2.
    ModuloDados->vp_cdcidade = cidade;
    ModuloDados->vCDCONTROLE_CLIENTE = codigo;
    m_clienteCarregado = codigo;
    // Reads a column of the current row as text, so a null field becomes an empty string.
    auto texto = [clientes](const char* campo) { return clientes->campo(QString::fromLatin1(campo)).toString(); };
    ui->edt_Codigo->setText(QString::number(codigo));
    ui->edt_Nome->setText(texto("NOME"));
    ui->edt_Endereco->setText(texto("ENDERECO"));
    ui->edt_NumeroEndereco->setText(texto("NUMERO"));
    ui->edt_Bairro->setText(texto("BAIRRO"));
    ui->edt_Celular->setText(texto("CELULAR"));
    ui->edt_CPF->setText(texto("CPF"));
    ui->edt_RG->setText(texto("RG"));
    ui->edt_OBS->setText(texto("OBS"));
    ui->edt_CEP->setText(texto("CEP"));
    // Sets the city last, after the other fields, so the list position and UF match this client.
    mostrarCidade(cidade);
    m_tag = 2;
}

// Unlike a double-click, this path keeps Excluir hidden and does not set vp_cdcidade. The CEP
// comes from its own query by CDCONTROLE.
void Tfrm_CadCliente::CarregarClienteOferecido()
{
    const TCliente cliente = ModuloDados->FCliente(ModuloDados->vCDCONTROLE_CLIENTE);
    m_clienteCarregado = cliente.var_CDCONTROLE;
    ui->edt_Codigo->setText(QString::number(cliente.var_CDCONTROLE));
    ui->edt_Nome->setText(cliente.var_NOME);
    ui->edt_Endereco->setText(cliente.var_ENDERECO);
    mostrarCidade(cliente.var_CDCIDADE);
    ui->edt_NumeroEndereco->setText(cliente.var_NUMERO);
    ui->edt_Bairro->setText(cliente.var_BAIRRO);
    ui->edt_Celular->setText(cliente.var_CELULAR);
    ui->edt_CPF->setText(cliente.var_CPF);
    ui->edt_RG->setText(cliente.var_RG);
    ui->edt_OBS->setText(cliente.var_OBS);
    ui->edt_CEP->setText(ModuloDados
                             ->LerValor({QStringLiteral("SELECT CEP FROM CLIENTES WHERE CDCONTROLE = :CDCONTROLE")},
                                        {{QStringLiteral("CDCONTROLE"), cliente.var_CDCONTROLE}})
                             .toString());
    m_tag = 2;
    mostrarBotoes(false, true, false, false, true);
}

// Checks the maximum lengths: Nome 80, Endereço 80, Número 10, Bairro 60 and Observações 300. Each
// entry carries a label and the widget that goes with it.
bool Tfrm_CadCliente::textosAceitos()
{
    return TextosAceitos({{ui->edt_Nome->text(), 80, QStringLiteral("Nome"), ui->edt_Nome},
                          {ui->edt_Endereco->text(), 80, QStringLiteral("Endereço"), ui->edt_Endereco},
                          {ui->edt_NumeroEndereco->text(), 10, QStringLiteral("Número"), ui->edt_NumeroEndereco},
                          {ui->edt_Bairro->text(), 60, QStringLiteral("Bairro"), ui->edt_Bairro},
                          {ui->edt_OBS->text(), 300, QStringLiteral("Observações"), ui->edt_OBS}});
}

// Only lengths, a blank name, and a duplicate name in mode 1 block saving. A missing address or
// mobile number only shows a notice and still returns true.
bool Tfrm_CadCliente::Consistencia()
{
    if (!textosAceitos())
        return false;
    const QString nome = ui->edt_Nome->text();
    if (nome.trimmed().isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Campo nome deve ser informado!"));
        return false;
    }
    if (m_tag == 1 && ModuloDados->ClienteJaExiste(nome)) {
        Dialogos().mensagem(QStringLiteral("Já existe um cliente com o mesmo nome cadastrado"));
        // Cancels the pending deferred search so it cannot replace this result. The search then
        // runs at once, so the grid shows the clients with the same name.
        m_buscaNome->cancelar();
        ModuloDados->BuscarCliente(nome);
        return false;
    }
    if (ui->edt_Endereco->text().isEmpty())
        Dialogos().mensagem(QStringLiteral("Endereço não foi informado "));
    if (SemDigitos(TextoComMascara(ui->edt_Celular)))
        Dialogos().mensagem(QStringLiteral("Celular não foi informado "));
    return true;
}

// In mode 2 the code comes from vp_cdcidade, not from the list's row. In other modes it comes from
// the current Qry_Cidades row, or 0 when the list is closed.
int Tfrm_CadCliente::cidadeEscolhida() const
{
    // caixa de cidade vazia: cliente sem cidade, seja qual for a linha em que a lista ficou
    if (ui->LCD_Cidades->texto().trimmed().isEmpty())
        return 0;
    if (m_tag == 2)
        return ModuloDados->vp_cdcidade;
    TDataset* cidades = ModuloDados->Qry_Cidades;
    return cidades->ativo() ? cidades->campo(QStringLiteral("CONTROLE")).toInt() : 0;
}

void Tfrm_CadCliente::IMG_SalvarClick()
{
    // uma verificação que falha deixa o Salvar à mão, para gravar depois de corrigir
    if (!Consistencia())
        return;
    // Every value is read before saving, because LimparCampos empties the fields afterwards.
    const QString nome = ui->edt_Nome->text();
    const QString endereco = ui->edt_Endereco->text();
    const QString numero = ui->edt_NumeroEndereco->text();
    const QString bairro = ui->edt_Bairro->text();
    const QString celular = TextoComMascara(ui->edt_Celular);
    const QString cpf = TextoComMascara(ui->edt_CPF);
    const QString rg = TextoComMascara(ui->edt_RG);
    const QString obs = ui->edt_OBS->text();
    const QString cep = TextoComMascara(ui->edt_CEP);
    const int cidade = cidadeEscolhida();

    // Mode 1 inserts and mode 2 updates m_clienteCarregado. Any other mode only resets the
    // buttons.
    if (m_tag == 1) {
        try {
            ModuloDados->GravarCliente(nome, endereco, numero, bairro, cidade, celular, cpf, rg, obs, cep);
        } catch (const EErroBanco& erro) {
            // A database error shows its text and keeps the form and buttons as they are, so the
            // user can correct and save again.
            Dialogos().mensagem(QStringLiteral("Ocorreu a seguinte falha") + QString::fromUtf8(erro.what()));
            return;
        }
        mostrarBotoes(true, false, false, true, false);
        // Takes the highest CDCONTROLE with exactly this name: with two "MARIA" rows coded 10 and
        // 42, the caller gets 42.
        if (m_fecharAoCadastrar)
            ModuloDados->vCDCONTROLE_CLIENTE =
                ModuloDados
                    ->LerValor({QStringLiteral("SELECT MAX(CDCONTROLE) FROM CLIENTES WHERE NOME = :NOME")},
                               {{QStringLiteral("NOME"), nome}})
                    .toInt();
        Dialogos().mensagem(QStringLiteral("Cliente cadastrado com sucesso"));
        LimparCampos();
        if (m_fecharAoCadastrar)
            accept();
    } else if (m_tag == 2) {
        ModuloDados->Alterarcliente(m_clienteCarregado, nome, endereco, numero, bairro, cidade, celular, cpf, rg, obs,
                                    cep);
        mostrarBotoes(true, false, false, true, false);
        Dialogos().mensagem(QStringLiteral("Cliente alterado com sucesso"));
        LimparCampos();
    } else {
        mostrarBotoes(true, false, false, true, false);
    }
}

//==================================================================================================
// Telas do catálogo
//==================================================================================================

static TRegistroTela g_telaClientes("Clientes", [](QWidget* pai) {
    // The dialog lives on the stack. executarModal returns after it closes.
    Tfrm_CadCliente frm_CadCliente(pai);
    Dialogos().executarModal(&frm_CadCliente);
});

// IMG_NovoClick runs before the dialog is shown, so it opens in mode 1 and closes after the first
// insert.
static TRegistroTela g_telaClientesNovo("Clientes.Novo", [](QWidget* pai) {
    Tfrm_CadCliente frm_CadCliente(pai);
    frm_CadCliente.setFecharAoCadastrar(true);
    frm_CadCliente.IMG_NovoClick();
    Dialogos().executarModal(&frm_CadCliente);
});

// Mode 3: a double-click or Enter on a row hands its code back in vCDCONTROLE_CLIENTE.
static TRegistroTela g_telaClientesSelecionar("Clientes.Selecionar", [](QWidget* pai) {
    Tfrm_CadCliente frm_CadCliente(pai);
    frm_CadCliente.setTag(3);
    Dialogos().executarModal(&frm_CadCliente);
});
