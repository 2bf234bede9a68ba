// Gerador de relatórios: paginação, posições, fundos alternados, composto, PDF e destino de impressão.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/u_Relogio.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_Relatorio.h"
#include "support/suporte.h"

namespace {

// Tolerance in millimetres for position checks, because layout positions come from floating-point
// sums.
constexpr double Tol = 0.01; // mm

// A4 retrato, margens de 10 mm: título 20, cabeçalho 8, detalhe 'alturaDetalhe', sumário 10, rodapé 8.
// O corpo vai até 279 mm (rodapé de 279 a 287): 40 linhas de 6 mm na primeira página, 43 nas outras.
TRelatorio RelatorioDeLinhas(int linhas, double alturaDetalhe = 6)
{
    // Worked budget behind the comment above. The body ends at 297 - 10 - 8 = 279 mm. Page 1
    // spends 10 + 20 + 8 = 38 mm before the first row, which leaves 241 mm, or 40 whole rows of 6
    // mm. Later pages spend 10 + 8 = 18 mm, which leaves 261 mm, or 43 rows.
    TRelatorio rel;
    rel.nome = QStringLiteral("Teste");
    rel.margens = QMarginsF(10, 10, 10, 10);
    TBanda titulo(20);
    titulo.texto(0, 2, 190, 8, QStringLiteral("Título do relatório"),
                 TFonte(QStringLiteral("Arial"), 14, TFonte::Negrito), Qt::AlignHCenter);
    rel.titulo = titulo;
    TBanda cabecalho(8);
    // Top and bottom borders come out as Linha items of the header band, separate from its two
    // texts.
    cabecalho.bordas = TBanda::BordaTopo | TBanda::BordaBase;
    cabecalho.texto(0, 1, 60, 5, QStringLiteral("Cliente"),
                    TFonte(QStringLiteral("Arial Narrow"), 10, TFonte::Negrito));
    cabecalho.texto(150, 1, 40, 5, QStringLiteral("Valor"), TFonte(QStringLiteral("Arial Narrow"), 10, TFonte::Negrito),
                    Qt::AlignRight);
    rel.cabecalho = cabecalho;
    // Rows are generated by a zero-based index, and row i prints "Linha i+1" and "i+1,00", so row
    // 0 shows "Linha 1".
    rel.definirDetalhe(linhas, [alturaDetalhe](int i) {
        TBanda b(alturaDetalhe);
        // The text sits 0.5 mm below the band top. paginacao subtracts this 0.5 to recover where
        // each band starts.
        b.texto(0, 0.5, 60, 5, QStringLiteral("Linha %1").arg(i + 1));
        b.texto(150, 0.5, 40, 5, QStringLiteral("%1,00").arg(i + 1), TFonte(), Qt::AlignRight);
        return b;
    });
    TBanda sumario(10);
    sumario.texto(0, 1, 40, 6, QStringLiteral("Total"), TFonte(QStringLiteral("Arial"), 10, TFonte::Negrito));
    rel.sumario = sumario;
    TBanda rodape(8);
    // A system text whose [Pagina] and [Paginas] are filled in by pagination, which lets the
    // footer show the total page count.
    rodape.sistema(0, 1, 190, 5, QStringLiteral("Página [Pagina] de [Paginas]"), TFonte(), Qt::AlignRight);
    rel.rodape = rodape;
    return rel;
}

// Filters the items of all pages by band and element kind, keeping print order.
QVector<TItemImpresso> Itens(const QVector<TPagina>& paginas, TTipoBanda banda, TTipoElemento tipo)
{
    QVector<TItemImpresso> lista;
    for (const TItemImpresso& i : ItensDe(paginas))
        if (i.banda == banda && i.tipo() == tipo)
            lista << i;
    return lista;
}

// Returns a default-constructed item when the text is absent. Callers notice this through tipo()
// or pagina not matching.
TItemImpresso ItemComTexto(const QVector<TPagina>& paginas, const QString& texto)
{
    for (const TItemImpresso& i : ItensDe(paginas))
        if (i.tipo() == TTipoElemento::Texto && i.texto() == texto)
            return i;
    return TItemImpresso();
}

// Runs an external tool for at most 30 s and returns its stdout. A timeout or a non-zero exit
// gives an empty string, so the parsers below report failure instead of reading partial output.
QString Executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the number on the "Pages:" line of pdfinfo. It returns -1 when the tool failed or the line
// is missing.
int PaginasDoPdf(const QString& caminho)
{
    const QRegularExpression re(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = re.match(Executar(QStringLiteral("pdfinfo"), {caminho}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Tamanho de cada página em pontos, como o pdfinfo lê.
QVector<QSizeF> TamanhosDoPdf(const QString& caminho)
{
    // The page range -f 1 -l 9999 makes pdfinfo print one size line per page, instead of only the
    // first page's size.
    const QString saida = Executar(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                               QStringLiteral("-l"), QStringLiteral("9999"), caminho});
    // Each match captures a page's width and height in points, in page order.
    const QRegularExpression re(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    QVector<QSizeF> tamanhos;
    for (auto it = re.globalMatch(saida); it.hasNext();) {
        const auto m = it.next();
        tamanhos << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return tamanhos;
}

QString TextoDaPagina(const QString& caminho, int pagina)
{
    const QString n = QString::number(pagina);
    // -layout keeps the horizontal arrangement of the text. The first and last page are both n, so
    // only that page is extracted, and "-" sends the text to stdout.
    return Executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                                  QStringLiteral("-l"), n, caminho, QStringLiteral("-")});
}

// Converts millimetres to PDF points at 72 points per 25.4 mm inch, e.g. 80 mm → 226.77 pt.
double Pontos(double mm)
{
    return mm / 25.4 * 72;
}

// A página 1 do PDF em imagem (pdftoppm, 150 pontos por polegada).
QImage ImagemDaPagina(const QString& pdf)
{
    // Strips ".pdf" to build the output prefix. With -singlefile, pdftoppm writes base + ".png"
    // without a page suffix, which is the name loaded below. Converting to RGB32 makes the pixel
    // values directly comparable.
    const QString base = pdf.chopped(4);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                         QStringLiteral("-singlefile"), pdf, base});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QImage();
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Each private slot is a Qt Test function. A slot ending in _data supplies the rows for the slot
// of the same name.
class TesteRelatorio : public QObject
{
    Q_OBJECT

private slots:
    void paginacao_data();
    void paginacao();
    void fundosAlternados();
    void subDetalhe();
    void alinhamento_data();
    void alinhamento();
    void quebraDeLinhas();
    void bandaQueCresce();
    void marcacaoEFigura();
    void variaveisSoNosTextosDoSistema();
    void familiasEquivalentes_data();
    void familiasEquivalentes();
    void compostoComDoisPapeis();
    void tamanhoDoPapelNoPdf_data();
    void tamanhoDoPapelNoPdf();
    void pdfEmPastaInexistente();
    void glifosProntosComoOTexto_data();
    void glifosProntosComoOTexto();
    void escolherImpressora_data();
    void escolherImpressora();
    void imprimirNaImpressora_data();
    void imprimirNaImpressora();
    void visualizacaoReal();
    void amostraEmPng();
};

// Columns: the number of detail rows, the detail band height, the expected page count, and how
// many rows must land on page 1.
void TesteRelatorio::paginacao_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<double>("alturaDetalhe");
    QTest::addColumn<int>("paginas");
    QTest::addColumn<int>("linhasNaPrimeira");

    QTest::newRow("sem linhas: título, cabeçalho e sumário") << 0 << 6.0 << 1 << 0;
    QTest::newRow("uma linha") << 1 << 6.0 << 1 << 1;
    // 38 rows end at 38 + 228 = 266 mm, and the 10 mm summary ends at 276, under 279. With 39 rows
    // they end at 272, and the summary would reach 282, so it moves alone to page 2.
    QTest::newRow("sumário ainda cabe") << 38 << 6.0 << 1 << 38;
    QTest::newRow("sumário vai sozinho para a segunda") << 39 << 6.0 << 2 << 39;
    QTest::newRow("primeira cheia") << 40 << 6.0 << 2 << 40;
    QTest::newRow("uma na segunda") << 41 << 6.0 << 2 << 40;
    // Page 2 takes the remaining 41 rows from 18 mm to 264, so the summary fits at 274. With 82
    // rows, 42 rows end at 270, and the summary would reach 280, so a third page opens. 83 rows
    // fill page 2 exactly, and 84 rows put one row on page 3.
    QTest::newRow("segunda com sumário") << 81 << 6.0 << 2 << 40;
    QTest::newRow("sumário não cabe na segunda") << 82 << 6.0 << 3 << 40;
    QTest::newRow("segunda cheia") << 83 << 6.0 << 3 << 40;
    QTest::newRow("terceira") << 84 << 6.0 << 3 << 40;
    // cada banda numa página, sem repetir páginas sem fim
    QTest::newRow("banda maior que a página") << 3 << 300.0 << 5 << 0;
}

void TesteRelatorio::paginacao()
{
    QFETCH(int, linhas);
    QFETCH(double, alturaDetalhe);
    QFETCH(int, paginas);
    QFETCH(int, linhasNaPrimeira);

    // Pagination happens only in memory, so every position is read straight from the page items
    // without drawing.
    const QVector<TPagina> pags = RelatorioDeLinhas(linhas, alturaDetalhe).paginar();
    QCOMPARE(pags.size(), paginas);

    // título só uma vez, no topo da primeira
    const auto titulos = Itens(pags, TTipoBanda::Titulo, TTipoElemento::Texto);
    QCOMPARE(titulos.size(), 1);
    QCOMPARE(titulos.first().pagina, 1);
    // The title text top is the 10 mm margin plus the text's 2 mm offset in the band.
    QCOMPARE(titulos.first().ret().top(), 12.0);

    // cabeçalho em toda página: abaixo do título na primeira, no topo das outras
    const auto cabecalhos = Itens(pags, TTipoBanda::Cabecalho, TTipoElemento::Texto);
    // The header band has two texts, Cliente and Valor, so each page contributes two items, and
    // the even indices hold Cliente.
    QCOMPARE(cabecalhos.size(), 2 * paginas);
    for (int p = 1; p <= paginas; ++p) {
        const TItemImpresso cab = cabecalhos.at(2 * (p - 1));
        QCOMPARE(cab.pagina, p);
        QCOMPARE(cab.texto(), QStringLiteral("Cliente"));
        // On page 1 the header text sits at 10 margin + 20 title + 1 offset = 31 mm; on other
        // pages it sits at 10 + 1 = 11 mm.
        QVERIFY(qAbs(cab.ret().top() - (p == 1 ? 31.0 : 11.0)) < Tol);
    }

    // rodapé no pé de toda página, com o número da página
    const auto rodapes = Itens(pags, TTipoBanda::Rodape, TTipoElemento::Texto);
    QCOMPARE(rodapes.size(), paginas);
    for (int p = 1; p <= paginas; ++p) {
        QCOMPARE(rodapes.at(p - 1).pagina, p);
        QCOMPARE(rodapes.at(p - 1).texto(), QStringLiteral("Página %1 de %2").arg(p).arg(paginas));
        // The footer band starts at 287 - 8 = 279 mm, and its text is 1 mm lower, at 280.
        QVERIFY(qAbs(rodapes.at(p - 1).ret().top() - 280.0) < Tol);
    }

    // cada linha uma vez, em ordem; nenhuma invade o rodapé se cabia numa página
    const auto detalhes = Itens(pags, TTipoBanda::Detalhe, TTipoElemento::Texto);
    // Each detail row has two texts, so index 2*i is row i's "Linha" text.
    QCOMPARE(detalhes.size(), 2 * linhas);
    int naPrimeira = 0;
    for (int i = 0; i < linhas; ++i) {
        const TItemImpresso d = detalhes.at(2 * i);
        QCOMPARE(d.texto(), QStringLiteral("Linha %1").arg(i + 1));
        QCOMPARE(d.linha, i);
        naPrimeira += d.pagina == 1;
        if (i > 0) {
            const TItemImpresso anterior = detalhes.at(2 * (i - 1));
            // A row must either move down the same page or go to the next page, and it may never
            // skip a page.
            QVERIFY(d.pagina > anterior.pagina || d.ret().top() > anterior.ret().top());
            QVERIFY(d.pagina <= anterior.pagina + 1);
        }
        // Skipped for the 300 mm rows, which cannot fit any page. Otherwise the band bottom (text
        // top - 0.5 + height) must not pass 279 mm.
        if (alturaDetalhe < 200)
            QVERIFY2(d.ret().top() - 0.5 + alturaDetalhe <= 279.0 + Tol, qPrintable(d.texto()));
    }
    QCOMPARE(naPrimeira, linhasNaPrimeira);

    // sumário uma vez, na última página, depois da última linha
    const auto sumarios = Itens(pags, TTipoBanda::Sumario, TTipoElemento::Texto);
    QCOMPARE(sumarios.size(), 1);
    QCOMPARE(sumarios.first().pagina, paginas);
    QCOMPARE(sumarios.first().texto(), QStringLiteral("Total"));
    // Tops can only be compared when the last row shares the summary's page.
    if (linhas > 0 && detalhes.last().pagina == paginas)
        QVERIFY(sumarios.first().ret().top() > detalhes.last().ret().top());
}

void TesteRelatorio::fundosAlternados()
{
    TRelatorio rel = RelatorioDeLinhas(42);
    // Background colours alternate by row index, and each detail row gets a Quadro item behind it.
    rel.fundosAlternados = {CorPrata(), QColor(Qt::white)};
    const QVector<TPagina> pags = rel.paginar();
    QCOMPARE(CorPrata(), QColor(192, 192, 192));

    const auto fundos = Itens(pags, TTipoBanda::Detalhe, TTipoElemento::Quadro);
    QCOMPARE(fundos.size(), 42);
    const auto textos = Itens(pags, TTipoBanda::Detalhe, TTipoElemento::Texto);
    for (int i = 0; i < 42; ++i) {
        const TItemImpresso f = fundos.at(i);
        QCOMPARE(f.linha, i);
        // a alternância segue a linha, também depois da quebra de página (a 41ª abre a segunda)
        QCOMPARE(f.elemento.corFundo, i % 2 == 0 ? CorPrata() : QColor(Qt::white));
        QVERIFY(!f.elemento.borda);
        // A background spans the usable width (10 to 200 mm) from the band top, which is 0.5 mm
        // above the text, for the 6 mm band height.
        QCOMPARE(f.ret(), QRectF(10, textos.at(2 * i).ret().top() - 0.5, 190, 6));
        // As in paginacao, 40 rows fit on page 1, so rows 40 and 41 are on page 2.
        QCOMPARE(f.pagina, i < 40 ? 1 : 2);
    }
    // os fundos são pintados antes de tudo na página: não cobrem textos nem a linha de baixo do cabeçalho
    for (const TPagina& p : pags) {
        // Once a non-background item has been seen on a page, no background may follow. This keeps
        // all backgrounds as a prefix of the page's item list.
        bool passouDosFundos = false;
        for (const TItemImpresso& item : p.itens) {
            QVERIFY(!(passouDosFundos && item.fundoDeBanda));
            passouDosFundos = passouDosFundos || !item.fundoDeBanda;
        }
        // Every page here has detail rows, so its very first item must be a background.
        QVERIFY(p.itens.first().fundoDeBanda);
    }
}

void TesteRelatorio::subDetalhe()
{
    // recibo de entrada: a lista de conferência sai depois de cada linha do mestre
    TRelatorio rel;
    // 80 x 100 mm with 2 mm margins leaves 76 mm of width and 96 mm of height.
    rel.papel = QSizeF(80, 100);
    rel.margens = QMarginsF(2, 2, 2, 2);
    TBanda cab(6);
    cab.texto(0, 0, 76, 5, QStringLiteral("Check List realizado"));
    rel.cabecalho = cab;
    rel.fundosAlternados = {CorPrata(), QColor(Qt::white)};
    rel.definirDetalhe(2, [](int i) {
        TBanda b(6);
        b.texto(0, 0, 76, 5, QStringLiteral("Serviço %1").arg(i + 1));
        return b;
    });
    // For master row i, the callback returns seven bordered bands, which pagination places right
    // after that row.
    rel.subDetalhe = [](int i) {
        QVector<TBanda> itens;
        for (int s = 0; s < 7; ++s) {
            TBanda b(6);
            b.bordas = TBanda::BordaTodas;
            b.texto(0, 0, 60, 5, QStringLiteral("Item %1.%2").arg(i + 1).arg(s + 1));
            itens << b;
        }
        return itens;
    };
    const QVector<TPagina> pags = rel.paginar();

    // Collects the non-header texts in print order, to check that each master is followed by its
    // seven items.
    QStringList ordem;
    for (const TItemImpresso& item : ItensDe(pags))
        if (item.tipo() == TTipoElemento::Texto && item.banda != TTipoBanda::Cabecalho)
            ordem << item.texto();
    QStringList esperada;
    for (int i = 1; i <= 2; ++i) {
        esperada << QStringLiteral("Serviço %1").arg(i);
        for (int s = 1; s <= 7; ++s)
            esperada << QStringLiteral("Item %1.%2").arg(i).arg(s);
    }
    QCOMPARE(ordem, esperada);

    const auto subs = Itens(pags, TTipoBanda::SubDetalhe, TTipoElemento::Texto);
    QCOMPARE(subs.size(), 14);
    // Indices 0–6 belong to master 0 and 7–13 to master 1, so index 8 is the second item of master
    // 1 (linha 1, subLinha 1).
    QCOMPARE(subs.at(8).linha, 1);
    QCOMPARE(subs.at(8).subLinha, 1);
    // BordaTodas yields four line items per sub-detail band, giving 14 × 4.
    QCOMPARE(Itens(pags, TTipoBanda::SubDetalhe, TTipoElemento::Linha).size(), 14 * 4);
    // a alternância é só do detalhe
    QCOMPARE(Itens(pags, TTipoBanda::Detalhe, TTipoElemento::Quadro).size(), 2);
    QVERIFY(Itens(pags, TTipoBanda::SubDetalhe, TTipoElemento::Quadro).isEmpty());
    // 16 bandas de 6 mm em 96 mm úteis (o cabeçalho toma 6 por página): duas páginas, cabeçalho nas duas
    QCOMPARE(pags.size(), 2);
    QCOMPARE(Itens(pags, TTipoBanda::Cabecalho, TTipoElemento::Texto).size(), 2);
    // No item may cross the bottom margin at 100 - 2 = 98 mm.
    for (const TItemImpresso& item : ItensDe(pags))
        QVERIFY(item.ret().bottom() <= 98 + Tol);
}

// Rows combine horizontal and vertical flags. One row also turns on ajustarTamanho, which shrinks
// the box to the text.
void TesteRelatorio::alinhamento_data()
{
    QTest::addColumn<int>("alinhamento");
    QTest::addColumn<bool>("ajustar");

    QTest::newRow("esquerda") << int(Qt::AlignLeft) << false;
    QTest::newRow("centro") << int(Qt::AlignHCenter) << false;
    QTest::newRow("direita") << int(Qt::AlignRight) << false;
    QTest::newRow("direita, ajustando o tamanho") << int(Qt::AlignRight) << true;
    QTest::newRow("centro nas duas direções") << int(Qt::AlignCenter) << false;
    QTest::newRow("embaixo à esquerda") << int(Qt::AlignLeft | Qt::AlignBottom) << false;
}

void TesteRelatorio::alinhamento()
{
    QFETCH(int, alinhamento);
    QFETCH(bool, ajustar);
    const Qt::Alignment a = Qt::Alignment(alinhamento);

    TRelatorio rel;
    rel.papel = QSizeF(80, 100);
    rel.margens = QMarginsF(3, 3, 3, 3);
    TBanda b(20);
    // A 50 x 12 mm box at (10, 2) in the title band. ajustarTamanho is set on the element that
    // texto returns.
    b.texto(10, 2, 50, 12, QStringLiteral("R$ 1.234,50"), TFonte(QStringLiteral("Courier New"), 10, TFonte::Negrito), a)
        .ajustarTamanho = ajustar;
    rel.titulo = b;
    const TItemImpresso item = ItemComTexto(rel.paginar(), QStringLiteral("R$ 1.234,50"));
    QCOMPARE(item.tipo(), TTipoElemento::Texto);

    // fonte monoespaçada: 11 caracteres de 0,6 em cada
    const double larguraEsperada = 11 * 0.6 * 10 / 72 * 25.4;
    // 11 × 0.6 × 10 pt = 66 pt ≈ 23.28 mm. The 0.2 mm slack allows for the font's actual metrics.
    QVERIFY2(qAbs(item.retTexto.width() - larguraEsperada) < 0.2, qPrintable(QString::number(item.retTexto.width())));
    const QRectF caixa(13, 5, 50, 12); // banda começa na margem esquerda e no topo
    // The horizontal check follows the flag order: right first, then centre, and otherwise left.
    if (a & Qt::AlignRight)
        QVERIFY(qAbs(item.retTexto.right() - caixa.right()) < Tol);
    else if (a & Qt::AlignHCenter)
        QVERIFY(qAbs(item.retTexto.center().x() - caixa.center().x()) < Tol);
    else
        QVERIFY(qAbs(item.retTexto.left() - caixa.left()) < Tol);
    // The vertical check does the same with VCenter, then Bottom, and otherwise top. AlignCenter
    // sets both HCenter and VCenter, so that row checks both centres.
    if (a & Qt::AlignVCenter)
        QVERIFY(qAbs(item.retTexto.center().y() - caixa.center().y()) < Tol);
    else if (a & Qt::AlignBottom)
        QVERIFY(qAbs(item.retTexto.bottom() - caixa.bottom()) < Tol);
    else
        QVERIFY(qAbs(item.retTexto.top() - caixa.top()) < Tol);

    // ajustando, a caixa passa a ser a do texto, presa pelo lado do alinhamento
    if (ajustar) {
        // For the right-aligned shrink, the box keeps the original right edge at 13 + 50 = 63 mm.
        QVERIFY(qAbs(item.ret().width() - item.retTexto.width()) < Tol);
        QVERIFY(qAbs(item.ret().right() - caixa.right()) < Tol);
    } else
        QCOMPARE(item.ret(), caixa);
}

void TesteRelatorio::quebraDeLinhas()
{
    const QString aviso = QStringLiteral("AUTORIZO A VENDA OU DOAÇÃO DO MEU APARELHO SE EU NÃO FIZER A RETIRADA DELE "
                                         "ATÉ : 05/06/2024");
    TRelatorio rel;
    rel.papel = QSizeF(80, 220);
    rel.margens = QMarginsF(1, 3, 1, 3);
    TBanda b(40);
    // The memo wraps inside 40 mm and is centred. Its 30 mm height leaves room for several lines.
    b.memo(0, 0, 40, 30, aviso, TFonte(QStringLiteral("Arial"), 8, TFonte::Negrito), Qt::AlignHCenter);
    b.memo(0, 32, 40, 4, aviso); // cabe uma linha: o resto é cortado
    b.texto(45, 0, 10, 20, QStringLiteral("PELÍCULA 3D PARA APARELHO GRANDE#\nCAPA#")); // sem quebra
    rel.titulo = b;
    const QVector<TItemImpresso> textos = Itens(rel.paginar(), TTipoBanda::Titulo, TTipoElemento::Texto);
    QCOMPARE(textos.size(), 3);

    const TItemImpresso memo = textos.at(0);
    // Joining the lines with single spaces gives back the notice, so the breaks only replaced
    // spaces.
    QVERIFY(memo.linhas.size() >= 3);
    QCOMPARE(memo.linhas.join(QLatin1Char(' ')), aviso); // quebra só nos espaços, nada perdido
    QVERIFY(memo.retTexto.width() <= 40 + Tol);
    // The band starts at the 1 mm left margin, so the 0–40 box is centred at 21 mm.
    QVERIFY(qAbs(memo.retTexto.center().x() - 21) < Tol);

    const TItemImpresso cortado = textos.at(1);
    QCOMPARE(cortado.linhas.size(), 1);
    // The one line that is kept must be the start of the notice.
    QVERIFY(aviso.startsWith(cortado.linhas.first()));

    const TItemImpresso materiais = textos.at(2);
    // texto splits only at explicit newlines. A line wider than the 10 mm box is not wrapped, so
    // the text box grows past it.
    QCOMPARE(materiais.linhas,
             QStringList({QStringLiteral("PELÍCULA 3D PARA APARELHO GRANDE#"), QStringLiteral("CAPA#")}));
    QVERIFY(materiais.retTexto.width() > 10); // linha longa não quebra: passa da caixa
}

void TesteRelatorio::bandaQueCresce()
{
    const QString longo = QStringLiteral("Troca do conector de carga, limpeza da placa e teste de todas as funções "
                                         "do aparelho depois do reparo");
    TRelatorio rel;
    rel.papel = QSizeF(80, 220);
    rel.margens = QMarginsF(1, 3, 1, 3);
    // This overload of definirDetalhe builds one band per value of the vector, in order.
    rel.definirDetalhe(QVector<QString>{longo, QStringLiteral("Curto")}, [](const QString& texto) {
        TBanda b(6);
        // crescer lets the band grow to fit the memo, and the bottom border and the stretching
        // divider follow the new height.
        b.crescer = true;
        b.bordas = TBanda::BordaBase;
        b.memo(0, 1, 30, 4, texto);
        b.linhaVertical(35, 0, 6).esticarComBanda = true; // divisor de colunas
        return b;
    });
    const QVector<TPagina> pags = rel.paginar();
    const auto textos = Itens(pags, TTipoBanda::Detalhe, TTipoElemento::Texto);
    QVector<TItemImpresso> linhas, divisores;
    for (const TItemImpresso& l : Itens(pags, TTipoBanda::Detalhe, TTipoElemento::Linha))
        (l.ret().height() > 0 ? divisores : linhas) << l;
    QCOMPARE(textos.size(), 2);
    QCOMPARE(linhas.size(), 2);
    QCOMPARE(divisores.size(), 2);

    const TItemImpresso primeiro = textos.at(0);
    QVERIFY(primeiro.linhas.size() >= 3);
    QCOMPARE(primeiro.linhas.join(QLatin1Char(' ')), longo);
    // The grown memo box is exactly as tall as its wrapped text.
    QVERIFY(qAbs(primeiro.ret().height() - primeiro.retTexto.height()) < Tol);
    // a banda cresceu junto: a linha de baixo e a banda seguinte vêm depois do texto inteiro
    const double base = linhas.at(0).ret().top();
    // The memo starts 1 mm into the band, and the grown band keeps 1 mm below it, so the bottom
    // border lies 1 mm under the text. The next band's memo then starts 1 mm below that border.
    QVERIFY(qAbs(base - (primeiro.ret().bottom() + 1)) < Tol);
    QVERIFY(qAbs(textos.at(1).ret().top() - (base + 1)) < Tol);
    // a banda curta fica com a altura desenhada
    QVERIFY(qAbs(linhas.at(1).ret().top() - (base + 6)) < Tol);
    // o divisor vai do topo ao pé de cada banda, e não conta como conteúdo que faz a banda crescer
    QVERIFY(qAbs(divisores.at(0).ret().top() - (textos.at(0).ret().top() - 1)) < Tol);
    QVERIFY(qAbs(divisores.at(0).ret().bottom() - base) < Tol);
    // The short band did not grow, so its divider keeps the designed 6 mm.
    QVERIFY(qAbs(divisores.at(1).ret().height() - 6) < Tol);
}

void TesteRelatorio::marcacaoEFigura()
{
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    TRelatorio rel;
    rel.margens = QMarginsF(5, 5, 5, 5);
    TBanda b(50);
    // The 4 x 5 checkbox comes out square as 4 x 4, moved by the 5 mm margins to (5, 5).
    b.marcacao(QRectF(0, 0, 4, 5), true);
    b.marcacao(QRectF(10, 0, 4, 4), false);
    // With proportion kept, the 200x100 logo in a 40x40 space becomes 40x20, centred vertically: y
    // = 5 + 10 = 15, and x = 20 + 5 = 25.
    b.figura(QRectF(20, 0, 40, 40), logo, true);
    // Without the flag, the logo is stretched to fill its box.
    b.figura(QRectF(70, 0, 40, 10), logo);
    b.figura(QRectF(120, 0, 40, 10), QImage()); // logo que não existe: nada no papel
    // The test expects this quadro to carry a border as well as its grey fill.
    b.quadro(QRectF(0, 42, 100, 6), QColor(Qt::lightGray));
    rel.titulo = b;
    const QVector<TPagina> pags = rel.paginar();

    const auto marcas = Itens(pags, TTipoBanda::Titulo, TTipoElemento::Marcacao);
    QCOMPARE(marcas.size(), 2);
    QVERIFY(marcas.at(0).elemento.marcado);
    QCOMPARE(marcas.at(0).ret(), QRectF(5, 5, 4, 4)); // caixa quadrada
    QVERIFY(!marcas.at(1).elemento.marcado);

    const auto figuras = Itens(pags, TTipoBanda::Titulo, TTipoElemento::Figura);
    QCOMPARE(figuras.size(), 2);
    QCOMPARE(figuras.at(0).ret(), QRectF(25, 15, 40, 20)); // proporção 2:1 centrada no espaço
    QCOMPARE(figuras.at(1).ret(), QRectF(75, 5, 40, 10));  // esticada

    const auto quadros = Itens(pags, TTipoBanda::Titulo, TTipoElemento::Quadro);
    QCOMPARE(quadros.size(), 1);
    QCOMPARE(quadros.first().elemento.corFundo, QColor(Qt::lightGray));
    QVERIFY(quadros.first().elemento.borda);

    // o visto sai no PDF
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("marcas.pdf"));
    QVERIFY(ImprimirEmPdf({rel}, pdf));
    // The PDF text has exactly one ✓, so the unchecked box draws none.
    QCOMPARE(TextoDaPagina(pdf, 1).count(QStringLiteral("✓")), 1);
}

void TesteRelatorio::variaveisSoNosTextosDoSistema()
{
    // The clock is fixed so that [DataHora], [Data] and [Hora] give known values. It is released
    // right after pagination, before any assertion can return early.
    FixarRelogio(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7)));
    TRelatorio rel = RelatorioDeLinhas(50);
    TBanda titulo(20);
    // With ajustarTamanho and right alignment, the box shrinks to the expanded text and stays
    // anchored at 10 + 100 + 90 = 200 mm.
    titulo.sistema(100, 0, 90, 5, QStringLiteral("[DataHora]"), TFonte(), Qt::AlignRight).ajustarTamanho = true;
    titulo.sistema(0, 6, 90, 5, QStringLiteral("Emitido em [Data] às [Hora], [Paginas] páginas"));
    titulo.texto(0, 12, 90, 5, QStringLiteral("Cliente [Pagina]")); // dado do usuário: fica como está
    rel.titulo = titulo;
    const QVector<TPagina> pags = rel.paginar();
    FixarRelogio(QDateTime());

    const TItemImpresso dataHora = ItemComTexto(pags, QStringLiteral("05/03/2024 14:30:07"));
    QCOMPARE(dataHora.tipo(), TTipoElemento::Texto);
    QVERIFY(qAbs(dataHora.ret().right() - 200) < Tol); // ajustada pelo texto final, presa à direita
    QVERIFY(qAbs(dataHora.ret().width() - dataHora.retTexto.width()) < Tol);
    // [Paginas] becomes 2 because 50 rows overflow page 1's 40.
    QCOMPARE(ItemComTexto(pags, QStringLiteral("Emitido em 05/03/2024 às 14:30:07, 2 páginas")).tipo(),
             TTipoElemento::Texto);
    QCOMPARE(ItemComTexto(pags, QStringLiteral("Cliente [Pagina]")).tipo(), TTipoElemento::Texto);
}

void TesteRelatorio::familiasEquivalentes_data()
{
    // Each row pairs a family used in layouts with the family expected from FamiliaEquivalente.
    QTest::addColumn<QString>("desenho");
    QTest::addColumn<QString>("instalada");

    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Tahoma") << "Tahoma"
                            << "Liberation Sans";
    QTest::newRow("Verdana") << "Verdana"
                             << "Liberation Sans";
    QTest::newRow("Arial Black") << "Arial Black"
                                 << "Liberation Sans";
    QTest::newRow("Arial Narrow") << "Arial Narrow"
                                  << "Liberation Sans Narrow";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
    QTest::newRow("Courier New") << "Courier New"
                                 << "Liberation Mono";
    QTest::newRow("Wingdings") << "Wingdings"
                               << "DejaVu Sans";
}

void TesteRelatorio::familiasEquivalentes()
{
    QFETCH(QString, desenho);
    QFETCH(QString, instalada);
    QCOMPARE(FamiliaEquivalente(desenho), instalada);

    // FonteQt must keep the point size unchanged. Arial Black must come out at least bold.
    const QFont f = FonteQt(TFonte(desenho, 10));
    QCOMPARE(f.pointSizeF(), 10.0);
    if (desenho == QLatin1String("Arial Black"))
        QVERIFY(f.weight() >= QFont::Bold);
    // a estreita sai estreita mesmo sem a Liberation Sans Narrow instalada
    if (desenho == QLatin1String("Arial Narrow")) {
        const QString texto = QStringLiteral("Valor da OS Devolvido");
        const double normal = QFontMetricsF(FonteQt(TFonte(QStringLiteral("Arial"), 10))).horizontalAdvance(texto);
        const double estreita = QFontMetricsF(f).horizontalAdvance(texto);
        // The narrow font must measure under 90% of Arial's width for the same string, whatever
        // FonteQt does to get it.
        QVERIFY2(estreita < normal * 0.9, qPrintable(QStringLiteral("%1 x %2").arg(estreita).arg(normal)));
    }
}

void TesteRelatorio::compostoComDoisPapeis()
{
    TRelatorio largo = RelatorioDeLinhas(30); // A4 deitado: 297 x 210, cabem menos linhas
    largo.nome = QStringLiteral("Largo");
    largo.paisagem = true;
    TRelatorio cupom;
    cupom.nome = QStringLiteral("Cupom");
    cupom.papel = QSizeF(80, 220);
    cupom.margens = QMarginsF(1, 3, 1, 3);
    TBanda t(10);
    t.texto(0, 0, 78, 5, QStringLiteral("SEM VALOR FISCAL"), TFonte(), Qt::AlignHCenter);
    t.sistema(0, 5, 78, 5, QStringLiteral("Página [Pagina] de [Paginas]"));
    cupom.titulo = t;

    // Paginar joins the pages of several reports, and TPagina::relatorio records the source index.
    // In landscape the body ends at 192 mm, so page 1 holds 25 rows and the remaining 5 rows plus
    // the summary go to page 2.
    const QVector<TPagina> pags = Paginar({largo, cupom});
    QCOMPARE(pags.size(), 3);
    QCOMPARE(pags.at(0).relatorio, 0);
    QCOMPARE(pags.at(1).relatorio, 0);
    QCOMPARE(pags.at(2).relatorio, 1);
    QCOMPARE(pags.at(0).tamanho(), QSizeF(297, 210));
    QCOMPARE(pags.at(2).tamanho(), QSizeF(80, 220));
    // cada relatório conta as suas páginas e tem os seus rodapés
    QCOMPARE(ItemComTexto(pags, QStringLiteral("Página 2 de 2")).pagina, 2);
    QCOMPARE(ItemComTexto(pags, QStringLiteral("Página 1 de 1")).pagina, 3);
    // The 78 mm box starts at the 1 mm margin, so its centre is 1 + 39 = 40 mm.
    QCOMPARE(ItemComTexto(pags, QStringLiteral("SEM VALOR FISCAL")).ret().center().x(), 40.0);
    // rodapé do deitado no pé de 210 mm
    QVERIFY(qAbs(ItemComTexto(pags, QStringLiteral("Página 1 de 2")).ret().top() - 193.0) < Tol);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("composto.pdf"));
    QVERIFY(ImprimirEmPdf({largo, cupom}, pdf));
    QCOMPARE(PaginasDoPdf(pdf), 3);
    const QVector<QSizeF> tamanhos = TamanhosDoPdf(pdf);
    QCOMPARE(tamanhos.size(), 3);
    for (int i = 0; i < 2; ++i) {
        // Sizes are compared in points with 1.5 pt of slack for rounding in the PDF page size.
        QVERIFY(qAbs(tamanhos.at(i).width() - Pontos(297)) < 1.5);
        QVERIFY(qAbs(tamanhos.at(i).height() - Pontos(210)) < 1.5);
    }
    QVERIFY(qAbs(tamanhos.at(2).width() - Pontos(80)) < 1.5);
    QVERIFY(qAbs(tamanhos.at(2).height() - Pontos(220)) < 1.5);

    const QString segunda = TextoDaPagina(pdf, 2);
    QVERIFY(segunda.contains(QStringLiteral("Cliente"))); // cabeçalho repetido
    QVERIFY(segunda.contains(QStringLiteral("Linha 30")));
    QVERIFY(segunda.contains(QStringLiteral("Total")));
    QVERIFY(segunda.contains(QStringLiteral("Página 2 de 2")));
    // The title prints only on page 1.
    QVERIFY(!segunda.contains(QStringLiteral("Título do relatório")));
    QVERIFY(TextoDaPagina(pdf, 1).contains(QStringLiteral("Título do relatório")));
    QVERIFY(TextoDaPagina(pdf, 3).contains(QStringLiteral("SEM VALOR FISCAL")));
}

void TesteRelatorio::tamanhoDoPapelNoPdf_data()
{
    QTest::addColumn<QSizeF>("papel");
    QTest::addColumn<bool>("paisagem");

    // The rows include thermal roll sizes with fractional millimetres, besides A4 in both
    // orientations.
    QTest::newRow("A4 em pé") << PapelA4 << false;
    QTest::newRow("A4 deitado") << PapelA4 << true;
    QTest::newRow("80 x 220") << QSizeF(80, 220) << false;
    QTest::newRow("80 x 297,13") << QSizeF(80, 297.13) << false;
    QTest::newRow("79,9 x 196,3") << QSizeF(79.9, 196.3) << false;
    QTest::newRow("79,9 x 131,5") << QSizeF(79.9, 131.5) << false;
    QTest::newRow("80 x 100") << QSizeF(80, 100) << false;
}

void TesteRelatorio::tamanhoDoPapelNoPdf()
{
    QFETCH(QSizeF, papel);
    QFETCH(bool, paisagem);
    TRelatorio rel;
    rel.papel = papel;
    rel.paisagem = paisagem;
    rel.margens = QMarginsF(1, 3, 1, 3);
    TBanda t(10);
    // larguraUtil is the paper width minus the side margins, so this right-aligned text ends at
    // the right margin.
    t.texto(0, 0, rel.larguraUtil(), 5, QStringLiteral("canto"), TFonte(), Qt::AlignRight);
    rel.titulo = t;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("papel.pdf"));
    QVERIFY(ImprimirEmPdf({rel}, pdf));
    const QVector<QSizeF> tamanhos = TamanhosDoPdf(pdf);
    QCOMPARE(tamanhos.size(), 1);
    // Landscape swaps width and height.
    const QSizeF esperado = paisagem ? papel.transposed() : papel;
    QVERIFY2(qAbs(tamanhos.first().width() - Pontos(esperado.width())) < 1.5 &&
                 qAbs(tamanhos.first().height() - Pontos(esperado.height())) < 1.5,
             qPrintable(QStringLiteral("%1 x %2").arg(tamanhos.first().width()).arg(tamanhos.first().height())));

    // o texto preso à margem direita fica dentro da folha, junto da borda
    const QString saida = Executar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The -bbox output lists each word with xMin and xMax in points. This takes the word whose
    // content is exactly "canto".
    const QRegularExpression re(QStringLiteral("xMin=\"([\\d.]+)\"[^>]*xMax=\"([\\d.]+)\"[^>]*>canto<"));
    const auto m = re.match(saida);
    QVERIFY2(m.hasMatch(), qPrintable(saida));
    const double xMax = m.captured(2).toDouble();
    // The word must end at the paper width minus the 1 mm right margin, e.g. 80 mm → 79 mm ≈
    // 223.94 pt.
    QVERIFY2(qAbs(xMax - Pontos(esperado.width() - 1)) < 1.5, qPrintable(QString::number(xMax)));
}

void TesteRelatorio::pdfEmPastaInexistente()
{
    // A path inside folders that do not exist must make ImprimirEmPdf return false.
    QVERIFY(!ImprimirEmPdf({RelatorioDeLinhas(1)}, QStringLiteral("/nao/existe/pasta/relatorio.pdf")));
}

// O PDF recebe os glifos montados na paginação; pintar pelo texto (como a visualização faz) tem de
// dar a mesma folha e o mesmo texto selecionável.
void TesteRelatorio::glifosProntosComoOTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("familia");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<int>("alinhamento");
    QTest::addColumn<bool>("memo");

    // The rows cover left, right and centred text, styles, several lines, a memo, trailing spaces
    // and tabs.
    const int direita = int(Qt::AlignRight | Qt::AlignTop);
    const int centro = int(Qt::AlignCenter);
    QTest::newRow("nome à esquerda") << "JOSÉ DA CONCEIÇÃO AVTAR"
                                     << "Arial" << 0 << int(Qt::AlignLeft) << false;
    QTest::newRow("valor à direita") << "1.234.567,89"
                                     << "Arial" << 0 << direita << false;
    QTest::newRow("centrado, negrito") << "Relatório de Vendas"
                                       << "Arial" << int(TFonte::Negrito) << centro << false;
    QTest::newRow("Narrow (estreitada)") << "Valor da OS Devolvido"
                                         << "Arial Narrow" << int(TFonte::Negrito) << direita << false;
    QTest::newRow("itálico sublinhado") << "Período : 01/11/2026 à 30/11/2026"
                                        << "Times New Roman" << int(TFonte::Italico | TFonte::Sublinhado)
                                        << int(Qt::AlignLeft) << false;
    QTest::newRow("várias linhas à direita") << "PRIMEIRA LINHA\nsegunda\n\núltima linha mais longa"
                                             << "Courier New" << 0 << direita << false;
    QTest::newRow("memo centrado") << "AUTORIZO A VENDA OU DOAÇÃO DO MEU APARELHO SE EU NÃO FIZER A RETIRADA "
                                      "DELE ATÉ : 05/06/2024"
                                   << "Arial" << int(TFonte::Negrito) << centro << true;
    QTest::newRow("espaços no fim, à direita") << "TEXTO   "
                                               << "Arial" << 0 << direita << false;
    QTest::newRow("tabulação") << "A\tB\tC"
                               << "Arial" << 0 << int(Qt::AlignLeft) << false;
}

void TesteRelatorio::glifosProntosComoOTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, familia);
    QFETCH(int, estilo);
    QFETCH(int, alinhamento);
    QFETCH(bool, memo);

    TRelatorio rel;
    rel.margens = QMarginsF(10, 10, 10, 10);
    TBanda b(60);
    // Depending on the row, the large element is a memo or a plain text, with a border so that its
    // box also shows in the image.
    TElemento& e = memo ? b.memo(20, 5, 70, 40, texto, TFonte(familia, 11, estilo, QColor(20, 60, 140)),
                                 Qt::Alignment(alinhamento))
                        : b.texto(20, 5, 120, 40, texto, TFonte(familia, 11, estilo, QColor(20, 60, 140)),
                                  Qt::Alignment(alinhamento));
    e.borda = true;
    // uma linha de relatório ao lado: textos seguidos, os de mesma fonte e cor vão numa chamada só
    b.texto(0, 48, 60, 5, texto, TFonte(familia, 9, estilo));
    b.texto(60, 48, 30, 5, QStringLiteral("19748"), TFonte(familia, 9, estilo), Qt::AlignRight);
    // The red amount breaks the run of equal font and colour, so the row mixes grouped and
    // separate texts.
    b.texto(95, 48, 45, 5, QStringLiteral("1.430,00"), TFonte(familia, 9, estilo, Qt::red), Qt::AlignRight);
    b.texto(140, 48, 50, 5, QStringLiteral("Total"), TFonte(familia, 9, estilo), Qt::AlignHCenter);
    rel.titulo = b;
    const QVector<TPagina> paginas = rel.paginar();
    // In this copy each text's montadas is cleared, so that PDF is painted from the text itself.
    // The other PDF uses the glyphs prepared during pagination.
    QVector<TPagina> peloTexto = paginas;
    int textos = 0;
    for (TPagina& p : peloTexto)
        for (TItemImpresso& i : p.itens)
            if (i.tipo() == TTipoElemento::Texto) {
                i.montadas.clear();
                ++textos;
            }
    // Five texts: the large element plus the four in the row.
    QCOMPARE(textos, 5);

    QTemporaryDir dir;
    const QString glifos = dir.filePath(QStringLiteral("glifos.pdf"));
    const QString comoTexto = dir.filePath(QStringLiteral("texto.pdf"));
    QVERIFY(ImprimirEmPdf(paginas, glifos));
    QVERIFY(ImprimirEmPdf(peloTexto, comoTexto));
    const QImage a = ImagemDaPagina(glifos);
    const QImage t = ImagemDaPagina(comoTexto);
    // Both images must exist and be the same size before pixels are compared.
    QVERIFY(!a.isNull() && a.size() == t.size());
    int diferentes = 0;
    int tinta = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            diferentes += a.pixel(x, y) != t.pixel(x, y);
            // Counts non-white pixels, because two blank pages would also show zero differences.
            tinta += a.pixel(x, y) != qRgb(255, 255, 255);
        }
    QVERIFY2(tinta > 200, "nada foi pintado");
    QCOMPARE(diferentes, 0);
    // The extracted text must match too, so the glyph path keeps the text selectable.
    QCOMPARE(TextoDaPagina(glifos, 1), TextoDaPagina(comoTexto, 1));
}

void TesteRelatorio::escolherImpressora_data()
{
    QTest::addColumn<QString>("pedida");
    QTest::addColumn<QStringList>("instaladas");
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<QString>("escolhida");

    // The rows use three installed names. Name matching is by exact text, and the default counts
    // only if it is installed.
    const QStringList tres{"Termica", "Laser", "PDF"};
    QTest::newRow("pedida instalada") << "Laser" << tres << "PDF"
                                      << "Laser";
    QTest::newRow("pedida é a primeira da lista") << "Termica" << tres << "PDF"
                                                  << "Termica";
    QTest::newRow("pedida não instalada: a padrão") << "Antiga" << tres << "PDF"
                                                    << "PDF";
    // This requested name is not installed, so the default, Laser, is chosen.
    QTest::newRow("valor padrão do ini: a padrão") << "Erro ao ler o valor" << tres << "Laser"
                                                   << "Laser";
    // "laser" does not match "Laser", so the comparison is case-sensitive.
    QTest::newRow("nome comparado como texto exato") << "laser" << tres << "PDF"
                                                     << "PDF";
    QTest::newRow("sem pedida: a padrão") << "" << tres << "Laser"
                                          << "Laser";
    // When neither the requested printer nor the default is usable, the first installed printer is
    // chosen.
    QTest::newRow("sem padrão: a primeira") << "Antiga" << tres << ""
                                            << "Termica";
    QTest::newRow("padrão que sumiu: a primeira") << "Antiga" << tres << "Removida"
                                                  << "Termica";
    // With no printer installed, the result is an empty name.
    QTest::newRow("nenhuma instalada") << "Laser" << QStringList() << ""
                                       << "";
}

void TesteRelatorio::escolherImpressora()
{
    QFETCH(QString, pedida);
    QFETCH(QStringList, instaladas);
    QFETCH(QString, padrao);
    QFETCH(QString, escolhida);
    QCOMPARE(EscolherImpressora(pedida, instaladas, padrao), escolhida);
}

void TesteRelatorio::imprimirNaImpressora_data()
{
    QTest::addColumn<QStringList>("instaladas");
    QTest::addColumn<QString>("pedida");
    QTest::addColumn<int>("copias");
    QTest::addColumn<bool>("visualizacao");
    QTest::addColumn<QString>("impressora");
    QTest::addColumn<int>("copiasEnviadas");

    const QStringList duas{"Termica", "Laser"};
    // Columns: installed printers, requested printer, copies asked, and the expected preview flag,
    // printer and copies sent. The default printer is always Laser.
    QTest::newRow("na pedida, duas cópias") << duas << "Termica" << 2 << false << "Termica" << 2;
    QTest::newRow("não instalada: na padrão") << duas << "Sumiu" << 1 << false << "Laser" << 1;
    // A request for zero copies is sent as one.
    QTest::newRow("zero cópias vira uma") << duas << "Laser" << 0 << false << "Laser" << 1;
    // With nothing installed, the job goes to preview with an empty printer name, and the
    // no-printer message is shown.
    QTest::newRow("nenhuma instalada: na tela") << QStringList() << "Laser" << 1 << true << "" << 1;
}

void TesteRelatorio::imprimirNaImpressora()
{
    QFETCH(QStringList, instaladas);
    QFETCH(QString, pedida);
    QFETCH(int, copias);
    QFETCH(bool, visualizacao);
    QFETCH(QString, impressora);
    QFETCH(int, copiasEnviadas);

    // criarModulo is false, so the environment starts without the data module. The destination
    // writes its PDFs into the temporary folder.
    OpcoesAmbiente opcoes;
    opcoes.criarModulo = false;
    AmbienteTeste ambiente(opcoes);
    TDestinoEmArquivos destino(ambiente.pastaTemporaria());
    destino.instaladas = instaladas;
    destino.padrao = QStringLiteral("Laser");
    InstalarDestinoImpressao(&destino);

    TRelatorio rel = RelatorioDeLinhas(45);
    rel.nome = QStringLiteral("Vendas do dia");
    ImprimirNaImpressora({rel}, pedida, copias);
    // The destination is removed before the assertions, so a failing check cannot leave it
    // installed for the next test.
    InstalarDestinoImpressao(nullptr);

    QCOMPARE(destino.trabalhos().size(), 1);
    const TTrabalhoImpressao t = destino.trabalhos().first();
    QCOMPARE(t.visualizacao, visualizacao);
    QCOMPARE(t.impressora, impressora);
    QCOMPARE(t.copias, copiasEnviadas);
    QCOMPARE(t.titulo, QStringLiteral("Vendas do dia"));
    // 45 rows make 2 pages: 40 on the first page and 5 plus the summary on the second.
    QCOMPARE(t.paginas.size(), 2);
    QCOMPARE(PaginasDoPdf(t.pdf), 2);
    QVERIFY(TextoDaPagina(t.pdf, 2).contains(QStringLiteral("Linha 45")));
    // Only the preview case shows the no-printer message.
    QCOMPARE(ambiente.dialogos().mensagens(), visualizacao ? QStringList{MensagemSemImpressora()} : QStringList());
}

void TesteRelatorio::visualizacaoReal()
{
    OpcoesAmbiente opcoes;
    opcoes.criarModulo = false;
    AmbienteTeste ambiente(opcoes);
    // With no destination installed, Visualizar opens a print preview dialog, and the hook below
    // receives it.
    InstalarDestinoImpressao(nullptr);

    TRelatorio cupom;
    cupom.papel = QSizeF(80, 100);
    cupom.margens = QMarginsF(3, 3, 3, 3);
    TBanda t(10);
    t.texto(0, 0, 74, 5, QStringLiteral("Pedido de Compra"), TFonte(), Qt::AlignHCenter);
    cupom.titulo = t;

    int paginasNaTela = -1;
    QString tipo;
    // The hook receives the dialog that would be shown, records its class, forces the preview to
    // render so it can count pages, and returns Rejected as the dialog's result.
    ambiente.dialogos().aoAbrirJanela([&](QDialog* janela) {
        tipo = QString::fromLatin1(janela->metaObject()->className());
        if (auto* previa = janela->findChild<QPrintPreviewWidget*>()) {
            previa->updatePreview();
            paginasNaTela = previa->pageCount();
        }
        return int(QDialog::Rejected);
    });
    Visualizar({RelatorioDeLinhas(45), cupom}, QStringLiteral("Fechamento"));

    QCOMPARE(tipo, QStringLiteral("QPrintPreviewDialog"));
    QCOMPARE(ambiente.dialogos().janelasAbertas(), QStringList{QStringLiteral("dlg_Visualizacao")});
    QCOMPARE(ambiente.dialogos().mostrados().last().titulo, QStringLiteral("Fechamento"));
    // The 45-row report gives 2 pages and the receipt 1, so 3 in total.
    QCOMPARE(paginasNaTela, 3);
    // No expected dialog is left pending.
    QVERIFY(ambiente.dialogos().pendencias().isEmpty());
}

// Uma amostra com todos os elementos, em PDF e PNG, para olhar (fica na pasta de build).
void TesteRelatorio::amostraEmPng()
{
    QImage logo(160, 50, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    {
        // The painter lives in its own block, so painting ends before the logo is used.
        QPainter p(&logo);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 20, QFont::Bold));
        p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("LOGO"));
    }
    FixarRelogio(QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
    TRelatorio rel = RelatorioDeLinhas(50);
    rel.nome = QStringLiteral("Amostra");
    rel.fundosAlternados = {CorPrata(), QColor(Qt::white)};
    TBanda titulo(42);
    titulo.bordas = TBanda::BordaTopo;
    // MmDePixels turns pixel sizes into millimetres, so the border and the 160x50 logo keep their
    // pixel proportions on paper.
    titulo.espessuraBordas = MmDePixels(2);
    titulo.figura(QRectF(0, 2, MmDePixels(160), MmDePixels(50)), logo);
    titulo.sistema(100, 2, 90, 5, QStringLiteral("[DataHora]"), TFonte(), Qt::AlignRight);
    titulo.texto(50, 8, 140, 8, QStringLiteral("Relatório de ORDENS FECHADAS"),
                 TFonte(QStringLiteral("Arial"), 16, TFonte::Negrito));
    titulo.texto(0, 18, 190, 5, QStringLiteral("Período : 15/01/2024 à 02/02/2024"),
                 TFonte(QStringLiteral("Times New Roman"), 10), Qt::AlignHCenter);
    TElemento& caixa = titulo.texto(0, 25, 90, 9, QStringLiteral("Ordem de Serviço : 1234"),
                                    TFonte(QStringLiteral("Arial Black"), 12), Qt::AlignCenter);
    caixa.corFundo = QColor(Qt::lightGray);
    caixa.borda = true;
    titulo.marcacao(QRectF(100, 26, 4, 4), true);
    titulo.texto(105, 26, 40, 5, QStringLiteral("Sem CHIP"), TFonte(QStringLiteral("Arial"), 9, TFonte::Negrito));
    titulo.marcacao(QRectF(145, 26, 4, 4), false);
    titulo.texto(150, 26, 40, 5, QStringLiteral("Não liga"), TFonte(QStringLiteral("Arial"), 9));
    titulo.memo(100, 31, 90, 10,
                QStringLiteral("AUTORIZO A VENDA OU DOAÇÃO DO MEU APARELHO SE EU NÃO FIZER A RETIRADA "
                               "DELE ATÉ : 05/06/2024"),
                TFonte(QStringLiteral("Arial"), 8, TFonte::Negrito));
    titulo.linhaVertical(95, 25, 16);
    rel.titulo = titulo;

    // The sample is written next to the test executable, outside any temporary folder, so it stays
    // on disk.
    const QString pasta = QCoreApplication::applicationDirPath() + QStringLiteral("/amostra_relatorio");
    QDir().mkpath(pasta);
    const QString pdf = pasta + QStringLiteral("/amostra.pdf");
    QVERIFY(ImprimirEmPdf({rel}, pdf));
    // The clock is released only after the PDF is written.
    FixarRelogio(QDateTime());
    QCOMPARE(PaginasDoPdf(pdf), 2);
    QProcess png;
    // Without -singlefile, pdftoppm appends the page number, which is why amostra-1.png is the
    // file expected below.
    png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf,
                                           pasta + QStringLiteral("/amostra")});
    QVERIFY(png.waitForFinished(30000));
    QCOMPARE(png.exitCode(), 0);
    QVERIFY(QFile::exists(pasta + QStringLiteral("/amostra-1.png")));
    const QString texto = TextoDaPagina(pdf, 1);
    // The fixed date and time printed on page 1 shows that [DataHora] was filled from the fixed
    // clock.
    QVERIFY(texto.contains(QStringLiteral("05/03/2024 18:00:00")));
    QVERIFY(texto.contains(QStringLiteral("Ordem de Serviço : 1234")));
}

REGISTRAR_TESTE(TesteRelatorio)
#include "tst_relatorio.moc"
