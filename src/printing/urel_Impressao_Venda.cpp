/*
 * Builds the sale receipt. The title shows an optional logo, the company block, sale number, date
 * and client. A column heading is followed by one detail band per product row. The summary shows
 * the payment method and a total summed from the rows. Only the "PRAZO" method adds a signature
 * area, and only "PIX" adds a QR for the total. Row fields come from the first record, or from an
 * empty one when linhas is empty.
 */
#include "printing/urel_Impressao_Venda.h"

#include "core/u_Valores.h"
#include "printing/u_BlocoEmpresa.h"
#include "printing/u_BlocoPix.h"
#include "printing/u_CamposImpressao.h"
#include "util/u_Pix.h"

TRelatorio RelatorioVenda(const QVector<QSqlRecord>& linhas, const TEmpresa& empresa, const QString& formaPagamento,
                          const QString& logo)
{
    TRelatorio rel;
    rel.nome = QStringLiteral("qrp_Recibo_Venda");
    rel.papel = QSizeF(79.9, 196.3);
    rel.margens = QMarginsF(1, 3, 1, 3);
    const double L = rel.larguraUtil();
    const QSqlRecord primeira = linhas.isEmpty() ? QSqlRecord() : linhas.first();
    const TFonte negrito(QStringLiteral("Arial"), 8, TFonte::Negrito);

    TBanda titulo(48);
    titulo.bordas = TBanda::BordaBase;
    // An empty path gives a null image, and so does a file QImage cannot load; either way the
    // figure is skipped but its space stays reserved.
    const QImage figura = logo.isEmpty() ? QImage() : QImage(logo);
    if (!figura.isNull())
        titulo.figura(QRectF(0, 0, MmDePixels(106), MmDePixels(29)), figura);
    // à esquerda fica a moldura da figura (106 x 29 pixels)
    MontarBlocoEmpresa(titulo, MmDePixels(112) - 1, 0, L, empresa);
    titulo.texto(0, 29, 14, 4, QStringLiteral("Venda :"));
    titulo.texto(14, 29, 30, 4, TextoDoCampo(primeira, "NRVENDA"), negrito);
    titulo.texto(40, 29, 10, 4, QStringLiteral("Data : "));
    titulo.texto(50, 29, 27, 4, DataDoCampo(primeira, "DATA_VENDA"));
    titulo.texto(0, 34, 20, 4, QStringLiteral("Cliente :"));
    titulo.texto(0, 38.5, L, 4.5, TextoDoCampo(primeira, "CLIENTE"), negrito);
    rel.titulo = titulo;

    TBanda cab(5);
    cab.bordas = TBanda::BordaBase;
    cab.texto(0, 0.5, 32, 4, QStringLiteral("Ítem"), negrito);
    cab.texto(33, 0.5, 10, 4, QStringLiteral("Qtde"), negrito);
    cab.texto(44, 0.5, 15, 4, QStringLiteral("R$ UN"), negrito, Qt::AlignRight);
    cab.texto(60, 0.5, L - 60, 4, QStringLiteral("Total"), negrito, Qt::AlignRight);
    rel.cabecalho = cab;

    const TFonte courier(QStringLiteral("Courier New"), 7, TFonte::Negrito);
    rel.definirDetalhe(linhas, [L, courier](const QSqlRecord& r) {
        // The band is 35 pixels plus 1 mm tall, and the product memo is 120 pixels wide. The
        // number columns reuse the heading's x positions 33, 44 and 60 so values line up under
        // their titles.
        TBanda b(MmDePixels(35) + 1);
        b.memo(0, 0.5, MmDePixels(120), MmDePixels(35), TextoDoCampo(r, "PRODUTO"), courier, Qt::AlignRight);
        b.texto(33, 0.5, 10, 4, DinheiroDoCampo(r, "QTDE"), courier, Qt::AlignRight);
        b.texto(44, 0.5, 15, 4, DinheiroDoCampo(r, "VALOR_PRODUTO"), courier, Qt::AlignRight);
        b.texto(60, 0.5, L - 60, 4, DinheiroDoCampo(r, "VALOR_TOTAL"), courier, Qt::AlignRight);
        return b;
    });

    double total = 0;
    // The total is the sum of each row's VALOR_TOTAL; with no rows it stays 0.
    for (const QSqlRecord& r : linhas)
        total += ValorDoCampo(r, "VALOR_TOTAL");
    const bool prazo = formaPagamento == QStringLiteral("PRAZO");
    // Only an exact "PRAZO" gives 46 mm, room for the rule at 33 and the client name at 39.
    // Otherwise 24 mm ends just after "SEM VALOR FISCAL" (18 + 4 = 22).
    TBanda sum(prazo ? 46 : 24);
    sum.bordas = TBanda::BordaTopo | TBanda::BordaBase;
    sum.texto(0, 1, 40, 4, QStringLiteral("Forma de Pagamento : "));
    // The printed method comes from the first row, while the PRAZO and PIX choices use the
    // formaPagamento argument.
    sum.texto(0, 5, 40, 4.5, TextoDoCampo(primeira, "FORMA_PAGAMENTO"), negrito);
    sum.texto(42, 1, L - 42, 5, QStringLiteral("TOTAL"), TFonte(QStringLiteral("Arial Black"), 9), Qt::AlignRight);
    sum.texto(42, 6, L - 42, 5, FormatarValor(total), TFonte(QStringLiteral("Arial"), 10, TFonte::Negrito),
              Qt::AlignRight);
    sum.texto(0, 13, L, 4.5, QStringLiteral("Obrigado. VOLTE SEMPRE !"), negrito, Qt::AlignHCenter);
    sum.texto(0, 18, L, 4, QStringLiteral("SEM VALOR FISCAL"), TFonte(), Qt::AlignHCenter);
    if (prazo) {
        sum.linhaHorizontal(5, 33, L - 10);
        sum.texto(0, 34, L, 4, QStringLiteral("reconheço o valor acima especificado"), TFonte(), Qt::AlignHCenter);
        sum.texto(0, 39, L, 4.5, TextoDoCampo(primeira, "CLIENTE"), negrito, Qt::AlignHCenter);
    }
    // venda no PIX: o QR do total, para quem ainda vai pagar pelo cupom
    if (formaPagamento == QLatin1String("PIX")) {
        // The PIX identifier joins "VENDA" with the sale number read as int; QVariant::toInt gives
        // 0 when the field is missing.
        const QString pix = PayloadPixDaEmpresa(
            empresa, total,
            IdentificadorPix(QStringLiteral("VENDA"), primeira.value(QStringLiteral("NRVENDA")).toInt()));
        // An empty payload adds nothing, so the summary keeps its fixed height.
        if (!pix.isEmpty())
            sum.altura += MontarBlocoPix(sum, (L - 36) / 2, sum.altura + 1, 36, pix, total, L, true) + 2;
    }
    rel.sumario = sum;
    return rel;
}
