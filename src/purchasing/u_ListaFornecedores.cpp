/*
 * Supplier choice dialog over the shared ModuloDados->Qry_fornecedores dataset. Nothing is loaded
 * when it opens: each change of the razão social text is handed to a TBuscaAdiada, which runs
 * BuscarFornecedor. After every reload only the RAZAOSOCIAL column is left visible. Down arrow
 * moves from the text to the grid, and Enter or a double click on a row stores its CDCONTROLE in
 * vp_CDFORNECEDOR and accepts; every way of closing closes the dataset.
 */
#include "purchasing/u_ListaFornecedores.h"

#include <QKeyEvent>
#include <QLabel>

#include "core/u_BuscaAdiada.h"
#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "ui_u_ListaFornecedores.h"

namespace {

// Depois de fechar, vp_CDFORNECEDOR tem o fornecedor escolhido (ou o valor de antes, sem escolha).
const TRegistroTela registroEscolherFornecedor("Fornecedores.Escolher", [](QWidget* pai) {
    Tfrm_Lista_fornecedores janela(pai);
    Dialogos().executarModal(&janela);
});

// Both the main Return key and the keypad Enter count.
bool ehEnter(const QKeyEvent* tecla)
{
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

} // namespace

Tfrm_Lista_fornecedores::Tfrm_Lista_fornecedores(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tfrm_Lista_fornecedores>())
{
    ui->setupUi(this);
    DefinirCaixa(ui->edt_RazaoSocial, TCaixa::Maiusculas);
    ui->StatusBar1->addWidget(new QLabel(QStringLiteral("Pressione a tecla ESC para fechar esta tela")), 1);

    TDataset* lista = ModuloDados->Qry_fornecedores;
    lista->definirTitulo(QStringLiteral("RAZAOSOCIAL"), QStringLiteral("Razão Social"));
    lista->vincular(ui->dbg_fornecedores);
    // Each new query resets the model and may bring a different set of columns, so the hiding is
    // redone after every reset as well as once now.
    connect(lista, &QAbstractItemModel::modelReset, this, &Tfrm_Lista_fornecedores::ajustarColunas);
    ajustarColunas();
    // a linha atual fica na coluna visível: numa coluna escondida as setas não andam
    connect(lista, &TDataset::linhaAtualMudou, this, [this, lista](int linha) {
        const int coluna = lista->colunaDe(QStringLiteral("RAZAOSOCIAL"));
        const QModelIndex atual = ui->dbg_fornecedores->currentIndex();
        // Moves only when the current index is invalid or in another column; otherwise the view
        // keeps its own position.
        if (linha >= 0 && coluna >= 0 && (!atual.isValid() || atual.column() != coluna))
            ui->dbg_fornecedores->setCurrentIndex(lista->index(linha, coluna));
    });
    connect(ui->edt_RazaoSocial, &QLineEdit::textChanged, this, &Tfrm_Lista_fornecedores::edt_RazaoSocialChange);
    connect(ui->dbg_fornecedores, &QAbstractItemView::doubleClicked, this, &Tfrm_Lista_fornecedores::Escolher);
    ui->edt_RazaoSocial->installEventFilter(this);
    ui->dbg_fornecedores->installEventFilter(this);
    // depois do filtro da tela: a busca pendente roda antes do Enter e da saída do campo
    m_busca = new TBuscaAdiada(ui->edt_RazaoSocial, [](const QString& texto) { ModuloDados->BuscarFornecedor(texto); });
}

// Closes the dataset only if the data module exists and the dataset is still active; on a normal
// close, done has already closed it.
Tfrm_Lista_fornecedores::~Tfrm_Lista_fornecedores()
{
    if (ModuloDados && ModuloDados->Qry_fornecedores->ativo())
        ModuloDados->Qry_fornecedores->fechar();
}

void Tfrm_Lista_fornecedores::done(int resultado)
{
    ModuloDados->Qry_fornecedores->fechar();
    QDialog::done(resultado);
}

void Tfrm_Lista_fornecedores::ajustarColunas()
{
    // só a razão social aparece
    const TDataset* lista = ModuloDados->Qry_fornecedores;
    // Field names are compared ignoring case, so a column reported as 'RazaoSocial' stays visible
    // and every other column is hidden.
    for (int coluna = 0; coluna < lista->columnCount(); ++coluna)
        ui->dbg_fornecedores->setColumnHidden(
            coluna, lista->record().fieldName(coluna).compare(QLatin1String("RAZAOSOCIAL"), Qt::CaseInsensitive) != 0);
}

bool Tfrm_Lista_fornecedores::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Down in the text field moves to the grid and is consumed, and Enter on the grid chooses
        // the current row. Other keys and events go to the base class.
        if (objeto == ui->edt_RazaoSocial && tecla->key() == Qt::Key_Down) {
            ui->dbg_fornecedores->setFocus();
            return true;
        }
        if (objeto == ui->dbg_fornecedores && ehEnter(tecla)) {
            Escolher();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_Lista_fornecedores::edt_RazaoSocialChange(const QString& texto)
{
    // Every keystroke is handed over; TBuscaAdiada decides when the search actually runs.
    m_busca->pedir(texto);
}

void Tfrm_Lista_fornecedores::Escolher()
{
    const TDataset* lista = ModuloDados->Qry_fornecedores;
    // Without a current row, for example when the search found nothing, nothing is stored and the
    // dialog stays open.
    if (lista->linhaAtual() < 0)
        return;
    ModuloDados->vp_CDFORNECEDOR = lista->campo(QStringLiteral("CDCONTROLE")).toInt();
    accept();
}
