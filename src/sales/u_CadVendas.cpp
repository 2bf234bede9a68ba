/*
 * Point-of-sale screen. Products are added to the open sale by barcode or through the product
 * chooser, and they are listed in a read-only grid bound to the shared
 * ModuloDados->Qry_Itens_Venda. The screen keeps no sale number of its own: each step asks
 * GerarNrodaVenda again, which returns this station's reserved number, and then reopens the item
 * query for it. Saving happens in stages. Fechar or Salvar shows the client and payment panel,
 * choosing DINHEIRO shows the change panel, and btn_GravarVendaClick checks the sale, writes the
 * VENDA row, resets the screen and prints. Every way of closing the dialog passes through done,
 * which discards the unsaved items.
 */
#include "sales/u_CadVendas.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <algorithm>

#include "core/u_ArquivoIni.h"
#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "sales/u_Alterar_qtde_e_valor_na_venda.h"
#include "sales/u_CobrancaPix.h"
#include "sales/u_RegrasVenda.h"
#include "ui_u_CadVendas.h"
#include "util/u_Pix.h"

namespace {

// A janela principal zera vCDCONTROLE_CLIENTE antes de abrir.
const TRegistroTela registroVenda("Venda", [](QWidget* pai) {
    // The dialog exists only for the modal run, so each opening of "Venda" starts with freshly
    // built widgets.
    Tfrm_CadVendas frm_CadVendas(pai);
    Dialogos().executarModal(&frm_CadVendas);
});

bool ehEnter(const QKeyEvent* tecla)
{
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

} // namespace

Tfrm_CadVendas::Tfrm_CadVendas(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tfrm_CadVendas>())
{
    ui->setupUi(this);
    DefinirCaixa(ui->edt_Produto, TCaixa::Maiusculas);
    DefinirCaixa(ui->edt_Cliente, TCaixa::Maiusculas);
    ui->cb_FormaPagamento->lineEdit()->setMaxLength(30); // VENDA.FORMA_PAGAMENTO
    // Index -1 plus clearing the text leaves no payment method preselected. editTextChanged is
    // connected only further down, so this clearing never reaches cb_FormaPagamentoChange.
    ui->cb_FormaPagamento->setCurrentIndex(-1);
    ui->cb_FormaPagamento->clearEditText();
    // The client field starts with kConsumidorPadrao, and F2 in that field restores it.
    ui->edt_Cliente->setText(kConsumidorPadrao);
    // pn_3 stays hidden until Salvar1Click shows it, and pn_troco stays hidden until DINHEIRO is
    // chosen. btn_GravarVendaClick hides both again after a sale.
    ui->pn_3->hide();
    ui->pn_troco->hide();

    // menu principal "Arquivo"
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* arquivo = MainMenu1->addMenu(QStringLiteral("Arquivo"));
    arquivo->setObjectName(QStringLiteral("Arquivo1"));
    Salvar1 = arquivo->addAction(QStringLiteral("Salvar"), this, &Tfrm_CadVendas::Salvar1Click);
    Salvar1->setObjectName(QStringLiteral("Salvar1"));
    Salvar1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Imprimir1 = arquivo->addAction(QStringLiteral("Imprimir"), this, &Tfrm_CadVendas::Imprimir1Click);
    Imprimir1->setObjectName(QStringLiteral("Imprimir1"));
    Imprimir1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Imprimir1->setEnabled(TelaDisponivel(QStringLiteral("ImprimeVenda")));
    GerenciarVendas1 =
        arquivo->addAction(QStringLiteral("Gerenciar Vendas"), this, &Tfrm_CadVendas::GerenciarVendas1Click);
    GerenciarVendas1->setObjectName(QStringLiteral("GerenciarVendas1"));
    GerenciarVendas1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    GerenciarVendas1->setEnabled(TelaDisponivel(QStringLiteral("ListaVendas")));
    addActions({Salvar1, Imprimir1, GerenciarVendas1});
    layout()->setMenuBar(MainMenu1);

    // a grade só lê; Del e Enter são as únicas ações nela
    TDataset* itens = ModuloDados->Qry_Itens_Venda;
    itens->definirTitulo(QStringLiteral("CDPRODUTO"), QStringLiteral("Código"));
    itens->definirTitulo(QStringLiteral("PRODUTO"), QStringLiteral("Produto"));
    itens->definirTitulo(QStringLiteral("UN"), QStringLiteral("UN"));
    itens->definirTitulo(QStringLiteral("VALOR_PRODUTO"), QStringLiteral("Valor do produto"));
    itens->definirTitulo(QStringLiteral("QTDE"), QStringLiteral("Qtde"));
    itens->definirTitulo(QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor total"));
    itens->vincular(ui->dbg_Itens);
    // This runs on every modelReset of the shared query, so the column layout is applied again
    // after each reopen.
    connect(itens, &QAbstractItemModel::modelReset, this, [this] {
        static const QStringList visiveis{QStringLiteral("CDPRODUTO"), QStringLiteral("PRODUTO"),
                                          QStringLiteral("UN"),        QStringLiteral("VALOR_PRODUTO"),
                                          QStringLiteral("QTDE"),      QStringLiteral("VALOR_TOTAL")};
        const TDataset* ds = ModuloDados->Qry_Itens_Venda;
        const QSqlRecord r = ds->record();
        // colunas na ordem dos títulos, as outras escondidas
        for (int c = 0; c < r.count(); ++c)
            ui->dbg_Itens->setColumnHidden(c, true);
        QHeaderView* cab = ui->dbg_Itens->horizontalHeader();
        int posicao = 0;
        for (const QString& campo : visiveis) {
            // Fields missing from the record are skipped, and posicao advances only for fields
            // that are found, so the visible columns stay packed at the left in the order of the
            // list.
            const int c = r.indexOf(campo);
            if (c < 0)
                continue;
            ui->dbg_Itens->setColumnHidden(c, false);
            // moveSection works on visual indexes, and earlier moves shift them, so the current
            // visual index of logical column c is looked up on each pass.
            cab->moveSection(cab->visualIndex(c), posicao++);
            // cada coluna com o título inteiro; o nome do produto fica com o resto, sem rolar de lado
            if (campo == QLatin1String("PRODUTO")) {
                cab->setSectionResizeMode(c, QHeaderView::Stretch);
                continue;
            }
            cab->setSectionResizeMode(c, QHeaderView::Interactive);
            // Each column gets at least 110 pixels (45 for UN), or more if the header needs it.
            // For example, a size hint of 130 for "Valor do produto" keeps 130, while a hint of 60
            // for "Qtde" gets 110.
            ui->dbg_Itens->setColumnWidth(c,
                                          std::max(campo == QLatin1String("UN") ? 45 : 110, cab->sectionSizeHint(c)));
        }
    });

    // impressora das vendas, só para mostrar: o cupom escolhe a impressora ao imprimir
    const QString impressora =
        TArquivoIni(PastaAplicacao() + QStringLiteral("Impressora.ini"))
            .ler(QStringLiteral("IMPRESSORA_VENDAS"), QStringLiteral("NOME"), QStringLiteral("Erro ao ler o valor"));
    m_painelImpressora = new QLabel(QStringLiteral("Impressora definida : ") + impressora, this);
    m_painelImpressora->setObjectName(QStringLiteral("Barrastatus_Painel1"));
    m_painel2 = new QLabel(this);
    m_painel2->setObjectName(QStringLiteral("Barrastatus_Painel2"));
    ui->Barrastatus->addWidget(m_painelImpressora, 1);
    ui->Barrastatus->addWidget(m_painel2, 1);

    connect(ui->btnFechar, &QPushButton::clicked, this, &Tfrm_CadVendas::btnFecharClick);
    connect(ui->btnBuscarCliente, &QPushButton::clicked, this, &Tfrm_CadVendas::btnBuscarClienteClick);
    connect(ui->btn_GravarVenda, &QPushButton::clicked, this, &Tfrm_CadVendas::btn_GravarVendaClick);
    connect(ui->cb_FormaPagamento, &QComboBox::editTextChanged, this, &Tfrm_CadVendas::cb_FormaPagamentoChange);
    // All five widgets report their key presses to eventFilter, which dispatches them by source
    // widget and key.
    for (QObject* o :
         std::initializer_list<QObject*>{ui->edt_Produto, ui->edt_Cliente, ui->edt_pago, ui->edt_troco, ui->dbg_Itens})
        o->installEventFilter(this);

    // Salvar starts enabled only if the shared query is already open with rows.
    AtualizarItens();
    ui->edt_Produto->setFocus();
}

Tfrm_CadVendas::~Tfrm_CadVendas()
{
    // The shared query is closed only if it is still open; done has normally closed it already.
    if (ModuloDados && ModuloDados->Qry_Itens_Venda->ativo())
        ModuloDados->Qry_Itens_Venda->fechar();
}

// Accept, reject, Esc and the window's close button all end up in done. That makes this the single
// place where the station's unsaved item rows and its reserved sale number are cleared.
void Tfrm_CadVendas::done(int resultado)
{
    // sair da tela descarta a venda não gravada
    ModuloDados->LimpaItenssemVENDA();
    ModuloDados->Qry_Itens_Venda->fechar();
    QDialog::done(resultado);
}

bool Tfrm_CadVendas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);

    if (objeto == ui->edt_Produto) {
        if (ehEnter(tecla)) {
            edt_ProdutoEnter();
            return true;
        }
        // com o menu "Salvar" desabilitado o atalho não dispara: vale o botão (e a sua mensagem)
        if (tecla->key() == Qt::Key_S && (tecla->modifiers() & Qt::ControlModifier) && !Salvar1->isEnabled()) {
            btnFecharClick();
            return true;
        }
    } else if (objeto == ui->edt_Cliente && tecla->key() == Qt::Key_F2) {
        ui->edt_Cliente->setText(kConsumidorPadrao);
        // consumidor padrão não é cliente: a venda não fica no código de quem foi escolhido antes
        ModuloDados->vCDCONTROLE_CLIENTE = 0;
        return true;
    } else if (objeto == ui->edt_pago && ehEnter(tecla)) {
        edt_pagoEnter();
        return true;
    } else if (objeto == ui->edt_troco && ehEnter(tecla)) {
        // Enter in the change field saves the whole sale, the same as clicking the button.
        btn_GravarVendaClick();
        return true;
    } else if (objeto == ui->dbg_Itens) {
        if (tecla->key() == Qt::Key_Delete) {
            ExcluirItem();
            return true;
        }
        if (ehEnter(tecla)) {
            CorrigirItem();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// This counts lines in the grid, not units sold, and a closed query counts as 0.
int Tfrm_CadVendas::QtdeItens() const
{
    TDataset* itens = ModuloDados->Qry_Itens_Venda;
    return itens->ativo() ? itens->registros() : 0;
}

void Tfrm_CadVendas::AtualizarItens()
{
    // Salvar is enabled only while at least one line exists. Every change to the items calls this
    // afterwards.
    Salvar1->setEnabled(QtdeItens() > 0);
}

void Tfrm_CadVendas::edt_ProdutoEnter()
{
    const QString texto = ui->edt_Produto->text();
    if (texto.isEmpty()) {
        // The chooser reports its pick through vCdProdutoSelecionado. Zeroing the field first
        // means that closing the chooser without a pick adds nothing.
        ModuloDados->vCdProdutoSelecionado = 0;
        if (TelaDisponivel(QStringLiteral("Produtos.Escolher")))
            AbrirTela(QStringLiteral("Produtos.Escolher"), this);
        const int escolhido = ModuloDados->vCdProdutoSelecionado;
        if (escolhido > 0) {
            // The product name appears briefly in the field, and AdicionarProduto clears it again.
            ui->edt_Produto->setText(ModuloDados->FEstoque(escolhido).var_PRODUTO);
            AdicionarProduto(escolhido);
        }
        ui->edt_Produto->setFocus();
        return;
    }
    // só código de barras: nomes e códigos desconhecidos ficam no campo; o bipe é uma ação só
    // (numa rede lenta, cada comando a mais é uma espera a mais no balcão)
    if (TModuloDados::ContemApenasNumeros(texto)) {
        // On a hit, the field is cleared and Salvar is refreshed. On a miss, the typed text stays
        // in the field for correction.
        const TBipe bipe = ModuloDados->BiparCodigoDeBarras(texto);
        if (bipe.achado) {
            ModuloDados->vCdProdutoSelecionado = bipe.cdProduto;
            AtualizarItens();
            ui->edt_Produto->clear();
        }
    }
    ui->edt_Produto->setFocus();
}

void Tfrm_CadVendas::AdicionarProduto(int cdProduto)
{
    // Codes that don't exist are ignored without a message.
    if (!ModuloDados->CodigoProdutoExiste(cdProduto))
        return;
    const TEstoque produto = ModuloDados->FEstoque(cdProduto);
    // Each addition inserts a new row with quantity 1 at the product's current VALOR_VENDA, so
    // adding the same product twice gives two lines.
    const int nrVenda = ModuloDados->GerarNrodaVenda();
    ModuloDados->Gravar_Itens_da_Venda(nrVenda, cdProduto, produto.var_VALOR_VENDA, 1);
    // The query is reopened so that the grid and QtdeItens include the new row.
    ModuloDados->AbrirItensVenda(nrVenda);
    AtualizarItens();
    ui->edt_Produto->clear();
    ui->edt_Produto->setFocus();
}

void Tfrm_CadVendas::btnFecharClick()
{
    // With no lines, the message is shown and the button stays visible. Otherwise the button is
    // hidden while the save panel is open, and btn_GravarVendaClick shows it again.
    if (QtdeItens() == 0) {
        Dialogos().mensagem(MensagemDaFalha(TFalhaVenda::SemItens));
        return;
    }
    ui->btnFechar->hide();
    Salvar1Click();
}

// This only reveals the client and payment panel; nothing is written until btn_GravarVendaClick
// runs.
void Tfrm_CadVendas::Salvar1Click()
{
    ui->pn_3->show();
    ui->edt_Cliente->setFocus();
    ui->edt_Cliente->selectAll();
}

void Tfrm_CadVendas::btnBuscarClienteClick()
{
    if (!TelaDisponivel(QStringLiteral("Clientes.Selecionar")))
        return;
    AbrirTela(QStringLiteral("Clientes.Selecionar"), this);
    ui->edt_Cliente->clear();
    // The chooser leaves its pick in vCDCONTROLE_CLIENTE, and the name shown is read back from
    // whatever code that field holds afterwards.
    ui->edt_Cliente->setText(ModuloDados->FCliente(ModuloDados->vCDCONTROLE_CLIENTE).var_NOME);
}

void Tfrm_CadVendas::cb_FormaPagamentoChange(const QString& texto)
{
    // This reacts to every edit, so only the exact texts "PIX" and "DINHEIRO" do anything. The PIX
    // window identifies the charge as VENDA plus the reserved number, and MostrarCobrancaPix opens
    // nothing when no payload can be built.
    if (texto == QLatin1String("PIX")) {
        // o QR do total na tela, para o cliente pagar do balcão (sem chave PIX na empresa, nada abre)
        const int nrVenda = ModuloDados->GerarNrodaVenda();
        MostrarCobrancaPix(this, ModuloDados->TotaldaVenda(nrVenda), IdentificadorPix(QStringLiteral("VENDA"), nrVenda),
                           QStringLiteral("Venda nº %1").arg(nrVenda));
        return;
    }
    if (texto != QLatin1String("DINHEIRO"))
        return;
    ui->pn_troco->show();
    ui->edt_total_da_venda->setText(FormatarValor(ModuloDados->TotaldaVenda(ModuloDados->GerarNrodaVenda())));
    ui->edt_pago->setFocus();
}

void Tfrm_CadVendas::edt_pagoEnter()
{
    if (!ValorAceito(ui->edt_pago->text(), QStringLiteral("Valor pago"), ui->edt_pago))
        return;
    // The total is recomputed from the stored rows rather than read from edt_total_da_venda, so an
    // item corrected after DINHEIRO was chosen still counts.
    const double total = ModuloDados->TotaldaVenda(ModuloDados->GerarNrodaVenda());
    const TTroco troco = CalcularTroco(ui->edt_pago->text(), total);
    if (troco.situacao != TTroco::Ok) {
        // PagoMenorQueTotal shows its own message before the generic one; any other failure shows
        // only the generic one.
        if (troco.situacao == TTroco::PagoMenorQueTotal)
            Dialogos().mensagem(QStringLiteral("Foi informado um valor pago menor que o valor total!"));
        Dialogos().mensagem(QStringLiteral("O Valor digitado está errado!"));
        ui->edt_pago->setFocus();
        return;
    }
    // The typed amount is replaced by the parsed value in formatted form.
    ui->edt_pago->setText(FormatarValor(troco.pago));
    ui->edt_troco->setText(FormatarValor(troco.troco));
    ui->edt_troco->setFocus();
}

void Tfrm_CadVendas::btn_GravarVendaClick()
{
    const int nrVenda = ModuloDados->GerarNrodaVenda();
    // The line count comes from ITENS_VENDA for the reserved number, not from the grid.
    const int qtdeLinhas = ModuloDados->QuantidadeDeItensDaVenda(nrVenda);
    const QString cliente = ui->edt_Cliente->text();
    const QString forma = ui->cb_FormaPagamento->currentText();
    const TFalhaVenda falha = ConferirVenda(qtdeLinhas, cliente, forma);
    if (falha != TFalhaVenda::Nenhuma) {
        Dialogos().mensagem(MensagemDaFalha(falha));
        // Focus goes to the field behind the failure.
        if (falha == TFalhaVenda::SemCliente)
            ui->edt_Cliente->setFocus();
        else if (falha == TFalhaVenda::SemItens)
            ui->edt_Produto->setFocus();
        else
            ui->cb_FormaPagamento->setFocus();
        return;
    }
    // This is the same 30-character limit given to the combo's editor in the constructor, checked
    // again before the insert.
    const QString problema = ProblemaNoTexto(forma, 30, QStringLiteral("Forma de Pagamento"));
    if (!problema.isEmpty()) {
        Dialogos().mensagem(problema);
        ui->cb_FormaPagamento->setFocus();
        return;
    }
    // VENDA.CLIENTE tem 60 posições; o nome do cadastro pode ter mais
    ModuloDados->Gravar_Venda(nrVenda, Hoje(), cliente.left(60), ModuloDados->vCDCONTROLE_CLIENTE, forma, 0);
    // The number is kept so that Imprimir1Click can reprint this sale.
    m_ultimaVenda = nrVenda;

    // The query is closed rather than reopened because Gravar_Venda released the reserved number.
    // The grid stays empty until the next product is added.
    ModuloDados->Qry_Itens_Venda->fechar();
    AtualizarItens();
    // Clearing the combo emits editTextChanged with empty text, which cb_FormaPagamentoChange
    // ignores.
    ui->cb_FormaPagamento->setCurrentIndex(-1);
    ui->cb_FormaPagamento->clearEditText();
    ui->pn_3->hide();
    ui->pn_troco->hide();
    ui->btnFechar->show();
    ui->edt_Produto->setFocus();
    // a venda já está gravada: uma falha na impressão não a desfaz
    ImprimirVenda(nrVenda);
}

void Tfrm_CadVendas::ImprimirVenda(int nrVenda)
{
    if (!TelaDisponivel(QStringLiteral("ImprimeVenda")))
        return;
    // The print screen receives the sale number through the shared vNRVENDA_Impressao field.
    ModuloDados->vNRVENDA_Impressao = nrVenda;
    AbrirTela(QStringLiteral("ImprimeVenda"), this);
}

void Tfrm_CadVendas::ExcluirItem()
{
    TDataset* itens = ModuloDados->Qry_Itens_Venda;
    // Without an open query or a current row, Del and Enter do nothing.
    if (!itens->ativo() || itens->linhaAtual() < 0)
        return;
    ModuloDados->ExcluirItemDaVenda(itens->campo(QStringLiteral("CDCONTROLE")).toInt());
    // The query is reopened for the same reserved number, so the grid drops the deleted line.
    ModuloDados->AbrirItensVenda(ModuloDados->GerarNrodaVenda());
    AtualizarItens();
    ui->dbg_Itens->setFocus();
}

void Tfrm_CadVendas::CorrigirItem()
{
    TDataset* itens = ModuloDados->Qry_Itens_Venda;
    if (!itens->ativo() || itens->linhaAtual() < 0)
        return;
    // The row key is read before the modal run, while the current row is still the one that was
    // selected.
    const int controle = itens->campo(QStringLiteral("CDCONTROLE")).toInt();
    Tfrm_Alterar_qtde_e_valor frm_Alterar_qtde_e_valor(this);
    frm_Alterar_qtde_e_valor.preencher(itens->campo(QStringLiteral("QTDE")).toDouble(),
                                       itens->campo(QStringLiteral("VALOR_PRODUTO")).toDouble());
    // fechada sem "Ok", a linha fica como estava
    if (Dialogos().executarModal(&frm_Alterar_qtde_e_valor) != QDialog::Accepted)
        return;
    // The new values come from the shared fields that btnOKClick filled just before accepting.
    ModuloDados->AlterarQtdeeValorVENDA(controle, ModuloDados->vQtdeAlteradanaVenda,
                                        ModuloDados->vValoralteradonaVenda);
    ModuloDados->AbrirItensVenda(ModuloDados->GerarNrodaVenda());
    AtualizarItens();
    ui->dbg_Itens->setFocus();
}

void Tfrm_CadVendas::Imprimir1Click()
{
    // Only sales saved in this opening of the screen can be reprinted; 0 means none has been saved
    // yet.
    if (m_ultimaVenda == 0) {
        Dialogos().mensagem(QStringLiteral("Atenção\nNenhuma venda foi gravada nesta tela para reimprimir"));
        return;
    }
    ImprimirVenda(m_ultimaVenda);
}

void Tfrm_CadVendas::GerenciarVendas1Click()
{
    // There is no availability check here because the action was disabled in the constructor when
    // ListaVendas is unavailable.
    AbrirTela(QStringLiteral("ListaVendas"), this);
}
