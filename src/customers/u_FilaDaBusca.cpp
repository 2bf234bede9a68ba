#include "customers/u_FilaDaBusca.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QThread>

namespace {
QAtomicInt g_conexoesDaFila;
// depois de uma falha (servidor fora, base em manutenção), a conexão é aberta de novo só depois
// deste tempo: a linha não martela o servidor
constexpr auto kEsperaDepoisDaFalha = std::chrono::seconds(30);
} // namespace

TFilaDaBusca::TFilaDaBusca(const TOrigemBackup& origem, std::chrono::milliseconds intervalo)
    : m_origem(origem), m_intervalo(intervalo)
{
}

TFilaDaBusca::~TFilaDaBusca()
{
    {
        std::lock_guard<std::mutex> trava(m_trava);
        m_parar = true;
    }
    m_sinal.notify_all();
    if (m_linha)
        m_linha->wait();
}

void TFilaDaBusca::iniciar()
{
    if (m_linha)
        return;
    m_linha.reset(QThread::create([this] { rodar(); }));
    m_linha->start(QThread::LowPriority);
}

void TFilaDaBusca::acordar()
{
    {
        std::lock_guard<std::mutex> trava(m_trava);
        m_acordar = true;
    }
    m_sinal.notify_all();
}

void TFilaDaBusca::rodar()
{
    const QString nome = QStringLiteral("FilaDaBusca_%1").arg(g_conexoesDaFila.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db;
        std::unique_lock<std::mutex> trava(m_trava);
        while (!m_parar) {
            trava.unlock();
            QString erro;
            if (!db.isValid())
                db = AbrirConexaoAParte(nome, m_origem, &erro);
            else if (!db.isOpen())
                db.open();
            const bool aberta = db.isOpen();
            // uma rodada que falha (conflito com a linha de outra estação, conexão caída) deixa o
            // resto na fila; a conexão é aberta de novo na próxima
            if (aberta && PassarFilaDaBusca(db, &erro) < 0)
                db.close();
            trava.lock();
            const std::chrono::milliseconds espera = aberta ? m_intervalo : kEsperaDepoisDaFalha;
            m_sinal.wait_for(trava, espera, [this] { return m_parar || m_acordar; });
            m_acordar = false;
        }
        trava.unlock();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}
