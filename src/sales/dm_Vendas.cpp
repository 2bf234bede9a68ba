// Operações do módulo de dados sobre vendas (VENDA e ITENS_VENDA).
#include "core/u_ModuloDados.h"
#include "core/u_Valores.h"

// The screen calls this at every step instead of storing the number. The same reserved number
// therefore identifies the open sale until Gravar_Venda or LimpaItenssemVENDA releases it.
int TModuloDados::GerarNrodaVenda()
{
    // o maior NRVENDA gravado + 1, reservado para esta estação enquanto a venda estiver aberta:
    // duas estações vendendo ao mesmo tempo não juntam as linhas numa venda só
    return reservarNumero(TNumeroAberto::Venda);
}

void TModuloDados::Gravar_Itens_da_Venda(int vNrVenda, int vCdProduto, double vValor_Produto, double vQTDE)
{
    // Each row is stamped with this station's computer name so LimpaItenssemVENDA can find this
    // station's unsaved rows. No VENDA row exists yet, so NRVENDA is only the reserved number.
    Executar({QStringLiteral("INSERT INTO ITENS_VENDA"),
              QStringLiteral("(NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE, COMPUTADOR)"), QStringLiteral("VALUES"),
              QStringLiteral("(:NRVENDA, :CDPRODUTO, :VALOR_PRODUTO, :QTDE, :COMPUTADOR)")},
             {{QStringLiteral("NRVENDA"), vNrVenda},
              {QStringLiteral("CDPRODUTO"), vCdProduto},
              {QStringLiteral("VALOR_PRODUTO"), vValor_Produto},
              {QStringLiteral("QTDE"), vQTDE},
              {QStringLiteral("COMPUTADOR"), PegaONomedoComputador()}});
}

void TModuloDados::AbrirItensVenda(int vNrVenda)
{
    // This closes, rebinds and reopens the shared item query. The screen calls it after every
    // insert, update or delete so the grid shows the stored rows.
    Qry_Itens_Venda->fechar();
    Qry_Itens_Venda->setParametro(QStringLiteral("NRVENDA"), vNrVenda);
    Qry_Itens_Venda->abrir();
}

double TModuloDados::TotaldaVenda(int vp_NrVenda)
{
    const QVariant total =
        LerValor({QStringLiteral("SELECT SUM(VALOR_PRODUTO * QTDE) TOTAL FROM ITENS_VENDA WHERE NRVENDA=:NRVENDA")},
                 {{QStringLiteral("NRVENDA"), vp_NrVenda}});
    // o produto de dois NUMERIC(18,2) tem quatro casas: o total é dinheiro, com os centavos
    return static_cast<double>(EmCentavos(total.toDouble())) / 100.0;
}

int TModuloDados::QuantidadeDeItensDaVenda(int vNrVenda)
{
    // This counts rows, not units: two rows with QTDE 3 each give 2. btn_GravarVendaClick uses it
    // to require at least one item.
    return LerValor({QStringLiteral("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = :NRVENDA")},
                    {{QStringLiteral("NRVENDA"), vNrVenda}})
        .toInt();
}

void TModuloDados::AlterarQtdeeValorVENDA(int vControle, double vQtde, double vValorUnitario)
{
    // Only the row with this CDCONTROLE is rewritten, and the new price replaces the VALOR_VENDA
    // copied when the item was added.
    Executar({QStringLiteral("UPDATE"), QStringLiteral("ITENS_VENDA SET QTDE = :QTDE,"),
              QStringLiteral("VALOR_PRODUTO = :VALOR_PRODUTO"), QStringLiteral("WHERE CDCONTROLE = :CDCONTROLE")},
             {{QStringLiteral("QTDE"), vQtde},
              {QStringLiteral("VALOR_PRODUTO"), vValorUnitario},
              {QStringLiteral("CDCONTROLE"), vControle}});
}

void TModuloDados::ExcluirItemDaVenda(int vControle)
{
    // Deleting by row key instead of product means duplicate lines of the same product are removed
    // one at a time.
    Executar({QStringLiteral("DELETE FROM ITENS_VENDA"), QStringLiteral("WHERE"),
              QStringLiteral("CDCONTROLE = :CDCONTROLE")},
             {{QStringLiteral("CDCONTROLE"), vControle}});
}

void TModuloDados::Gravar_Venda(int vNrVenda, const QDate& vData_Venda, const QString& vCliente, int vCdCliente,
                                const QString& vForma_Pagamento, double vValor_Desconto)
{
    // a venda e a liberação do seu número juntas
    const QString nr = QString::number(vNrVenda);
    // The action key is "VD " plus the number, followed by the success and failure texts.
    // CHAVE_ACAO in the insert comes from ParametroDaChaveDaAcao inside this action.
    GravarAcao(
        {QStringLiteral("VD ") + nr, QStringLiteral("Venda nº %1 gravada.").arg(nr),
         QStringLiteral("A venda nº %1 não foi gravada; os itens continuam na tela.").arg(nr)},
        [&] {
            Executar(
                {QStringLiteral("INSERT INTO VENDA"),
                 QStringLiteral(
                     "(NRVENDA, DATA_VENDA, CLIENTE, CDCLIENTE, FORMA_PAGAMENTO, VALOR_DESCONTO, CHAVE_ACAO)"),
                 QStringLiteral("VALUES"),
                 QStringLiteral("(:NRVENDA, :DATA_VENDA, :CLIENTE, :CDCLIENTE, :FORMA_PAGAMENTO, :VALOR_DESCONTO,"),
                 QStringLiteral(" :CHAVE_ACAO)")},
                {{QStringLiteral("NRVENDA"), vNrVenda},
                 {QStringLiteral("DATA_VENDA"), vData_Venda},
                 {QStringLiteral("CLIENTE"), vCliente},
                 {QStringLiteral("CDCLIENTE"), vCdCliente},
                 {QStringLiteral("FORMA_PAGAMENTO"), vForma_Pagamento},
                 {QStringLiteral("VALOR_DESCONTO"), vValor_Desconto},
                 ParametroDaChaveDaAcao()});
            // The reservation is released after the insert in the same action. From then on the
            // number belongs to the saved VENDA row.
            liberarNumero(TNumeroAberto::Venda, vNrVenda);
        });
}

TVenda TModuloDados::FVenda(int vCdControle)
{
    // The lookup is by CDCONTROLE, not NRVENDA. An empty record returns a default TVenda.
    const QSqlRecord r = LerRegistro({QStringLiteral("SELECT * FROM VENDA WHERE CDCONTROLE = :CDCONTROLE")},
                                     {{QStringLiteral("CDCONTROLE"), vCdControle}});
    TVenda v;
    if (r.isEmpty())
        return v;
    v.var_CDCONTROLE = r.value(QStringLiteral("CDCONTROLE")).toInt();
    v.var_DATA_VENDA = TextoDeData(r.value(QStringLiteral("DATA_VENDA")).toDate());
    v.var_CLIENTE = r.value(QStringLiteral("CLIENTE")).toString();
    v.var_CDCLIENTE = r.value(QStringLiteral("CDCLIENTE")).toInt();
    v.var_FORMA_PAGAMENTO = r.value(QStringLiteral("FORMA_PAGAMENTO")).toString();
    v.var_VALOR_DESCONTO = r.value(QStringLiteral("VALOR_DESCONTO")).toDouble();
    // A NULL NRVENDA becomes an empty string rather than "0", so callers can tell a sale without a
    // number from sale 0.
    v.var_NRVENDA = r.value(QStringLiteral("NRVENDA")).isNull()
                        ? QString()
                        : QString::number(r.value(QStringLiteral("NRVENDA")).toInt());
    v.var_PAGO = r.value(QStringLiteral("PAGO")).toString();
    return v;
}

void TModuloDados::ExcluirVenda(int AValue)
{
    // Both deletes run in the same EmTransacao call, with the items removed before the sale
    // header.
    EmTransacao([&] {
        Executar(
            {QStringLiteral("DELETE FROM ITENS_VENDA"), QStringLiteral("WHERE"), QStringLiteral("NRVENDA = :NRVENDA")},
            {{QStringLiteral("NRVENDA"), AValue}});
        Executar({QStringLiteral("DELETE FROM VENDA"), QStringLiteral("WHERE"), QStringLiteral("NRVENDA = :NRVENDA")},
                 {{QStringLiteral("NRVENDA"), AValue}});
    });
}

void TModuloDados::LimpaItenssemVENDA()
{
    // só o que esta estação deixou sem venda: a venda aberta em outra estação continua inteira
    EmTransacao([&] {
        // NOT EXISTS spares rows whose number already has a VENDA row, so saved sales keep their
        // items and only this station's open sale is removed.
        Executar({QStringLiteral("DELETE FROM ITENS_VENDA IV WHERE IV.COMPUTADOR = :COMPUTADOR"),
                  QStringLiteral("AND NOT EXISTS(SELECT * FROM VENDA V WHERE V.NRVENDA = IV.NRVENDA)")},
                 {{QStringLiteral("COMPUTADOR"), PegaONomedoComputador()}});
        // The station's reserved numbers are released in the same transaction as the item delete.
        liberarNumerosDaEstacao(TNumeroAberto::Venda);
    });
}
