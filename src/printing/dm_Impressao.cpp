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

namespace
{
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
    const QStringList colunasOS{QStringLiteral("SELECT DISTINCT NOME,"),
                                QStringLiteral("NROS,"),
                                QStringLiteral("DATAOS,"),
                                QStringLiteral("VALOR_TOTAL,"),
                                QStringLiteral("VALOR_DEVOLVIDO,"),
                                QStringLiteral("DATA_DEVOLUCAO,"),
                                QStringLiteral("DATA_PAGTO,"),
                                QStringLiteral("VALOR_PAGO")};
    reabrir(Qry_Fechamento_de_Ordem_de_Servico,
            colunasOS + QStringList{QStringLiteral("FROM V_IMPRESSAO_OS WHERE STATUS = 'Retirado'"),
                                    QStringLiteral("AND DATA_PAGTO >= :DATAINICIAL"),
                                    QStringLiteral("AND DATA_PAGTO <= :DATAFINAL"),
                                    QStringLiteral("AND VALOR_PAGO > 0"), QStringLiteral("ORDER BY NROS")});
    reabrir(Qry_Fechamento_de_Ordem_de_Servico_DEVOLVIDAS,
            colunasOS + QStringList{QStringLiteral("FROM V_IMPRESSAO_OS WHERE STATUS = 'SEM REPARO'"),
                                    QStringLiteral("AND DATA_DEVOLUCAO >= :DATAINICIAL"),
                                    QStringLiteral("AND  DATA_DEVOLUCAO <= :DATAFINAL"),
                                    QStringLiteral("AND (VALOR_DEVOLVIDO IS NOT NULL OR VALOR_DEVOLVIDO > 0)"),
                                    QStringLiteral("ORDER BY NROS")});
    reabrir(Qry_Relatorio_Vendas,
            {QStringLiteral("SELECT  DISTINCT"), QStringLiteral("NRVENDA,"), QStringLiteral("DATA_VENDA,"),
             QStringLiteral("CLIENTE,"), QStringLiteral("FORMA_PAGAMENTO,"), QStringLiteral("SUM(VALOR_TOTAL) VALOR"),
             QStringLiteral("FROM V_IMPRESSAO_VENDA"), QStringLiteral("WHERE DATA_VENDA >= :DATAINICIAL"),
             QStringLiteral("AND   DATA_VENDA <= :DATAFINAL"), QStringLiteral("GROUP BY NRVENDA,"),
             QStringLiteral("DATA_VENDA,CLIENTE,"), QStringLiteral("FORMA_PAGAMENTO"),
             QStringLiteral("ORDER BY DATA_VENDA")});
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
    const QSqlRecord conta = LerRegistro({QStringLiteral("SELECT R.VALOR_PAGO,"), QStringLiteral("C.NOME"),
                                          QStringLiteral("FROM"), QStringLiteral("RECEBER R,"),
                                          QStringLiteral("CLIENTES C"), QStringLiteral("WHERE C.CDCONTROLE=R.CDCLIENTE"),
                                          QStringLiteral("AND R.CDCONTROLE = :CDCONTROLE")},
                                         {{QStringLiteral("CDCONTROLE"), CDCONTROLE}});
    if (conta.isEmpty()) {
        // um recibo em branco, com 0,00, não serve de comprovante a ninguém
        Dialogos().mensagem(QStringLiteral("Conta não encontrada"));
        return;
    }
    const TRelatorio rel = RelatorioReciboPagamento(conta.value(QStringLiteral("NOME")).toString(),
                                                    conta.value(QStringLiteral("VALOR_PAGO")).toDouble(), FEmpresa(),
                                                    Hoje());
    ImprimirOuVisualizar(rel, vp_Preview_Venda, impressora, QStringLiteral("Recibo de pagamento"));
}
