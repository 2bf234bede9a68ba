/*
 * Builds the purchase-order slip. The title band shows the number, date and status. A single
 * summary band holds the client and a ruled frame with one line per material. The summary height
 * is computed from the count of material lines, so the frame always fits them.
 */
#include "printing/urel_Impressao_Pedido_de_Compra.h"

#include "core/u_Valores.h"
#include "purchasing/u_MaterialPedido.h"

TRelatorio RelatorioPedidoCompra(int numero, const TPedidoCompra& pedido)
{
    TRelatorio rel;
    rel.nome = QStringLiteral("qrp_Pedido_de_Compra");
    rel.papel = QSizeF(80, 100);
    rel.margens = QMarginsF(3, 3, 3, 3);
    const double L = rel.larguraUtil();
    const TFonte normal(QStringLiteral("Arial"), 9);
    const TFonte negrito(QStringLiteral("Arial"), 9, TFonte::Negrito);

    TBanda titulo(25);
    titulo.bordas = TBanda::BordaTopo | TBanda::BordaBase;
    // The thickness is 2 pixels, converted to millimetres like the other pixel measures.
    titulo.espessuraBordas = MmDePixels(2);
    titulo.texto(0, 1.5, L, 6, QStringLiteral("Pedido de Compra"), TFonte(QStringLiteral("Arial"), 12, TFonte::Negrito),
                 Qt::AlignHCenter);
    titulo.texto(0, 9, 17, 4.5, QStringLiteral("Pedido nº:"), normal);
    // The number is printed as passed in, not read from pedido.
    titulo.texto(17, 9, 25, 4.5, QString::number(numero), negrito);
    titulo.texto(L - 30, 9, 30, 4.5, TextoDeData(pedido.var_DATA_PEDIDO), normal, Qt::AlignRight);
    titulo.texto(0, 15, L, 4, QStringLiteral("STATUS DO PEDIDO"), TFonte(QStringLiteral("Arial"), 8), Qt::AlignHCenter);
    titulo.texto(0, 19.5, L, 4.5, pedido.var_STATUS, negrito, Qt::AlignHCenter);
    rel.titulo = titulo;

    // uma linha do quadro por material, cada uma com o seu "#"; linha comprida não quebra
    const QStringList materiais = LinhasDoMaterial(pedido.var_MATERIALPEDIDO);
    constexpr double topoQuadro = 8;
    constexpr double alturaLinha = 4.2;
    // Top rule at 8 mm, then 1 mm padding, 4.2 mm per line and 1 mm padding. For example, three
    // materials give 8 + 1 + 12.6 + 1 = 22.6 mm, and the band is 24.6 mm. With no materials the
    // two rules are 2 mm apart.
    const double baseQuadro = topoQuadro + 1 + materiais.size() * alturaLinha + 1;
    TBanda sumario(baseQuadro + 2);
    sumario.bordas = TBanda::BordaBase;
    sumario.texto(0, 1.5, 13, 4.5, QStringLiteral("Cliente:"), normal);
    sumario.texto(13, 1.5, L - 13, 4.5, pedido.var_NOMECLIENTE, negrito);
    sumario.linhaHorizontal(0, topoQuadro, L);
    for (int i = 0; i < materiais.size(); ++i)
        sumario.texto(0, topoQuadro + 1 + i * alturaLinha, L, alturaLinha, materiais.at(i), negrito);
    sumario.linhaHorizontal(0, baseQuadro, L);
    rel.sumario = sumario;
    return rel;
}
