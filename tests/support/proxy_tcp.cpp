#include "support/proxy_tcp.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Relogio = std::chrono::steady_clock;
// depois da primeira parte da resposta, o que vier em seguida ainda é da mesma resposta
constexpr auto kSilencioDaResposta = std::chrono::milliseconds(60);

// One received chunk waiting to be forwarded: quando is its earliest send time, and enviado counts
// bytes already sent so a partial send resumes where it stopped.
struct Bloco
{
    Relogio::time_point quando;
    std::string dados;
    size_t enviado = 0;
    bool pedidoCortado = false; // o pedido depois do qual a conexão cai
};

enum class Situacao
{
    Normal,
    FecharAoEntregar,  // DepoisDeChegar: cai assim que o pedido for todo para o servidor
    EsperandoResposta, // DepoisDaResposta: a resposta ainda não veio
    // In DescartandoResposta, server bytes are dropped until kSilencioDaResposta passes with
    // nothing new.
    DescartandoResposta
};

struct Conexao
{
    int cliente = -1;
    int servidor = -1;
    std::deque<Bloco> paraServidor;
    std::deque<Bloco> paraCliente;
    Situacao situacao = Situacao::Normal;
    // The deadline after which a connection in DescartandoResposta is closed; each discarded chunk
    // pushes it forward.
    Relogio::time_point fimDaResposta;
    // Marks the connection for closing at the top of the next loop pass, where both sockets are
    // shut down together.
    bool fechar = false;
};

void naoBloqueante(int fd)
{
    // Nonblocking, so a recv, send or accept that cannot proceed returns EAGAIN instead of
    // stalling the single loop thread; TCP_NODELAY sends small chunks without Nagle batching.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    const int um = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
}

// false: a conexão deve cair (erro ou o outro lado fechou)
bool escrever(int fd, std::deque<Bloco>& fila, Relogio::time_point agora, bool& entregouPedidoCortado,
              std::atomic<long long>* contador = nullptr)
{
    // Sends only blocks whose due time has come, in queue order, so a later block never overtakes
    // an earlier one.
    while (!fila.empty() && fila.front().quando <= agora) {
        Bloco& b = fila.front();
        const ssize_t n = ::send(fd, b.dados.data() + b.enviado, b.dados.size() - b.enviado, MSG_NOSIGNAL);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        b.enviado += static_cast<size_t>(n);
        if (contador)
            *contador += n;
        // On a partial send, stop here and resume from enviado on a later pass.
        if (b.enviado < b.dados.size())
            return true;
        if (b.pedidoCortado)
            entregouPedidoCortado = true;
        fila.pop_front();
    }
    return true;
}
} // namespace

struct ProxyTcp::Estado
{
    std::string host;
    uint16_t portaDestino = 0;
    uint16_t porta = 0;
    int escuta = -1;
    // Self-pipe: a byte written to acordar[1] makes poll on acordar[0] return, so changes from the
    // test thread take effect without waiting for the poll timeout.
    int acordar[2] = {-1, -1};
    std::thread thread;
    std::atomic<bool> parar{false};

    std::mutex mutex; // o que os testes mudam com o proxy rodando
    std::chrono::milliseconds atrasoIda{0};
    std::chrono::milliseconds atrasoVolta{0};
    bool armado = false;
    Corte corte = Corte::AntesDeChegar;
    bool cortarTodas = false;
    bool recusar = false;

    // Counters are atomic because the test thread reads them without the mutex.
    std::atomic<int> cortes{0};
    std::atomic<int> aceitas{0};
    std::atomic<long long> bytesIda{0};
    std::vector<Conexao> conexoes;

    void cutucar()
    {
        const char c = 0;
        if (acordar[1] >= 0)
            (void)!::write(acordar[1], &c, 1);
    }
};

ProxyTcp::ProxyTcp(std::string hostDestino, uint16_t portaDestino) : m(std::make_unique<Estado>())
{
    m->host = std::move(hostDestino);
    m->portaDestino = portaDestino;
}

ProxyTcp::~ProxyTcp()
{
    parar();
}

bool ProxyTcp::iniciar(std::string* erro)
{
    // Records the failing call with the errno text and closes the listening socket, so a failed
    // iniciar leaves nothing open.
    auto falhar = [&](const char* onde) {
        if (erro)
            *erro = std::string(onde) + ": " + std::strerror(errno);
        if (m->escuta >= 0)
            ::close(m->escuta);
        m->escuta = -1;
        return false;
    };
    m->escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m->escuta < 0)
        return falhar("socket");
    const int um = 1;
    setsockopt(m->escuta, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back below.
    endereco.sin_port = 0;
    if (::bind(m->escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0)
        return falhar("bind");
    if (::listen(m->escuta, 16) != 0)
        return falhar("listen");
    socklen_t tamanho = sizeof endereco;
    getsockname(m->escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    m->porta = ntohs(endereco.sin_port);
    naoBloqueante(m->escuta);
    if (::pipe(m->acordar) != 0)
        return falhar("pipe");
    // Only the read end is nonblocking, so the drain loop in laco stops once the pipe is empty.
    naoBloqueante(m->acordar[0]);
    m->parar = false;
    m->thread = std::thread([this] { laco(); });
    return true;
}

void ProxyTcp::parar()
{
    // Does nothing when the proxy was never started or is already stopped, so the destructor can
    // still call it after an explicit parar.
    if (!m->thread.joinable())
        return;
    m->parar = true;
    m->cutucar();
    m->thread.join();
    // The thread has exited, so the remaining sockets can be closed here without locking.
    for (Conexao& c : m->conexoes) {
        ::close(c.cliente);
        ::close(c.servidor);
    }
    m->conexoes.clear();
    ::close(m->escuta);
    ::close(m->acordar[0]);
    ::close(m->acordar[1]);
    m->escuta = m->acordar[0] = m->acordar[1] = -1;
}

uint16_t ProxyTcp::porta() const
{
    return m->porta;
}

void ProxyTcp::definirAtraso(std::chrono::milliseconds ida, std::chrono::milliseconds volta)
{
    std::lock_guard<std::mutex> trava(m->mutex);
    m->atrasoIda = ida;
    m->atrasoVolta = volta;
}

void ProxyTcp::armarCorte(Corte ponto)
{
    {
        std::lock_guard<std::mutex> trava(m->mutex);
        m->armado = true;
        m->corte = ponto;
    }
    // Wakes the loop, though the cut is only taken when a client next sends a chunk.
    m->cutucar();
}

bool ProxyTcp::corteArmado() const
{
    std::lock_guard<std::mutex> trava(m->mutex);
    return m->armado;
}

void ProxyTcp::cortarTodas()
{
    {
        std::lock_guard<std::mutex> trava(m->mutex);
        m->cortarTodas = true;
    }
    m->cutucar();
}

void ProxyTcp::recusarConexoes(bool recusar)
{
    std::lock_guard<std::mutex> trava(m->mutex);
    m->recusar = recusar;
}

int ProxyTcp::cortesFeitos() const
{
    return m->cortes;
}

int ProxyTcp::conexoesAceitas() const
{
    return m->aceitas;
}

long long ProxyTcp::bytesDeIda() const
{
    return m->bytesIda;
}

void ProxyTcp::laco()
{
    std::vector<char> buffer(64 * 1024);
    std::vector<pollfd> fds;
    while (!m->parar) {
        const auto agora = Relogio::now();
        {
            std::lock_guard<std::mutex> trava(m->mutex);
            // The flag is consumed under the lock; the connections are marked here and closed just
            // below in the same pass.
            if (m->cortarTodas) {
                for (Conexao& c : m->conexoes)
                    c.fechar = true;
                m->cortarTodas = false;
            }
        }
        // conexões que caem: os dois lados de uma vez, o cliente vê a queda na hora
        for (Conexao& c : m->conexoes) {
            // The discard window is over, so the response is lost and the connection closes,
            // counting as a cut.
            if (c.situacao == Situacao::DescartandoResposta && agora >= c.fimDaResposta) {
                c.fechar = true;
                ++m->cortes;
            }
            if (c.fechar) {
                ::shutdown(c.cliente, SHUT_RDWR);
                ::shutdown(c.servidor, SHUT_RDWR);
                ::close(c.cliente);
                ::close(c.servidor);
            }
        }
        m->conexoes.erase(
            std::remove_if(m->conexoes.begin(), m->conexoes.end(), [](const Conexao& c) { return c.fechar; }),
            m->conexoes.end());

        fds.clear();
        fds.push_back({m->escuta, POLLIN, 0});
        fds.push_back({m->acordar[0], POLLIN, 0});
        // Poll waits at most 200 ms, or less if a queued block or a discard deadline falls due
        // sooner.
        auto proximo = agora + std::chrono::milliseconds(200);
        for (const Conexao& c : m->conexoes) {
            short evCliente = POLLIN;
            short evServidor = POLLIN;
            if (!c.paraCliente.empty()) {
                if (c.paraCliente.front().quando <= agora)
                    evCliente |= POLLOUT;
                else
                    proximo = std::min(proximo, c.paraCliente.front().quando);
            }
            if (!c.paraServidor.empty()) {
                if (c.paraServidor.front().quando <= agora)
                    evServidor |= POLLOUT;
                else
                    proximo = std::min(proximo, c.paraServidor.front().quando);
            }
            if (c.situacao == Situacao::DescartandoResposta)
                proximo = std::min(proximo, c.fimDaResposta);
            fds.push_back({c.cliente, evCliente, 0});
            fds.push_back({c.servidor, evServidor, 0});
        }
        // The extra millisecond covers truncation: a block due in 12.7 ms gives 12 from
        // duration_cast and a 13 ms wait, so poll does not wake just before the block is due.
        const auto espera = std::chrono::duration_cast<std::chrono::milliseconds>(proximo - agora).count() + 1;
        if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(espera, 0))) < 0 && errno != EINTR)
            break;

        // Drains every wake-up byte so the pipe does not stay readable.
        if (fds[1].revents & POLLIN) {
            while (::read(m->acordar[0], buffer.data(), buffer.size()) > 0) {
            }
        }
        const auto depois = Relogio::now();
        // The delays and the refuse flag are copied once under the lock and apply to everything
        // read in this pass.
        std::chrono::milliseconds atrasoIda, atrasoVolta;
        bool recusar;
        {
            std::lock_guard<std::mutex> trava(m->mutex);
            atrasoIda = m->atrasoIda;
            atrasoVolta = m->atrasoVolta;
            recusar = m->recusar;
        }

        // as conexões de fds: índice 2 + 2i (cliente) e 3 + 2i (servidor)
        const size_t existentes = m->conexoes.size();
        // Only connections that were put in fds are walked; ones accepted below are appended after
        // them and are polled on the next pass.
        for (size_t i = 0; i < existentes; ++i) {
            Conexao& c = m->conexoes[i];
            const short rc = fds[2 + 2 * i].revents;
            const short rs = fds[3 + 2 * i].revents;
            if (c.fechar)
                continue;
            if (rc & POLLIN) {
                const ssize_t n = ::recv(c.cliente, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    c.fechar = true;
                    continue;
                }
                // The block is due at read time plus the outbound delay: with atrasoIda at 100 ms,
                // a chunk read at t goes to the server no earlier than t+100 ms.
                Bloco b{depois + atrasoIda, std::string(buffer.data(), static_cast<size_t>(n)), 0, false};
                bool armado = false;
                Corte corte = Corte::AntesDeChegar;
                {
                    std::lock_guard<std::mutex> trava(m->mutex);
                    // Swapping with a local false reads and clears the armed flag in one locked
                    // step, so only one chunk, on whichever connection reads first, takes the cut.
                    std::swap(armado, m->armado);
                    corte = m->corte;
                }
                // For AntesDeChegar the chunk is dropped without being queued and the connection
                // closes.
                if (armado && corte == Corte::AntesDeChegar) {
                    c.fechar = true;
                    ++m->cortes;
                    continue;
                }
                if (armado) {
                    // DepoisDeChegar tags this block so the connection closes once its last byte
                    // is sent; DepoisDaResposta lets the block through and waits for the reply.
                    b.pedidoCortado = corte == Corte::DepoisDeChegar;
                    c.situacao =
                        corte == Corte::DepoisDeChegar ? Situacao::FecharAoEntregar : Situacao::EsperandoResposta;
                }
                c.paraServidor.push_back(std::move(b));
            } else if (rc & (POLLHUP | POLLERR)) {
                c.fechar = true;
                continue;
            }
            if (rs & POLLIN) {
                const ssize_t n = ::recv(c.servidor, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    c.fechar = true;
                    continue;
                }
                // Every server chunk of the reply is discarded and restarts the 60 ms silence
                // window: chunks at t and t+40 ms close the connection at t+100 ms or later.
                if (c.situacao == Situacao::EsperandoResposta || c.situacao == Situacao::DescartandoResposta) {
                    c.situacao = Situacao::DescartandoResposta;
                    c.fimDaResposta = depois + kSilencioDaResposta;
                } else {
                    c.paraCliente.push_back(
                        {depois + atrasoVolta, std::string(buffer.data(), static_cast<size_t>(n)), 0, false});
                }
            } else if (rs & (POLLHUP | POLLERR)) {
                c.fechar = true;
                continue;
            }
            // Both writes share one flag; only the server-bound queue can hold a tagged block.
            bool entregouPedido = false;
            if (!escrever(c.servidor, c.paraServidor, depois, entregouPedido, &m->bytesIda) ||
                !escrever(c.cliente, c.paraCliente, depois, entregouPedido)) {
                c.fechar = true;
                continue;
            }
            // The tagged request has fully reached the server, so the connection is closed before
            // a later pass can read any reply.
            if (entregouPedido && c.situacao == Situacao::FecharAoEntregar) {
                c.fechar = true;
                ++m->cortes;
            }
        }
        if (fds[0].revents & POLLIN) {
            for (;;) {
                // Accepts every pending connection until the nonblocking accept reports none left.
                const int cliente = ::accept(m->escuta, nullptr, nullptr);
                if (cliente < 0)
                    break;
                // Refused clients are accepted and closed at once, so they see the connection drop
                // rather than a refusal.
                if (recusar) {
                    ::close(cliente);
                    continue;
                }
                addrinfo dica{};
                dica.ai_family = AF_INET;
                dica.ai_socktype = SOCK_STREAM;
                addrinfo* destino = nullptr;
                const std::string porta = std::to_string(m->portaDestino);
                int servidor = -1;
                // The target is resolved and connected with a blocking connect for each client
                // before either socket becomes nonblocking; if that fails, the client is closed.
                if (::getaddrinfo(m->host.c_str(), porta.c_str(), &dica, &destino) == 0 && destino) {
                    servidor = ::socket(destino->ai_family, destino->ai_socktype, destino->ai_protocol);
                    if (servidor >= 0 && ::connect(servidor, destino->ai_addr, destino->ai_addrlen) != 0) {
                        ::close(servidor);
                        servidor = -1;
                    }
                    ::freeaddrinfo(destino);
                }
                if (servidor < 0) {
                    ::close(cliente);
                    continue;
                }
                naoBloqueante(cliente);
                naoBloqueante(servidor);
                Conexao c;
                c.cliente = cliente;
                c.servidor = servidor;
                m->conexoes.push_back(std::move(c));
                // Counted only once both sides are set up.
                ++m->aceitas;
            }
        }
    }
}
