// Impressões: cada uma sai em PDF e PNG com dados de exemplo, para conferir a folha.
#include <QFile>

#include "capturas.h"
#include "core/u_ArquivoIni.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "printing/u_ListaImpressoras.h"

namespace {

void ConfigurarImpressoras(const QString& tipo)
{
    // Opens the same printers file that the print code reads. OS and report printouts go to
    // "PDF_A4" and sales and thermal OS printouts to "PDF_TERMICA", the two queues that
    // ctx.impressao installs. Only `tipo` varies: rel_OS_Completa and rel_OS_Compacta both call
    // ImprimirOS on the same OS, and this value is what tells their printouts apart.
    TArquivoIni ini(ArquivoImpressoras());
    ini.gravar(QStringLiteral("IMPRESSORA_OS_PADRAO"), QStringLiteral("NOME"), QStringLiteral("PDF_A4"));
    ini.gravar(QStringLiteral("IMPRESSORA_VENDAS"), QStringLiteral("NOME"), QStringLiteral("PDF_TERMICA"));
    ini.gravar(QStringLiteral("TIPO_IMPRESSORA_OS"), QStringLiteral("TIPO"), tipo);
    ini.gravar(QStringLiteral("IMPRESSORA_OS_TERMICA"), QStringLiteral("NOME"), QStringLiteral("PDF_TERMICA"));
    ini.gravar(QStringLiteral("IMPRESSORA_RELATORIOS"), QStringLiteral("NOME"), QStringLiteral("PDF_A4"));
}

// OS 1501 de JOÃO DA SILVA com três linhas, chip e display marcados, checklist com um item aprovado.
int CriarOS(TContextoCaptura& ctx, const QString& status = QStringLiteral("Retirado"))
{
    const QStringList linhas[] = {
        {QStringLiteral("TELA QUEBRADA"), QStringLiteral("TROCA DE TELA FRONTAL"), QStringLiteral("250")},
        {QStringLiteral("NÃO CARREGA"), QStringLiteral("TROCA DO CONECTOR DE CARGA"), QStringLiteral("120")},
        {QStringLiteral("BATERIA ESTUFADA"), QStringLiteral("TROCA DE BATERIA"), QStringLiteral("150")}};
    for (const QStringList& l : linhas)
        ctx.sql(QStringLiteral("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR, FUNCIONARIO) "
                               "VALUES (1501, :D, :S, :V, 'ADMIN')"),
                {{QStringLiteral("D"), l[0]}, {QStringLiteral("S"), l[1]}, {QStringLiteral("V"), l[2].toDouble()}});
    // The customer is whichever row of CLIENTES has the lowest key. Only the status is a
    // parameter. The return, reason, payment date, amount and form are always filled, so every
    // printout built on this OS has those sections populated.
    ctx.sql(QStringLiteral(
                "INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, TPAPARELHO, MARCA, MODELO, IMEI, "
                "OBSERVACAO, SEM_CHIP, NAO_LIGA, CARREGADOR, SEM_TAMPA_BATERIA, CARTAO_MEMORIA, LENTE_RISCADA, "
                "LENTE_TRINCADA, DISPLAY_TRINCADO, CARCACA_TRINCADA, CARCACA_RISCADA, FUNCIONARIO, RETORNO, "
                "DATA_RETORNO, MOTIVO_RETORNO, DATA_PAGTO, VALOR_PAGO, FORMA_PAGAMENTO) "
                "VALUES (1501, (SELECT MIN(CDCONTROLE) FROM CLIENTES), '2026-12-01', :STATUS, 'C', 'SAMSUNG', "
                "'GALAXY A12', '356789012345678', 'APARELHO COM PELÍCULA E CAPA', 'S', 'N', 'N', 'N', 'N', 'N', 'N', "
                "'S', 'N', 'N', 'ADMIN', 'S', '2026-12-10', 'TELA VOLTOU A FALHAR', '2026-12-05', 520, 'DINHEIRO')"),
            {{QStringLiteral("STATUS"), status}});
    // Two checklist rows, one with APROVADO 'S' and one with an empty string, so the printout
    // shows both an approved item and an unmarked one.
    ctx.sql(QStringLiteral("INSERT INTO CHECKLIST_ENTRADA_OS (NROS, ITEM, APROVADO, DATA, FUNCIONARIO) "
                           "VALUES (1501, 'TOUCH FUNCIONANDO', 'S', '2026-12-01', 'ADMIN')"));
    ctx.sql(QStringLiteral("INSERT INTO CHECKLIST_ENTRADA_OS (NROS, ITEM, APROVADO, DATA, FUNCIONARIO) "
                           "VALUES (1501, 'CÂMERA TRASEIRA', '', '2026-12-01', 'ADMIN')"));
    // The number is fixed, not read back. Each capture runs on a fresh copy of the demo base, so
    // it is inserted once per run.
    return 1501;
}

// Venda 77 a prazo de MARIA, três linhas.
int CriarVenda(TContextoCaptura& ctx, const QString& forma)
{
    // Each barcode copies that stock item's VALOR_VENDA with quantity 2. A barcode that is not in
    // ESTOQUE inserts no row, and the sale simply has fewer lines.
    for (const char* barra : {"7891234500014", "7891234500038", "7891234500120"})
        ctx.sql(QStringLiteral("INSERT INTO ITENS_VENDA (NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE) "
                               "SELECT 77, CDCONTROLE, VALOR_VENDA, 2 FROM ESTOQUE WHERE CODBARRA = :B"),
                {{QStringLiteral("B"), QString::fromLatin1(barra)}});
    // The header copies NOME and CDCONTROLE from the matching customer. If no customer matches, no
    // VENDA row is written at all.
    ctx.sql(QStringLiteral("INSERT INTO VENDA (NRVENDA, DATA_VENDA, CLIENTE, CDCLIENTE, FORMA_PAGAMENTO) "
                           "SELECT 77, '2026-12-05', NOME, CDCONTROLE, :F FROM CLIENTES "
                           "WHERE NOME = 'MARIA APARECIDA SOUZA'"),
            {{QStringLiteral("F"), forma}});
    return 77;
}

} // namespace

REGISTRAR_CAPTURA(rel_OS_Completa)
{
    ConfigurarImpressoras(QStringLiteral("PADRAO"));
    const int nros = CriarOS(ctx);
    // Printing runs inside ctx.impressao, so pages land in its temporary queue and are copied out
    // as <nome>.pdf. Returning nullptr makes main judge success by impressoesGravadas instead of
    // by a screenshot.
    ctx.impressao([nros] { ModuloDados->ImprimirOS(nros); });
    return nullptr;
}

REGISTRAR_CAPTURA(rel_OS_Compacta)
{
    // Same OS data as rel_OS_Completa; only the TERMICA layout type differs.
    ConfigurarImpressoras(QStringLiteral("TERMICA"));
    const int nros = CriarOS(ctx);
    ctx.impressao([nros] { ModuloDados->ImprimirOS(nros); });
    return nullptr;
}

REGISTRAR_CAPTURA(rel_Recibo_Entrada)
{
    ConfigurarImpressoras(QStringLiteral("TERMICA"));
    const int nros = CriarOS(ctx);
    ctx.impressao([nros] { ModuloDados->Imprimir_Recibo_Entrada_OS(nros); });
    return nullptr;
}

REGISTRAR_CAPTURA(rel_Retorno_OS)
{
    ConfigurarImpressoras(QStringLiteral("PADRAO"));
    const int nros = CriarOS(ctx);
    // The OS header already carries RETORNO 'S' with a reason and a date, which is what this
    // printout shows.
    ctx.impressao([nros] { ModuloDados->ImprimeRetornoOS(nros); });
    return nullptr;
}

REGISTRAR_CAPTURA(rel_Cupom_Venda)
{
    ConfigurarImpressoras(QStringLiteral("PADRAO"));
    const int venda = CriarVenda(ctx, QStringLiteral("PRAZO"));
    ctx.impressao([venda] { ModuloDados->ImprimeVenda(venda); });
    return nullptr;
}

REGISTRAR_CAPTURA(rel_Recibo_Pagamento)
{
    ConfigurarImpressoras(QStringLiteral("PADRAO"));
    CriarVenda(ctx, QStringLiteral("PRAZO"));
    // Only VENDA and ITENS_VENDA are written above, so this reads whatever RECEBER holds for sale
    // 77. A missing row gives a null QVariant, and toInt turns that into 0.
    const int conta = ctx.valor(QStringLiteral("SELECT CDCONTROLE FROM RECEBER WHERE NRVENDA = 77")).toInt();
    // The account is settled before printing and outside ctx.impressao, so only the receipt itself
    // goes to the print queue.
    ModuloDados->QuitartotalReceber(conta);
    ctx.impressao([conta] { ModuloDados->ImprimirRecibo(conta); });
    return nullptr;
}

REGISTRAR_CAPTURA(rel_Pedido_Compra)
{
    // MATERIAL_PEDIDO holds two entries, each ending in '#' and separated by CRLF.
    ctx.sql(QStringLiteral("INSERT INTO PEDIDO_DE_COMPRA (CDCLIENTE, DATA_PEDIDO, MARCA, MODELO, MATERIAL_PEDIDO, "
                           "PEDIDOCOMPRADO, STATUS) VALUES ((SELECT MIN(CDCONTROLE) FROM CLIENTES), '2026-12-03', "
                           "'MOTOROLA', 'MOTO G9 PLAY', :M, 'N', 'PENDENTE')"),
            {{QStringLiteral("M"), QStringLiteral("TELA FRONTAL MOTO G9 PLAY#\r\nCONECTOR DE CARGA#")}});
    // Reads the highest key, which is taken to be the order just inserted.
    const int pedido = ctx.valor(QStringLiteral("SELECT MAX(CDCONTROLE) FROM PEDIDO_DE_COMPRA")).toInt();
    ctx.impressao([pedido] { ModuloDados->ImprimePedidoCompra(pedido); });
    return nullptr;
}

REGISTRAR_CAPTURA(rel_Fechamento)
{
    ConfigurarImpressoras(QStringLiteral("PADRAO"));
    CriarOS(ctx);
    // An OS and a cash sale are both created, so the closing report has service and sales data in
    // the period.
    CriarVenda(ctx, QStringLiteral("DINHEIRO"));
    ctx.impressao([] {
        // Both bounds are set inside the print callback, right before the report screen opens, and
        // they cover the whole month that holds the OS and the sale created above.
        ModuloDados->vp_Data_inicio = QDate(2026, 12, 1);
        ModuloDados->vp_Data_Fim = QDate(2026, 12, 31);
        // o filtro (janela) fecha sem Ok na captura: fica o período acima
        AbrirTela(QStringLiteral("Relatorios"));
    });
    return nullptr;
}
