#pragma once
// Figura de um QR code, feita pela libqrencode.
#include <QImage>
#include <QString>

// Preto e branco, 'pixelsPorModulo' por módulo, com a margem branca de quatro módulos que os
// leitores pedem. Texto vazio ou que não cabe num QR: figura nula.
QImage ImagemQRCode(const QString& texto, int pixelsPorModulo = 8);
