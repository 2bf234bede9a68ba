// Impressões do módulo de dados: leem Impressora.ini a cada chamada e mandam o relatório
// para a impressora da finalidade (ou a padrão do sistema) ou para a tela.
#include <QSqlRecord>

#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "printing/urel_Impressao_Venda.h"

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

// Quem pede põe o número em vNRVENDA_Impressao antes de abrir.
static TRegistroTela g_telaImprimeVenda("ImprimeVenda",
                                        [](QWidget*) { ModuloDados->ImprimeVenda(ModuloDados->vNRVENDA_Impressao); });

//--------------------------------------------------------------------------------------------------
// Recibo de pagamento de uma conta a receber (ficha do cliente)
#include "core/u_Relogio.h"
#include "printing/urel_Recibo_de_pagamento.h"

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
