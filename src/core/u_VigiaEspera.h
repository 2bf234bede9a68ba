#pragma once
// Vigia da espera por travas: enquanto armada, se o comando ainda estiver rodando no prazo, cancela
// a operação em andamento na conexão (fb_cancel_operation, de outra thread). Assim nenhuma ação
// fica presa esperando a transação de outra estação além do limite.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TVigiaEspera
{
public:
    using Relogio = std::chrono::steady_clock;
    TVigiaEspera() = default;
    ~TVigiaEspera();
    TVigiaEspera(const TVigiaEspera&) = delete;
    TVigiaEspera& operator=(const TVigiaEspera&) = delete;

    // conexao: o isc_db_handle da conexão (o handle() do driver QIBASE)
    void armar(unsigned int conexao, Relogio::time_point prazo);
    // true quando o prazo venceu e a operação foi cancelada
    bool desarmar();

private:
    void laco();
    std::mutex m_mutex;
    std::condition_variable m_mudou;
    std::thread m_thread;
    bool m_armada = false;
    bool m_disparou = false;
    bool m_fim = false;
    unsigned int m_conexao = 0;
    Relogio::time_point m_prazo;
};
