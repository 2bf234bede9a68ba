/*
 * Builds the PIX QR text for a company or an OS, works out what an OS still owes, and draws the QR
 * with its caption on a band. ValorDevidoDaOS feeds PayloadPixDaOS, whose empty result lets
 * callers skip the QR. MontarBlocoPix returns zero height when no image comes back.
 */
#include "printing/u_BlocoPix.h"

#include "core/u_Valores.h"
#include "printing/u_CamposImpressao.h"
#include "printing/u_QRCode.h"
#include "serviceorders/u_Garantia.h"
#include "util/u_Pix.h"

QString PayloadPixDaEmpresa(const TEmpresa& empresa, double valor, const QString& identificador)
{
    // Amounts are compared in whole cents, so a value that rounds to zero cents yields no payload.
    if (empresa.var_PIX_CHAVE.isEmpty() || EmCentavos(valor) <= 0)
        return QString();
    TCobrancaPix c;
    c.chave = empresa.var_PIX_CHAVE;
    c.nome = empresa.var_PIX_NOME;
    c.cidade = empresa.var_PIX_CIDADE;
    c.valor = EmCentavos(valor) / 100.0;
    c.identificador = identificador;
    return PayloadPix(c);
}

double ValorDevidoDaOS(const QSqlRecord& os)
{
    if (TextoDoCampo(os, "STATUS") == QLatin1String("SEM REPARO"))
        return 0;
    // Subtracting in cents avoids floating leftovers; e.g. 150.00 total and 149.99 paid gives 1
    // cent, returned as 0.01.
    const qint64 devido = EmCentavos(ValorDoCampo(os, "VALOR_TOTAL")) - EmCentavos(ValorDoCampo(os, "VALOR_PAGO"));
    return devido > 0 ? devido / 100.0 : 0;
}

QString PayloadPixDaOS(const QSqlRecord& os, const TEmpresa& empresa)
{
    return PayloadPixDaEmpresa(empresa, ValorDevidoDaOS(os),
                               IdentificadorPix(QStringLiteral("OS"), os.value(QStringLiteral("NROS")).toInt()));
}

QString TextoGarantiaDaOS(const QSqlRecord& os, const TEmpresa& empresa)
{
    return TextoGarantia(os.value(QStringLiteral("DATA_RETIRADA")).toDate(), empresa.var_DIAS_GARANTIA);
}

double MontarBlocoPix(TBanda& banda, double x, double y, double lado, const QString& payload, double valor,
                      double larguraTexto, bool embaixo)
{
    const QImage qr = ImagemQRCode(payload);
    if (qr.isNull())
        return 0;
    banda.figura(QRectF(x, y, lado, lado), qr, true);
    const TFonte negrito(QStringLiteral("Arial"), 9, TFonte::Negrito);
    const TFonte normal(QStringLiteral("Arial"), 7.5);
    // When embaixo, the text column is centred under the QR; otherwise it starts 2 mm to the right
    // of the QR.
    const double tx = embaixo ? x + lado / 2 - larguraTexto / 2 : x + lado + 2;
    const double ty = embaixo ? y + lado + 0.5 : y + 2;
    const Qt::Alignment alinhar = embaixo ? Qt::AlignHCenter : Qt::AlignLeft;
    const double w = larguraTexto;
    banda.texto(tx, ty, w, 4.5, QStringLiteral("Pague com PIX"), negrito, alinhar);
    banda.texto(tx, ty + 4.5, w, 4.5, QStringLiteral("R$ ") + FormatarValor(valor), negrito, alinhar);
    banda.memo(tx, ty + 9, w, 7, QStringLiteral("Aponte a câmera do aplicativo do seu banco para o código."), normal,
               alinhar);
    // Below the QR, the height adds the caption rows (4.5 + 4.5 + 7) plus a 0.5 gap: 16.5 mm.
    return embaixo ? lado + 16.5 : lado;
}
