/*
 * Lays out banded reports on pages measured in millimetres. A report supplies optional title,
 * column-header, per-row detail and sub-detail, summary and footer bands. TPaginador composes each
 * band into positioned items, stacks them down the page and starts a new page when a body band
 * would run into the footer. On each new page it repeats the column header. Text is measured and
 * shaped at a fixed resolution through per-font caches, and the caches of shaped lines are cleared
 * after each Paginar call. Fields holding page or date variables are rewritten once the page count
 * of their report is known.
 */
#include "printing/u_Relatorio.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/u_Relogio.h"
#include "core/u_Valores.h"
#include "printing/u_TextoMontado.h"

namespace {

constexpr double Folga = 0.001; // mm: tolerância das comparações de posição

// A 1×1 image set to ResolucaoMedida dpi serves as the measuring device. Font metrics and glyph
// layout therefore come out the same whatever screen is attached.
const QImage& DispositivoMedida()
{
    static const QImage imagem = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // Inches to metres: at 600 dpi this is 600 / 0.0254 ≈ 23622 dots per metre.
        const int pontosPorMetro = qRound(ResolucaoMedida / 0.0254);
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    return imagem;
}

// Converts device points to millimetres; at 600 dpi one point is 25.4 / 600 ≈ 0.042 mm.
constexpr double MmPorPontoMedida = 25.4 / ResolucaoMedida;

// The font, its metrics on the measuring device and a cache of shaped lines keyed by exact text.
// One instance is shared by every element that uses the same font key.
struct TMedidas
{
    explicit TMedidas(const QFont& fonte) : fonte(fonte), metricas(fonte, &DispositivoMedida()) {}

    double alturaLinha() const { return metricas.lineSpacing() * MmPorPontoMedida; }

    // A linha montada uma vez por paginação (glifos e largura); um relatório longo repete muitos
    // textos (valores, datas, títulos das colunas em cada página). O que já saiu nos itens fica com eles.
    std::shared_ptr<const TLinhaMontada> montar(const QString& texto) const
    {
        auto it = montadas.constFind(texto);
        if (it != montadas.constEnd())
            return *it;
        auto linha = std::make_shared<TLinhaMontada>();
        // A tabbed line keeps montada false and carries no glyphs, only the measured width.
        if (texto.contains(QLatin1Char('\t'))) {
            // a tabulação depende do retângulo da pintura: só a medida
            linha->largura = metricas.horizontalAdvance(texto) * MmPorPontoMedida;
        } else {
            // os glifos que o pintor montaria na mesma resolução; a largura da linha é a mesma da
            // medida pelas métricas (espaços do fim incluídos)
            QTextLayout layout(texto, fonte, &DispositivoMedida());
            QTextOption opcao;
            opcao.setWrapMode(QTextOption::ManualWrap);
            layout.setTextOption(opcao);
            layout.setCacheEnabled(true); // sem isso os glifos são montados de novo para glyphRuns()
            layout.beginLayout();
            QTextLine l = layout.createLine();
            if (l.isValid())
                l.setPosition(QPointF(0, 0));
            layout.endLayout();
            // If no line could be created, the width is 0.
            linha->largura = l.isValid() ? l.horizontalAdvance() * MmPorPontoMedida : 0;
            linha->glifos = layout.glyphRuns();
            linha->montada = true;
        }
        // The shared pointer is held both by the cache and by the items. Clearing the cache later
        // leaves the items' copies alive.
        return *montadas.insert(texto, linha);
    }

    // Quebra nas palavras (ou no meio da palavra que não cabe sozinha), respeitando as quebras do texto.
    QStringList quebrar(const QString& texto, double larguraMm) const
    {
        QString t = texto;
        t.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
        // Explicit breaks become Unicode line separators, so QTextLayout breaks there while
        // treating the text as a single paragraph.
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(t, fonte, &DispositivoMedida());
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opcao);
        QStringList linhas;
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            // Each line gets the target width converted from millimetres to device points.
            linha.setLineWidth(larguraMm / MmPorPontoMedida);
            QString parte = t.mid(linha.textStart(), linha.textLength());
            // Trailing spaces and the separator are dropped, so they add nothing to right or
            // centre alignment.
            while (!parte.isEmpty() && (parte.back() == QChar::LineSeparator || parte.back().isSpace()))
                parte.chop(1);
            linhas << parte;
        }
        layout.endLayout();
        return linhas;
    }

    QFont fonte;
    QFontMetricsF metricas;
    mutable QHash<QString, std::shared_ptr<const TLinhaMontada>> montadas;
};

bool FamiliaInstalada(const QString& familia)
{
    // a consulta ao banco de fontes custa caro e as famílias não mudam durante a execução
    static QHash<QString, bool> instaladas;
    auto it = instaladas.constFind(familia);
    if (it == instaladas.constEnd())
        it = instaladas.insert(familia, QFontDatabase::hasFamily(familia));
    return *it;
}

// Chave das fontes do desenho (a cor não muda a fonte). Montar um texto com o tamanho a cada
// item custava mais que medir o próprio texto.
struct TChaveFonte
{
    QString familia;
    double pontos;
    int estilo;

    explicit TChaveFonte(const TFonte& f)
        : familia(f.familia), pontos(f.pontos),
          estilo((f.negrito ? TFonte::Negrito : 0) | (f.italico ? TFonte::Italico : 0) |
                 (f.sublinhado ? TFonte::Sublinhado : 0))
    {
    }
    bool operator==(const TChaveFonte& o) const
    {
        // Doubles are compared exactly, so 8 and 8.0001 points are different keys with separate
        // caches.
        return pontos == o.pontos && estilo == o.estilo && familia == o.familia;
    }
};

size_t qHash(const TChaveFonte& c, size_t semente = 0)
{
    return qHashMulti(semente, c.familia, c.pontos, c.estilo);
}

// Medidas por fonte: um relatório de muitas páginas repete poucas fontes, e montar a fonte e as
// métricas de novo a cada texto passa pelo fontconfig toda vez.
QHash<TChaveFonte, std::shared_ptr<TMedidas>>& TodasAsMedidas()
{
    static QHash<TChaveFonte, std::shared_ptr<TMedidas>> medidas;
    return medidas;
}

// TMedidas lives on the heap behind a shared pointer. The returned reference therefore stays valid
// when the hash grows and rehashes.
const TMedidas& MedidasDe(const TFonte& fonte)
{
    auto& medidas = TodasAsMedidas();
    const TChaveFonte chave(fonte);
    auto it = medidas.constFind(chave);
    if (it == medidas.constEnd())
        it = medidas.insert(chave, std::make_shared<TMedidas>(FonteQt(fonte)));
    return **it;
}

// As linhas montadas valem para uma paginação: a memória não cresce com os relatórios do dia.
void EsquecerLinhasMontadas()
{
    // Only shaped lines are dropped; fonts and metrics stay for the next report.
    for (const auto& m : std::as_const(TodasAsMedidas()))
        m->montadas.clear();
}

// Acerta linhas, bloco e tamanho de um texto. 'crescer': a altura aumenta para caber tudo;
// senão ficam só as linhas que cabem na altura (pelo menos uma).
void ComporTexto(TItemImpresso& item, bool crescer)
{
    TElemento& e = item.elemento;
    const TMedidas& medidas = MedidasDe(e.fonte);
    const double alturaLinha = medidas.alturaLinha();

    QStringList linhas;
    if (!e.texto.isEmpty()) {
        // Wrapping happens only for memo text that is not auto-sized and has a positive width.
        // Otherwise lines break only at explicit newlines.
        if (e.quebrarLinhas && !e.ajustarTamanho && e.ret.width() > Folga)
            linhas = medidas.quebrar(e.texto, e.ret.width());
        else {
            QString t = e.texto;
            t.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
            linhas = t.split(QLatin1Char('\n'));
        }
    }

    QVector<std::shared_ptr<const TLinhaMontada>> montadas;
    montadas.reserve(linhas.size());
    double larguraBloco = 0;
    for (const QString& l : linhas) {
        montadas << medidas.montar(l);
        larguraBloco = std::max(larguraBloco, montadas.last()->largura);
    }

    // Auto-size shrinks or grows the box to the widest line while keeping the aligned edge fixed.
    // Example: left 10, width 50, block 30, right-aligned. The left edge moves to 30 and the width
    // becomes 30, so the right edge stays at 60.
    if (e.ajustarTamanho) {
        const double antes = e.ret.width();
        if (e.alinhamento & Qt::AlignRight)
            e.ret.setLeft(e.ret.left() + antes - larguraBloco);
        else if (e.alinhamento & Qt::AlignHCenter)
            e.ret.setLeft(e.ret.left() + (antes - larguraBloco) / 2);
        e.ret.setWidth(larguraBloco);
    }

    const double necessaria = linhas.size() * alturaLinha;
    // A zero-height box always takes the needed height; so does a growing band whose text
    // overflows. Otherwise an overflow is cut below.
    if (e.ret.height() <= Folga || (crescer && necessaria > e.ret.height() + Folga))
        e.ret.setHeight(necessaria);
    else if (necessaria > e.ret.height() + Folga) {
        // Folga absorbs rounding, so 12 / 4 = 2.9999 still fits three lines. Example: height 10
        // with 4 mm lines gives floor(2.5) = 2 lines. At least one line is always kept.
        const int cabem = std::max(1, int(std::floor(e.ret.height() / alturaLinha + Folga)));
        linhas = linhas.mid(0, cabem);
        montadas = montadas.mid(0, cabem);
        larguraBloco = 0;
        for (const auto& m : montadas)
            larguraBloco = std::max(larguraBloco, m->largura);
    }

    // The text block is then placed inside the box by the vertical and horizontal alignment flags.
    const double alturaBloco = linhas.size() * alturaLinha;
    double topo = e.ret.top();
    if (e.alinhamento & Qt::AlignVCenter)
        topo += (e.ret.height() - alturaBloco) / 2;
    else if (e.alinhamento & Qt::AlignBottom)
        topo = e.ret.bottom() - alturaBloco;
    double esquerda = e.ret.left();
    if (e.alinhamento & Qt::AlignRight)
        esquerda = e.ret.right() - larguraBloco;
    else if (e.alinhamento & Qt::AlignHCenter)
        esquerda += (e.ret.width() - larguraBloco) / 2;

    item.linhas = linhas;
    item.montadas = montadas;
    item.retTexto = QRectF(esquerda, topo, larguraBloco, alturaBloco);
}

// Figura com proporção mantida: centrada no espaço dado.
QRectF RetDaFigura(const QRectF& espaco, const QImage& imagem)
{
    // Example: a 200×100 image in a 50×50 space scales to 50×25 and starts 12.5 mm down.
    QSizeF tamanho = QSizeF(imagem.size()).scaled(espaco.size(), Qt::KeepAspectRatio);
    return QRectF(espaco.left() + (espaco.width() - tamanho.width()) / 2,
                  espaco.top() + (espaco.height() - tamanho.height()) / 2, tamanho.width(), tamanho.height());
}

// A band after composition: its final height and the items positioned relative to the band's
// top-left corner.
struct TBandaComposta
{
    double altura = 0;
    QVector<TItemImpresso> itens;    // posições relativas à banda
    QHash<int, TElemento> originais; // dos itens com variáveis: o elemento antes de composto
};

TBandaComposta ComporBanda(const TBanda& banda, TTipoBanda tipo, int linha, int subLinha, double largura,
                           const QColor& fundoAlternado)
{
    auto novoItem = [&](TTipoElemento tipoElemento, const QRectF& ret) {
        TItemImpresso item;
        item.banda = tipo;
        item.linha = linha;
        item.subLinha = subLinha;
        item.elemento.tipo = tipoElemento;
        item.elemento.ret = ret;
        item.elemento.espessura = banda.espessuraBordas;
        return item;
    };

    // os itens são montados no lugar: fundo, conteúdo, bordas (o fundo ganha a altura no fim)
    TBandaComposta c;
    // Five extra slots cover the background plus up to four border lines.
    c.itens.reserve(banda.elementos.size() + 5);
    // A valid alternating row colour replaces the band's own background.
    const QColor fundo = fundoAlternado.isValid() ? fundoAlternado : banda.fundo;
    if (fundo.isValid()) {
        c.itens << novoItem(TTipoElemento::Quadro, QRectF());
        c.itens.last().elemento.corFundo = fundo;
        c.itens.last().fundoDeBanda = true;
    }
    const int primeiroConteudo = int(c.itens.size());
    double baseOriginal = 0;
    double baseComposta = 0;
    for (const TElemento& e : banda.elementos) {
        if (e.tipo == TTipoElemento::Figura && e.imagem.isNull() && !e.borda && !e.corFundo.isValid())
            continue; // moldura vazia de figura não aparece no papel
        c.itens.emplaceBack();
        TItemImpresso& item = c.itens.last();
        item.banda = tipo;
        item.linha = linha;
        item.subLinha = subLinha;
        item.elemento = e;
        // baseOriginal is the lowest bottom among fixed elements before composition. baseComposta
        // is the same after text has grown. Stretching elements take part in neither.
        if (!e.esticarComBanda)
            baseOriginal = std::max(baseOriginal, e.ret.bottom());
        switch (e.tipo) {
        case TTipoElemento::Texto:
            ComporTexto(item, banda.crescer);
            break;
        case TTipoElemento::Figura:
            if (e.manterProporcao && !e.imagem.isNull())
                item.elemento.ret = RetDaFigura(e.ret, e.imagem);
            break;
        case TTipoElemento::Marcacao: {
            const double lado = std::min(e.ret.width(), e.ret.height());
            item.elemento.ret.setSize(QSizeF(lado, lado));
            break;
        }
        case TTipoElemento::Linha:
        case TTipoElemento::Quadro:
            break;
        }
        if (!e.esticarComBanda)
            baseComposta = std::max(baseComposta, item.elemento.ret.bottom());
        if (e.variaveis)
            c.originais.insert(int(c.itens.size()) - 1, e);
    }
    c.altura = banda.altura;
    if (banda.crescer && baseComposta > baseOriginal + Folga)
        c.altura = std::max(banda.altura, baseComposta + std::max(0.0, banda.altura - baseOriginal));
    for (int i = primeiroConteudo; i < c.itens.size(); ++i) {
        TItemImpresso& item = c.itens[i];
        // Stretching elements grow by the same amount as the band, 10 in the example above.
        if (item.elemento.esticarComBanda)
            item.elemento.ret.setHeight(item.elemento.ret.height() + c.altura - banda.altura);
    }
    if (fundo.isValid())
        c.itens.first().elemento.ret = QRectF(0, 0, largura, c.altura);

    // Borders are appended after the content, so they come later in the item list than everything
    // else in the band.
    if (banda.bordas & TBanda::BordaTopo)
        c.itens << novoItem(TTipoElemento::Linha, QRectF(0, 0, largura, 0));
    if (banda.bordas & TBanda::BordaBase)
        c.itens << novoItem(TTipoElemento::Linha, QRectF(0, c.altura, largura, 0));
    if (banda.bordas & TBanda::BordaEsquerda)
        c.itens << novoItem(TTipoElemento::Linha, QRectF(0, 0, 0, c.altura));
    if (banda.bordas & TBanda::BordaDireita)
        c.itens << novoItem(TTipoElemento::Linha, QRectF(largura, 0, 0, c.altura));
    return c;
}

QString TrocarVariaveis(QString modelo, int pagina, int paginas, const QDateTime& momento)
{
    // The same date and time are used on every page of a report, and [Pagina] is the page number
    // within that report.
    const QString data = TextoDeData(momento.date());
    const QString hora = momento.time().toString(QStringLiteral("HH:mm:ss"));
    modelo.replace(QLatin1String("[Paginas]"), QString::number(paginas));
    modelo.replace(QLatin1String("[Pagina]"), QString::number(pagina));
    modelo.replace(QLatin1String("[DataHora]"), data + QLatin1Char(' ') + hora);
    modelo.replace(QLatin1String("[Data]"), data);
    modelo.replace(QLatin1String("[Hora]"), hora);
    return modelo;
}

// Paginação de um relatório; acrescenta as páginas em 'paginas'.
class TPaginador
{
public:
    // m_primeira is the index where this report's pages begin in the shared vector. Several
    // reports can then share one vector while each keeps its own page numbers.
    TPaginador(const TRelatorio& rel, int indice, QVector<TPagina>& paginas)
        : m_rel(rel), m_indice(indice), m_paginas(paginas), m_primeira(paginas.size())
    {
    }

    void executar()
    {
        novaPagina();
        if (m_rel.titulo)
            colocar(*m_rel.titulo, TTipoBanda::Titulo);
        if (m_rel.cabecalho)
            colocar(*m_rel.cabecalho, TTipoBanda::Cabecalho, -1, -1, QColor(), false);
        if (m_rel.detalhe) {
            const int cores = int(m_rel.fundosAlternados.size());
            for (int i = 0; i < m_rel.quantidadeLinhas; ++i) {
                colocar(m_rel.detalhe(i), TTipoBanda::Detalhe, i, -1,
                        cores > 0 ? m_rel.fundosAlternados.at(i % cores) : QColor());
                if (m_rel.subDetalhe) {
                    const QVector<TBanda> subs = m_rel.subDetalhe(i);
                    for (int s = 0; s < subs.size(); ++s)
                        colocar(subs.at(s), TTipoBanda::SubDetalhe, i, s);
                }
            }
        }
        if (m_rel.sumario)
            colocar(*m_rel.sumario, TTipoBanda::Sumario);
        fecharPagina();
        // Variables are resolved before the partition below, because the partition reorders items
        // and the stored item indexes would then point at the wrong items.
        trocarVariaveis();
        // o fundo de uma banda não pode cobrir a linha de baixo da anterior
        for (int i = m_primeira; i < m_paginas.size(); ++i) {
            auto& itens = m_paginas[i].itens;
            // The stable partition moves backgrounds ahead of all other items and keeps the
            // relative order within each group.
            std::stable_partition(itens.begin(), itens.end(),
                                  [](const TItemImpresso& item) { return item.fundoDeBanda; });
        }
    }

private:
    // A text field with variables: where its item sits and the element before composition, used to
    // recompose it once the total is known.
    struct TVariavel
    {
        int pagina; // índice em m_paginas
        int item;
        TElemento original; // já na posição absoluta
    };

    TPagina& atual() { return m_paginas.last(); }

    void novaPagina()
    {
        TPagina p;
        p.relatorio = m_indice;
        // One-based number within this report.
        p.numero = int(m_paginas.size()) - m_primeira + 1;
        p.papel = m_rel.papel;
        p.paisagem = m_rel.paisagem;
        m_paginas << p;
        m_y = m_rel.margens.top();
        m_corpoVazio = true;
        m_limite = m_rel.tamanhoFolha().height() - m_rel.margens.bottom();
        if (m_rel.rodape)
            m_limite -= compor(*m_rel.rodape, TTipoBanda::Rodape, -1, -1, QColor()).altura;
    }

    void fecharPagina()
    {
        if (!m_rel.rodape)
            return;
        TBandaComposta c = compor(*m_rel.rodape, TTipoBanda::Rodape, -1, -1, QColor());
        // The footer is pinned to the bottom margin and does not move m_y.
        const double y = m_rel.tamanhoFolha().height() - m_rel.margens.bottom() - c.altura;
        acrescentar(std::move(c), y, false);
    }

    TBandaComposta compor(const TBanda& banda, TTipoBanda tipo, int linha, int subLinha, const QColor& fundo)
    {
        return ComporBanda(banda, tipo, linha, subLinha, m_rel.larguraUtil(), fundo);
    }

    // 'corpo': banda que conta como conteúdo da página (o cabeçalho de colunas sozinho não conta).
    void colocar(const TBanda& banda, TTipoBanda tipo, int linha = -1, int subLinha = -1,
                 const QColor& fundo = QColor(), bool corpo = true)
    {
        TBandaComposta c = compor(banda, tipo, linha, subLinha, fundo);
        // Banda maior que a página inteira vai assim mesmo, para não repetir páginas sem fim.
        if (corpo && !m_corpoVazio && m_y + c.altura > m_limite + Folga) {
            fecharPagina();
            novaPagina();
            if (m_rel.cabecalho)
                acrescentar(compor(*m_rel.cabecalho, TTipoBanda::Cabecalho, -1, -1, QColor()), m_y);
        }
        acrescentar(std::move(c), m_y);
        if (corpo)
            m_corpoVazio = false;
    }

    // 'avancar': a banda ocupa o espaço (o rodapé fica no pé, fora do fluxo).
    void acrescentar(TBandaComposta&& c, double y, bool avancar = true)
    {
        const QPointF origem(m_rel.margens.left(), y);
        TPagina& p = atual();
        for (int i = 0; i < c.itens.size(); ++i) {
            TItemImpresso& item = c.itens[i];
            item.relatorio = m_indice;
            item.paginaDoRelatorio = p.numero;
            // Global one-based page number across all reports paginated together, while
            // paginaDoRelatorio restarts for each report.
            item.pagina = int(m_paginas.size());
            item.elemento.ret.translate(origem);
            if (item.tipo() == TTipoElemento::Texto)
                item.retTexto.translate(origem);
            if (item.elemento.variaveis) {
                // recomposto no fim com a altura que já ganhou na banda
                TElemento original = c.originais.value(i);
                original.ret.translate(origem);
                // Keeping the grown height means recomposing with the real text will not shrink
                // the field below its size in the band.
                original.ret.setHeight(std::max(original.ret.height(), item.elemento.ret.height()));
                // The item index is its position before it is appended. It stays valid because
                // nothing reorders the page until trocarVariaveis has run.
                m_variaveis << TVariavel{int(m_paginas.size()) - 1, int(p.itens.size()), original};
            }
            p.itens << std::move(item);
        }
        if (avancar)
            m_y = y + c.altura;
    }

    // Número de páginas só se sabe no fim; o texto é recomposto no mesmo lugar.
    void trocarVariaveis()
    {
        // Pages of this report only, not of earlier reports in the same vector.
        const int total = int(m_paginas.size()) - m_primeira;
        const QDateTime momento = Agora();
        for (const TVariavel& v : m_variaveis) {
            TItemImpresso& item = m_paginas[v.pagina].itens[v.item];
            item.elemento = v.original;
            item.elemento.texto = TrocarVariaveis(v.original.texto, item.paginaDoRelatorio, total, momento);
            // Recomposed without growing, so lines that no longer fit the reserved height are cut.
            ComporTexto(item, false);
        }
    }

    const TRelatorio& m_rel;
    const int m_indice;
    QVector<TPagina>& m_paginas;
    const int m_primeira;
    double m_y = 0;
    double m_limite = 0;
    bool m_corpoVazio = true;
    QVector<TVariavel> m_variaveis;
};

// The reference points into the band's vector. The next element added to the same band may
// reallocate the vector and leave the reference dangling.
TElemento& Acrescentar(TBanda& banda, TElemento e)
{
    banda.elementos << std::move(e);
    return banda.elementos.last();
}

} // namespace

const QFont& FonteDoDesenho(const TFonte& fonte)
{
    // Cached by family, size and style, so colour changes reuse the same QFont.
    static QHash<TChaveFonte, QFont> fontes;
    const TChaveFonte chave(fonte);
    auto it = fontes.constFind(chave);
    if (it == fontes.constEnd())
        it = fontes.insert(chave, FonteQt(fonte));
    return *it;
}

QColor CorPrata()
{
    return CorDoValor(12632256);
}

// The low byte is red, the next is green and the third is blue. For example, 0x0000FF gives red
// 255, and 0xFF0000 gives blue 255.
QColor CorDoValor(quint32 valorBgr)
{
    return QColor(int(valorBgr & 0xFF), int((valorBgr >> 8) & 0xFF), int((valorBgr >> 16) & 0xFF));
}

// Matching ignores case and surrounding spaces. Liberation and DejaVu names pass through as given,
// and any other name falls back to Liberation Sans.
QString FamiliaEquivalente(const QString& familia)
{
    const QString f = familia.trimmed().toLower();
    if (f == QLatin1String("arial narrow"))
        return QStringLiteral("Liberation Sans Narrow");
    if (f == QLatin1String("times new roman") || f == QLatin1String("times"))
        return QStringLiteral("Liberation Serif");
    if (f == QLatin1String("courier new") || f == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    if (f == QLatin1String("wingdings") || f == QLatin1String("symbol"))
        return QStringLiteral("DejaVu Sans");
    if (f.startsWith(QLatin1String("liberation")) || f.startsWith(QLatin1String("dejavu")))
        return familia.trimmed();
    // Arial, Arial Black, Tahoma, Verdana, MS Sans Serif, Calibri, Candara, Trebuchet MS...
    return QStringLiteral("Liberation Sans");
}

QFont FonteQt(const TFonte& fonte)
{
    QString familia = FamiliaEquivalente(fonte.familia);
    int estreitar = 100;
    // Without the narrow family installed, regular Liberation Sans is condensed to 82% width.
    if (familia == QLatin1String("Liberation Sans Narrow") && !FamiliaInstalada(familia)) {
        // a Narrow tem 82% da largura da normal
        familia = QStringLiteral("Liberation Sans");
        estreitar = 82;
    }
    QFont f(familia);
    // A size of zero or less is drawn at 8 points.
    f.setPointSizeF(fonte.pontos > 0 ? fonte.pontos : 8);
    const bool preta = fonte.familia.trimmed().compare(QLatin1String("Arial Black"), Qt::CaseInsensitive) == 0;
    // The Arial Black name forces Black weight whether or not bold is set.
    f.setWeight(preta ? QFont::Black : fonte.negrito ? QFont::Bold : QFont::Normal);
    f.setItalic(fonte.italico);
    f.setUnderline(fonte.sublinhado);
    f.setStretch(estreitar);
    // Without hinting, glyph advances scale with the size instead of snapping to the pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

TElemento& TBanda::texto(double x, double y, double largura, double alturaTexto, const QString& texto,
                         const TFonte& fonte, Qt::Alignment alinhamento)
{
    TElemento e;
    e.tipo = TTipoElemento::Texto;
    e.ret = QRectF(x, y, largura, alturaTexto);
    e.texto = texto;
    e.fonte = fonte;
    // With no vertical flag given, text sits at the top of its box.
    if (!(alinhamento & Qt::AlignVertical_Mask))
        alinhamento |= Qt::AlignTop;
    e.alinhamento = alinhamento;
    return Acrescentar(*this, e);
}

TElemento& TBanda::memo(double x, double y, double largura, double alturaTexto, const QString& texto,
                        const TFonte& fonte, Qt::Alignment alinhamento)
{
    // A memo is a text element with word wrapping turned on.
    TElemento& e = this->texto(x, y, largura, alturaTexto, texto, fonte, alinhamento);
    e.quebrarLinhas = true;
    return e;
}

TElemento& TBanda::sistema(double x, double y, double largura, double alturaTexto, const QString& modelo,
                           const TFonte& fonte, Qt::Alignment alinhamento)
{
    // Marks the text for the late rewrite of [Pagina], [Paginas], [Data], [Hora] and [DataHora].
    TElemento& e = this->texto(x, y, largura, alturaTexto, modelo, fonte, alinhamento);
    e.variaveis = true;
    return e;
}

TElemento& TBanda::linhaHorizontal(double x, double y, double largura, double espessura)
{
    TElemento e;
    e.tipo = TTipoElemento::Linha;
    e.ret = QRectF(x, y, largura, 0);
    e.espessura = espessura;
    return Acrescentar(*this, e);
}

TElemento& TBanda::linhaVertical(double x, double y, double alturaLinha, double espessura)
{
    TElemento e;
    e.tipo = TTipoElemento::Linha;
    e.ret = QRectF(x, y, 0, alturaLinha);
    e.espessura = espessura;
    return Acrescentar(*this, e);
}

TElemento& TBanda::quadro(const QRectF& ret, const QColor& fundoQuadro, bool borda, double espessura)
{
    TElemento e;
    e.tipo = TTipoElemento::Quadro;
    e.ret = ret;
    e.corFundo = fundoQuadro;
    e.borda = borda;
    e.espessura = espessura;
    return Acrescentar(*this, e);
}

TElemento& TBanda::figura(const QRectF& ret, const QImage& imagem, bool manterProporcao)
{
    TElemento e;
    e.tipo = TTipoElemento::Figura;
    e.ret = ret;
    e.imagem = imagem;
    e.manterProporcao = manterProporcao;
    return Acrescentar(*this, e);
}

TElemento& TBanda::marcacao(const QRectF& ret, bool marcado, bool marcaXis)
{
    TElemento e;
    e.tipo = TTipoElemento::Marcacao;
    e.ret = ret;
    e.marcado = marcado;
    e.marcaXis = marcaXis;
    // A checkbox mark always has a border, so an empty one still shows up.
    e.borda = true;
    return Acrescentar(*this, e);
}

void TRelatorio::definirDetalhe(int linhas, std::function<TBanda(int)> construir)
{
    // A negative row count is clamped to zero, which produces no detail bands.
    quantidadeLinhas = std::max(0, linhas);
    detalhe = std::move(construir);
}

QVector<TPagina> TRelatorio::paginar() const
{
    return Paginar({*this});
}

QVector<TPagina> Paginar(const QVector<TRelatorio>& relatorios)
{
    QVector<TPagina> paginas;
    for (int i = 0; i < relatorios.size(); ++i)
        TPaginador(relatorios.at(i), i, paginas).executar();
    // Shaped lines are cleared after all reports, so reports paginated together share them.
    EsquecerLinhasMontadas();
    return paginas;
}

QVector<TItemImpresso> ItensDe(const QVector<TPagina>& paginas)
{
    // Items come out page by page in the order they are stored, backgrounds first within each
    // page.
    QVector<TItemImpresso> itens;
    for (const TPagina& p : paginas)
        itens << p.itens;
    return itens;
}
