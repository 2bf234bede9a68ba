// O proxy TCP do suporte de testes contra um servidor de eco: repassa, atrasa e corta no ponto
// pedido. Os testes de gravação depois de uma queda dependem de cada ponto cortar onde diz.
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "support/proxy_tcp.h"
#include "support/suporte.h"

namespace {
// Servidor de eco numa thread: guarda o que recebeu e responde o mesmo texto.
class ServidorEco
{
public:
    // The listener binds to loopback with port zero, so the system picks a free port; getsockname
    // reads it back into m_porta.
    ServidorEco()
    {
        m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in e{};
        e.sin_family = AF_INET;
        e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_escuta, reinterpret_cast<sockaddr*>(&e), sizeof e);
        ::listen(m_escuta, 4);
        socklen_t t = sizeof e;
        getsockname(m_escuta, reinterpret_cast<sockaddr*>(&e), &t);
        m_porta = ntohs(e.sin_port);
        // One connection is served at a time: each chunk received is appended under the mutex and
        // then echoed back until the client closes.
        m_thread = std::thread([this] {
            for (;;) {
                const int c = ::accept(m_escuta, nullptr, nullptr);
                // accept fails once the destructor shuts the listener down, and that ends the
                // thread.
                if (c < 0)
                    return;
                char buf[256];
                ssize_t n;
                while ((n = ::recv(c, buf, sizeof buf, 0)) > 0) {
                    {
                        std::lock_guard<std::mutex> trava(m_mutex);
                        m_recebido.append(buf, static_cast<size_t>(n));
                    }
                    ::send(c, buf, static_cast<size_t>(n), MSG_NOSIGNAL);
                }
                ::close(c);
            }
        });
    }
    // The shutdown makes the blocked accept return, so the thread can exit; otherwise join could
    // wait forever.
    ~ServidorEco()
    {
        ::shutdown(m_escuta, SHUT_RDWR);
        ::close(m_escuta);
        m_thread.join();
    }
    uint16_t porta() const { return m_porta; }
    // Returns a copy taken under the lock, because the server thread appends at the same time.
    std::string recebido()
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        return m_recebido;
    }

private:
    int m_escuta = -1;
    uint16_t m_porta = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_recebido;
};

// Opens a loopback connection to porta; the 3 s receive timeout makes a reply that never comes end
// pedir instead of blocking.
int conectar(uint16_t porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in e{};
    e.sin_family = AF_INET;
    e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    e.sin_port = htons(porta);
    ::connect(s, reinterpret_cast<sockaddr*>(&e), sizeof e);
    timeval limite{3, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    return s;
}

// a resposta inteira até a conexão cair ou o texto esperado chegar
std::string pedir(int s, const std::string& pedido, size_t esperado)
{
    ::send(s, pedido.data(), pedido.size(), MSG_NOSIGNAL);
    std::string resposta;
    char buf[256];
    // Stops at the expected size, when the peer closes (0) or on a timeout or error (negative);
    // for example, pedir(s, "ola", 3) returns after three bytes.
    while (resposta.size() < esperado) {
        const ssize_t n = ::recv(s, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        resposta.append(buf, static_cast<size_t>(n));
    }
    return resposta;
}

// Checks up to 200 times, 10 ms apart (about 2 s), then returns one last check of the condition.
bool esperar(const std::function<bool()>& condicao)
{
    for (int i = 0; i < 200 && !condicao(); ++i)
        QThread::msleep(10);
    return condicao();
}
} // namespace

class TesteProxyTcp : public QObject
{
    Q_OBJECT
private slots:
    void repassaEAtrasa()
    {
        ServidorEco eco;
        ProxyTcp proxy("127.0.0.1", eco.porta());
        std::string erro;
        QVERIFY2(proxy.iniciar(&erro), erro.c_str());
        const int s = conectar(proxy.porta());
        // The first exchange shows plain forwarding before any delay is set.
        QCOMPARE(pedir(s, "ola", 3), std::string("ola"));

        // The test expects the two delays to add up on the round trip, hence the 160 ms minimum.
        proxy.definirAtraso(std::chrono::milliseconds(80), std::chrono::milliseconds(80));
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(pedir(s, "de novo", 7), std::string("de novo"));
        QVERIFY2(relogio.elapsed() >= 160, qPrintable(QString::number(relogio.elapsed())));
        ::close(s);
        // Both requests went over the same socket, so one connection was accepted and none was
        // cut.
        QCOMPARE(proxy.conexoesAceitas(), 1);
        QCOMPARE(proxy.cortesFeitos(), 0);
    }

    void cortaNoPonto_data()
    {
        QTest::addColumn<int>("ponto");
        QTest::addColumn<bool>("servidorRecebe");
        // The server sees "commit" only when the cut happens after the data has reached it.
        QTest::newRow("antes de chegar") << int(ProxyTcp::Corte::AntesDeChegar) << false;
        QTest::newRow("depois de chegar") << int(ProxyTcp::Corte::DepoisDeChegar) << true;
        QTest::newRow("depois da resposta") << int(ProxyTcp::Corte::DepoisDaResposta) << true;
    }
    void cortaNoPonto()
    {
        QFETCH(int, ponto);
        QFETCH(bool, servidorRecebe);
        ServidorEco eco;
        ProxyTcp proxy("127.0.0.1", eco.porta());
        QVERIFY(proxy.iniciar());
        const int s = conectar(proxy.porta());
        QCOMPARE(pedir(s, "antes", 5), std::string("antes"));

        // In every case the client gets no reply, even when the cut comes after the server has
        // answered.
        proxy.armarCorte(static_cast<ProxyTcp::Corte>(ponto));
        // a conexão cai sem resposta nenhuma, em qualquer ponto
        QCOMPARE(pedir(s, "commit", 6), std::string());
        ::close(s);
        // The cut is counted on the proxy's side, so the test polls for it; firing clears the
        // armed flag.
        QVERIFY(esperar([&] { return proxy.cortesFeitos() == 1; }));
        QVERIFY(!proxy.corteArmado());
        if (servidorRecebe)
            QVERIFY(esperar([&] { return eco.recebido() == "antescommit"; }));
        // The wait gives late data time to arrive, so the exact comparison also catches a "before
        // arrival" cut that leaked.
        QThread::msleep(50);
        QCOMPARE(eco.recebido(), servidorRecebe ? std::string("antescommit") : std::string("antes"));

        // o corte vale uma vez: a conexão seguinte passa
        const int s2 = conectar(proxy.porta());
        QCOMPARE(pedir(s2, "outra", 5), std::string("outra"));
        ::close(s2);
    }

    void recusaECortaTodas()
    {
        ServidorEco eco;
        ProxyTcp proxy("127.0.0.1", eco.porta());
        QVERIFY(proxy.iniciar());
        const int s = conectar(proxy.porta());
        QCOMPARE(pedir(s, "x", 1), std::string("x"));
        // Drops the connection that is already open; the pause lets the drop take effect before
        // the next request.
        proxy.cortarTodas();
        QThread::msleep(100);
        QCOMPARE(pedir(s, "y", 1), std::string());
        ::close(s);

        // While refusing, a new connection gets no reply; once refusal is turned off, a new one
        // echoes again.
        proxy.recusarConexoes(true);
        const int s2 = conectar(proxy.porta());
        QCOMPARE(pedir(s2, "z", 1), std::string());
        ::close(s2);
        proxy.recusarConexoes(false);
        const int s3 = conectar(proxy.porta());
        QCOMPARE(pedir(s3, "w", 1), std::string("w"));
        ::close(s3);
    }
};

REGISTRAR_TESTE(TesteProxyTcp)
#include "tst_proxy_tcp.moc"
