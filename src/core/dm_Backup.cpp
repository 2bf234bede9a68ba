// SQL do backup: a contagem de linhas que confere a cópia. Roda numa conexão própria (o backup
// diário roda fora da linha da interface, e a base restaurada é outra base).
#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "core/u_Backup.h"
#include "core/u_ContagemLinhas.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"

namespace {
// Gives each call its own connection name, so counts running at the same time never share one
// named connection; it is atomic because callers can run on different threads.
QAtomicInt g_conexoesDeContagem;

// Always sets the WIN1252 client character set and adds the SQL role only when origem.papel is
// filled; for example, papel "X" gives "ISC_DPB_LC_CTYPE=WIN1252;ISC_DPB_SQL_ROLE_NAME=X".
QString opcoesDaConexao(const TOrigemBackup& origem)
{
    QString opcoes = QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252");
    if (!origem.papel.isEmpty())
        opcoes += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + origem.papel;
    return opcoes;
}
} // namespace

// Returns the handle even when open fails, with the driver's message in *erro, so the caller
// checks isOpen and still has to call removeDatabase(nome); an empty user falls back to SYSDBA.
QSqlDatabase AbrirConexaoAParte(const QString& nome, const TOrigemBackup& origem, QString* erro)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
    db.setDatabaseName(origem.local);
    db.setUserName(origem.usuario.isEmpty() ? QStringLiteral("SYSDBA") : origem.usuario);
    db.setPassword(origem.senha);
    db.setConnectOptions(opcoesDaConexao(origem));
    if (!db.open())
        *erro = db.lastError().text().trimmed();
    return db;
}

// Maps each user table name to its row count. erro must point to an empty string, because an empty
// *erro is what lets the count run and the result survive; on any failure the hash comes back
// empty.
QHash<QString, qint64> ContarLinhasDasTabelas(const TOrigemBackup& origem, QString* erro)
{
    QHash<QString, qint64> linhas;
    const QString nome = QStringLiteral("ContagemBackup_%1").arg(g_conexoesDeContagem.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = AbrirConexaoAParte(nome, origem, erro);
        if (db.isOpen()) {
            // os nomes vêm do catálogo da própria base, nunca do usuário
            QSqlQuery tabelas(db);
            tabelas.setForwardOnly(true);
            QStringList partes;
            // Only user base tables: system flag 0 (null counts as 0), no views, relation type 0.
            if (tabelas.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                            "AND RDB$RELATION_TYPE = 0 ORDER BY 1"))) {
                while (tabelas.next()) {
                    const QString t = tabelas.value(0).toString();
                    // Each name is escaped twice, as a quoted identifier with doubled double
                    // quotes and as a string literal with doubled single quotes, so a name such as
                    // A"B still yields valid SQL and keeps its exact case.
                    QString citado = t;
                    citado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                    QString literal = t;
                    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
                    // The CAST gives every branch of the UNION ALL the same first-column type
                    // whatever the length of each literal name.
                    partes << QStringLiteral("SELECT CAST('%1' AS VARCHAR(63)), COUNT(*) FROM \"%2\"")
                                  .arg(literal, citado);
                }
            } else {
                *erro = tabelas.lastError().text().trimmed();
            }
            tabelas.finish();
            // uma consulta só para todas as tabelas, numa transação: um retrato de um instante
            if (erro->isEmpty() && !partes.isEmpty()) {
                db.transaction();
                QSqlQuery contagem(db);
                contagem.setForwardOnly(true);
                if (contagem.exec(partes.join(QLatin1String(" UNION ALL ")))) {
                    while (contagem.next())
                        linhas.insert(contagem.value(0).toString(), contagem.value(1).toLongLong());
                } else {
                    *erro = contagem.lastError().text().trimmed();
                }
                contagem.finish();
                // Ends the snapshot transaction; it runs even when the count failed.
                db.commit();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    if (!erro->isEmpty())
        linhas.clear();
    return linhas;
}

//--------------------------------------------------------------------------------------------------
// A tabela BACKUPS, pelo módulo de dados
//--------------------------------------------------------------------------------------------------

namespace {
constexpr int kChaveDuplicada = -803;
// uma tentativa "em andamento" mais velha que isto é de uma estação que caiu no meio
constexpr int kHorasParaRetomar = 3;
} // namespace

// Returns the CDCONTROLE this station uses for today's backup, or 0 when another station keeps it.
// A duplicate-key error on the insert means today's row already exists and leads to the takeover
// path.
int TModuloDados::ReservarBackupDoDia()
{
    const QDateTime agora = Agora();
    try {
        int codigo = 0;
        EmTransacao([&] {
            Executar({QStringLiteral("INSERT INTO BACKUPS (DIA, ESTACAO, INICIO, SITUACAO)"),
                      QStringLiteral("VALUES (:DIA, :ESTACAO, :INICIO, 'A')")},
                     {{QStringLiteral("DIA"), agora.date()},
                      {QStringLiteral("ESTACAO"), PegaONomedoComputador()},
                      {QStringLiteral("INICIO"), agora}});
            // Read inside the same transaction, so the row just inserted is visible before the
            // commit.
            codigo = LerValor({QStringLiteral("SELECT CDCONTROLE FROM BACKUPS WHERE DIA = :DIA")},
                              {{QStringLiteral("DIA"), agora.date()}})
                         .toInt();
        });
        return codigo;
    } catch (const EErroBanco& erro) {
        if (erro.codigoSql != kChaveDuplicada)
            throw;
    }
    // outra estação já pegou o dia: retoma só o que falhou ou parou, e só uma estação consegue
    const QSqlRecord dia = LerRegistro(
        {QStringLiteral("SELECT CDCONTROLE, SITUACAO, INICIO FROM BACKUPS"), QStringLiteral("WHERE DIA = :DIA")},
        {{QStringLiteral("DIA"), agora.date()}});
    // Today's row vanished between the refused insert and this read: there is nothing to take
    // over.
    if (dia.isEmpty())
        return 0;
    // CHAR(1) chega do driver completado com brancos
    const QString situacao = dia.value(QStringLiteral("SITUACAO")).toString().trimmed();
    const QDateTime inicio = dia.value(QStringLiteral("INICIO")).toDateTime();
    // Stuck means still 'A' and started more than 3 h ago; for example, started 08:00 and now
    // 11:30 gives 12600 s > 10800 s. A 'V' row or a recent 'A' returns 0.
    const bool parado = situacao == QLatin1String("A") && inicio.secsTo(agora) > kHorasParaRetomar * 3600;
    if (situacao != QLatin1String("F") && !parado)
        return 0;
    const int codigo = dia.value(QStringLiteral("CDCONTROLE")).toInt();
    int alteradas = 0;
    // The WHERE repeats the SITUACAO and INICIO just read, so when two stations try to take over
    // together, only the first one to update matches the row.
    EmTransacao([&] {
        Executar({QStringLiteral("UPDATE BACKUPS SET ESTACAO = :ESTACAO, INICIO = :AGORA, FIM = NULL,"),
                  QStringLiteral("SITUACAO = 'A', MENSAGEM = NULL"),
                  QStringLiteral("WHERE CDCONTROLE = :C AND SITUACAO = :SITUACAO AND INICIO = :INICIO")},
                 {{QStringLiteral("ESTACAO"), PegaONomedoComputador()},
                  {QStringLiteral("AGORA"), agora},
                  {QStringLiteral("C"), codigo},
                  {QStringLiteral("SITUACAO"), situacao},
                  {QStringLiteral("INICIO"), inicio}});
        // Finding the row with INICIO equal to this station's agora confirms that its own update
        // won.
        alteradas = LerValor({QStringLiteral("SELECT COUNT(*) FROM BACKUPS WHERE CDCONTROLE = :C AND INICIO = :AGORA")},
                             {{QStringLiteral("C"), codigo}, {QStringLiteral("AGORA"), agora}})
                        .toInt();
    });
    return alteradas == 1 ? codigo : 0;
}

// Manual backups leave DIA null, so they never collide with the daily row; the new code is read
// back by INICIO in the same transaction, and MAX yields a single value if several rows match.
int TModuloDados::RegistrarBackupManual()
{
    const QDateTime agora = Agora();
    int codigo = 0;
    EmTransacao([&] {
        Executar({QStringLiteral("INSERT INTO BACKUPS (ESTACAO, INICIO, SITUACAO) VALUES (:ESTACAO, :INICIO, 'A')")},
                 {{QStringLiteral("ESTACAO"), PegaONomedoComputador()}, {QStringLiteral("INICIO"), agora}});
        codigo =
            LerValor({QStringLiteral("SELECT MAX(CDCONTROLE) FROM BACKUPS WHERE INICIO = :INICIO AND DIA IS NULL")},
                     {{QStringLiteral("INICIO"), agora}})
                .toInt();
    });
    return codigo;
}

// 'F' makes today's row eligible for takeover by ReservarBackupDoDia; 'V' feeds
// SituacaoDosBackups. File name and message are cut to 1000 and 2000 characters.
void TModuloDados::ConcluirBackup(int vCdControle, bool verificado, const QString& arquivo, const QString& mensagem)
{
    Executar({QStringLiteral("UPDATE BACKUPS SET FIM = :FIM, SITUACAO = :SITUACAO, ARQUIVO = :ARQUIVO,"),
              QStringLiteral("MENSAGEM = :MENSAGEM WHERE CDCONTROLE = :C")},
             {{QStringLiteral("FIM"), Agora()},
              {QStringLiteral("SITUACAO"), verificado ? QStringLiteral("V") : QStringLiteral("F")},
              {QStringLiteral("ARQUIVO"), arquivo.left(1000)},
              {QStringLiteral("MENSAGEM"), mensagem.left(2000)},
              {QStringLiteral("C"), vCdControle}});
}

TSituacaoBackup TModuloDados::SituacaoDosBackups()
{
    TSituacaoBackup s;
    // Null QDateTime when no verified backup exists.
    s.ultimoVerificado = LerValor({QStringLiteral("SELECT FIRST 1 FIM FROM BACKUPS WHERE SITUACAO = 'V'"),
                                   QStringLiteral("ORDER BY FIM DESC")})
                             .toDateTime();
    // The newest attempt by start, whatever its status; the fields keep their defaults when the
    // table is empty.
    const QSqlRecord ultima = LerRegistro({QStringLiteral("SELECT FIRST 1 INICIO, SITUACAO, MENSAGEM FROM BACKUPS"),
                                           QStringLiteral("ORDER BY INICIO DESC")});
    if (!ultima.isEmpty()) {
        s.ultimaTentativa = ultima.value(0).toDateTime();
        s.ultimaSituacao = ultima.value(1).toString().at(0);
        s.ultimaMensagem = ultima.value(2).toString();
    }
    return s;
}
