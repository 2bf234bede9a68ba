// Contas a receber do módulo de dados: a lista da ficha do cliente e as duas quitações.
// As contas nascem na base, das vendas a prazo; o PAGO da venda segue a conta pelos gatilhos.
#include "core/u_ModuloDados.h"

void TModuloDados::AbrirContasReceber(int vp_CdCliente)
{
    qry_Contas->fechar();
    qry_Contas->setParametro(QStringLiteral("CDCLIENTE"), vp_CdCliente);
    qry_Contas->abrir();
}

namespace {
TAcaoUsuario quitacao(int conta)
{
    const QString nr = QString::number(conta);
    return {QStringLiteral("RC ") + nr, QStringLiteral("Pagamento da conta nº %1 gravado.").arg(nr),
            QStringLiteral("O pagamento da conta nº %1 não foi gravado; a conta continua na tela.").arg(nr)};
}
} // namespace

void TModuloDados::QuitartotalReceber(int vp_Cdcontrole)
{
    GravarAcao(quitacao(vp_Cdcontrole), [&] {
        Executar({QStringLiteral("UPDATE RECEBER SET VALOR_PAGO = VALOR_DEVIDO, CHAVE_ACAO = :CHAVE_ACAO"),
                  QStringLiteral("WHERE CDCONTROLE=:CDCONTROLE")},
                 {{QStringLiteral("CDCONTROLE"), vp_Cdcontrole}, ParametroDaChaveDaAcao()});
    });
}

void TModuloDados::QuitarpartetotalReceber(int vp_Cdcontrole, double vp_valor_Pago)
{
    GravarAcao(quitacao(vp_Cdcontrole), [&] {
        Executar({QStringLiteral("UPDATE RECEBER SET VALOR_PAGO = :VALOR_PAGO, CHAVE_ACAO = :CHAVE_ACAO"),
                  QStringLiteral("WHERE CDCONTROLE=:CDCONTROLE")},
                 {{QStringLiteral("VALOR_PAGO"), vp_valor_Pago},
                  {QStringLiteral("CDCONTROLE"), vp_Cdcontrole},
                  ParametroDaChaveDaAcao()});
    });
}
