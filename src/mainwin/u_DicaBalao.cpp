/*
 * Replaces the application's tooltips with a red balloon, through one event filter installed on
 * the whole application. On a tooltip event for a widget with tooltip text, the filter shows a
 * frameless top-level label near the cursor, at most 180 pixels wide and kept inside the screen's
 * free area. Leaving, clicking, hiding or deactivating that widget, or any key press while the
 * balloon is visible, hides it.
 */
#include "mainwin/u_DicaBalao.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <algorithm>

namespace {

constexpr int kLarguraMaxima = 180;
constexpr int kFolga = 8; // o QLabel quebra uma linha que cabe justa

class TDicasBalao : public QObject
{
public:
    explicit TDicasBalao(QObject* parent) : QObject(parent) {}
    ~TDicasBalao() override { delete m_balao; } // janela própria, sem pai

    QLabel* balao() const { return m_balao; }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Returning true stops Qt's own tooltip; a widget with no tooltip text returns false, so
        // Qt handles the event as usual.
        if (evento->type() == QEvent::ToolTip) {
            auto* widget = qobject_cast<QWidget*>(objeto);
            if (widget && !widget->toolTip().isEmpty()) {
                mostrar(widget, static_cast<QHelpEvent*>(evento)->globalPos());
                return true;
            }
            return false;
        }
        // m_alvo is a QPointer, so a target widget that has been destroyed reads as null and is
        // skipped.
        if (m_alvo && objeto == m_alvo.data()) {
            switch (evento->type()) {
            case QEvent::Leave:
            case QEvent::MouseButtonPress:
            case QEvent::Hide:
            case QEvent::WindowDeactivate:
                esconder();
                break;
            default:
                break;
            }
        } else if (evento->type() == QEvent::KeyPress && m_balao && m_balao->isVisible()) {
            esconder();
        }
        return false;
    }

private:
    void mostrar(QWidget* widget, const QPoint& ponto)
    {
        if (!m_balao) {
            // Created on the first tooltip and without a parent, which is why the destructor
            // deletes it.
            m_balao = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
            m_balao->setObjectName(QStringLiteral("BalaoDica"));
            m_balao->setAttribute(Qt::WA_ShowWithoutActivating);
            m_balao->setWordWrap(true);
            QFont fonte(QStringLiteral("Liberation Sans"));
            fonte.setPixelSize(19);
            m_balao->setFont(fonte);
            m_balao->setStyleSheet(QStringLiteral("QLabel#BalaoDica { background: #d01818; color: white; "
                                                  "border: 2px solid #3a0000; border-radius: 8px; padding: 6px; }"));
        }
        m_alvo = widget;
        m_balao->setText(widget->toolTip());
        // o balão tem até 180 pixels de largura e a usa toda antes de quebrar a linha (a quebra
        // automática do QLabel o estreitaria e quebraria o texto em mais linhas)
        m_balao->ensurePolished(); // as margens vêm do padding e da borda da folha de estilo
        const QMargins bordas = m_balao->contentsMargins();
        // Example: text 100 px wide plus 8 and margins of 8 on each side gives 124; text 300 px
        // wide gives 180, and heightForWidth then returns the wrapped height.
        const int texto = QFontMetrics(m_balao->font()).horizontalAdvance(widget->toolTip()) + kFolga;
        const int largura = std::min(kLarguraMaxima, texto + bordas.left() + bordas.right());
        m_balao->setFixedWidth(largura);
        m_balao->setFixedHeight(m_balao->heightForWidth(largura));
        // Only the right and bottom edges are clamped to the screen; if no screen is under the
        // point, there is no clamp.
        QPoint pos = ponto + QPoint(12, 18);
        if (const QScreen* tela = QGuiApplication::screenAt(ponto)) {
            const QRect area = tela->availableGeometry();
            pos.setX(qMin(pos.x(), area.right() - m_balao->width()));
            pos.setY(qMin(pos.y(), area.bottom() - m_balao->height()));
        }
        m_balao->move(pos);
        m_balao->show();
    }

    void esconder()
    {
        if (m_balao)
            m_balao->hide();
        m_alvo = nullptr;
    }

    QPointer<QLabel> m_balao;
    QPointer<QWidget> m_alvo;
};

QPointer<TDicasBalao> g_dicas;

} // namespace

void InstalarDicasBalao()
{
    // Installs once; repeat calls, or calls before the QApplication exists, do nothing.
    if (g_dicas || !qApp)
        return;
    g_dicas = new TDicasBalao(qApp);
    qApp->installEventFilter(g_dicas);
}

QLabel* BalaoDica()
{
    // Null until InstalarDicasBalao has run and the first tooltip has been shown.
    return g_dicas ? g_dicas->balao() : nullptr;
}
