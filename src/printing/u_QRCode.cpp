/*
 * Renders text as a QR code image. The text goes to libqrencode as UTF-8, and each dark module is
 * painted as a black square on a white RGB32 image with a four-module border. Empty text, a scale
 * below 1 or a failed encoding yield a null image.
 */
#include "printing/u_QRCode.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

QImage ImagemQRCode(const QString& texto, int pixelsPorModulo)
{
    if (texto.isEmpty() || pixelsPorModulo < 1)
        return QImage();
    const QByteArray dados = texto.toUtf8();
    // nível M: o papel térmico borra um pouco e o QR ainda é lido
    std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeString(dados.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!qr)
        return QImage();
    const int margem = 4;
    // Worked example: a 21-module code at 8 pixels per module gives (21 + 2·4) · 8 = 232 pixels
    // per side.
    const int lado = (qr->width + 2 * margem) * pixelsPorModulo;
    QImage imagem(lado, lado, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1)
                p.fillRect((x + margem) * pixelsPorModulo, (y + margem) * pixelsPorModulo, pixelsPorModulo,
                           pixelsPorModulo, Qt::black);
    return imagem;
}
