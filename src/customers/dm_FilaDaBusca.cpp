// SQL da fila da busca por trecho, na conexão da linha que a passa para o índice.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "customers/u_FilaDaBusca.h"

// Each pass is its own transaction: it asks BUSCA_PENDENTES_GRAVAR for up to bloco items and
// commits. A pass that does fewer than bloco ends the loop, so with bloco 100 and 237 pending the
// passes are 100, 100 and 37 and the result is 237. A failure rolls back only its own pass, stores
// the text in *erro and returns -1.
int PassarFilaDaBusca(QSqlDatabase& db, QString* erro, int bloco)
{
    int total = 0;
    for (;;) {
        if (!db.transaction()) {
            *erro = db.lastError().text().trimmed();
            return -1;
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT FEITOS FROM BUSCA_PENDENTES_GRAVAR(:LIMITE)"));
        q.bindValue(QStringLiteral(":LIMITE"), bloco);
        if (!q.exec() || !q.next()) {
            *erro = q.lastError().text().trimmed();
            q.finish();
            db.rollback();
            return -1;
        }
        const int feitos = q.value(0).toInt();
        q.finish();
        if (!db.commit()) {
            *erro = db.lastError().text().trimmed();
            db.rollback();
            return -1;
        }
        total += feitos;
        if (feitos < bloco)
            return total;
    }
}
