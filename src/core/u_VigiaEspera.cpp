/*
 * One background thread, started by the first armar, waits until the armed deadline and then
 * cancels the running operation on the stored connection with fb_cancel_operation. All state is
 * shared under m_mutex. The destructor sets m_fim, wakes the thread and joins it.
 */
#include "core/u_VigiaEspera.h"

#include <ibase.h>

TVigiaEspera::~TVigiaEspera()
{
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        m_fim = true;
    }
    m_mudou.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void TVigiaEspera::armar(unsigned int conexao, Relogio::time_point prazo)
{
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        m_conexao = conexao;
        m_prazo = prazo;
        m_armada = true;
        m_disparou = false;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { laco(); });
    }
    m_mudou.notify_all();
}

bool TVigiaEspera::desarmar()
{
    std::lock_guard<std::mutex> trava(m_mutex);
    m_armada = false;
    return m_disparou;
}

void TVigiaEspera::laco()
{
    std::unique_lock<std::mutex> trava(m_mutex);
    while (!m_fim) {
        if (!m_armada) {
            m_mudou.wait(trava);
            continue;
        }
        // Notifications and spurious wakeups also end the wait, so the armed state and the clock
        // are checked again before cancelling.
        if (m_mudou.wait_until(trava, m_prazo) == std::cv_status::timeout && m_armada && !m_disparou &&
            Relogio::now() >= m_prazo) {
            // com a trava presa: desarmar() espera o cancelamento terminar antes de responder
            ISC_STATUS_ARRAY status = {};
            isc_db_handle conexao = m_conexao;
            fb_cancel_operation(status, &conexao, fb_cancel_raise);
            m_disparou = true;
            m_armada = false;
        }
    }
}
