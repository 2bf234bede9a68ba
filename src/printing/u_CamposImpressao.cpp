/*
 * Turns query fields into printable text, dates and numbers. TCampoDasLinhas caches a column
 * position from the first row, so later rows skip the lookup by name.
 */
#include "printing/u_CamposImpressao.h"

#include <QDate>

#include "core/u_Valores.h"

QString TextoDoValor(const QVariant& valor)
{
    return valor.toString().trimmed();
}

QString DataDoValor(const QVariant& v)
{
    if (v.isNull())
        return QString();
    // Real dates go through TextoDeData; any other non-null value is shown as trimmed text.
    return v.metaType().id() == QMetaType::QDate ? TextoDeData(v.toDate()) : v.toString().trimmed();
}

QString TextoDoCampo(const QSqlRecord& registro, const char* campo)
{
    return TextoDoValor(registro.value(QString::fromLatin1(campo)));
}

QString DataDoCampo(const QSqlRecord& registro, const char* campo)
{
    return DataDoValor(registro.value(QString::fromLatin1(campo)));
}

double ValorDoCampo(const QSqlRecord& registro, const char* campo)
{
    return registro.value(QString::fromLatin1(campo)).toDouble();
}

QString DinheiroDoCampo(const QSqlRecord& registro, const char* campo)
{
    return FormatarValor(ValorDoCampo(registro, campo));
}

// With no rows, the index is -1 and the count is 0, so every lookup goes by name.
TCampoDasLinhas::TCampoDasLinhas(const QVector<QSqlRecord>& linhas, const char* campo)
    : m_nome(QString::fromLatin1(campo)), m_indice(linhas.isEmpty() ? -1 : linhas.first().indexOf(m_nome)),
      m_colunas(linhas.isEmpty() ? 0 : linhas.first().count())
{
}

QVariant TCampoDasLinhas::valor(const QSqlRecord& registro) const
{
    // linha com outras colunas vai pelo nome
    if (m_indice >= 0 && registro.count() == m_colunas)
        return registro.value(m_indice);
    return registro.value(m_nome);
}
