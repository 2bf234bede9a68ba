/*
 * Builds the thermal-printer OS report from bands. MontarCabecalhoCompacto lays out the title band
 * and returns where its content ends, so each caller sizes its band from that value. One growing
 * defect band is printed per service row, followed by two sub-detail bands for the service text
 * and its value. The summary holds the total, an optional warranty line and an optional PIX block.
 * Header and summary fields come only from the first row; with no rows they read from an empty
 * QSqlRecord.
 */
#include "printing/urel_Impressao_OS_Compacta.h"

#include "printing/u_BlocoEmpresa.h"
#include "printing/u_BlocoPix.h"
#include "printing/urel_Impressao_OS.h"

double MontarCabecalhoCompacto(TBanda& b, double y, double L, const QSqlRecord& os, const TEmpresa& empresa)
{
    const TFonte rotulo(QStringLiteral("Arial"), 7);
    const TFonte normal(QStringLiteral("Arial"), 8);
    const TFonte negrito(QStringLiteral("Arial"), 8, TFonte::Negrito);

    // à esquerda ficaria a figura, que nesta impressão não é carregada: o espaço fica em branco
    MontarBlocoEmpresa(b, 27, y, L, empresa);

    // The number box uses the left 25 mm, just clear of the company block that starts at x 27.
    b.texto(0, y + 7, 25, 3.5, QStringLiteral("Número da OS"), rotulo, Qt::AlignHCenter);
    b.quadro(QRectF(0, y + 10.5, 25, 5.5), QColor(224, 224, 224), false);
    b.texto(0, y + 10.5, 25, 5.5, TextoDoCampo(os, "NROS"), TFonte(QStringLiteral("Arial"), 11, TFonte::Negrito),
            Qt::AlignHCenter | Qt::AlignVCenter);
    b.texto(0, y + 17, 8, 3.5, QStringLiteral("Data :"), rotulo);
    b.texto(8, y + 17, 17, 3.5, DataDoCampo(os, "DATAOS"), rotulo);
    b.texto(8, y + 20.5, 17, 3.5, TextoDoCampo(os, "HORA"), rotulo);

    // The hour line ends at y + 24 (20.5 + 3.5), so moving down 26 mm leaves a 2 mm gap before the
    // client.
    y += 26;
    b.texto(0, y, 13, 4, QStringLiteral("Cliente :"), normal);
    b.texto(13, y, L - 13, 4, TextoDoCampo(os, "NOME"), negrito);
    b.texto(13, y + 4, L - 13, 4, TextoDoCampo(os, "CELULAR"), normal);

    // Name and phone fill y to y + 8, so moving 9 mm leaves a 1 mm gap.
    y += 9;
    const struct
    {
        const char* rotulo;
        const char* campo;
    } aparelho[] = {
        {"Tipo do Equipamento :", "APARELHO"}, {"Equipamento :", "MODELO"}, {"Marca :", "MARCA"}, {"MEI :", "IMEI"}};
    // Each of the four device lines is 4 mm tall, so the loop moves y down 16 mm in all.
    for (const auto& a : aparelho) {
        b.texto(0, y, 31, 4, QString::fromUtf8(a.rotulo), normal);
        b.texto(31, y, L - 31, 4, TextoDoCampo(os, a.campo), negrito);
        y += 4;
    }

    y += 1;
    b.texto(0, y, L, 4, QStringLiteral("Observação"), normal, Qt::AlignHCenter);
    // até 100 letras: três linhas
    b.memo(0, y + 4, L, 10.5, TextoDoCampo(os, "OBSERVACAO"), negrito, Qt::AlignHCenter);

    // The title (4 mm) plus the 10.5 mm memo that starts at +4 ends at +14.5, so 15 leaves half a
    // millimetre.
    y += 15;
    b.texto(0, y, L, 4, QStringLiteral("Análise inicial do equipamento"),
            TFonte(QStringLiteral("Arial"), 8, TFonte::Sublinhado), Qt::AlignHCenter);

    y += 5;
    const QVector<TCondicaoOS>& condicoes = CondicoesOS();
    // Entries 0–4 go in the left half and the rest in the right half, each on row i % 5. For
    // example, i = 7 lands at x = L/2 and y + 2 × 3.8 = y + 7.6.
    for (int i = 0; i < condicoes.size(); ++i)
        b.texto(i < 5 ? 0 : L / 2, y + (i % 5) * 3.8, L / 2, 3.6, TextoCondicaoEstreita(os, condicoes.at(i)),
                TFonte(QStringLiteral("Arial"), 7.5));
    // The end is taken as five rows of 3.8 mm, one column's height, whatever the size of the list.
    return y + 5 * 3.8;
}

TRelatorio RelatorioOSCompacta(const QVector<QSqlRecord>& linhas, const TEmpresa& empresa)
{
    TRelatorio rel;
    rel.nome = QStringLiteral("qrp_OS_Compacta");
    rel.papel = QSizeF(80, 220);
    rel.margens = QMarginsF(1, 3, 1, 3);
    const double L = rel.larguraUtil();
    const QSqlRecord os = linhas.isEmpty() ? QSqlRecord() : linhas.first();

    TBanda titulo;
    // The band height follows the laid-out header plus 1 mm, so changes inside
    // MontarCabecalhoCompacto resize the title automatically.
    titulo.altura = MontarCabecalhoCompacto(titulo, 0, L, os, empresa) + 1;
    titulo.bordas = TBanda::BordaBase;
    rel.titulo = titulo;

    TBanda cabecalho(5.5);
    cabecalho.texto(0, 0.8, L, 4, QStringLiteral("Defeitos e Serviços executados"),
                    TFonte(QStringLiteral("Arial"), 8, TFonte::Negrito), Qt::AlignHCenter);
    rel.cabecalho = cabecalho;

    // Cada parte da linha em banda própria, uma embaixo da outra: a que quebrar em várias linhas
    // empurra as seguintes. A linha de baixo fecha o serviço.
    rel.definirDetalhe(linhas, [L](const QSqlRecord& linha) {
        TBanda defeito(4.5);
        defeito.crescer = true;
        defeito.memo(0, 0.5, L, 4, TextoDoCampo(linha, "DEFEITO"), TFonte(QStringLiteral("Arial"), 8, TFonte::Negrito));
        return defeito;
    });
    // Receives the detail index and looks the row up in its own copy of linhas. The base border of
    // the value band is the rule that closes each service.
    rel.subDetalhe = [L, linhas](int i) {
        const QSqlRecord& linha = linhas.at(i);
        const TFonte italico(QStringLiteral("Arial"), 8, TFonte::Italico);
        TBanda servico(4);
        servico.crescer = true;
        servico.memo(0, 0, L, 4, TextoDoCampo(linha, "SERVICO_EXECUTADO"), italico, Qt::AlignHCenter);
        TBanda valor(5);
        valor.bordas = TBanda::BordaBase;
        valor.texto(0, 0, L, 4, DinheiroDoCampo(linha, "VALOR"), italico, Qt::AlignHCenter);
        return QVector<TBanda>{servico, valor};
    };

    TBanda sumario(7);
    sumario.bordas = TBanda::BordaTopo;
    sumario.texto(0, 1.5, 45, 4, QStringLiteral("Valor Total de serviços da OS"), TFonte(QStringLiteral("Arial"), 8));
    sumario.texto(45, 1, L - 45, 4.5, DinheiroDoCampo(os, "VALOR_TOTAL"),
                  TFonte(QStringLiteral("Arial"), 9, TFonte::Negrito), Qt::AlignRight);
    const QString garantia = TextoGarantiaDaOS(os, empresa);
    // The warranty sits at the current height before the height grows by 5 mm, so the PIX block
    // below starts after it.
    if (!garantia.isEmpty()) {
        sumario.texto(0, sumario.altura, L, 4.5, garantia, TFonte(QStringLiteral("Arial"), 9, TFonte::Negrito),
                      Qt::AlignHCenter);
        sumario.altura += 5;
    }
    const QString pix = PayloadPixDaOS(os, empresa);
    if (!pix.isEmpty())
        sumario.altura +=
            MontarBlocoPix(sumario, (L - 36) / 2, sumario.altura + 1, 36, pix, ValorDevidoDaOS(os), L, true) + 2;
    rel.sumario = sumario;
    return rel;
}
