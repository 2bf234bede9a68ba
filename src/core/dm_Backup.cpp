// SQL do backup: a contagem de linhas que confere a cópia. Roda numa conexão própria (o backup
// diário roda fora da linha da interface, e a base restaurada é outra base).
#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "core/u_Backup.h"
#include "core/u_ContagemLinhas.h"

namespace {
QAtomicInt g_conexoesDeContagem;

QString opcoesDaConexao(const TOrigemBackup& origem)
{
    QString opcoes = QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252");
    if (!origem.papel.isEmpty())
        opcoes += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + origem.papel;
    return opcoes;
}
} // namespace

QHash<QString, qint64> ContarLinhasDasTabelas(const TOrigemBackup& origem, QString* erro)
{
    QHash<QString, qint64> linhas;
    const QString nome = QStringLiteral("ContagemBackup_%1").arg(g_conexoesDeContagem.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(origem.local);
        db.setUserName(origem.usuario.isEmpty() ? QStringLiteral("SYSDBA") : origem.usuario);
        db.setPassword(origem.senha);
        db.setConnectOptions(opcoesDaConexao(origem));
        if (!db.open()) {
            *erro = db.lastError().text().trimmed();
        } else {
            // os nomes vêm do catálogo da própria base, nunca do usuário
            QSqlQuery tabelas(db);
            tabelas.setForwardOnly(true);
            QStringList partes;
            if (tabelas.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                            "AND RDB$RELATION_TYPE = 0 ORDER BY 1"))) {
                while (tabelas.next()) {
                    const QString t = tabelas.value(0).toString();
                    QString citado = t;
                    citado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                    QString literal = t;
                    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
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
