#include "core/u_SaidaPorSinal.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
int g_par[2] = {-1, -1};
volatile sig_atomic_t g_sinais = 0;

// só o que é seguro dentro de um tratador de sinal: contar, escrever um byte, _exit
void aoSinal(int sinal)
{
    if (++g_sinais >= 2)
        _exit(128 + sinal);
    const char c = static_cast<char>(sinal);
    (void)!::write(g_par[1], &c, 1);
}

// até 2 s para fechar tudo; passou disso, desconecta e sai assim mesmo
constexpr int kPrazoMs = 1500;
constexpr int kPrazoFinalMs = 1900;
constexpr int kPassoMs = 20;

class TSaidaPorSinal : public QObject
{
public:
    TSaidaPorSinal() : QObject(qApp), m_aviso(g_par[0], QSocketNotifier::Read, this)
    {
        connect(&m_aviso, &QSocketNotifier::activated, this, &TSaidaPorSinal::sinalChegou);
        m_passo.setInterval(kPassoMs);
        connect(&m_passo, &QTimer::timeout, this, &TSaidaPorSinal::fecharUmaJanela);
    }

private:
    void sinalChegou()
    {
        char c = 0;
        (void)!::read(g_par[0], &c, 1);
        if (m_passo.isActive())
            return;
        m_relogio.start();
        m_passo.start();
        // a desconexão do motor embutido no fim do programa às vezes não volta (visto com a base
        // já limpa e todas as janelas fechadas): passado o prazo, o processo sai assim mesmo
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPrazoFinalMs));
            _exit(0);
        }).detach();
        fecharUmaJanela();
    }

    // uma janela por vez, de cima para baixo: fechar uma pode abrir uma mensagem, que fecha na vez seguinte
    void fecharUmaJanela()
    {
        if (m_relogio.elapsed() > kPrazoMs) {
            // uma janela que não fecha não segura o programa
            m_passo.stop();
            QCoreApplication::exit(0);
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* janela = qobject_cast<QDialog*>(modal))
                janela->reject(); // o mesmo que o Esc
            else
                modal->close();
            return;
        }
        // sem janela modal: fecha a principal, o que termina o laço de eventos
        m_passo.stop();
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    }

    QSocketNotifier m_aviso;
    QTimer m_passo;
    QElapsedTimer m_relogio;
};
} // namespace

void InstalarSaidaPorSinal()
{
    if (g_par[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_par) != 0)
            return;
        new TSaidaPorSinal;
    }
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
}
