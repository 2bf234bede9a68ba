/*
 * Product register dialog built on the shared ModuloDados->Qry_Estoque. It opens through two
 * registered screens: a new-product mode and a pick mode used by sales. One event filter handles
 * the keys and walks Enter from name to bar code, unit, quantity and value, then saves; duplicate
 * bar codes are stopped on the way. Double-click or Enter on the list either loads the product for
 * editing or, in pick mode, stores its code in vCdProdutoSelecionado and closes. The save and
 * delete paths read the mode in m_tag, the loaded code and the supplier code.
 */
#include "stock/u_CadProdutos.h"

#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>

#include "core/u_BuscaAdiada.h"
#include "core/u_Dialogos.h"
#include "core/u_Janelas.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "stock/u_cad_Entrada_produto.h"
#include "ui_u_CadProdutos.h"

namespace {

const TRegistroTela registroProdutos("Produtos", [](QWidget* pai) {
    Tfrm_CadProdutos janela(pai);
    // The plain screen always starts in new-product mode.
    janela.setTag(Tfrm_CadProdutos::ModoNovo);
    Dialogos().executarModal(&janela);
});

// Lista de escolha da venda: depois de fechar, vCdProdutoSelecionado > 0 é o produto escolhido.
const TRegistroTela registroEscolherProduto("Produtos.Escolher", [](QWidget* pai) {
    // This is zeroed first, so a list closed without a choice reads 0 rather than an earlier pick.
    ModuloDados->vCdProdutoSelecionado = 0;
    Tfrm_CadProdutos janela(pai);
    // Pick mode hides the unit, value and quantity groups and the save button, leaving the name
    // field as a filter over the list.
    for (const char* nome : {"gb_UN", "gb_Valor", "gb_Qtde", "btn_Gravar"})
        janela.findChild<QWidget*>(QLatin1String(nome))->hide();
    janela.setTag(Tfrm_CadProdutos::ModoEscolher);
    Dialogos().executarModal(&janela);
});

bool ehEnter(const QKeyEvent* tecla)
{
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

} // namespace

QString TextoDeQuantidade(double quantidade)
{
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    // Zero is passed as 0.0 so a negative zero is not shown as "-0", and the shortest form gives
    // "2,5" for 2.5 in a comma locale. Unlike ValorSimples, the number options are replaced rather
    // than added to.
    return local.toString(quantidade == 0 ? 0.0 : quantidade, 'f', QLocale::FloatingPointShortest);
}

Tfrm_CadProdutos::Tfrm_CadProdutos(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tfrm_CadProdutos>())
{
    ui->setupUi(this);
    CentralizarAoMostrar(this);
    DefinirCaixa(ui->edt_Produto, TCaixa::Maiusculas);
    DefinirCaixa(ui->cb_UN, TCaixa::Maiusculas);
    // Two characters, the same limit that validar checks for UN.
    ui->cb_UN->lineEdit()->setMaxLength(2);
    // The combo starts with no unit chosen, so the user must pick or type one.
    ui->cb_UN->setCurrentIndex(-1);
    ui->StatusBar1->addWidget(new QLabel(QStringLiteral("Clique 2x com o mouse sobre o produto para alterar")), 1);
    ui->StatusBar1->addWidget(
        new QLabel(QStringLiteral("Clique com o botão direito do mouse sobre o produto para excluir")), 1);

    // o menu da lista vale em todos os modos; os atalhos valem na janela inteira
    m_menu = new QMenu(this);
    act_Excluir = m_menu->addAction(QStringLiteral("Excluir"), this, &Tfrm_CadProdutos::Excluir);
    act_Excluir->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Delete));
    act_DarEntrada = m_menu->addAction(QStringLiteral("Dar entrada de produto"), this, &Tfrm_CadProdutos::DarEntrada);
    act_DarEntrada->setShortcut(QKeySequence(Qt::Key_F4));
    act_Buscar = m_menu->addAction(QStringLiteral("Buscar"), this, &Tfrm_CadProdutos::Buscar);
    act_Buscar->setShortcut(QKeySequence(Qt::Key_F3));
    // Excluir, DarEntrada and Buscar all read the current list row, so a shortcut acts on
    // whichever product is selected.
    addActions(m_menu->actions());
    connect(ui->dbg_ListaEstoque, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { m_menu->popup(ui->dbg_ListaEstoque->viewport()->mapToGlobal(ponto)); });

    TDataset* estoque = ModuloDados->Qry_Estoque;
    estoque->definirTitulo(QStringLiteral("CDCONTROLE"), QStringLiteral("Código"));
    estoque->definirTitulo(QStringLiteral("PRODUTO"), QStringLiteral("Produto"));
    estoque->definirTitulo(QStringLiteral("UN"), QStringLiteral("UN"));
    estoque->definirTitulo(QStringLiteral("QTDE_ATUAL"), QStringLiteral("Qtde atual"));
    estoque->definirTitulo(QStringLiteral("VALOR_VENDA"), QStringLiteral("R$ Venda"));
    estoque->definirTitulo(QStringLiteral("REFERENCIA"), QStringLiteral("Referência"));
    estoque->vincular(ui->dbg_ListaEstoque);
    // Each reload of the query resets the model, and the columns are hidden and sized again every
    // time.
    connect(estoque, &QAbstractItemModel::modelReset, this, &Tfrm_CadProdutos::ajustarColunas);
    connect(ui->dbg_ListaEstoque, &QAbstractItemView::doubleClicked, this, &Tfrm_CadProdutos::dbg_ListaEstoqueEscolher);

    connect(ui->btn_Gravar, &QPushButton::clicked, this, &Tfrm_CadProdutos::btn_GravarClick);
    connect(ui->edt_Produto, &QLineEdit::textChanged, this, &Tfrm_CadProdutos::edt_ProdutoChange);
    // escolher uma unidade na lista aberta passa para a quantidade
    connect(ui->cb_UN, qOverload<int>(&QComboBox::activated), this, [this] { ui->edt_QTDE->setFocus(); });

    // All keyboard movement between these widgets goes through eventFilter.
    for (QObject* o :
         std::initializer_list<QObject*>{ui->edt_Produto, ui->edt_codBarras, ui->cb_UN, ui->cb_UN->lineEdit(),
                                         ui->edt_QTDE, ui->edt_Valor, ui->edt_fornecedor, ui->dbg_ListaEstoque})
        o->installEventFilter(this);
    // depois do filtro da tela: a busca pendente roda antes do Enter e da saída do campo
    m_buscaProduto = new TBuscaAdiada(ui->edt_Produto, [this](const QString& texto) { filtrarProdutos(texto); });

    // This loads the full list, and the model reset it causes runs ajustarColunas.
    ModuloDados->AbreEstoque();
}

Tfrm_CadProdutos::~Tfrm_CadProdutos()
{
    // The shared query is closed only if it is still open, since done normally closed it already.
    if (ModuloDados && ModuloDados->Qry_Estoque->ativo())
        ModuloDados->Qry_Estoque->fechar();
}

void Tfrm_CadProdutos::done(int resultado)
{
    // The shared query is closed on any result, accept or reject, before the dialog ends.
    ModuloDados->Qry_Estoque->fechar();
    QDialog::done(resultado);
}

void Tfrm_CadProdutos::ajustarColunas()
{
    static const QStringList visiveis{QStringLiteral("CDCONTROLE"),  QStringLiteral("PRODUTO"),
                                      QStringLiteral("UN"),          QStringLiteral("QTDE_ATUAL"),
                                      QStringLiteral("VALOR_VENDA"), QStringLiteral("REFERENCIA")};
    const TDataset* estoque = ModuloDados->Qry_Estoque;
    QTableView* grade = ui->dbg_ListaEstoque;
    for (int coluna = 0; coluna < estoque->columnCount(); ++coluna) {
        // Field names are compared in upper case, so a lowercase column name still matches.
        const QString campo = estoque->record().fieldName(coluna).toUpper();
        // Any column outside the six listed is hidden. Widths are 360 for PRODUTO, 50 for UN, 70
        // for CDCONTROLE and 100 for the rest.
        grade->setColumnHidden(coluna, !visiveis.contains(campo));
        if (campo == QLatin1String("PRODUTO"))
            grade->setColumnWidth(coluna, 360);
        else if (campo == QLatin1String("CDCONTROLE") || campo == QLatin1String("UN"))
            grade->setColumnWidth(coluna, campo == QLatin1String("UN") ? 50 : 70);
        else
            grade->setColumnWidth(coluna, 100);
    }
}

bool Tfrm_CadProdutos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ui->edt_fornecedor) {
        if (evento->type() == QEvent::FocusIn) {
            // voltar de outra janela não é "entrar no campo"
            const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
            // Gaining focus by tab or click opens the supplier picker when the field is empty. The
            // event is not consumed, so the field still takes focus.
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                edt_fornecedorEnter();
        } else if (evento->type() == QEvent::MouseButtonDblClick) {
            escolherFornecedor();
            return true;
        }
    }
    // Every event other than a key press goes to the default filter unchanged.
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);

    if (objeto == ui->edt_Produto) {
        if (ehEnter(tecla)) {
            ui->edt_codBarras->setFocus();
            return true;
        }
        // Down jumps to the list only in pick mode, where the name field filters it.
        if (tecla->key() == Qt::Key_Down && m_tag == ModoEscolher) {
            ui->dbg_ListaEstoque->setFocus();
            return true;
        }
    } else if (objeto == ui->edt_codBarras && ehEnter(tecla)) {
        edt_codBarrasEnter();
        return true;
    } else if ((objeto == ui->cb_UN || objeto == ui->cb_UN->lineEdit()) && ehEnter(tecla)) {
        ui->edt_QTDE->setFocus();
        return true;
    } else if (objeto == ui->edt_QTDE && ehEnter(tecla)) {
        ui->edt_Valor->setFocus();
        return true;
    } else if (objeto == ui->edt_Valor && ehEnter(tecla)) {
        // Enter on the value saves, which ends the chain that started in the name field.
        btn_GravarClick();
        return true;
    } else if (objeto == ui->edt_fornecedor) {
        // The supplier text is never edited by hand. Delete and Backspace clear both the shown
        // name and m_cdFornecedor, while Enter or Space open the picker.
        if (tecla->key() == Qt::Key_Delete || tecla->key() == Qt::Key_Backspace) {
            limparFornecedor();
            return true;
        }
        if (ehEnter(tecla) || tecla->key() == Qt::Key_Space) {
            escolherFornecedor();
            return true;
        }
    } else if (objeto == ui->dbg_ListaEstoque && ehEnter(tecla)) {
        // Enter on the list does the same as a double-click.
        dbg_ListaEstoqueEscolher();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_CadProdutos::edt_codBarrasEnter()
{
    const QString codigo = ui->edt_codBarras->text();
    // sem seguir adiante, o foco fica no código (o Enter do programa já tinha andado)
    if (codigo.isEmpty()) {
        ui->edt_codBarras->setFocus();
        return;
    }
    // A duplicate bar code replaces the list with the matching product and keeps focus on the
    // code, so the register does not move on to the unit.
    if (ModuloDados->ExisteCodigodeBarras(codigo)) {
        Dialogos().mensagem(QStringLiteral("Já existe esse código de barras cadastrado no seu estoque! Irei abrir "
                                           "para que você possa avaliar"));
        ModuloDados->AbreProdutoPelocodigodeBarra(codigo);
        ui->edt_codBarras->setFocus();
        return;
    }
    ui->cb_UN->setFocus();
}

void Tfrm_CadProdutos::edt_ProdutoChange(const QString& texto)
{
    // Only pick mode filters while the name is typed; in the other modes the name is just the
    // product's new name.
    if (m_tag != ModoEscolher)
        return;
    m_buscaProduto->pedir(texto);
}

void Tfrm_CadProdutos::filtrarProdutos(const QString& texto)
{
    TDataset* estoque = ModuloDados->Qry_Estoque;
    estoque->fechar();
    // o LIKE decide; o STARTING WITH com o começo do texto (até um curinga, sem os espaços do fim)
    // deixa o índice do produto ir direto ao trecho, em vez de percorrer a lista desde o começo
    QString inicio = texto.left(texto.indexOf(QRegularExpression(QStringLiteral("[%_]"))));
    while (inicio.endsWith(QLatin1Char(' ')))
        inicio.chop(1);
    estoque->setSQL(
        {QStringLiteral("SELECT * FROM ESTOQUE WHERE PRODUTO LIKE :PRODUTO AND PRODUTO STARTING WITH :INICIO"),
         QStringLiteral("ORDER BY PRODUTO")});
    // A % is appended so the typed text works as a prefix: "PREGO" matches "PREGO 17X21".
    estoque->setParametro(QStringLiteral("PRODUTO"), texto + QLatin1Char('%'));
    estoque->setParametro(QStringLiteral("INICIO"), inicio);
    estoque->abrir();
}

void Tfrm_CadProdutos::edt_fornecedorEnter()
{
    // Entering a field that already shows a supplier does not reopen the picker.
    if (!ui->edt_fornecedor->text().isEmpty())
        return;
    escolherFornecedor();
}

void Tfrm_CadProdutos::escolherFornecedor()
{
    // This guards against opening a second picker from inside the first.
    if (m_escolhendoFornecedor)
        return;
    m_escolhendoFornecedor = true;
    // zerado antes: assim se sabe se a lista escolheu alguém ou foi fechada sem escolha
    const int anterior = ModuloDados->vp_CDFORNECEDOR;
    ModuloDados->vp_CDFORNECEDOR = 0;
    AbrirTela(QStringLiteral("Fornecedores.Escolher"), this);
    const int escolhido = ModuloDados->vp_CDFORNECEDOR;
    m_escolhendoFornecedor = false;
    // A picker closed without a choice, or any code of zero or less, keeps the current supplier
    // and restores the shared code.
    if (escolhido <= 0) {
        ModuloDados->vp_CDFORNECEDOR = anterior;
        return;
    }
    m_cdFornecedor = escolhido;
    ui->edt_fornecedor->setText(ModuloDados->Fornecedor(escolhido).vRAZAOSOCIAL);
}

void Tfrm_CadProdutos::limparFornecedor()
{
    m_cdFornecedor = 0;
    ui->edt_fornecedor->clear();
}

bool Tfrm_CadProdutos::validar(double& valor, double& qtde)
{
    // Name, unit, value and quantity are required, and spaces alone count as empty; the bar code
    // and supplier may be left empty.
    if (ui->edt_Produto->text().trimmed().isEmpty() || ui->cb_UN->currentText().trimmed().isEmpty() ||
        ui->edt_Valor->text().trimmed().isEmpty() || ui->edt_QTDE->text().trimmed().isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Todos os campos devem ser preenchidos"));
        return false;
    }
    if (!ValorAceito(ui->edt_Valor->text(), QStringLiteral("Valor"), ui->edt_Valor) ||
        !ValorAceito(ui->edt_QTDE->text(), QStringLiteral("Qtde"), ui->edt_QTDE))
        return false;
    // The two outputs are filled here; when an earlier check returns false they keep the caller's
    // values.
    if (!LerValor(ui->edt_Valor->text(), valor) || !LerValor(ui->edt_QTDE->text(), qtde)) {
        Dialogos().mensagem(QStringLiteral("Campo Qtde ou o Valor está informado errado"));
        return false;
    }
    // Lengths are checked last: 50 for the name, 14 for the bar code and 2 for the unit.
    return TextosAceitos({{ui->edt_Produto->text(), 50, QStringLiteral("Produto")},
                          {ui->edt_codBarras->text(), 14, QStringLiteral("Código de Barra")},
                          {ui->cb_UN->currentText(), 2, QStringLiteral("UN")}});
}

void Tfrm_CadProdutos::btn_GravarClick()
{
    // Saving is refused in pick mode, whatever calls it.
    if (m_tag == ModoEscolher)
        return;
    double valor = 0;
    double qtde = 0;
    if (!validar(valor, qtde))
        return;
    const QString produto = ui->edt_Produto->text().trimmed();
    const QString un = ui->cb_UN->currentText().trimmed();
    const QString codBarras = ui->edt_codBarras->text().trimmed();
    const bool alterando = m_tag == ModoAlterar;
    // Mode 2 updates the loaded code. Any other mode inserts a new product with an empty
    // reference.
    if (alterando)
        ModuloDados->AlterarEstoque(m_cdProdutoCarregado, produto, un, qtde, valor, codBarras, m_cdFornecedor);
    else
        ModuloDados->GravarEstoque(produto, un, qtde, valor, QString(), codBarras, m_cdFornecedor);
    // After either save the form goes back to a new product and the full list is reloaded, which
    // also ends a list filtered to one bar code.
    LimparCampos();
    m_tag = ModoNovo;
    m_cdProdutoCarregado = 0;
    ModuloDados->AbreEstoque();
    Dialogos().mensagem(alterando ? QStringLiteral("Produto alterado com sucesso!")
                                  : QStringLiteral("Produto cadastrado com sucesso!"));
    ui->edt_Produto->setFocus();
}

void Tfrm_CadProdutos::dbg_ListaEstoqueEscolher()
{
    TDataset* estoque = ModuloDados->Qry_Estoque;
    // A negative row means the list has no current product.
    if (estoque->linhaAtual() < 0)
        return;
    const int codigo = estoque->campo(QStringLiteral("CDCONTROLE")).toInt();
    if (m_tag == ModoEscolher) {
        ModuloDados->vCdProdutoSelecionado = codigo;
        accept();
        return;
    }
    carregarProduto(codigo);
}

void Tfrm_CadProdutos::carregarProduto(int codigo)
{
    // The mode is set before the fields, so the next save updates this code. A code with no row
    // loads the defaults of TEstoque.
    m_tag = ModoAlterar;
    m_cdProdutoCarregado = codigo;
    const TEstoque produto = ModuloDados->FEstoque(codigo);
    ui->edt_Produto->setText(produto.var_PRODUTO);
    ui->cb_UN->setEditText(produto.var_UN);
    ui->edt_Valor->setText(FormatarValor(produto.var_VALOR_VENDA));
    ui->edt_QTDE->setText(TextoDeQuantidade(produto.var_QTDE_ATUAL));
    ui->edt_codBarras->setText(produto.var_CODBARRA);
    m_cdFornecedor = produto.var_CDFORNECEDOR_PADRAO;
    ui->edt_fornecedor->setText(m_cdFornecedor != 0 ? ModuloDados->Fornecedor(m_cdFornecedor).vRAZAOSOCIAL : QString());
    // The shared supplier code follows the loaded product, so a picker closed without a choice
    // restores this one.
    ModuloDados->vp_CDFORNECEDOR = m_cdFornecedor;
    ui->edt_Produto->setFocus();
}

void Tfrm_CadProdutos::LimparCampos()
{
    ui->edt_Produto->clear();
    ui->edt_Valor->clear();
    ui->edt_QTDE->clear();
    ui->edt_codBarras->clear();
    limparFornecedor();
    // só o texto: as cinco unidades continuam na lista
    ui->cb_UN->setCurrentIndex(-1);
    ui->cb_UN->clearEditText();
}

void Tfrm_CadProdutos::Excluir()
{
    TDataset* estoque = ModuloDados->Qry_Estoque;
    if (estoque->linhaAtual() < 0)
        return;
    const int codigo = estoque->campo(QStringLiteral("CDCONTROLE")).toInt();
    // Nothing is deleted unless the user confirms.
    if (!Dialogos().pergunta(QStringLiteral("Confirma excluir este ítem?"), QStringLiteral("Atenção"), false))
        return;
    ModuloDados->ExcluirProduto(codigo);
    // o produto que estava nos campos para alterar não existe mais: o próximo Salvar inclui
    if (m_tag == ModoAlterar && codigo == m_cdProdutoCarregado) {
        LimparCampos();
        m_tag = ModoNovo;
        m_cdProdutoCarregado = 0;
    }
    // The full list is reloaded, dropping any filter that was showing.
    ModuloDados->AbreEstoque();
}

void Tfrm_CadProdutos::Buscar()
{
    QString nome;
    if (!Dialogos().entrada(QStringLiteral("Digite o nome do produto"), QStringLiteral("Buscando"), nome))
        return;
    // Upper case matches names typed in the uppercase product field; an empty or cancelled entry
    // searches nothing.
    nome = nome.toUpper();
    if (nome.isEmpty())
        return;
    ModuloDados->Qry_Estoque->localizar(QStringLiteral("PRODUTO"), nome, true);
}

void Tfrm_CadProdutos::DarEntrada()
{
    TDataset* estoque = ModuloDados->Qry_Estoque;
    if (estoque->linhaAtual() < 0) {
        Dialogos().mensagem(QStringLiteral("Atenção\nNão há produto na lista para dar entrada no estoque"));
        return;
    }
    const int codigo = estoque->campo(QStringLiteral("CDCONTROLE")).toInt();
    ModuloDados->vp_cdproduto = codigo;
    {
        // The inner block destroys the entry dialog before the list is reopened.
        Tfrm_Cad_entrada_produto entrada(this);
        Dialogos().executarModal(&entrada);
    }
    // a lista mostra a quantidade que a base acertou com as entradas
    estoque->abrir();
    estoque->localizar(QStringLiteral("CDCONTROLE"), codigo);
}
