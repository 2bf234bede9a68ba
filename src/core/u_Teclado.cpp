#include "core/u_Teclado.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

bool ehEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

class TRegrasDeTeclado : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (repeticaoDeOutraJanela(tecla, janelaDe(objeto))) {
            evento->accept();
            return true;
        }
        if (tipo != QEvent::KeyPress)
            return false;
        QWidget* foco = QApplication::focusWidget();
        // a tecla passa pelo filtro uma vez por widget que a recebe (o foco e os pais): só a primeira conta
        if (!foco || objeto != foco || QApplication::activePopupWidget())
            return false;
        if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        QWidget* janela = foco->window();
        if (qobject_cast<QMessageBox*>(janela))
            return false;
        if (ehEnter(tecla->key()) && apertarBotao(foco, tecla))
            return true;
        if (qobject_cast<QPlainTextEdit*>(foco) || qobject_cast<QTextEdit*>(foco))
            return false;
        switch (tecla->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            mover(janela, foco, true);
            break;
        case Qt::Key_Down:
            if (!setasDoControle(foco))
                mover(janela, foco, true);
            break;
        case Qt::Key_Up:
            if (!setasDoControle(foco))
                mover(janela, foco, false);
            break;
        default:
            break;
        }
        return false; // o controle ainda recebe a tecla
    }

private:
    // Enter num botão o aperta; a tecla segurada não o aperta de novo.
    static bool apertarBotao(QWidget* foco, const QKeyEvent* tecla)
    {
        auto* botao = qobject_cast<QAbstractButton*>(foco);
        if (!botao || !(qobject_cast<QPushButton*>(botao) || qobject_cast<QToolButton*>(botao)))
            return false;
        if (!tecla->isAutoRepeat() && botao->isEnabled())
            botao->click();
        return true;
    }

    // A janela de quem recebe a tecla (a ativa, quando quem recebe não é um widget).
    static QWidget* janelaDe(QObject* objeto)
    {
        auto* widget = qobject_cast<QWidget*>(objeto);
        return widget ? widget->window() : QApplication::activeWindow();
    }

    // Grades e listas suspensas usam as setas para escolher a linha ou o item.
    static bool setasDoControle(const QWidget* foco)
    {
        return qobject_cast<const QAbstractItemView*>(foco) || qobject_cast<const QComboBox*>(foco);
    }

    // Uma tecla apertada numa janela e ainda segura quando outra fica ativa (a que ela abriu) não
    // age na outra: as repetições são ignoradas em qualquer janela até ela ser solta. Também quando
    // o aperto nem chegou a ser visto aqui (foi um atalho que abriu a janela).
    bool repeticaoDeOutraJanela(const QKeyEvent* tecla, const QWidget* janela)
    {
        if (tecla->type() == QEvent::KeyRelease) {
            if (!tecla->isAutoRepeat() && tecla->key() == m_tecla)
                m_tecla = 0;
            return false;
        }
        if (!tecla->isAutoRepeat()) {
            m_tecla = tecla->key();
            m_janela = const_cast<QWidget*>(janela);
            return false;
        }
        if (tecla->key() == m_tecla && m_janela && janela == m_janela.data())
            return false;
        m_tecla = tecla->key();
        m_janela = nullptr; // segura até ser solta
        return true;
    }

    static void mover(QWidget* janela, QWidget* foco, bool adiante)
    {
        QWidget* w = foco;
        for (;;) {
            w = adiante ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == foco)
                return;
            if (w->window() == janela && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() &&
                w->isVisibleTo(janela)) {
                w->setFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return;
            }
        }
    }

    int m_tecla = 0;
    QPointer<QWidget> m_janela; // nula: a tecla está sendo ignorada até ser solta
};

TRegrasDeTeclado* g_regras = nullptr;

} // namespace

void MudarComEnter()
{
    if (g_regras || !qApp)
        return;
    g_regras = new TRegrasDeTeclado(qApp);
    qApp->installEventFilter(g_regras);
}

bool MudarComEnterInstalado()
{
    return g_regras != nullptr;
}
