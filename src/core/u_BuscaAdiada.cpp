/*
 * Defers a search callback to the next pass of the event loop and keeps only the newest text. An
 * event filter on the watched field forces the pending search to run before focus leaves or before
 * a non-typing key is handled.
 */
#include "core/u_BuscaAdiada.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

TBuscaAdiada::TBuscaAdiada(QWidget* campo, std::function<void(const QString&)> buscar)
    : QObject(campo), m_buscar(std::move(buscar))
{
    // intervalo zero: dispara quando a fila de eventos da janela foi toda tratada
    m_relogio.setSingleShot(true);
    m_relogio.setInterval(0);
    connect(&m_relogio, &QTimer::timeout, this, &TBuscaAdiada::executarPendente);
    campo->installEventFilter(this);
}

void TBuscaAdiada::pedir(const QString& texto)
{
    m_texto = texto;
    m_pendente = true;
    m_relogio.start();
}

void TBuscaAdiada::executarPendente()
{
    m_relogio.stop();
    if (!m_pendente)
        return;
    m_pendente = false;
    // cópia: a busca pode pedir outra (o texto completado no campo)
    const QString texto = m_texto;
    // m_pendente is cleared before the call, so a request made from inside the callback schedules
    // a new search instead of being lost.
    m_buscar(texto);
}

void TBuscaAdiada::cancelar()
{
    m_relogio.stop();
    m_pendente = false;
}

static bool ehDigitacao(const QKeyEvent* tecla)
{
    // Backspace and Delete count as typing even though they carry no printable text. Ctrl, Alt or
    // Meta combinations never count as typing.
    switch (tecla->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString texto = tecla->text();
    return !texto.isEmpty() && texto.at(0).isPrint();
}

bool TBuscaAdiada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (m_pendente) {
        if (evento->type() == QEvent::FocusOut)
            executarPendente();
        else if (evento->type() == QEvent::KeyPress && !ehDigitacao(static_cast<QKeyEvent*>(evento)))
            executarPendente();
    }
    // The event is never consumed, so the key or the focus change still reaches the field after
    // the search has run.
    return QObject::eventFilter(objeto, evento);
}
