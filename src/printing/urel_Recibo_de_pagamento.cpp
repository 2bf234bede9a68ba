/*
 * Builds the payment receipt entirely from its arguments, with no database record. The title band
 * holds an empty figure frame, the company block, the date, the payer's name, and the amount in
 * figures and in words through extenso. The summary band holds thanks, a signature rule, the
 * acknowledgement line and the company name.
 */
#include "printing/urel_Recibo_de_pagamento.h"

#include "core/u_Valores.h"
#include "printing/u_BlocoEmpresa.h"
#include "util/u_alicerce_com.h"

TRelatorio RelatorioReciboPagamento(const QString& nome, double valor, const TEmpresa& empresa, const QDate& data)
{
    TRelatorio rel;
    rel.nome = QStringLiteral("qrp_Recibo_de_Pagamento");
    rel.papel = QSizeF(79.9, 131.5);
    rel.margens = QMarginsF(1, 3, 1, 3);
    const double L = rel.larguraUtil();
    const TFonte negrito(QStringLiteral("Arial"), 8, TFonte::Negrito);
    const TFonte destaque(QStringLiteral("Arial"), 10, TFonte::Negrito);

    TBanda titulo(78);
    titulo.bordas = TBanda::BordaBase;
    // a moldura da figura fica vazia, como no desenho do recibo
    titulo.figura(QRectF(0, 0, MmDePixels(106), MmDePixels(29)), QImage());
    // à esquerda fica a moldura da figura (106 x 29 pixels)
    MontarBlocoEmpresa(titulo, MmDePixels(112) - 1, 0, L, empresa);
    titulo.texto(0, 29, 10, 4, QStringLiteral("Data : "));
    // The date printed is the one passed in, formatted by TextoDeData.
    titulo.texto(10, 29, 30, 4, TextoDeData(data));
    titulo.texto(0, 35, L, 6, QStringLiteral("R E C I B O"), TFonte(QStringLiteral("Arial"), 12, TFonte::Negrito),
                 Qt::AlignHCenter);
    titulo.texto(0, 43, L, 4, QStringLiteral("Recebemos de "));
    // nomes de até 80 letras: duas linhas no máximo
    titulo.memo(0, 47.5, L, 9, nome.trimmed(), destaque, Qt::AlignHCenter);
    titulo.texto(0, 58.5, 26, 4, QStringLiteral("a importância de "));
    // The label ends at 26 mm, so the amount takes the rest of the line, slightly taller to fit
    // the 10 pt font.
    titulo.texto(26, 58, L - 26, 5, FormatarValor(valor), destaque);
    // The amount in words goes in a 12 mm box from 64 to 76 mm, inside the 78 mm title band.
    titulo.memo(0, 64, L, 12, extenso(valor).trimmed());
    rel.titulo = titulo;

    TBanda sum(30);
    sum.bordas = TBanda::BordaTopo | TBanda::BordaBase;
    sum.texto(0, 2, L, 4.5, QStringLiteral("Obrigado. VOLTE SEMPRE !"), negrito, Qt::AlignHCenter);
    // The signature rule is inset 5 mm on each side. The acknowledgement (19–23 mm) and the
    // company name (24–28.5 mm) fit inside the 30 mm band.
    sum.linhaHorizontal(5, 18, L - 10);
    sum.texto(0, 19, L, 4, QStringLiteral("reconheço o valor acima especificado"), TFonte(), Qt::AlignHCenter);
    sum.texto(0, 24, L, 4.5, empresa.var_NOEMPRESA, negrito, Qt::AlignHCenter);
    rel.sumario = sum;
    return rel;
}
