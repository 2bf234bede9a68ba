#include "printing/u_CamposImpressao.h"

#include <QDate>

#include "core/u_Valores.h"

QString TextoDoCampo(const QSqlRecord& registro, const char* campo)
{
    return registro.value(QString::fromLatin1(campo)).toString().trimmed();
}

QString DataDoCampo(const QSqlRecord& registro, const char* campo)
{
    const QVariant v = registro.value(QString::fromLatin1(campo));
    if (v.isNull())
        return QString();
    return v.metaType().id() == QMetaType::QDate ? TextoDeData(v.toDate()) : v.toString().trimmed();
}

double ValorDoCampo(const QSqlRecord& registro, const char* campo)
{
    return registro.value(QString::fromLatin1(campo)).toDouble();
}

QString DinheiroDoCampo(const QSqlRecord& registro, const char* campo)
{
    return FormatarValor(ValorDoCampo(registro, campo));
}
