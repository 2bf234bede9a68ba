// Pintura das páginas já montadas em qualquer QPagedPaintDevice (PDF, impressora, visualização).
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <algorithm>

#include "printing/u_Relatorio.h"
#include "printing/u_TextoMontado.h"

namespace {

// Conversão de mm da folha para pontos do dispositivo.
struct TConversor
{
    double fx = 1, fy = 1;
    QPointF origem; // mm: canto da área de pintura na folha
    // PDF na resolução da medida: os glifos montados na paginação vão direto para o papel, nas
    // mesmas posições que o pintor daria (a visualização e outras resoluções pintam pelo texto)
    bool glifos = false;

    QPointF ponto(const QPointF& mm) const { return QPointF((mm.x() - origem.x()) * fx, (mm.y() - origem.y()) * fy); }
    QRectF ret(const QRectF& mm) const { return QRectF(ponto(mm.topLeft()), ponto(mm.bottomRight())); }
    double traco(double mm) const { return std::max(1.0, mm * fx); }
};

QPageLayout LayoutDa(const TPagina& pagina)
{
    const QPageSize tamanho(pagina.papel, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(tamanho, pagina.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Glifos de textos seguidos com a mesma fonte e cor, pintados numa chamada só: o PDF escreve o
// começo de cada texto (cor, fonte, matriz) uma vez por chamada, e um relatório longo tem milhares.
class TGlifosJuntos
{
public:
    void acrescentar(QPainter& p, const QGlyphRun& glifos, const QPointF& origem, const QColor& cor)
    {
        if (glifos.flags() != QGlyphRun::GlyphRunFlags()) {
            // sublinhado, riscado, da direita para a esquerda: sozinho, como veio
            descarregar(p);
            TrocarCaneta(p, cor);
            p.drawGlyphRun(origem, glifos);
            return;
        }
        const QRawFont fonte = glifos.rawFont();
        if (!m_indices.isEmpty() && (cor != m_cor || !(fonte == m_fonte)))
            descarregar(p);
        if (m_indices.isEmpty()) {
            m_fonte = fonte;
            m_cor = cor;
        }
        m_indices += glifos.glyphIndexes();
        for (const QPointF& posicao : glifos.positions())
            m_posicoes << posicao + origem;
    }

    void descarregar(QPainter& p)
    {
        if (m_indices.isEmpty())
            return;
        QGlyphRun juntos;
        juntos.setRawFont(m_fonte);
        juntos.setGlyphIndexes(m_indices);
        juntos.setPositions(m_posicoes);
        TrocarCaneta(p, m_cor);
        p.drawGlyphRun(QPointF(0, 0), juntos);
        m_indices.clear();
        m_posicoes.clear();
    }

    static void TrocarCaneta(QPainter& p, const QColor& cor)
    {
        if (p.pen().color() != cor || p.pen().style() != Qt::SolidLine)
            p.setPen(cor);
    }

private:
    QRawFont m_fonte;
    QColor m_cor;
    QList<quint32> m_indices;
    QList<QPointF> m_posicoes;
};

void DesenharMoldura(QPainter& p, const TElemento& e, const TConversor& c)
{
    const QRectF r = c.ret(e.ret);
    if (e.corFundo.isValid())
        p.fillRect(r, e.corFundo);
    if (e.borda) {
        p.setPen(QPen(e.corLinha, c.traco(e.espessura), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
}

// O texto vai pelos glifos montados na paginação.
bool PorGlifos(const TItemImpresso& item, const TConversor& c)
{
    return c.glifos && item.tipo() == TTipoElemento::Texto && !item.linhas.isEmpty() &&
           item.montadas.size() == item.linhas.size() &&
           std::all_of(item.montadas.cbegin(), item.montadas.cend(), [](const auto& m) { return m->montada; });
}

void DesenharItem(QPainter& p, const TItemImpresso& item, const TConversor& c, TGlifosJuntos& juntos)
{
    const TElemento& e = item.elemento;
    const bool porGlifos = PorGlifos(item, c);
    // o que não é glifo é pintado depois dos textos que vieram antes, na ordem da página
    if (!porGlifos || e.borda || e.corFundo.isValid())
        juntos.descarregar(p);
    switch (e.tipo) {
    case TTipoElemento::Linha:
        p.setPen(QPen(e.corLinha, c.traco(e.espessura), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c.ponto(e.ret.topLeft()), c.ponto(e.ret.bottomRight()));
        break;
    case TTipoElemento::Quadro:
        DesenharMoldura(p, e, c);
        break;
    case TTipoElemento::Figura:
        if (e.corFundo.isValid())
            p.fillRect(c.ret(e.ret), e.corFundo);
        if (!e.imagem.isNull())
            p.drawImage(c.ret(e.ret), e.imagem);
        if (e.borda) {
            TElemento moldura = e;
            moldura.corFundo = QColor();
            DesenharMoldura(p, moldura, c);
        }
        break;
    case TTipoElemento::Marcacao: {
        TElemento caixa = e;
        caixa.borda = true;
        DesenharMoldura(p, caixa, c);
        if (!e.marcado)
            break;
        const QRectF r = c.ret(e.ret);
        if (e.marcaXis) {
            const double m = r.width() * 0.2;
            p.setPen(QPen(e.corLinha, c.traco(e.espessura * 1.5), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(r.topLeft() + QPointF(m, m), r.bottomRight() - QPointF(m, m));
            p.drawLine(r.topRight() + QPointF(-m, m), r.bottomLeft() + QPointF(m, -m));
        } else {
            // DejaVu tem o sinal de visto; a altura da letra acompanha a caixa
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSizeF(e.ret.height() * 0.85 / 25.4 * 72);
            p.setFont(QFont(f, p.device()));
            p.setPen(e.corLinha);
            p.drawText(r, Qt::AlignCenter | Qt::TextDontClip, QStringLiteral("✓"));
        }
        break;
    }
    case TTipoElemento::Texto: {
        DesenharMoldura(p, e, c);
        if (item.linhas.isEmpty())
            break;
        const double alturaLinha = item.retTexto.height() / item.linhas.size();
        const Qt::Alignment horizontal = e.alinhamento & Qt::AlignHorizontal_Mask;
        if (porGlifos) {
            for (int i = 0; i < item.montadas.size(); ++i) {
                const TLinhaMontada& linha = *item.montadas.at(i);
                double x = item.retTexto.left();
                if (horizontal & Qt::AlignRight)
                    x = item.retTexto.right() - linha.largura;
                else if (horizontal & Qt::AlignHCenter)
                    x += (item.retTexto.width() - linha.largura) / 2;
                const QPointF origem = c.ponto(QPointF(x, item.retTexto.top() + i * alturaLinha));
                for (const QGlyphRun& glifos : linha.glifos)
                    juntos.acrescentar(p, glifos, origem, e.fonte.cor);
            }
            break;
        }
        // um relatório longo repete poucas fontes: trocar a do pintor só quando muda
        const QFont fonte(FonteDoDesenho(e.fonte), p.device());
        if (!(p.font() == fonte))
            p.setFont(fonte);
        if (p.pen().color() != e.fonte.cor || p.pen().style() != Qt::SolidLine)
            p.setPen(e.fonte.cor);
        for (int i = 0; i < item.linhas.size(); ++i) {
            const QRectF mm(item.retTexto.left(), item.retTexto.top() + i * alturaLinha, item.retTexto.width(),
                            alturaLinha);
            p.drawText(c.ret(mm), int(horizontal | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine,
                       item.linhas.at(i));
        }
        break;
    }
    }
}

} // namespace

bool Desenhar(const QVector<TPagina>& paginas, QPagedPaintDevice& dispositivo)
{
    if (paginas.isEmpty())
        return false;
    dispositivo.setPageLayout(LayoutDa(paginas.first()));
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    for (int i = 0; i < paginas.size(); ++i) {
        const TPagina& pagina = paginas.at(i);
        if (i > 0) {
            // vale para a página seguinte: cada relatório do composto tem o seu papel
            // (a visualização do Qt não deixa trocar no meio: lá fica o papel da primeira)
            const QPageLayout layout = LayoutDa(pagina);
            if (!layout.isEquivalentTo(dispositivo.pageLayout()))
                dispositivo.setPageLayout(layout);
            if (!dispositivo.newPage())
                return false;
        }
        TConversor c;
        c.fx = p.device()->logicalDpiX() / 25.4;
        c.fy = p.device()->logicalDpiY() / 25.4;
        c.origem = dispositivo.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
        c.glifos = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf &&
                   p.device()->logicalDpiX() == ResolucaoMedida && p.device()->logicalDpiY() == ResolucaoMedida;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        TGlifosJuntos juntos;
        for (const TItemImpresso& item : pagina.itens)
            DesenharItem(p, item, c, juntos);
        juntos.descarregar(p);
        p.restore();
    }
    return p.end();
}
