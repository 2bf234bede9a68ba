/*
 * Supplies the current date and time, the workstation name and the application folder. Each value
 * can be pinned through the matching Fixar function. An unset pin (an invalid moment or an empty
 * string) falls back to the system clock, the host name or the executable's folder.
 */
#include "core/u_Relogio.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

namespace {
QDateTime g_momentoFixo;
QString g_estacaoFixa;
QString g_pastaFixa;
} // namespace

QDate Hoje()
{
    return Agora().date();
}

QDateTime Agora()
{
    return g_momentoFixo.isValid() ? g_momentoFixo : QDateTime::currentDateTime();
}

QString NomeDaEstacao()
{
    if (!g_estacaoFixa.isEmpty())
        return g_estacaoFixa;
    // as colunas COMPUTADOR guardam até 260 caracteres
    return QSysInfo::machineHostName().left(260);
}

void FixarRelogio(const QDateTime& momento)
{
    g_momentoFixo = momento;
}

void FixarNomeDaEstacao(const QString& nome)
{
    g_estacaoFixa = nome;
}

QString PastaAplicacao()
{
    QString pasta = g_pastaFixa.isEmpty() ? QCoreApplication::applicationDirPath() : g_pastaFixa;
    // A trailing slash is always present, so callers can append a file name directly.
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

void FixarPastaAplicacao(const QString& pasta)
{
    g_pastaFixa = pasta;
}
