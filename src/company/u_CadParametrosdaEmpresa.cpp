/*
 * Dialog that edits the company data, the warranty days and the PIX receiver, and ends the program
 * if it closes while EMPRESA has no row. The constructor wires the Enter-key focus chain and, when
 * a row exists, loads it through CarregarEmpresa, which sets m_tag to 1. Leaving the CNPJ field
 * runs a lookup that fills name, address, city, UF, CEP and phone. Saving passes Validacoes and
 * ConferirPix, writes the row (update when m_tag is 1, insert otherwise) plus warranty and PIX in
 * one transaction, reloads and accepts. The close check lives in done, so every way of closing
 * passes through it.
 */
#include "company/u_CadParametrosdaEmpresa.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMenuBar>
#include <QShortcut>

#include "core/u_Dialogos.h"
#include "core/u_Janelas.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "customers/u_ConsultasWeb.h"
#include "ui_u_CadParametrosdaEmpresa.h"
#include "util/u_Pix.h"

namespace {
// Exit hook set through DefinirEncerramentoDoPrograma. While it is empty, encerrarPrograma falls
// back to the queued QCoreApplication::exit.
std::function<void()> g_encerrar;

void encerrarPrograma()
{
    if (g_encerrar) {
        g_encerrar();
        return;
    }
    // The call is queued on qApp, so exit(0) runs only when an event loop processes it, after the
    // current call chain has returned.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}
} // namespace

void DefinirEncerramentoDoPrograma(std::function<void()> encerrar)
{
    g_encerrar = std::move(encerrar);
}

Tfrm_CadParametrosdaEmpresa::Tfrm_CadParametrosdaEmpresa(QWidget* pai)
    : QDialog(pai), ui(std::make_unique<Ui::Tfrm_CadParametrosdaEmpresa>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frm_CadParametrosdaEmpresa"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* configuracoes = m_menu->addMenu(QStringLiteral("Configurações"));
    QAction* interface = configuracoes->addAction(QStringLiteral("Interface do programa"));
    interface->setObjectName(QStringLiteral("Interfacedoprograma1"));
    // Whether the Estilos screen is available is read now and again each time the menu is about to
    // show, so the action follows the current state and not the one at construction.
    interface->setEnabled(TelaDisponivel(QStringLiteral("Estilos")));
    connect(configuracoes, &QMenu::aboutToShow, this,
            [interface] { interface->setEnabled(TelaDisponivel(QStringLiteral("Estilos"))); });
    connect(interface, &QAction::triggered, this, [this] { AbrirTela(QStringLiteral("Estilos"), this); });
    // This relies on setupUi having given the dialog a top-level layout; otherwise layout() would
    // be null.
    layout()->setMenuBar(m_menu);

    ui->pn_Titulo->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-size: 16pt; font-weight: bold;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4f7fc4, stop:1 #1d3f73); }"));

    DefinirMascara(ui->edt_Telefone, kMascaraTelefone);
    DefinirCaixa(ui->edt_UF, TCaixa::Maiusculas);
    DefinirCaixa(ui->edt_IE, TCaixa::Minusculas);
    DefinirCaixa(ui->edt_CEP, TCaixa::Minusculas);

    // a seta para baixo, em qualquer campo, fecha a janela
    auto* fechar = new QShortcut(QKeySequence(Qt::Key_Down), this);
    // reject goes through done, so on a first start with no company row this key also ends the
    // program.
    connect(fechar, &QShortcut::activated, this, &QDialog::reject);

    // Each pair says where Enter sends the focus: CNPJ, Nome, Endereço, Bairro, Cidade, UF,
    // Telefone, Email, Site, Subtítulo, Frase, IE and finally CEP. Enter on CEP saves instead.
    const QVector<QPair<QLineEdit*, QWidget*>> cadeia{
        {ui->edt_CNPJ, ui->edt_Nome},       {ui->edt_Nome, ui->edt_Endereco}, {ui->edt_Endereco, ui->edt_Bairro},
        {ui->edt_Bairro, ui->edt_Cidade},   {ui->edt_Cidade, ui->edt_UF},     {ui->edt_UF, ui->edt_Telefone},
        {ui->edt_Telefone, ui->edt_Email},  {ui->edt_Email, ui->edt_Site},    {ui->edt_Site, ui->edt_Subtitulo},
        {ui->edt_Subtitulo, ui->edt_Frase}, {ui->edt_Frase, ui->edt_IE},      {ui->edt_IE, ui->edt_CEP}};
    for (const auto& elo : cadeia) {
        QWidget* proximo = elo.second;
        AoPressionarEnter(elo.first, [proximo] { proximo->setFocus(Qt::TabFocusReason); });
    }
    AoPressionarEnter(ui->edt_CEP, [this] { btn_SalvarClick(); });
    // Each item's data holds the enum as an int. ConferirPix reads it back through currentData,
    // and CarregarEmpresa looks it up with findData.
    for (TTipoChavePix tipo : {TTipoChavePix::CPF, TTipoChavePix::CNPJ, TTipoChavePix::Email, TTipoChavePix::Telefone,
                               TTipoChavePix::Aleatoria})
        ui->cb_TipoChavePix->addItem(NomeDoTipoPix(tipo), int(tipo));
    // Index 1 is the second item added, CNPJ (0 CPF, 1 CNPJ, 2 Email, 3 Telefone, 4 Aleatoria). It
    // stays selected until a stored key's type replaces it.
    ui->cb_TipoChavePix->setCurrentIndex(1);
    AoPressionarEnter(ui->edt_ChavePix, [this] { ui->edt_NomePix->setFocus(Qt::TabFocusReason); });
    AoPressionarEnter(ui->edt_NomePix, [this] { ui->edt_CidadePix->setFocus(Qt::TabFocusReason); });
    AoPressionarEnter(ui->edt_CidadePix, [this] { btn_SalvarClick(); });
    connect(ui->btn_Salvar, &QPushButton::clicked, this, &Tfrm_CadParametrosdaEmpresa::btn_SalvarClick);
    connect(ui->btn_Logo, &QToolButton::clicked, this, &Tfrm_CadParametrosdaEmpresa::btn_LogoClick);
    AoSairDoCampo(ui->edt_CNPJ, [this] { edt_CNPJExit(); });

    // Without a row nothing is loaded and m_tag stays 0, so the first save inserts.
    if (ModuloDados->ExisteCNPJEmpresa())
        CarregarEmpresa();
}

Tfrm_CadParametrosdaEmpresa::~Tfrm_CadParametrosdaEmpresa() = default;

void Tfrm_CadParametrosdaEmpresa::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    CentralizarNaTela(this);
    ui->edt_CNPJ->setFocus();
}

void Tfrm_CadParametrosdaEmpresa::done(int resultado)
{
    // The base done runs first and closes the dialog with its result; only then is EMPRESA
    // checked. After a successful save the row exists and nothing else happens; closing without
    // one ends the program.
    QDialog::done(resultado);
    if (!ModuloDados->ExisteCNPJEmpresa())
        encerrarPrograma();
}

void Tfrm_CadParametrosdaEmpresa::mostrarLogo(const QString& caminho)
{
    // An empty path clears the image. A path that can't be loaded gives a null pixmap, which also
    // shows nothing.
    ui->img_Logo->setPixmap(caminho.isEmpty() ? QPixmap() : QPixmap(caminho));
}

void Tfrm_CadParametrosdaEmpresa::CarregarEmpresa()
{
    const TEmpresa empresa = ModuloDados->FEmpresa();
    ui->edt_Nome->setText(empresa.var_NOEMPRESA);
    ui->edt_Endereco->setText(empresa.var_Endereco);
    ui->edt_Bairro->setText(empresa.var_Bairro);
    ui->edt_Cidade->setText(empresa.var_Cidade);
    ui->edt_Telefone->setText(TelefoneParaMascara(empresa.var_Telefone));
    ui->edt_Email->setText(empresa.var_email);
    ui->edt_Site->setText(empresa.var_site);
    ui->edt_Subtitulo->setText(empresa.var_SUBtitulo);
    ui->edt_Frase->setText(empresa.var_Frase);
    ui->edt_CNPJ->setText(empresa.var_CNPJ);
    // Remembering the loaded CNPJ stops edt_CNPJExit from querying again when the field is left
    // unchanged.
    m_cnpjConsultado = empresa.var_CNPJ;
    ui->edt_IE->setText(empresa.var_IE);
    ui->edt_UF->setText(empresa.var_UF);
    ui->edt_CEP->setText(empresa.var_CEP);
    ui->sp_DiasGarantia->setValue(empresa.var_DIAS_GARANTIA);
    ui->edt_ChavePix->setText(empresa.var_PIX_CHAVE);
    if (const auto tipo = TipoDaChavePix(empresa.var_PIX_CHAVE))
        ui->cb_TipoChavePix->setCurrentIndex(ui->cb_TipoChavePix->findData(int(*tipo)));
    ui->edt_NomePix->setText(empresa.var_PIX_NOME);
    ui->edt_CidadePix->setText(empresa.var_PIX_CIDADE);
    // A stored path whose file no longer exists is neither shown nor kept. When the dialog first
    // opens, the path then stays empty, so the next save writes '' to LOGO.
    if (!empresa.var_LOGO.isEmpty() && QFileInfo::exists(empresa.var_LOGO)) {
        mostrarLogo(empresa.var_LOGO);
        v_Caminho_e_nome_da_imagem_do_logo = empresa.var_LOGO;
    }
    // Set last, after the fields are filled; from here on btn_SalvarClick updates instead of
    // inserting.
    m_tag = 1;
}

void Tfrm_CadParametrosdaEmpresa::edt_CNPJExit()
{
    // só um CNPJ novo: visitar o campo não refaz a consulta (nem apaga o que foi corrigido depois)
    if (ui->edt_CNPJ->text().isEmpty() || ui->edt_CNPJ->text() == m_cnpjConsultado)
        return;
    // Recorded before the lookup, so a failed or declined query is not repeated just by leaving
    // the same CNPJ again.
    m_cnpjConsultado = ui->edt_CNPJ->text();
    const TRespostaConsulta resposta = ConsultarCNPJ(ui->edt_CNPJ->text());
    if (!AvisarResultadoConsulta(resposta))
        return;
    // Only name, address, UF, CEP, city and phone are replaced. Bairro, e-mail, site, the OS
    // texts, IE and the PIX fields keep what is in the form.
    ui->edt_Nome->setText(resposta.membro(QStringLiteral("NOME")));
    ui->edt_Endereco->setText(EnderecoDoCNPJ(resposta));
    ui->edt_UF->setText(resposta.membro(QStringLiteral("UF")));
    ui->edt_CEP->setText(CEPDoCNPJ(resposta));
    ui->edt_Cidade->setText(resposta.membro(QStringLiteral("MUNICIPIO")));
    ui->edt_Telefone->setText(TelefoneParaMascara(TelefoneDoCNPJ(resposta)));
}

void Tfrm_CadParametrosdaEmpresa::btn_LogoClick()
{
    const QString caminho = Dialogos().escolherArquivo(
        QStringLiteral("Logo da Empresa"),
        QStringLiteral("Portable Network Graphics (*.png);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
                       "Bitmaps (*.bmp)"));
    // An empty path means the file dialog was cancelled, and the current logo stays.
    if (caminho.isEmpty())
        return;
    // um arquivo que não é figura não vai para os dados da empresa (a impressão da OS o usaria)
    QImageReader leitor(caminho);
    const QImage figura = leitor.read();
    if (figura.isNull()) {
        Dialogos().mensagem(QStringLiteral("Atenção\nO arquivo escolhido não pôde ser lido como figura:\n") + caminho,
                            QString(), TIcone::Aviso);
        return;
    }
    // The path is stored only after a successful decode. The pixmap is built from the decoded
    // image, so the file is not read a second time.
    v_Caminho_e_nome_da_imagem_do_logo = caminho;
    ui->img_Logo->setPixmap(QPixmap::fromImage(figura));
}

bool Tfrm_CadParametrosdaEmpresa::Validacoes()
{
    // A blank name, address or CNPJ (after trimming) stops here. The message and the focus both
    // point at CNPJ, whose lookup can fill name and address.
    if (ui->edt_Nome->text().trimmed().isEmpty() || ui->edt_Endereco->text().trimmed().isEmpty() ||
        ui->edt_CNPJ->text().trimmed().isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Por favor, informe pelo menos o seu CNPJ"));
        ui->edt_CNPJ->setFocus();
        return false;
    }
    // Each entry gives the text, its maximum length, a label and a field. The logo path has no
    // field to focus.
    if (!TextosAceitos({{ui->edt_Nome->text(), 60, QStringLiteral("Nome da Empresa"), ui->edt_Nome},
                        {ui->edt_Endereco->text(), 80, QStringLiteral("Endereço da Empresa"), ui->edt_Endereco},
                        {ui->edt_Bairro->text(), 50, QStringLiteral("Bairro"), ui->edt_Bairro},
                        {ui->edt_Cidade->text(), 80, QStringLiteral("Cidade"), ui->edt_Cidade},
                        {ui->edt_Email->text(), 100, QStringLiteral("e-mail"), ui->edt_Email},
                        {ui->edt_Site->text(), 100, QStringLiteral("site (www)"), ui->edt_Site},
                        {ui->edt_Subtitulo->text(), 30, QStringLiteral("Sub título"), ui->edt_Subtitulo},
                        {ui->edt_Frase->text(), 30, QStringLiteral("Frase para OS"), ui->edt_Frase},
                        {ui->edt_CNPJ->text(), 18, QStringLiteral("CNPJ"), ui->edt_CNPJ},
                        {ui->edt_IE->text(), 20, QStringLiteral("IE"), ui->edt_IE},
                        {ui->edt_UF->text(), 2, QStringLiteral("UF"), ui->edt_UF},
                        {ui->edt_CEP->text(), 9, QStringLiteral("CEP"), ui->edt_CEP},
                        {v_Caminho_e_nome_da_imagem_do_logo, 260, QStringLiteral("Logo")}}))
        return false;
    // PIX is checked only after every text has passed, and its result decides whether the save
    // goes ahead.
    return ConferirPix();
}

// Chave vazia: a loja não usa PIX no programa. Com chave, ela é conferida pelo tipo escolhido e
// o nome e a cidade (que o banco mostra a quem paga) são obrigatórios.
bool Tfrm_CadParametrosdaEmpresa::ConferirPix()
{
    // Cleared first, so an empty or rejected key leaves m_chavePix empty. btn_SalvarClick then
    // stores no PIX name or city.
    m_chavePix.clear();
    if (ui->edt_ChavePix->text().trimmed().isEmpty())
        return true;
    QString erro;
    // The key is checked and normalised for the type chosen in the combo. On failure, erro
    // receives the reason that is shown.
    const auto chave =
        NormalizarChavePix(TTipoChavePix(ui->cb_TipoChavePix->currentData().toInt()), ui->edt_ChavePix->text(), &erro);
    if (!chave) {
        Dialogos().mensagem(QStringLiteral("Atenção\n") + erro);
        ui->edt_ChavePix->setFocus();
        return false;
    }
    // Name and city go through TextoAsciiPix with limits of 25 and 15. A result that comes out
    // empty counts as missing.
    if (TextoAsciiPix(ui->edt_NomePix->text(), 25).isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Atenção\nInforme o nome do recebedor do PIX."));
        ui->edt_NomePix->setFocus();
        return false;
    }
    if (TextoAsciiPix(ui->edt_CidadePix->text(), 15).isEmpty()) {
        Dialogos().mensagem(QStringLiteral("Atenção\nInforme a cidade do recebedor do PIX."));
        ui->edt_CidadePix->setFocus();
        return false;
    }
    // A key is kept for saving only after its name and city have also passed.
    m_chavePix = *chave;
    return true;
}

void Tfrm_CadParametrosdaEmpresa::btn_SalvarClick()
{
    if (!Validacoes())
        return;
    const QString telefone = TextoComMascara(ui->edt_Telefone);
    // All three writes run inside EmTransacao as one transaction.
    ModuloDados->EmTransacao([&] {
        // With m_tag at 1 this updates the row with key 1; with 0 it inserts the row, also with
        // CDCONTROLE 1.
        if (m_tag == 1)
            ModuloDados->SalvarDadosdaEmpresa(1, ui->edt_Nome->text(), ui->edt_Endereco->text(), ui->edt_Bairro->text(),
                                              ui->edt_Cidade->text(), telefone, ui->edt_Email->text(),
                                              ui->edt_Site->text(), v_Caminho_e_nome_da_imagem_do_logo,
                                              ui->edt_Subtitulo->text(), ui->edt_Frase->text(), ui->edt_CNPJ->text(),
                                              ui->edt_IE->text(), ui->edt_UF->text(), ui->edt_CEP->text());
        else
            ModuloDados->InserirEmpresa(ui->edt_Nome->text(), ui->edt_Endereco->text(), ui->edt_Bairro->text(),
                                        ui->edt_Cidade->text(), telefone, ui->edt_Email->text(), ui->edt_Site->text(),
                                        v_Caminho_e_nome_da_imagem_do_logo, ui->edt_Subtitulo->text(),
                                        ui->edt_Frase->text(), ui->edt_CNPJ->text(), ui->edt_IE->text(),
                                        ui->edt_UF->text(), ui->edt_CEP->text());
        // Runs after the insert or update because its UPDATE needs the row to exist; on a first
        // start, calling it earlier would change nothing. When there is no key, name and city go
        // in as null QStrings.
        ModuloDados->SalvarGarantiaEPix(ui->sp_DiasGarantia->value(), m_chavePix,
                                        m_chavePix.isEmpty() ? QString() : TextoAsciiPix(ui->edt_NomePix->text(), 25),
                                        m_chavePix.isEmpty() ? QString()
                                                             : TextoAsciiPix(ui->edt_CidadePix->text(), 15));
    });
    // Reloading brings the form to what was stored and sets m_tag to 1. accept then passes through
    // done, which finds the row and does not end the program.
    CarregarEmpresa();
    accept();
}

//==================================================================================================
// Telas do catálogo
//==================================================================================================

static TRegistroTela g_telaParametrosEmpresa("ParametrosEmpresa", [](QWidget* pai) {
    Tfrm_CadParametrosdaEmpresa frm_CadParametrosdaEmpresa(pai);
    Dialogos().executarModal(&frm_CadParametrosdaEmpresa);
});

// Primeiro início: sem empresa, pede os dados; a janela encerra o programa se fechar sem eles.
static TRegistroTela g_telaPrimeiroInicio("ParametrosEmpresa.PrimeiroInicio", [](QWidget* pai) {
    // When a company row exists this first-start screen does nothing. Otherwise the dialog opens,
    // and closing it without saving ends the program through done.
    if (ModuloDados->ExisteCNPJEmpresa())
        return;
    Dialogos().mensagem(QStringLiteral("Por favor, informe os dados para dar continuidade"));
    Tfrm_CadParametrosdaEmpresa frm_CadParametrosdaEmpresa(pai);
    Dialogos().executarModal(&frm_CadParametrosdaEmpresa);
});
