// Impressões do módulo de dados: leem Impressora.ini a cada chamada e mandam o relatório
// para a impressora da finalidade (ou a padrão do sistema) ou para a tela.
#include <QSqlRecord>

#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "printing/urel_Impressao_Pedido_de_Compra.h"
#include "printing/urel_Impressao_Venda.h"
#include "printing/urel_Recibo_de_pagamento.h"

namespace {
// Preview_na_Venda: só "SIM" exato abre a visualização.
void ImprimirOuVisualizar(const TRelatorio& rel, const QString& preview, const QString& impressora,
                          const QString& titulo)
{
    if (preview == QStringLiteral("SIM"))
        Visualizar({rel}, titulo, impressora);
    else
        ImprimirNaImpressora({rel}, impressora);
}
} // namespace

void TModuloDados::ImprimeVenda(int NRVENDA)
{
    const QString impressora = ImpressoraDaFinalidade(QStringLiteral("IMPRESSORA_VENDAS"));
    const QVector<QSqlRecord> linhas =
        LerRegistros({QStringLiteral("SELECT * FROM V_IMPRESSAO_VENDA WHERE NRVENDA = :NRVENDA")},
                     {{QStringLiteral("NRVENDA"), NRVENDA}});
    if (linhas.isEmpty()) {
        // sem linhas não há cupom: uma folha só com o rodapé enganaria o cliente
        Dialogos().mensagem(QStringLiteral("Venda não encontrada"));
        return;
    }
    const TVenda venda = FVenda(linhas.first().value(QStringLiteral("CDCONTROLE")).toInt());
    const TRelatorio rel = RelatorioVenda(linhas, FEmpresa(), venda.var_FORMA_PAGAMENTO, Logo());
    ImprimirOuVisualizar(rel, vp_Preview_Venda, impressora, QStringLiteral("Venda"));
}

void TModuloDados::ImprimePedidoCompra(int CDCONTROLE)
{
    const TPedidoCompra pedido = FPedidoCompra(CDCONTROLE);
    if (pedido.var_CDCONTROLE == 0) {
        // número sem pedido: uma folha em branco datada de 1899 não serve a ninguém
        Dialogos().mensagem(QStringLiteral("Pedido de compra não encontrado"));
        return;
    }
    // não lê Impressora.ini: a visualização fica com a impressora padrão do sistema
    Visualizar({RelatorioPedidoCompra(CDCONTROLE, pedido)}, QStringLiteral("Pedido de Compra"));
}

void TModuloDados::Relatorio_fechamento(const QDate& vDATAInicial, const QDate& vDATAfinal)
{
    const auto reabrir = [&](TDataset* consulta, const QStringList& linhas) {
        consulta->fechar();
        consulta->setSQL(linhas);
        consulta->setParametro(QStringLiteral("DATAINICIAL"), vDATAInicial);
        consulta->setParametro(QStringLiteral("DATAFINAL"), vDATAfinal);
        consulta->abrir();
    };
    // uma linha por OS (ou venda) que tem linhas, lida das tabelas: as mesmas linhas do DISTINCT
    // (e do GROUP BY) sobre as visões de impressão, sem ordenar todas as linhas de serviço do mês
    const QStringList colunasOS{
        QStringLiteral("SELECT C.NOME, OS.NROS, OS.DATAOS, OS.VALOR_TOTAL, OS.VALOR_DEVOLVIDO, OS.DATA_DEVOLUCAO,"),
        QStringLiteral("OS.DATA_PAGTO, CAST(OS.VALOR_PAGO AS DOUBLE PRECISION) VALOR_PAGO"),
        QStringLiteral("FROM ORDEM_SERVICO OS LEFT JOIN CLIENTES C ON C.CDCONTROLE = OS.CDCLIENTE"),
        QStringLiteral("WHERE EXISTS (SELECT 1 FROM ITENS_ORDEM_SERVICO I WHERE I.NROS = OS.NROS)")};
    reabrir(Qry_Fechamento_de_Ordem_de_Servico,
            colunasOS + QStringList{QStringLiteral("AND OS.STATUS = 'Retirado'"),
                                    QStringLiteral("AND OS.DATA_PAGTO BETWEEN :DATAINICIAL AND :DATAFINAL"),
                                    QStringLiteral("AND OS.VALOR_PAGO > 0"), QStringLiteral("ORDER BY OS.NROS")});
    reabrir(Qry_Fechamento_de_Ordem_de_Servico_DEVOLVIDAS,
            colunasOS + QStringList{QStringLiteral("AND OS.STATUS = 'SEM REPARO'"),
                                    QStringLiteral("AND OS.DATA_DEVOLUCAO BETWEEN :DATAINICIAL AND :DATAFINAL"),
                                    QStringLiteral("AND OS.VALOR_DEVOLVIDO IS NOT NULL"),
                                    QStringLiteral("ORDER BY OS.NROS")});
    // as vendas de um dia na ordem do número (antes a ordem dentro do dia ficava ao acaso)
    reabrir(Qry_Relatorio_Vendas,
            {QStringLiteral("SELECT V.NRVENDA, V.DATA_VENDA, V.CLIENTE, V.FORMA_PAGAMENTO,"),
             QStringLiteral("(SELECT SUM(I.VALOR_TOTAL) FROM ITENS_VENDA I WHERE I.NRVENDA = V.NRVENDA) VALOR"),
             QStringLiteral("FROM VENDA V"), QStringLiteral("WHERE V.DATA_VENDA BETWEEN :DATAINICIAL AND :DATAFINAL"),
             QStringLiteral("AND EXISTS (SELECT 1 FROM ITENS_VENDA I WHERE I.NRVENDA = V.NRVENDA)"),
             QStringLiteral("ORDER BY V.DATA_VENDA, V.NRVENDA")});
}

// O pedido é o de vCDCONTROLE_PEDIDO_DE_COMPRA, posto por quem pede antes de abrir.
static TRegistroTela g_telaImprimePedidoCompra("ImprimePedidoCompra", [](QWidget*) {
    ModuloDados->ImprimePedidoCompra(ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA);
});

// Quem pede põe o número em vNRVENDA_Impressao antes de abrir.
static TRegistroTela g_telaImprimeVenda("ImprimeVenda",
                                        [](QWidget*) { ModuloDados->ImprimeVenda(ModuloDados->vNRVENDA_Impressao); });

//--------------------------------------------------------------------------------------------------
// Recibo de pagamento de uma conta a receber (ficha do cliente)
void TModuloDados::ImprimirRecibo(int CDCONTROLE)
{
    const QString impressora = ImpressoraDaFinalidade(QStringLiteral("IMPRESSORA_VENDAS"));
    const QSqlRecord conta = LerRegistro(
        {QStringLiteral("SELECT R.VALOR_PAGO,"), QStringLiteral("C.NOME"), QStringLiteral("FROM"),
         QStringLiteral("RECEBER R,"), QStringLiteral("CLIENTES C"), QStringLiteral("WHERE C.CDCONTROLE=R.CDCLIENTE"),
         QStringLiteral("AND R.CDCONTROLE = :CDCONTROLE")},
        {{QStringLiteral("CDCONTROLE"), CDCONTROLE}});
    if (conta.isEmpty()) {
        // um recibo em branco, com 0,00, não serve de comprovante a ninguém
        Dialogos().mensagem(QStringLiteral("Conta não encontrada"));
        return;
    }
    const TRelatorio rel =
        RelatorioReciboPagamento(conta.value(QStringLiteral("NOME")).toString(),
                                 conta.value(QStringLiteral("VALOR_PAGO")).toDouble(), FEmpresa(), Hoje());
    ImprimirOuVisualizar(rel, vp_Preview_Venda, impressora, QStringLiteral("Recibo de pagamento"));
}
