// Leva uma base trazida de fora (já restaurada no Firebird 3) ao esquema do programa:
//   osv_adotar_base DESTINO REFERENCIA db/schema.sql db/adocao/colunas_exigidas.txt
// REFERENCIA é uma base nova criada do db/schema.sql (o tools/adotar_base.sh cria uma). Confere
// as tabelas e colunas exigidas, acrescenta o que falta (geradores acima da maior chave, colunas,
// tabelas, chaves, índices, exceções, gatilhos, visões), converte texto fixo em variável e não
// recalcula nada nas linhas que já existem. Saída 0: adotada; 3: faltam colunas; 1: erro.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <cstdio>

#include "core/u_Backup.h"
#include "core/u_ContagemLinhas.h"
#include "core/u_Migracoes.h"
#include "core/u_ModuloDados.h"

namespace {

// Shared output stream for the progress report. main flushes it before writing an error to stderr,
// so the report lines appear ahead of the error message.
QTextStream saida(stdout);

// Every failure that aborts adoption throws this type. main catches it as std::exception, prints
// what() and exits with 1.
struct EFalha : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Holds one column's definition as read from the system tables by colunas(). tipo holds the
// RDB$FIELD_TYPE code that tipoSql, ehTexto and compativel switch on.
struct TColuna
{
    QString tabela, nome, charset;
    // escala is the raw RDB$FIELD_SCALE, so it is negative for scaled numbers (for example -2 for
    // two decimals). tamanho is the character length for text, falling back to the byte length.
    // Step 6 adds 1 to posicao when it sets POSITION.
    int tipo = 0, subtipo = 0, tamanho = 0, precisao = 0, escala = 0, posicao = 0;
    // Combines the column's own null flag with the domain's flag, as the COALESCE in colunas()
    // does.
    bool naoNulo = false;
};
using TColunas = QMap<QString, QMap<QString, TColuna>>; // tabela -> coluna -> definição

// Opens a named Qt connection as SYSDBA, with the password from ISC_PASSWORD and WIN1252 as the
// connection charset. The distinct names let the target and the reference stay open side by side.
// Throws EFalha when the open fails.
QSqlDatabase abrir(const QString& nome, const QString& caminho)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
    db.setDatabaseName(caminho);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252"));
    if (!db.open())
        throw EFalha(QStringLiteral("não abriu %1: %2").arg(caminho, db.lastError().text()).toStdString());
    return db;
}

// Callers never check return values because a failed statement throws EFalha. The error carries
// the driver text plus the first 300 characters of the statement, with whitespace collapsed. The
// query is forward-only because every result here is read once with next().
QSqlQuery executar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw EFalha(
            QStringLiteral("%1\n  comando: %2").arg(q.lastError().text(), sql.simplified().left(300)).toStdString());
    return q;
}

// comando de alteração do esquema, em transação própria (o Firebird só usa o objeto depois do commit)
void alterar(const QSqlDatabase& db, const QString& sql, const QString& relato = QString())
{
    // A failing statement throws from executar, so the adoption stops at that step. The report
    // line is written only after the statement succeeded.
    executar(db, sql);
    if (!relato.isEmpty())
        saida << "  " << relato << Qt::endl;
}

// Reads every column of every user table, keyed by table and then column name; system relations
// and views are left out. Names are trimmed because Firebird pads them to a fixed width.
TColunas colunas(const QSqlDatabase& db)
{
    QSqlQuery q = executar(
        db, QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                           "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), "
                           "COALESCE(F.RDB$FIELD_PRECISION, 0), COALESCE(F.RDB$FIELD_SCALE, 0), RF.RDB$FIELD_POSITION, "
                           "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), TRIM(CS.RDB$CHARACTER_SET_NAME) "
                           "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                           "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                           "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                           "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL"));
    TColunas c;
    while (q.next()) {
        TColuna col;
        col.tabela = q.value(0).toString();
        col.nome = q.value(1).toString();
        col.tipo = q.value(2).toInt();
        col.subtipo = q.value(3).toInt();
        col.tamanho = q.value(4).toInt();
        col.precisao = q.value(5).toInt();
        col.escala = q.value(6).toInt();
        col.posicao = q.value(7).toInt();
        col.naoNulo = q.value(8).toInt() != 0;
        col.charset = q.value(9).toString();
        // QMap keeps keys sorted, so later loops walk tables and columns in name order, not in
        // column position order.
        c[col.tabela][col.nome] = col;
    }
    return c;
}

// Rebuilds a SQL type text from the stored codes. A negative scale on SMALLINT, INTEGER or BIGINT
// storage means NUMERIC: tipo 16, precisao 15, escala -2 gives "NUMERIC(15, 2)". A precision of 0
// falls back to 18. Unknown codes yield "tipo N", which is only readable in messages.
QString tipoSql(const TColuna& c)
{
    const bool numerico = c.escala < 0 && (c.tipo == 7 || c.tipo == 8 || c.tipo == 16);
    if (numerico)
        return QStringLiteral("NUMERIC(%1, %2)").arg(c.precisao ? c.precisao : 18).arg(-c.escala);
    switch (c.tipo) {
    case 7:
        return QStringLiteral("SMALLINT");
    case 8:
        return QStringLiteral("INTEGER");
    case 16:
        return QStringLiteral("BIGINT");
    case 10:
        return QStringLiteral("FLOAT");
    case 27:
        return QStringLiteral("DOUBLE PRECISION");
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 14:
        return QStringLiteral("CHAR(%1)").arg(c.tamanho);
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(c.tamanho);
    case 261:
        // Only the subtype number is carried over; no charset or segment size is added.
        return QStringLiteral("BLOB SUB_TYPE %1").arg(c.subtipo);
    default:
        return QStringLiteral("tipo %1").arg(c.tipo);
    }
}

bool ehTexto(const TColuna& c)
{
    return c.tipo == 14 || c.tipo == 37;
}

// O tipo da base de fora serve onde o programa espera o da referência?
bool compativel(const TColuna& fora, const TColuna& nosso)
{
    // inteiro requires scale 0, so a NUMERIC stored in an integer type does not count as an
    // integer. numero accepts any integer storage, scaled or not, plus FLOAT and DOUBLE.
    const auto inteiro = [](const TColuna& c) { return (c.tipo == 7 || c.tipo == 8 || c.tipo == 16) && c.escala == 0; };
    const auto numero = [&](const TColuna& c) {
        return c.tipo == 7 || c.tipo == 8 || c.tipo == 16 || c.tipo == 10 || c.tipo == 27;
    };
    // Checks go from the narrowest class to the broadest. A reference INTEGER needs an unscaled
    // integer in the target, so a foreign NUMERIC(15,2) (tipo 16, escala -2) is rejected. A
    // reference NUMERIC(15,2) accepts a foreign DOUBLE, because it falls through to numero.
    if (ehTexto(nosso))
        return ehTexto(fora);
    if (inteiro(nosso))
        return inteiro(fora);
    if (numero(nosso))
        return numero(fora);
    // DATE and TIMESTAMP accept each other. Anything else, such as TIME or BLOB, must have exactly
    // the same type code; the blob subtype is not compared.
    if (nosso.tipo == 12 || nosso.tipo == 35)
        return fora.tipo == 12 || fora.tipo == 35;
    return fora.tipo == nosso.tipo;
}

// Counts rows per table and copies them into a QMap, so the before/after table at the end prints
// in name order. Any error text reported by the count becomes an EFalha.
QMap<QString, qint64> contar(const QString& base)
{
    QString erro;
    const QHash<QString, qint64> linhas = ContarLinhasDasTabelas(
        TOrigemBackup{base, QStringLiteral("SYSDBA"), qEnvironmentVariable("ISC_PASSWORD"), QString()}, &erro);
    if (!erro.isEmpty())
        throw EFalha(("contagem de linhas: " + erro).toStdString());
    QMap<QString, qint64> ordenadas;
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
        ordenadas.insert(it.key(), it.value());
    return ordenadas;
}

// Returns the first column of each row, trimmed, so the names compare equal to the unpadded,
// uppercased names captured from the schema file.
QStringList nomes(const QSqlDatabase& db, const QString& sql)
{
    QStringList lista;
    QSqlQuery q = executar(db, sql);
    while (q.next())
        lista << q.value(0).toString().trimmed();
    return lista;
}

// Holds a primary key or unique constraint from the catalog: its name, its type text, the backing
// index name, the ordered column list, and whether that index is descending.
struct TChave
{
    QString nome, tipo, indice;
    QStringList colunas;
    bool descendente = false;
};

// The table name is passed as a bound parameter. The column list is built by LIST over index
// segments ordered by position and then split on commas. Two keys with the same columns in the
// same order therefore compare equal in step 8.
QVector<TChave> chaves(const QSqlDatabase& db, const QString& tabela)
{
    QVector<TChave> lista;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), TRIM(RC.RDB$INDEX_NAME), "
        "COALESCE(I.RDB$INDEX_TYPE, 0), (SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM "
        "(SELECT S2.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "ORDER BY S2.RDB$FIELD_POSITION) S) "
        "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE')"));
    q.addBindValue(tabela);
    if (!q.exec())
        throw EFalha(q.lastError().text().toStdString());
    while (q.next()) {
        TChave k;
        k.nome = q.value(0).toString();
        k.tipo = q.value(1).toString();
        k.indice = q.value(2).toString();
        // Index type 1 is a descending index in Firebird; any other value, including a missing
        // one, counts as ascending.
        k.descendente = q.value(3).toInt() == 1;
        k.colunas = q.value(4).toString().split(QLatin1Char(','));
        lista << k;
    }
    return lista;
}

// Formats a value for the check report, printing "nulo" instead of an empty text when the query
// returned NULL.
QString numeroComoTexto(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("nulo") : v.toString();
}

// Returns 3 without changing anything when required columns are missing or incompatible. Otherwise
// it applies steps 2 to 10, compares row counts and runs a check that is rolled back at the end.
// Every failure throws to main; changes already applied in earlier steps are not undone here.
int adotar(const QString& destino, const QString& referencia, const QString& arquivoEsquema,
           const QString& arquivoExigidas)
{
    // Both connections stay open until main closes every connection name.
    QSqlDatabase alvo = abrir(QStringLiteral("alvo"), destino);
    QSqlDatabase ref = abrir(QStringLiteral("referencia"), referencia);

    const TColunas deFora = colunas(alvo);
    const TColunas nossas = colunas(ref);
    // The presence of VERSAO_ESQUEMA marks a base that already belongs to this program, so it is
    // refused before anything is changed.
    if (deFora.contains(QStringLiteral("VERSAO_ESQUEMA")))
        throw EFalha("a base já é deste programa (tem VERSAO_ESQUEMA): abra-a com o programa, que ele a atualiza");

    // 1. o que o programa exige
    QFile exigidas(arquivoExigidas);
    if (!exigidas.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EFalha("não leu " + arquivoExigidas.toStdString());
    QStringList faltam, incompativeis;
    // Each line names a table followed by its column names, separated by any whitespace. Blank
    // lines and lines whose first word starts with # are skipped. A line with only a table name
    // just checks that the table exists; "VENDA NRVENDA CLIENTE" checks two columns.
    for (const QString& linha : QString::fromUtf8(exigidas.readAll()).split(QLatin1Char('\n'))) {
        const QStringList partes = linha.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.isEmpty() || partes.first().startsWith(QLatin1Char('#')))
            continue;
        const QString tabela = partes.first();
        if (!deFora.contains(tabela)) {
            faltam << QStringLiteral("tabela %1 (inteira)").arg(tabela);
            continue;
        }
        for (const QString& coluna : partes.mid(1)) {
            if (!deFora[tabela].contains(coluna))
                faltam << QStringLiteral("coluna %1.%2").arg(tabela, coluna);
            else if (!compativel(deFora[tabela][coluna], nossas[tabela][coluna]))
                incompativeis << QStringLiteral("coluna %1.%2 é %3; o programa usa %4")
                                     .arg(tabela, coluna, tipoSql(deFora[tabela][coluna]),
                                          tipoSql(nossas[tabela][coluna]));
        }
    }
    // Missing and incompatible items are reported together, and the target has not been altered at
    // this point. Exit code 3 tells the caller what is lacking.
    if (!faltam.isEmpty() || !incompativeis.isEmpty()) {
        saida << "A base de origem não tem tudo o que o programa usa; nada foi adotado." << Qt::endl;
        for (const QString& f : std::as_const(faltam))
            saida << "  falta a " << f << Qt::endl;
        for (const QString& f : std::as_const(incompativeis))
            saida << "  tipo incompatível: " << f << Qt::endl;
        return 3;
    }

    // These counts are taken before any change and are compared in step 11.
    const QMap<QString, qint64> antes = contar(destino);
    QFile esquema(arquivoEsquema);
    if (!esquema.open(QIODevice::ReadOnly))
        throw EFalha("não leu " + arquivoEsquema.toStdString());
    const QStringList comandos = SepararComandos(QString::fromUtf8(esquema.readAll()));
    // Matches each statement from the schema file against a case-insensitive pattern anchored with
    // ^, so only statements that begin with the keyword count. Returns the uppercased first
    // capture and the whole statement, in file order.
    auto comandosDe = [&](const QString& padrao) {
        const QRegularExpression re(padrao, QRegularExpression::CaseInsensitiveOption);
        QVector<QPair<QString, QString>> achados; // nome, comando
        for (const QString& c : comandos) {
            const auto m = re.match(c);
            if (m.hasMatch())
                achados.append({m.captured(1).toUpper(), c});
        }
        return achados;
    };

    saida << "Adotando " << destino << Qt::endl;
    // 2. visões do programa saem antes de mexer nas colunas (voltam no fim, as nossas)
    const QStringList visoesNossas =
        nomes(ref, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE "
                                  "RDB$VIEW_BLR IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    const QStringList visoesDeFora =
        nomes(alvo, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE "
                                   "RDB$VIEW_BLR IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    // Only views present in both bases are dropped; views that only the target has stay. The
    // program's views are recreated in step 9.
    for (const QString& v : visoesNossas)
        if (visoesDeFora.contains(v))
            alterar(alvo, QStringLiteral("DROP VIEW %1").arg(v),
                    QStringLiteral("visão %1 será trocada pela do programa").arg(v));

    // 3. gatilhos próprios da base nas tabelas do programa: desligados (ficam guardados), senão
    // fariam de novo o que os do programa fazem (estoque baixado duas vezes, por exemplo)
    const QStringList gatilhosNossos =
        nomes(ref, QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    {
        // Only active user triggers are read, so triggers that are already inactive are not
        // touched again.
        QSqlQuery q = executar(
            alvo, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$TRIGGERS "
                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"));
        QStringList desligar;
        while (q.next())
            if (nossas.contains(q.value(1).toString()) && !gatilhosNossos.contains(q.value(0).toString()))
                desligar << q.value(0).toString();
        for (const QString& g : desligar)
            alterar(alvo, QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(g),
                    QStringLiteral("gatilho próprio %1 desligado (guardado, não apagado)").arg(g));
    }

    // 4. texto fixo vira variável, colunas curtas são alargadas (o conjunto de caracteres fica)
    for (auto t = deFora.cbegin(); t != deFora.cend(); ++t) {
        if (!nossas.contains(t.key()))
            continue;
        for (const TColuna& c : t.value()) {
            if (!nossas[t.key()].contains(c.nome))
                continue;
            const TColuna& n = nossas[t.key()][c.nome];
            QString novo;
            if (ehTexto(c) && n.tipo == 37 && (c.tipo == 14 || c.tamanho < n.tamanho))
                novo = QStringLiteral("VARCHAR(%1)%2")
                           .arg(qMax(c.tamanho, n.tamanho))
                           .arg(c.charset.isEmpty() ? QString() : QStringLiteral(" CHARACTER SET ") + c.charset);
            else if (c.tipo == 7 && c.escala == 0 && n.tipo == 8 && n.escala == 0)
                novo = QStringLiteral("INTEGER");
            else if (c.escala == n.escala && c.escala < 0 && c.precisao < n.precisao)
                novo = tipoSql(n);
            if (!novo.isEmpty())
                alterar(alvo, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(t.key(), c.nome, novo),
                        QStringLiteral("%1.%2: %3 -> %4").arg(t.key(), c.nome, tipoSql(c), novo));
        }
    }

    // 5. geradores e seus valores acima da maior chave que já existe
    const QStringList geradoresDeFora = nomes(
        alvo, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    // Generators from the schema file that the target lacks are created by running the file's
    // statement unchanged.
    for (const auto& [nome, comando] : comandosDe(QStringLiteral("^CREATE\\s+(?:SEQUENCE|GENERATOR)\\s+(\\w+)")))
        if (!geradoresDeFora.contains(nome))
            alterar(alvo, comando, QStringLiteral("gerador %1 criado").arg(nome));
    // Returns the reference table's primary key column when that key has exactly one column, and
    // an empty text for composite or absent keys. It queries the reference on every call.
    auto chaveDe = [&](const QString& tabela) -> QString {
        for (const TChave& k : chaves(ref, tabela))
            if (k.tipo == QLatin1String("PRIMARY KEY") && k.colunas.size() == 1)
                return k.colunas.first();
        return QString();
    };
    QMap<QString, QString> geradorDaTabela;
    for (const auto& par : comandosDe(QStringLiteral("^CREATE\\s+(?:SEQUENCE|GENERATOR)\\s+(\\w+)"))) {
        // Generators are linked to tables by name only: GEN_VENDA maps to table VENDA. A generator
        // is skipped when that table is not in the reference or lacks a single-column primary key.
        const QString tabela = QString(par.first).remove(QRegularExpression(QStringLiteral("^GEN_")));
        const QString chave = chaveDe(tabela);
        if (!nossas.contains(tabela) || chave.isEmpty())
            continue;
        // The link is recorded before the target's key is checked. Step 6 can then fill a key
        // column that the target table lacks from this generator.
        geradorDaTabela[tabela] = par.first;
        if (!deFora.contains(tabela) || !deFora[tabela].contains(chave))
            continue;
        // GEN_ID with step 0 reads the generator without advancing it. If the generator is below
        // the largest key it is raised to that key, so the next value is max + 1. For example, a
        // largest key of 1500 and a generator at 0 lead to SET GENERATOR ... TO 1500. A generator
        // already at or above the key is left alone.
        QSqlQuery q = executar(alvo, QStringLiteral("SELECT COALESCE(MAX(%1), 0), GEN_ID(%2, 0) FROM %3 "
                                                    "ROWS 1")
                                         .arg(chave, par.first, tabela));
        q.next();
        if (q.value(1).toLongLong() < q.value(0).toLongLong())
            alterar(alvo, QStringLiteral("SET GENERATOR %1 TO %2").arg(par.first).arg(q.value(0).toLongLong()),
                    QStringLiteral("gerador %1 em %2 (maior %3.%4)")
                        .arg(par.first)
                        .arg(q.value(0).toLongLong())
                        .arg(tabela, chave));
    }

    // 6. colunas que o programa tem e a base não; chave que aceita nulo vira obrigatória
    for (auto t = nossas.cbegin(); t != nossas.cend(); ++t) {
        if (!deFora.contains(t.key()))
            continue;
        const QString chave = chaveDe(t.key());
        for (const TColuna& n : t.value()) {
            const bool existe = deFora[t.key()].contains(n.nome);
            const bool ehChave = n.nome == chave;
            const QString charset =
                ehTexto(n) && !n.charset.isEmpty() ? QStringLiteral(" CHARACTER SET ") + n.charset : QString();
            if (!existe && !n.naoNulo) {
                // The added column is NULL in every existing row, and no default is set.
                alterar(alvo, QStringLiteral("ALTER TABLE %1 ADD %2 %3%4").arg(t.key(), n.nome, tipoSql(n), charset),
                        QStringLiteral("coluna %1.%2 criada").arg(t.key(), n.nome));
                continue;
            }
            const bool refazer = n.naoNulo && ehChave && (!existe || !deFora[t.key()][n.nome].naoNulo);
            if (!refazer) {
                if (!existe)
                    throw EFalha(QStringLiteral("coluna obrigatória %1.%2 sem valor para as linhas que já existem")
                                     .arg(t.key(), n.nome)
                                     .toStdString());
                continue;
            }
            // o Firebird 3 não torna obrigatória uma coluna que já existe: nasce outra, recebe os
            // valores (a chave que faltava vem do gerador) e fica com o nome e a posição da antiga
            const QString gerador = geradorDaTabela.value(t.key());
            // Without a generator, the old values are copied as they are. Any NULL (or any row at
            // all when the column is missing) could not enter the new NOT NULL column, so the
            // adoption fails first. For example, 3 null keys report "3 linha(s)", while an empty
            // table passes.
            if (gerador.isEmpty()) {
                // chave que o programa mesmo dá (EMPRESA): sem gerador, só se nenhuma linha está sem ela
                QSqlQuery nulas = executar(
                    alvo, existe ? QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL").arg(t.key(), n.nome)
                                 : QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.key()));
                nulas.next();
                if (nulas.value(0).toInt() > 0)
                    throw EFalha(QStringLiteral("%1 tem %2 linha(s) sem %3; preencha antes de adotar")
                                     .arg(t.key())
                                     .arg(nulas.value(0).toInt())
                                     .arg(n.nome)
                                     .toStdString());
            }
            // The temporary name has at most 27 characters, within Firebird 3's 31-character
            // identifier limit.
            const QString temp = n.nome.left(20) + QStringLiteral("_ADOCAO");
            // DEFAULT 0 lets a NOT NULL column be added to a table that already has rows. The
            // default is dropped after the real values are copied in.
            alterar(alvo, QStringLiteral("ALTER TABLE %1 ADD %2 %3 DEFAULT 0 NOT NULL").arg(t.key(), temp, tipoSql(n)));
            // Without a generator, the old column is copied. With a generator and an existing
            // column, old values are kept and only nulls take new numbers. A missing column gives
            // every row a new number. Step 5 already raised the generator past the largest key, so
            // keys 1, 2, NULL with the generator at 2 become 1, 2, 3.
            alterar(alvo, QStringLiteral("UPDATE %1 SET %2 = %3")
                              .arg(t.key(), temp,
                                   gerador.isEmpty() ? n.nome
                                   : existe ? QStringLiteral("COALESCE(%1, NEXT VALUE FOR %2)").arg(n.nome, gerador)
                                            : QStringLiteral("NEXT VALUE FOR %1").arg(gerador)));
            // The old column must be dropped before the rename, because the temporary column takes
            // its name.
            if (existe)
                alterar(alvo, QStringLiteral("ALTER TABLE %1 DROP %2").arg(t.key(), n.nome));
            alterar(alvo, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TO %3").arg(t.key(), temp, n.nome));
            alterar(alvo, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(t.key(), n.nome));
            // RDB$FIELD_POSITION counts from 0 while ALTER COLUMN POSITION counts from 1, hence
            // the + 1.
            alterar(
                alvo,
                QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(t.key(), n.nome).arg(n.posicao + 1),
                QStringLiteral("chave %1.%2 %3")
                    .arg(t.key(), n.nome,
                         existe ? QStringLiteral("agora obrigatória (as nulas receberam números do gerador)")
                                : QStringLiteral("criada com números do gerador")));
        }
    }

    // 7. tabelas que o programa tem e a base não
    for (const auto& [nome, comando] : comandosDe(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)")))
        if (!deFora.contains(nome))
            alterar(alvo, comando, QStringLiteral("tabela %1 criada").arg(nome));

    // 8. chaves primárias e únicas das tabelas que já existiam
    for (auto t = nossas.cbegin(); t != nossas.cend(); ++t) {
        if (!deFora.contains(t.key()))
            continue;
        // A reference key is skipped when the target has the same type on the same columns in the
        // same order. A reference primary key is not created when the target already has any other
        // primary key; only a warning is printed. Otherwise the key is created under the reference
        // constraint name, naming the descending index when the reference index is descending.
        const QVector<TChave> existentes = chaves(alvo, t.key());
        for (const TChave& k : chaves(ref, t.key())) {
            bool tem = false, outraPrimaria = false;
            for (const TChave& e : existentes) {
                tem = tem || (e.tipo == k.tipo && e.colunas == k.colunas);
                // outraPrimaria can only become true while the reference key being handled is a
                // primary key.
                outraPrimaria = outraPrimaria || (k.tipo == QLatin1String("PRIMARY KEY") && e.tipo == k.tipo);
            }
            if (tem)
                continue;
            if (outraPrimaria) {
                saida << "  aviso: " << t.key() << " já tem outra chave primária; a " << k.nome << " não foi criada"
                      << Qt::endl;
                continue;
            }
            alterar(
                alvo,
                QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3 (%4)%5")
                    .arg(t.key(), k.nome, k.tipo, k.colunas.join(QStringLiteral(", ")),
                         k.descendente ? QStringLiteral(" USING DESCENDING INDEX ") + k.indice : QString()),
                QStringLiteral("%1 %2 (%3)")
                    .arg(k.tipo == QLatin1String("UNIQUE") ? QStringLiteral("única") : QStringLiteral("chave primária"),
                         k.nome, k.colunas.join(QStringLiteral(", "))));
        }
    }

    // 9. funções (antes dos índices: há índice pela expressão de uma delas), índices, exceções,
    // gatilhos, procedimentos e visões do programa
    const QRegularExpression criar(QStringLiteral("^CREATE\\s+(?:OR\\s+ALTER\\s+)?"),
                                   QRegularExpression::CaseInsensitiveOption);
    // Rewriting the statement start as CREATE OR ALTER lets it run whether or not the function
    // already exists in the target. Functions are therefore always reapplied, not skipped.
    for (auto [nome, comando] : comandosDe(QStringLiteral("^CREATE\\s+(?:OR\\s+ALTER\\s+)?FUNCTION\\s+(\\w+)"))) {
        comando.replace(criar, QStringLiteral("CREATE OR ALTER "));
        alterar(alvo, comando, QStringLiteral("função %1").arg(nome));
    }
    // Indexes and exceptions are created only when their name is absent. One with the same name in
    // the target is kept even if its definition differs.
    const QStringList indicesDeFora = nomes(alvo, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES"));
    for (const auto& [nome, comando] : comandosDe(
             QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+(\\w+)")))
        if (!indicesDeFora.contains(nome))
            alterar(alvo, comando, QStringLiteral("índice %1").arg(nome));
    const QStringList excecoesDeFora = nomes(alvo, QStringLiteral("SELECT RDB$EXCEPTION_NAME FROM RDB$EXCEPTIONS"));
    for (const auto& [nome, comando] : comandosDe(QStringLiteral("^CREATE\\s+EXCEPTION\\s+(\\w+)")))
        if (!excecoesDeFora.contains(nome))
            alterar(alvo, comando, QStringLiteral("exceção %1").arg(nome));
    // Procedures, then triggers, then views are applied in that order, each as CREATE OR ALTER. A
    // trigger with the program's name therefore replaces the target's trigger of the same name.
    for (const QString& tipo : {QStringLiteral("PROCEDURE"), QStringLiteral("TRIGGER"), QStringLiteral("VIEW")})
        for (auto [nome, comando] :
             comandosDe(QStringLiteral("^CREATE\\s+(?:OR\\s+ALTER\\s+)?%1\\s+(\\w+)").arg(tipo))) {
            comando.replace(criar, QStringLiteral("CREATE OR ALTER "));
            alterar(alvo, comando, QStringLiteral("%1 %2").arg(tipo.toLower(), nome));
        }

    // os nomes que a base já tinha entram no índice da busca por trecho (os gatilhos só veem os novos)
    alterar(alvo,
            QStringLiteral("EXECUTE BLOCK AS DECLARE K INTEGER; DECLARE N VARCHAR(80); BEGIN "
                           "FOR SELECT CDCONTROLE, NOME FROM CLIENTES INTO :K, :N DO "
                           "EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR('C', :K, :N, 1); "
                           "FOR SELECT CDCONTROLE, RAZAOSOCIAL FROM FORNECEDOR INTO :K, :N DO "
                           "EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR('F', :K, :N, 1); "
                           // os nomes das vendas, um de cada ('X' e 'X ' são dois para o LIKE)
                           "FOR SELECT DISTINCT CLIENTE, CHAR_LENGTH(CLIENTE) FROM VENDA "
                           "WHERE CLIENTE IS NOT NULL AND TRIM(CLIENTE) <> '' INTO :N, :K DO "
                           "EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR('V', 0, :N, 1); END"),
            QStringLiteral("nomes de clientes, fornecedores e vendas no índice da busca por trecho"));

    // 10. versão: a do esquema de hoje
    {
        // Row ID 1 of the reference gives the version. The target's VERSAO_ESQUEMA table comes
        // from step 7, since the check at the start proved the target did not have it.
        QSqlQuery q = executar(ref, QStringLiteral("SELECT VERSAO FROM VERSAO_ESQUEMA WHERE ID = 1"));
        q.next();
        alterar(
            alvo,
            QStringLiteral("INSERT INTO VERSAO_ESQUEMA (ID, VERSAO, ATUALIZADA_EM) VALUES (1, %1, CURRENT_TIMESTAMP)")
                .arg(q.value(0).toInt()),
            QStringLiteral("versão do esquema: %1").arg(q.value(0).toInt()));
    }

    // 11. linhas antes e depois
    const QMap<QString, qint64> depois = contar(destino);
    // Turns false as soon as one existing table shows a different count; it is checked only after
    // the whole table has been printed.
    bool iguais = true;
    // A negative field width left-aligns the table name in 32 characters; the counts are
    // right-aligned in 10.
    saida << Qt::endl
          << QStringLiteral("%1 %2 %3")
                 .arg(QStringLiteral("TABELA"), -32)
                 .arg(QStringLiteral("ANTES"), 10)
                 .arg(QStringLiteral("DEPOIS"), 10)
          << Qt::endl;
    for (auto it = depois.cbegin(); it != depois.cend(); ++it) {
        // Tables missing from the first count were created in step 7; they print "(nova)" and are
        // not compared. Any other count change makes the adoption fail.
        const bool nova = !antes.contains(it.key());
        const bool igual = nova || antes.value(it.key()) == it.value();
        iguais = iguais && igual;
        saida << QStringLiteral("%1 %2 %3%4")
                     .arg(it.key(), -32)
                     .arg(nova ? QStringLiteral("(nova)") : QString::number(antes.value(it.key())), 10)
                     .arg(it.value(), 10)
                     .arg(igual ? QString() : QStringLiteral("  DIFERENTE"))
              << Qt::endl;
    }
    if (!iguais)
        throw EFalha("o número de linhas mudou em alguma tabela");

    // 12. o que a base fornece, conferido numa transação desfeita no fim
    bool conferiu = true;
    // Every check is printed even after one has failed. Only conferiu records failure, and it is
    // acted on after the rollback.
    auto conferir = [&](const QString& oQue, bool ok, const QString& visto) {
        conferiu = conferiu && ok;
        saida << "  " << (ok ? "ok     " : "FALHOU ") << oQue << " (" << visto << ")" << Qt::endl;
    };
    saida << Qt::endl << "Conferência (numa transação desfeita no fim):" << Qt::endl;
    // The explicit transaction lets the rollback undo the test rows and whatever the database's
    // triggers did with them.
    if (!alvo.transaction())
        throw EFalha(alvo.lastError().text().toStdString());
    try {
        // The new service order number is the largest NROS + 1. The largest CDCONTROLE is kept to
        // prove that the generator-fed key lands above it.
        QSqlQuery q = executar(
            alvo, QStringLiteral("SELECT COALESCE(MAX(NROS), 0) + 1, COALESCE(MAX(CDCONTROLE), 0) FROM ORDEM_SERVICO"));
        q.next();
        const int nros = q.value(0).toInt();
        const qint64 maiorChave = q.value(1).toLongLong();
        // The item line goes in before the header, and the header is inserted with VALOR_TOTAL 0.
        // A total of 12.34 must therefore come from the database filling it from the item line.
        executar(alvo, QStringLiteral("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR, "
                                      "FUNCIONARIO) VALUES (%1, 'CONFERENCIA', 'CONFERENCIA', 12.34, 'ADOCAO')")
                           .arg(nros));
        executar(alvo, QStringLiteral("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, TPAPARELHO, "
                                      "VALOR_TOTAL) VALUES (%1, 0, CURRENT_DATE, 'Em aberto', 'C', 0)")
                           .arg(nros));
        // HORA and the retirement deadline were not inserted; the checks expect the database to
        // fill them.
        q = executar(alvo, QStringLiteral("SELECT CDCONTROLE, VALOR_TOTAL, HORA, DATA_PRAZO_PARA_RETIRAR - DATAOS FROM "
                                          "ORDEM_SERVICO WHERE NROS = %1")
                               .arg(nros));
        q.next();
        saida << "  OS nova recebe o número " << nros << " (o maior gravado + 1)" << Qt::endl;
        // A CDCONTROLE greater than the largest existing one shows that the generator was moved
        // past the existing keys.
        conferir(QStringLiteral("chave da OS nova acima da maior"), q.value(0).toLongLong() > maiorChave,
                 numeroComoTexto(q.value(0)));
        conferir(QStringLiteral("total da OS nova vem das linhas"), qAbs(q.value(1).toDouble() - 12.34) < 0.001,
                 numeroComoTexto(q.value(1)));
        conferir(QStringLiteral("hora de abertura preenchida"), !q.value(2).toString().isEmpty(),
                 numeroComoTexto(q.value(2)));
        conferir(QStringLiteral("prazo de retirada preenchido"), !q.value(3).isNull(),
                 numeroComoTexto(q.value(3)) + QStringLiteral(" dias"));

        // The sale line is 2 units at 20. The expected 40 must appear as the line total and as the
        // amount due in RECEBER, and a PRAZO sale must have PAGO 'N'.
        q = executar(alvo, QStringLiteral("SELECT COALESCE(MAX(NRVENDA), 0) + 1 FROM VENDA"));
        q.next();
        const int nrvenda = q.value(0).toInt();
        executar(alvo, QStringLiteral(
                           "INSERT INTO ITENS_VENDA (NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE) VALUES (%1, 0, 20, 2)")
                           .arg(nrvenda));
        executar(alvo, QStringLiteral("INSERT INTO VENDA (NRVENDA, DATA_VENDA, CLIENTE, CDCLIENTE, FORMA_PAGAMENTO, "
                                      "VALOR_DESCONTO) VALUES (%1, CURRENT_DATE, 'CONFERENCIA', 0, 'PRAZO', 0)")
                           .arg(nrvenda));
        q = executar(alvo, QStringLiteral("SELECT (SELECT VALOR_TOTAL FROM ITENS_VENDA WHERE NRVENDA = %1), "
                                          "(SELECT SUM(VALOR_DEVIDO) FROM RECEBER WHERE NRVENDA = %1), "
                                          "(SELECT PAGO FROM VENDA WHERE NRVENDA = %1) FROM RDB$DATABASE")
                               .arg(nrvenda));
        q.next();
        conferir(QStringLiteral("total da linha da venda"), qAbs(q.value(0).toDouble() - 40) < 0.001,
                 numeroComoTexto(q.value(0)));
        conferir(QStringLiteral("venda a PRAZO gera a conta a receber"), qAbs(q.value(1).toDouble() - 40) < 0.001,
                 numeroComoTexto(q.value(1)));
        conferir(QStringLiteral("venda a PRAZO fica em aberto"), q.value(2).toString() == QLatin1String("N"),
                 numeroComoTexto(q.value(2)));
    } catch (...) {
        // Rolls back before rethrowing, so a failing check query never leaves the test rows
        // behind.
        alvo.rollback();
        throw;
    }
    // The rollback happens even when every check passed; conferiu decides the outcome only
    // afterwards.
    alvo.rollback();
    if (!conferiu)
        throw EFalha("a conferência do que a base fornece falhou");
    saida << Qt::endl << "Base adotada: " << destino << Qt::endl;
    return 0;
}

} // namespace

// app.arguments() includes the program name, so four arguments are expected. A wrong count exits
// with 2, any exception exits with 1, and otherwise adotar's result (0 or 3) is returned.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "uso: osv_adotar_base DESTINO REFERENCIA schema.sql colunas_exigidas.txt\n");
        return 2;
    }
    int rc = 1;
    try {
        rc = adotar(args.at(1), args.at(2), args.at(3), args.at(4));
    } catch (const std::exception& erro) {
        saida.flush();
        std::fprintf(stderr, "adotar_base: %s\n", erro.what());
        rc = 1;
    }
    saida.flush();
    // database(nome, false) fetches each connection without reopening it, so only connections that
    // are already open are closed.
    for (const QString& nome : QSqlDatabase::connectionNames())
        QSqlDatabase::database(nome, false).close();
    return rc;
}
