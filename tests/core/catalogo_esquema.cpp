/*
 * Reads the user-defined schema objects of a Firebird database from its system tables into one
 * sorted list of text lines. Each line is one relation, column, index, segment, constraint,
 * trigger, procedure, parameter, function, generator, exception or domain, prefixed by its kind.
 * Two databases can then be compared line by line with DiferencasDeCatalogo. Source-text columns
 * are normalized first, so differences in comments or spacing are not reported as schema changes.
 */
#include "catalogo_esquema.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

QString normalizado(const QString& fonte)
{
    QString texto = fonte;
    texto.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    texto.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
    return texto.simplified();
}

// Any query error aborts the run with qFatal, showing the error and the SQL. Each row becomes
// "PREFIXO a | b | c". Byte-array values, as blob text arrives, are decoded as UTF-8. Columns
// listed in fontes go through normalizado. Every other column is trimmed, which removes the
// padding of fixed-length CHAR names. A NULL becomes empty text.
void ler(const QSqlDatabase& base, const QString& prefixo, const QString& sql, QStringList& saida,
         const QList<int>& fontes = {})
{
    QSqlQuery consulta(base);
    // Only one forward pass is made, so the query needs no scrollable cursor.
    consulta.setForwardOnly(true);
    if (!consulta.exec(sql))
        qFatal("catálogo: %s\n%s", qPrintable(consulta.lastError().text()), qPrintable(sql));
    while (consulta.next()) {
        QStringList campos;
        for (int i = 0; i < consulta.record().count(); ++i) {
            const QVariant v = consulta.value(i);
            QString texto = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
            campos << (fontes.contains(i) ? normalizado(texto) : texto.trimmed());
        }
        saida << prefixo + QLatin1Char(' ') + campos.join(QStringLiteral(" | "));
    }
}

} // namespace

QStringList CatalogoDoEsquema(const QSqlDatabase& base)
{
    QStringList c;
    // A relation is a view exactly when RDB$VIEW_BLR is set. Column 2, the view source, is
    // normalized.
    ler(base, QStringLiteral("RELACAO"),
        QStringLiteral("SELECT RDB$RELATION_NAME, IIF(RDB$VIEW_BLR IS NULL, 'TABELA', 'VISAO'), RDB$VIEW_SOURCE "
                       "FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        c, {2});
    // Each column line carries its type, subtype, length, precision, scale, character set,
    // nullability and default source. The domain name is blanked when it starts with RDB$, because
    // Firebird generates those names automatically and they can differ between databases with the
    // same columns. Column 9, the default source, is normalized.
    ler(base, QStringLiteral("COLUNA"),
        QStringLiteral(
            "SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
            "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), COALESCE(F.RDB$FIELD_PRECISION, 0), "
            "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$CHARACTER_SET_ID, -1), "
            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE), "
            "IIF(F.RDB$FIELD_NAME STARTING WITH 'RDB$', '', F.RDB$FIELD_NAME) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"),
        c, {9});
    ler(base, QStringLiteral("INDICE"),
        QStringLiteral("SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                       "COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$INDEX_INACTIVE, 0), I.RDB$EXPRESSION_SOURCE "
                       "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"),
        c, {5});
    ler(base, QStringLiteral("SEGMENTO"),
        QStringLiteral("SELECT S.RDB$INDEX_NAME, S.RDB$FIELD_POSITION, S.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S "
                       "JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = S.RDB$INDEX_NAME "
                       "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"),
        c);
    // NOT NULL constraints are left out, because nullability already appears in each column line
    // through NULL_FLAG.
    ler(base, QStringLiteral("RESTRICAO"),
        QStringLiteral("SELECT RDB$CONSTRAINT_NAME, RDB$CONSTRAINT_TYPE, RDB$RELATION_NAME, RDB$INDEX_NAME "
                       "FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE <> 'NOT NULL'"),
        c);
    ler(base, QStringLiteral("GATILHO"),
        QStringLiteral("SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                       "COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        c, {5});
    ler(base, QStringLiteral("PROCEDIMENTO"),
        QStringLiteral("SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        c, {1});
    ler(base, QStringLiteral("PARAMETRO"),
        QStringLiteral(
            "SELECT P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_NAME, P.RDB$PARAMETER_TYPE, "
            "P.RDB$PARAMETER_NUMBER, F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), "
            "COALESCE(F.RDB$FIELD_SCALE, 0) FROM RDB$PROCEDURE_PARAMETERS P "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
            "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0"),
        c);
    ler(base, QStringLiteral("FUNCAO"),
        QStringLiteral("SELECT RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE FROM RDB$FUNCTIONS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        c, {1});
    ler(base, QStringLiteral("GERADOR"),
        QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"), c);
    ler(base, QStringLiteral("EXCECAO"),
        QStringLiteral("SELECT RDB$EXCEPTION_NAME, RDB$MESSAGE FROM RDB$EXCEPTIONS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        c);
    ler(base, QStringLiteral("DOMINIO"),
        QStringLiteral("SELECT RDB$FIELD_NAME, RDB$FIELD_TYPE, COALESCE(RDB$CHARACTER_LENGTH, RDB$FIELD_LENGTH), "
                       "COALESCE(RDB$FIELD_SCALE, 0), COALESCE(RDB$NULL_FLAG, 0) FROM RDB$FIELDS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$'"),
        c);
    // Sorting makes the result independent of the order in which the system tables return rows, so
    // equal schemas give equal lists.
    c.sort();
    return c;
}

// Lines of a that are missing from b get "- ", and lines of b missing from a get "+ ", in input
// order. For example, a={X,Y} and b={Y,Z} give {"- X","+ Z"}. A line that repeats in one list but
// exists in the other gives no output.
QStringList DiferencasDeCatalogo(const QStringList& a, const QStringList& b)
{
    const QSet<QString> sa(a.begin(), a.end());
    const QSet<QString> sb(b.begin(), b.end());
    QStringList diferencas;
    for (const QString& linha : a)
        if (!sb.contains(linha))
            diferencas << QStringLiteral("- ") + linha;
    for (const QString& linha : b)
        if (!sa.contains(linha))
            diferencas << QStringLiteral("+ ") + linha;
    return diferencas;
}
