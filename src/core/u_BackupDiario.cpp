/*
 * Runs the program's database backup on a worker thread and reports the result back on the
 * interface thread. lerConfig rebuilds the settings from Config.ini on every call, so podeFazer,
 * IniciarDoDia and FazerAgora always see the file as it is now. Each entry point reserves or
 * registers a row through ModuloDados. comecar then starts the thread with a copy of the settings
 * and a shared result slot. aoTerminar is queued back onto this object's thread, records the
 * outcome through ModuloDados and emits terminou. While m_linha is set, a second start is refused.
 */
#include "core/u_BackupDiario.h"

#include "core/u_ArquivoIni.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Valores.h"
#include "util/u_alicerce_com.h"

namespace {
struct TConfigBackup
{
    QString pasta;
    QString copia;
    TOrigemBackup origem;
    bool acesso = false;
};

// Builds the settings from the BACKUP section. An empty Pasta falls back to PastaDeBackupPadrao
// for the database location, and acesso decides whether this station may run a backup at all.
TConfigBackup lerConfig()
{
    TConfigBackup c;
    c.origem = ModuloDados->OrigemDoBackup();
    const TArquivoIni config(PastaAplicacao() + QStringLiteral("Config.ini"));
    const QString secao = QStringLiteral("BACKUP");
    c.pasta = config.ler(secao, QStringLiteral("Pasta"), QString()).trimmed();
    if (c.pasta.isEmpty())
        c.pasta = PastaDeBackupPadrao(c.origem.local);
    c.copia = config.ler(secao, QStringLiteral("Copia"), QString()).trimmed();
    const QString usuario = config.ler(secao, QStringLiteral("Usuario"), QString()).trimmed();
    if (!usuario.isEmpty()) {
        // no servidor só o dono ou um administrador da base faz backup: um usuário à parte
        c.origem.usuario = usuario;
        // The stored Senha is passed through Crypt before use. If that throws EConversao, the
        // password is left empty instead of aborting the read.
        try {
            c.origem.senha =
                Crypt(QStringLiteral("D"), config.ler(secao, QStringLiteral("Senha"), QString()).trimmed());
        } catch (const EConversao&) {
            c.origem.senha.clear();
        }
        c.origem.papel = QStringLiteral("RDB$ADMIN");
        // Any configured Usuario grants access, whatever the password conversion produced.
        c.acesso = true;
    } else {
        // motor embutido: o arquivo é a proteção; servidor antigo: o SYSDBA já faz
        c.acesso = !LocalNoServidor(c.origem.local) ||
                   c.origem.usuario.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0;
    }
    return c;
}
} // namespace

TBackupDiario::TBackupDiario(QObject* parent) : QObject(parent) {}

TBackupDiario::~TBackupDiario()
{
    // A QThread must not be destroyed while it is still running, so the destructor waits for the
    // worker before m_linha releases it.
    if (m_linha)
        m_linha->wait();
}

QString TBackupDiario::AvisoDoLogin(const TSituacaoBackup& s, const QDate& hoje)
{
    const bool falhou = s.ultimaSituacao == QLatin1Char('F');
    // Example: last verified on the 1st with today the 4th gives daysTo 3, which is over 2, so it
    // warns; on the 3rd it gives 2 and stays quiet. With no verified backup ever and no failure,
    // both flags are false and the result is empty.
    const bool velho = s.ultimoVerificado.isValid() && s.ultimoVerificado.date().daysTo(hoje) > 2;
    if (!falhou && !velho)
        return QString();
    QString texto = s.ultimoVerificado.isValid() ? QStringLiteral("O último backup verificado é de %1.")
                                                       .arg(s.ultimoVerificado.toString(QStringLiteral("dd/MM/yyyy")))
                                                 : QStringLiteral("Ainda não há nenhum backup verificado.");
    if (falhou)
        texto += QStringLiteral(" A última tentativa, em %1, falhou: %2")
                     .arg(s.ultimaTentativa.toString(QStringLiteral("dd/MM/yyyy HH:mm")), s.ultimaMensagem);
    texto += QStringLiteral("\n\nConfira a pasta de backup (Config.ini, seção BACKUP) e use \"Fazer backup agora\" "
                            "em Configurações. Sem backup, um defeito no disco perde os dados da loja.");
    return texto;
}

QString TBackupDiario::TextoDaSituacao(const TSituacaoBackup& s)
{
    // 'A' marks a backup in progress, so neither the date nor the failure note is shown while it
    // runs.
    if (s.ultimaSituacao == QLatin1Char('A'))
        return QStringLiteral("Backup em andamento");
    QString texto =
        s.ultimoVerificado.isValid()
            ? QStringLiteral("Último backup: %1").arg(s.ultimoVerificado.toString(QStringLiteral("dd/MM/yyyy")))
            : QStringLiteral("Nenhum backup verificado");
    if (s.ultimaSituacao == QLatin1Char('F'))
        texto += QStringLiteral(" (o último falhou)");
    return texto;
}

bool TBackupDiario::podeFazer() const
{
    // Reads Config.ini again on each call, and returns false while ModuloDados does not exist.
    return ModuloDados && lerConfig().acesso;
}

bool TBackupDiario::IniciarDoDia()
{
    if (m_linha || !podeFazer())
        return false;
    // A zero code means the day is already taken, so nothing starts. FazerAgora differs: it
    // registers a new row every time.
    const int codigo = ModuloDados->ReservarBackupDoDia();
    if (codigo == 0)
        return false; // outra estação já fez (ou está fazendo) o de hoje
    comecar(codigo, false);
    return true;
}

bool TBackupDiario::FazerAgora()
{
    if (m_linha || !podeFazer())
        return false;
    comecar(ModuloDados->RegistrarBackupManual(), true);
    return true;
}

void TBackupDiario::comecar(int codigo, bool manual)
{
    // The settings are read here on the interface thread and captured by value, so the worker
    // never touches Config.ini or ModuloDados.
    const TConfigBackup config = lerConfig();
    m_codigo = codigo;
    m_manual = manual;
    // Each run gets a fresh shared result. The worker writes it, and aoTerminar reads it only
    // after wait().
    m_resultado = std::make_shared<TResultadoBackup>();
    auto resultado = m_resultado;
    // a linha do backup tem as suas conexões; o módulo de dados fica só na linha da interface
    m_linha.reset(QThread::create(
        [resultado, config] { *resultado = FazerBackupVerificado(config.pasta, config.origem, config.copia); }));
    // The connection is queued so that aoTerminar, which uses ModuloDados, runs on this object's
    // thread rather than on the finishing worker.
    connect(m_linha.get(), &QThread::finished, this, &TBackupDiario::aoTerminar, Qt::QueuedConnection);
    m_linha->start(QThread::LowPriority);
    emit comecou();
}

void TBackupDiario::aoTerminar()
{
    if (!m_linha)
        return;
    // finished is emitted from the worker before it fully stops, so wait() ensures the reset below
    // destroys a stopped thread. It returns at once if no thread is held.
    m_linha->wait();
    m_linha.reset();
    const TResultadoBackup r = *m_resultado;
    // On success the warnings are joined with spaces into one message; on failure the error text
    // is stored instead.
    QString mensagem = r.verificado ? r.avisos.join(QLatin1Char(' ')) : r.erro;
    try {
        ModuloDados->ConcluirBackup(m_codigo, r.verificado, r.arquivo, mensagem);
    } catch (const EErroBanco&) {
        // a conexão caiu no meio: a linha fica "em andamento" e é retomada depois de horas
    }
    // terminou is emitted even when ConcluirBackup threw, so the interface still learns the
    // outcome.
    emit terminou(r, m_manual);
}
