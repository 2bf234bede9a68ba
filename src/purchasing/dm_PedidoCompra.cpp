// Operações de pedidos de compra do módulo de dados.
#include "core/u_ModuloDados.h"
#include "core/u_Valores.h"

void TModuloDados::GravarPedidodeCompra(int vCdCliente, const QString& vData_Pedido, const QString& vMarca,
                                        const QString& vModelo, const QString& vMaterial_Pedido,
                                        const QString& vPedidoComprado, const QString& vStatus)
{
    // a data é convertida antes: data inválida não chega ao banco
    const QDate data = DataDeTexto(vData_Pedido);
    // o pedido novo não tem número antes de gravado: a repetição é o mesmo cliente, dia e material
    const TAcaoUsuario acao{QStringLiteral("PC %1 %2 ").arg(vCdCliente).arg(data.toJulianDay()) + vMaterial_Pedido,
                            QStringLiteral("Pedido de compra gravado."),
                            QStringLiteral("O pedido de compra não foi gravado; os dados continuam na tela.")};
    // For client 12, day number 2460311 and material text 'TELA#' the key is 'PC 12 2460311
    // TELA#', so saving the same order again on the same day gives the same key. The lambda
    // captures these locals by reference, so it must run before this method returns.
    GravarAcao(acao, [&] {
        Executar(
            {QStringLiteral("INSERT INTO PEDIDO_DE_COMPRA"),
             QStringLiteral("(CDCLIENTE, DATA_PEDIDO, MARCA, MODELO, MATERIAL_PEDIDO, PEDIDOCOMPRADO, STATUS,"),
             QStringLiteral(" CHAVE_ACAO)"), QStringLiteral("VALUES"),
             QStringLiteral("(:CDCLIENTE, :DATA_PEDIDO, :MARCA, :MODELO, :MATERIAL_PEDIDO, :PEDIDOCOMPRADO, :STATUS,"),
             QStringLiteral(" :CHAVE_ACAO)")},
            {{QStringLiteral("CDCLIENTE"), vCdCliente},
             {QStringLiteral("DATA_PEDIDO"), data},
             {QStringLiteral("MARCA"), vMarca},
             {QStringLiteral("MODELO"), vModelo},
             {QStringLiteral("MATERIAL_PEDIDO"), vMaterial_Pedido},
             {QStringLiteral("PEDIDOCOMPRADO"), vPedidoComprado},
             {QStringLiteral("STATUS"), vStatus},
             ParametroDaChaveDaAcao()});
    });
}

// Alters only brand, model, material and status of order vControle; client, date and
// PEDIDOCOMPRADO keep their stored values. For order 15 the key is 'ALT PC 15' on every alteration
// of that order.
void TModuloDados::AlterarPedidoCompra(int vControle, const QString& vMarca, const QString& vModelo,
                                       const QString& vItens, const QString& vStatus)
{
    const QString nr = QString::number(vControle);
    GravarAcao(
        {QStringLiteral("ALT PC ") + nr, QStringLiteral("Alteração do pedido de compra nº %1 gravada.").arg(nr),
         QStringLiteral("A alteração do pedido de compra nº %1 não foi gravada; os dados continuam na tela.").arg(nr)},
        [&] {
            Executar({QStringLiteral("UPDATE PEDIDO_DE_COMPRA SET"), QStringLiteral("MARCA = :MARCA,"),
                      QStringLiteral("MODELO = :MODELO,"), QStringLiteral("MATERIAL_PEDIDO = :MATERIAL_PEDIDO,"),
                      QStringLiteral("STATUS = :STATUS,"), QStringLiteral("CHAVE_ACAO = :CHAVE_ACAO"),
                      QStringLiteral("WHERE CDCONTROLE = :CDCONTROLE")},
                     {{QStringLiteral("MARCA"), vMarca},
                      {QStringLiteral("MODELO"), vModelo},
                      {QStringLiteral("MATERIAL_PEDIDO"), vItens},
                      {QStringLiteral("STATUS"), vStatus},
                      {QStringLiteral("CDCONTROLE"), vControle},
                      ParametroDaChaveDaAcao()});
        });
}

// Deletes directly through Executar, without GravarAcao, so no action key or user message is
// produced here; the form shows its own message afterwards.
void TModuloDados::ExcluirPedidodeCompra(int vControle)
{
    Executar({QStringLiteral("DELETE FROM PEDIDO_DE_COMPRA"), QStringLiteral("WHERE"),
              QStringLiteral("CDCONTROLE = :CDCONTROLE")},
             {{QStringLiteral("CDCONTROLE"), vControle}});
}

TPedidoCompra TModuloDados::FPedidoCompra(int vControle)
{
    // Because of the inner join with CLIENTES, an order whose client row is gone is not found
    // either, just like a missing order.
    const QSqlRecord r =
        LerRegistro({QStringLiteral("SELECT PC.*, C.NOME FROM"), QStringLiteral("PEDIDO_DE_COMPRA PC,"),
                     QStringLiteral("CLIENTES C"), QStringLiteral("WHERE C.CDCONTROLE = PC.CDCLIENTE"),
                     QStringLiteral("AND PC.CDCONTROLE = :CDCONTROLE")},
                    {{QStringLiteral("CDCONTROLE"), vControle}});
    TPedidoCompra p;
    // There is no empty-record check here. When LerRegistro gives an empty record, value() returns
    // an invalid QVariant and var_CDCONTROLE becomes 0, which is the value CarregarPedido tests to
    // detect a missing order.
    p.var_CDCONTROLE = r.value(QStringLiteral("CDCONTROLE")).toInt();
    p.var_CDCLIENTE = r.value(QStringLiteral("CDCLIENTE")).toInt();
    p.var_DATA_PEDIDO = r.value(QStringLiteral("DATA_PEDIDO")).toDate();
    p.var_MARCA = r.value(QStringLiteral("MARCA")).toString();
    p.var_MODELO = r.value(QStringLiteral("MODELO")).toString();
    p.var_MATERIALPEDIDO = r.value(QStringLiteral("MATERIAL_PEDIDO")).toString();
    p.var_PEDIDOCOMPRADO = r.value(QStringLiteral("PEDIDOCOMPRADO")).toString();
    p.var_STATUS = r.value(QStringLiteral("STATUS")).toString();
    p.var_NOMECLIENTE = r.value(QStringLiteral("NOME")).toString();
    return p;
}

// Returns the highest order number in the table, and the form prints this number right after an
// insert as the order just saved. An empty table makes MAX return SQL NULL.
int TModuloDados::UltimoPedidoCompra()
{
    return LerValor({QStringLiteral("SELECT MAX(CDCONTROLE) ULTIMO FROM PEDIDO_DE_COMPRA")}).toInt();
}
