// Histórico do aparelho, garantia, WhatsApp e PIX: as janelas e as impressões com o QR.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "capturas.h"
#include "company/u_CadParametrosdaEmpresa.h"
#include "company/u_MensagensWhatsApp.h"
#include "core/u_ArquivoIni.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "printing/u_BlocoPix.h"
#include "printing/u_ListaImpressoras.h"
#include "sales/u_CobrancaPix.h"
#include "serviceorders/u_CadOrdemdeServico.h"
#include "serviceorders/u_HistoricoIMEI.h"
#include "util/u_Pix.h"

namespace {
void ConfigurarPix(TContextoCaptura& ctx)
{
    // Fills the warranty days and the PIX fields that PayloadPixDaEmpresa and the printouts read.
    // Unlike ConfigurarImpressoras, TIPO_IMPRESSORA_OS is not written, so the imp_ captures that
    // depend on the layout write it themselves.
    ctx.sql(QStringLiteral("UPDATE EMPRESA SET DIAS_GARANTIA = 90, PIX_CHAVE = '12345678909', "
                           "PIX_NOME = 'CELULAR E CIA', PIX_CIDADE = 'Sao Paulo'"));
    TArquivoIni ini(ArquivoImpressoras());
    ini.gravar(QStringLiteral("IMPRESSORA_OS_PADRAO"), QStringLiteral("NOME"), QStringLiteral("PDF_A4"));
    ini.gravar(QStringLiteral("IMPRESSORA_VENDAS"), QStringLiteral("NOME"), QStringLiteral("PDF_TERMICA"));
    ini.gravar(QStringLiteral("IMPRESSORA_OS_TERMICA"), QStringLiteral("NOME"), QStringLiteral("PDF_TERMICA"));
}

// Três OS do mesmo iPhone: 2101 retirada em 20/11/2026 (na garantia em 12/12/2026), 2102 sem reparo,
// 2103 finalizada e com 100,00 pagos de 350,50.
void CriarHistorico(TContextoCaptura& ctx)
{
    // A null `retirada` means the OS was never picked up and is bound as a null date. `valor` is
    // the single item's value and `pago` goes to VALOR_PAGO. For 2103 that leaves 350.50 − 100 =
    // 250.50 open.
    const struct
    {
        int nros;
        const char* data;
        const char* status;
        const char* retirada;
        const char* defeito;
        const char* servico;
        double valor;
        double pago;
    } oss[] = {{2101, "2026-11-02", "Retirado", "2026-11-20", "TELA QUEBRADA", "TROCA DA TELA", 450, 450},
               {2102, "2026-06-10", "SEM REPARO", nullptr, "NÃO LIGA", "PLACA SEM REPARO", 0, 0},
               {2103, "2026-12-08", "Finalizada", nullptr, "NÃO CARREGA", "TROCA DO CONECTOR", 350.5, 100}};
    // Per OS, the item row is inserted before the header row, the same order CriarOS uses.
    for (const auto& os : oss) {
        ctx.sql(QStringLiteral("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR, FUNCIONARIO) "
                               "VALUES (:N, :D, :S, :V, 'ADMIN')"),
                {{QStringLiteral("N"), os.nros},
                 {QStringLiteral("D"), QString::fromUtf8(os.defeito)},
                 {QStringLiteral("S"), QString::fromUtf8(os.servico)},
                 {QStringLiteral("V"), os.valor}});
        // All three share one customer and one IMEI, written with dashes, so they form one
        // device's history. The captures below pass the same digits grouped with spaces.
        ctx.sql(
            QStringLiteral("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, TPAPARELHO, MARCA, "
                           "MODELO, IMEI, FUNCIONARIO, DATA_RETIRADA, VALOR_PAGO) VALUES (:N, (SELECT CDCONTROLE "
                           "FROM CLIENTES WHERE NOME = 'MARIA APARECIDA SOUZA'), :DT, :ST, 'C', 'APPLE', "
                           "'IPHONE 11', '35-209912-345678-1', 'ADMIN', :R, :P)"),
            {{QStringLiteral("N"), os.nros},
             {QStringLiteral("DT"), QDate::fromString(QString::fromLatin1(os.data), Qt::ISODate)},
             {QStringLiteral("ST"), QString::fromLatin1(os.status)},
             {QStringLiteral("R"),
              os.retirada ? QVariant(QDate::fromString(QString::fromLatin1(os.retirada), Qt::ISODate)) : Nulo<QDate>()},
             {QStringLiteral("P"), os.pago}});
    }
}
} // namespace

REGISTRAR_CAPTURA(frm_MensagensWhatsApp)
{
    return std::make_unique<Tfrm_MensagensWhatsApp>();
}

REGISTRAR_CAPTURA(frm_CadParametrosdaEmpresa_Pix)
{
    ConfigurarPix(ctx);
    return std::make_unique<Tfrm_CadParametrosdaEmpresa>();
}

REGISTRAR_CAPTURA(frm_CobrancaPix)
{
    ConfigurarPix(ctx);
    // Read after ConfigurarPix, so the company record already carries the PIX fields. The amount
    // 129.9 goes both into the payload and to the window, so the displayed value matches the QR.
    const TEmpresa empresa = ModuloDados->FEmpresa();
    return std::make_unique<Tfrm_CobrancaPix>(
        PayloadPixDaEmpresa(empresa, 129.9, IdentificadorPix(QStringLiteral("VENDA"), 45)), 129.9,
        QStringLiteral("Venda nº 45"));
}

REGISTRAR_CAPTURA(pn_HistoricoIMEI)
{
    ConfigurarPix(ctx);
    CriarHistorico(ctx);
    // Fixing the clock makes the warranty check deterministic: 2101 was picked up 22 days before
    // this instant, inside the 90 days set by ConfigurarPix.
    FixarRelogio(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    auto janela = std::make_unique<QWidget>();
    janela->resize(760, 200);
    // The layout and the panel are parented to `janela`, so Qt deletes them when the unique_ptr
    // frees the window.
    auto* layout = new QVBoxLayout(janela.get());
    auto* painel = new TPainelHistoricoIMEI(janela.get());
    layout->addWidget(painel);
    painel->consultar(QStringLiteral("352099 12345678 1"), 0);
    return janela;
}

REGISTRAR_CAPTURA(frm_ConsultaOS)
{
    ConfigurarPix(ctx);
    CriarHistorico(ctx);
    return std::make_unique<Tfrm_ConsultaOS>(2101);
}

REGISTRAR_CAPTURA(imp_OS_Completa_Pix)
{
    ConfigurarPix(ctx);
    CriarHistorico(ctx);
    // The OS layout type is written after ConfigurarPix, because that helper leaves
    // TIPO_IMPRESSORA_OS untouched. Here 2103 is printed with its open balance.
    TArquivoIni(ArquivoImpressoras())
        .gravar(QStringLiteral("TIPO_IMPRESSORA_OS"), QStringLiteral("TIPO"), QStringLiteral("PADRAO"));
    ctx.impressao([] { ModuloDados->ImprimirOS(2103); });
    return nullptr;
}

REGISTRAR_CAPTURA(imp_OS_Compacta_Pix)
{
    ConfigurarPix(ctx);
    CriarHistorico(ctx);
    // Same OS 2103 as imp_OS_Completa_Pix; only the layout type differs.
    TArquivoIni(ArquivoImpressoras())
        .gravar(QStringLiteral("TIPO_IMPRESSORA_OS"), QStringLiteral("TIPO"), QStringLiteral("TERMICA"));
    ctx.impressao([] { ModuloDados->ImprimirOS(2103); });
    return nullptr;
}

REGISTRAR_CAPTURA(imp_OS_Completa_Garantia)
{
    ConfigurarPix(ctx);
    CriarHistorico(ctx);
    TArquivoIni(ArquivoImpressoras())
        .gravar(QStringLiteral("TIPO_IMPRESSORA_OS"), QStringLiteral("TIPO"), QStringLiteral("PADRAO"));
    // 2101 is fully paid and picked up, so this printout shows the warranty case rather than a PIX
    // charge.
    ctx.impressao([] { ModuloDados->ImprimirOS(2101); });
    return nullptr;
}

REGISTRAR_CAPTURA(imp_Retorno_Garantia)
{
    ConfigurarPix(ctx);
    CriarHistorico(ctx);
    ctx.impressao([] { ModuloDados->ImprimeRetornoOS(2101); });
    return nullptr;
}

REGISTRAR_CAPTURA(imp_Venda_Pix)
{
    ConfigurarPix(ctx);
    // Sale 78 with two lines of quantity 1 each, paid by 'PIX'.
    for (const char* barra : {"7891234500014", "7891234500038"})
        ctx.sql(QStringLiteral("INSERT INTO ITENS_VENDA (NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE) "
                               "SELECT 78, CDCONTROLE, VALOR_VENDA, 1 FROM ESTOQUE WHERE CODBARRA = :B"),
                {{QStringLiteral("B"), QString::fromLatin1(barra)}});
    ctx.sql(QStringLiteral("INSERT INTO VENDA (NRVENDA, DATA_VENDA, CLIENTE, CDCLIENTE, FORMA_PAGAMENTO) "
                           "SELECT 78, '2026-12-05', NOME, CDCONTROLE, 'PIX' FROM CLIENTES "
                           "WHERE NOME = 'MARIA APARECIDA SOUZA'"));
    ctx.impressao([] { ModuloDados->ImprimeVenda(78); });
    return nullptr;
}

// A OS nova com o IMEI de um aparelho que já esteve na loja: o histórico no quadro reservado.
REGISTRAR_CAPTURA(frm_CadOrdemdeServico_HistoricoIMEI)
{
    ConfigurarPix(ctx);
    CriarHistorico(ctx);
    FixarRelogio(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    auto janela = std::make_unique<Tfrm_CadOrdemdeServico>();
    // New-OS mode is entered before any field is filled, so the click does not clear the values
    // set below.
    janela->btn_NovaOSClick();
    janela->findChild<QRadioButton*>(QStringLiteral("rb_Celular"))->click();
    janela->findChild<QComboBox*>(QStringLiteral("cb_Marca"))->setEditText(QStringLiteral("APPLE"));
    janela->findChild<QComboBox*>(QStringLiteral("cb_Modelo"))->setEditText(QStringLiteral("IPHONE 11"));
    janela->findChild<QLineEdit*>(QStringLiteral("edt_IMEI"))->setText(QStringLiteral("35 209912 345678 1"));
    // Focus moves only after the window is shown and events have run. Moving focus into the IMEI
    // field and then out of it triggers what happens when that field is left.
    ctx.depoisDeMostrar([](QWidget* w) {
        // o atendente sai do IMEI: o histórico aparece
        w->findChild<QLineEdit*>(QStringLiteral("edt_IMEI"))->setFocus(Qt::TabFocusReason);
        w->findChild<QLineEdit*>(QStringLiteral("edt_Observacao"))->setFocus(Qt::TabFocusReason);
    });
    return janela;
}
