/*
 * Builds the OS return slip. The title band carries the company block, the OS number, date and
 * hour, the return reason and date, the printing time and the client. One growing detail band is
 * printed per service row. The summary closes with an optional warranty line, thanks and "SEM
 * VALOR FISCAL". Header fields come from the first row, or from an empty record when there are
 * none.
 */
#include "printing/urel_Impressao_Retorno_OS.h"

#include "printing/u_BlocoEmpresa.h"
#include "printing/u_BlocoPix.h"
#include "printing/urel_Impressao_OS.h"

TRelatorio RelatorioRetornoOS(const QVector<QSqlRecord>& linhas, const TEmpresa& empresa)
{
    TRelatorio rel;
    rel.nome = QStringLiteral("qrp_Impressao_retorno_OS");
    rel.papel = QSizeF(79.9, 131.5);
    rel.margens = QMarginsF(1, 3, 1, 3);
    const double L = rel.larguraUtil();
    const QSqlRecord os = linhas.isEmpty() ? QSqlRecord() : linhas.first();
    const TFonte rotulo(QStringLiteral("Arial"), 7);
    const TFonte normal(QStringLiteral("Arial"), 8);
    const TFonte negrito(QStringLiteral("Arial"), 8, TFonte::Negrito);

    TBanda titulo(51);
    titulo.bordas = TBanda::BordaBase;
    // The company block starts at x 27, leaving the left column for the OS number, date and hour,
    // which end at 15.5 mm.
    MontarBlocoEmpresa(titulo, 27, 0, L, empresa);
    titulo.texto(0, 1.5, 7, 4.5, QStringLiteral("OS :"), normal, Qt::AlignVCenter);
    titulo.texto(7, 1.5, 19, 4.5, TextoDoCampo(os, "NROS"), TFonte(QStringLiteral("Arial"), 10, TFonte::Negrito),
                 Qt::AlignVCenter);
    titulo.texto(0, 8, 9, 3.5, QStringLiteral("Data : "), rotulo);
    titulo.texto(9, 8, 17, 3.5, DataDoCampo(os, "DATAOS"), rotulo);
    titulo.texto(0, 12, 9, 3.5, QStringLiteral("Hora : "), rotulo);
    titulo.texto(9, 12, 17, 3.5, TextoDoCampo(os, "HORA"), rotulo);

    titulo.texto(0, 26, L, 4.5, QStringLiteral("RETORNO DE ORDEM DE SERVIÇO"),
                 TFonte(QStringLiteral("Arial"), 9, TFonte::Negrito), Qt::AlignHCenter);
    // The reason goes in a fixed 7 mm box that does not grow, so long text is cut rather than
    // pushing the lines below.
    titulo.memo(0, 30.5, L, 7, TextoDoCampo(os, "MOTIVO_RETORNO"), normal);
    titulo.texto(0, 38, 23, 4, QStringLiteral("Data do retorno : "), normal);
    titulo.texto(23, 38, 20, 4, DataDoCampo(os, "DATA_RETORNO"), normal);
    titulo.sistema(45, 38, L - 45, 4, QStringLiteral("[Hora]"), normal, Qt::AlignRight);
    titulo.texto(0, 42.5, L, 4, QStringLiteral("Cliente :"), normal);
    titulo.texto(0, 46.3, L, 4.5, TextoDoCampo(os, "NOME"), negrito);
    rel.titulo = titulo;

    TBanda cabecalho(5.5);
    cabecalho.bordas = TBanda::BordaBase;
    cabecalho.texto(0, 0.8, L, 4, QStringLiteral("SERVIÇOS REALIZADOS"), negrito);
    rel.cabecalho = cabecalho;

    // Each service band grows when the executed-service text wraps.
    rel.definirDetalhe(linhas, [L](const QSqlRecord& linha) {
        TBanda b(5);
        b.crescer = true;
        b.memo(0, 0.5, L, 4, TextoDoCampo(linha, "SERVICO_EXECUTADO"),
               TFonte(QStringLiteral("Courier New"), 8, TFonte::Negrito));
        return b;
    });

    // a garantia da retirada, que o retorno vem usar
    const QString garantia = TextoGarantiaDaOS(os, empresa);
    // g is the room for the warranty: it raises the band height and shifts both closing lines down
    // 5.5 mm. Without a warranty the band is 11.5 mm and the thanks line sits at 1.5.
    const double g = garantia.isEmpty() ? 0 : 5.5;
    TBanda sumario(11.5 + g);
    sumario.bordas = TBanda::BordaTopo | TBanda::BordaBase;
    if (!garantia.isEmpty())
        sumario.texto(0, 1.5, L, 4.5, garantia, TFonte(QStringLiteral("Arial"), 9, TFonte::Negrito), Qt::AlignHCenter);
    sumario.texto(0, 1.5 + g, L, 4.5, QStringLiteral("Obrigado. VOLTE SEMPRE !"), negrito, Qt::AlignHCenter);
    sumario.texto(0, 6.5 + g, L, 4, QStringLiteral("SEM VALOR FISCAL"), normal, Qt::AlignHCenter);
    rel.sumario = sumario;
    return rel;
}
