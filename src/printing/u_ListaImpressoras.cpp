/*
 * Keeps the printer chosen for each purpose in Impressora.ini in the application folder. Each
 * purpose is a section whose NOME key holds the printer name. The dialog loads three lists of
 * installed printers and preselects the stored names. Salvar writes back only the lists that have
 * a selected row, then accepts. ImpressoraDaFinalidade reads the file again on every call and
 * returns a printer only if it is currently installed. frm_ListaImpressoras tracks the newest
 * dialog, and the menu entry replaces the previous menu dialog with a fresh one each time.
 */
#include "printing/u_ListaImpressoras.h"

#include <QListWidget>
#include <QPointer>

#include "core/u_ArquivoIni.h"
#include "core/u_Dialogos.h"
#include "core/u_Janelas.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "printing/u_DestinoImpressao.h"
#include "ui_u_ListaImpressoras.h"

Tfrm_ListaImpressoras* frm_ListaImpressoras = nullptr;

QString ArquivoImpressoras()
{
    return PastaAplicacao() + QStringLiteral("/Impressora.ini");
}

QString LerImpressoraIni(const QString& secao, const QString& chave)
{
    return TArquivoIni(ArquivoImpressoras()).ler(secao, chave, kErroLerIni);
}

QString ImpressoraDaFinalidade(const QString& secao)
{
    const QString nome = LerImpressoraIni(secao, QStringLiteral("NOME"));
    // A name that is no longer installed, or the kErroLerIni placeholder, gives an empty string.
    return DestinoImpressao().impressorasInstaladas().contains(nome) ? nome : QString();
}

namespace {
void Selecionar(QListWidget* lista, const QStringList& impressoras, const QString& nome)
{
    lista->addItems(impressoras);
    // indexOf gives -1 for a name that is absent, and row -1 leaves the list with no current item.
    // That list is then skipped on save until the user picks a printer.
    lista->setCurrentRow(impressoras.indexOf(nome));
}

// Coluna sem seleção mantém o valor anterior: gravar vazio apagaria a escolha sem querer.
void GravarSeSelecionada(TArquivoIni& ini, const QString& secao, QListWidget* lista)
{
    // Needs both a current item and a selected one; a current row the user has deselected writes
    // nothing.
    if (lista->currentItem() && lista->currentItem()->isSelected())
        ini.gravar(secao, QStringLiteral("NOME"), lista->currentItem()->text());
}
} // namespace

Tfrm_ListaImpressoras::Tfrm_ListaImpressoras(QWidget* parent)
    : QDialog(parent, Qt::Tool), ui(new Ui::frm_ListaImpressoras)
{
    ui->setupUi(this);
    CentralizarAoMostrar(this);
    // Each new instance overwrites the global pointer, so it always names the newest dialog.
    frm_ListaImpressoras = this;
    connect(ui->btn_Salvar, &QPushButton::clicked, this, &Tfrm_ListaImpressoras::Salvar);
    FormCreate();
}

Tfrm_ListaImpressoras::~Tfrm_ListaImpressoras()
{
    // Cleared only if still pointing here, so destroying an older dialog does not forget a newer
    // one.
    if (frm_ListaImpressoras == this)
        frm_ListaImpressoras = nullptr;
    delete ui;
}

void Tfrm_ListaImpressoras::FormCreate()
{
    const TArquivoIni ini(ArquivoImpressoras());
    const QString nome = QStringLiteral("NOME");
    QString impOS = ini.ler(QStringLiteral("IMPRESSORA_OS_PADRAO"), nome, kErroLerIni);
    // When the OS type is TERMICA, the first list preselects the thermal section's printer instead
    // of the standard one.
    if (ini.ler(QStringLiteral("TIPO_IMPRESSORA_OS"), nome, kErroLerIni) == QStringLiteral("TERMICA"))
        impOS = ini.ler(QStringLiteral("IMPRESSORA_OS_TERMICA"), nome, kErroLerIni);
    const QString impVendas = ini.ler(QStringLiteral("IMPRESSORA_VENDAS"), nome, kErroLerIni);
    const QString impRel = ini.ler(QStringLiteral("IMPRESSORA_RELATORIOS"), nome, kErroLerIni);

    const QStringList instaladas = DestinoImpressao().impressorasInstaladas();
    Selecionar(ui->ListBox1, instaladas, impOS);
    Selecionar(ui->ListBox2, instaladas, impVendas);
    Selecionar(ui->ListBox3, instaladas, impRel);
    // The checkbox always starts unchecked, so saving without ticking it records PADRAO.
    ui->cb_impressora_termica_os->setChecked(false);
}

void Tfrm_ListaImpressoras::Salvar()
{
    TArquivoIni ini(ArquivoImpressoras());
    GravarSeSelecionada(ini, QStringLiteral("IMPRESSORA_OS_PADRAO"), ui->ListBox1);
    GravarSeSelecionada(ini, QStringLiteral("IMPRESSORA_VENDAS"), ui->ListBox2);
    ini.gravar(QStringLiteral("TIPO_IMPRESSORA_OS"), QStringLiteral("TIPO"),
               ui->cb_impressora_termica_os->isChecked() ? QStringLiteral("TERMICA") : QStringLiteral("PADRAO"));
    GravarSeSelecionada(ini, QStringLiteral("IMPRESSORA_OS_TERMICA"), ui->ListBox2);
    GravarSeSelecionada(ini, QStringLiteral("IMPRESSORA_RELATORIOS"), ui->ListBox3);
    accept();
}

// Do menu: uma janela nova a cada vez, que relê o arquivo e a lista de impressoras.
static TRegistroTela g_telaConfigurarImpressoras("ConfigurarImpressoras", [](QWidget* pai) {
    // a anterior do menu sai; fica só a mais recente, escondida depois de fechar
    static QPointer<Tfrm_ListaImpressoras> doMenu;
    // The QPointer is null if the earlier dialog was already destroyed, for example with its
    // parent. Deleting null does nothing.
    delete doMenu.data();
    doMenu = new Tfrm_ListaImpressoras(pai);
    Dialogos().executarModal(doMenu.data());
});
