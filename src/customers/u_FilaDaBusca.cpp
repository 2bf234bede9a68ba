#include "customers/u_FilaDaBusca.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QThread>
#include <condition_variable>
#include <mutex>

namespace {
QAtomicInt g_conexoesDaFila;
// depois de uma falha ao abrir a conexão (servidor fora, base em manutenção), a próxima tentativa
// só depois deste tempo: a linha não martela o servidor
constexpr auto kEsperaDepoisDaFalha = std::chrono::seconds(30);
constexpr unsigned long kEsperaAoFechar = 3000; // ms
} // namespace

struct TFilaDaBusca::TEstado
{
    TOrigemBackup origem;
    std::chrono::milliseconds intervalo;
    std::mutex trava;
    std::condition_variable sinal;
    bool parar = false;
    bool acordar = false;
};

TFilaDaBusca::TFilaDaBusca(const TOrigemBackup& origem, std::chrono::milliseconds intervalo)
    : m_estado(std::make_shared<TEstado>())
{
    m_estado->origem = origem;
    m_estado->intervalo = intervalo;
}

TFilaDaBusca::~TFilaDaBusca()
{
    {
        std::lock_guard<std::mutex> trava(m_estado->trava);
        m_estado->parar = true;
    }
    m_estado->sinal.notify_all();
    if (m_linha && !m_linha->wait(kEsperaAoFechar))
        (void)m_linha.release(); // presa no cliente do Firebird: termina com o processo
}

void TFilaDaBusca::iniciar()
{
    if (m_linha)
        return;
    std::shared_ptr<TEstado> estado = m_estado;
    m_linha.reset(QThread::create([estado] { rodar(estado); }));
    m_linha->start(QThread::LowPriority);
}

void TFilaDaBusca::acordar()
{
    {
        std::lock_guard<std::mutex> trava(m_estado->trava);
        m_estado->acordar = true;
    }
    m_estado->sinal.notify_all();
}

void TFilaDaBusca::rodar(const std::shared_ptr<TEstado>& estado)
{
    const QString nome = QStringLiteral("FilaDaBusca_%1").arg(g_conexoesDaFila.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db;
        std::unique_lock<std::mutex> trava(estado->trava);
        while (!estado->parar) {
            trava.unlock();
            QString erro;
            if (!db.isValid())
                db = AbrirConexaoAParte(nome, estado->origem, &erro);
            else if (!db.isOpen())
                db.open();
            const bool aberta = db.isOpen();
            // uma rodada que falha (conflito com a linha de outra estação, conexão caída) deixa o
            // resto na fila; a conexão é aberta de novo na próxima
            if (aberta && PassarFilaDaBusca(db, &erro) < 0)
                db.close();
            trava.lock();
            const std::chrono::milliseconds espera = aberta ? estado->intervalo : kEsperaDepoisDaFalha;
            estado->sinal.wait_for(trava, espera, [&estado] { return estado->parar || estado->acordar; });
            estado->acordar = false;
        }
        trava.unlock();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}
