/*
 * Works out repair warranty dates from the pickup date and a day count. It also finds the most
 * recent pickup in an order history and checks whether its warranty is still running.
 */
#include "serviceorders/u_Garantia.h"

#include "core/u_ModuloDados.h"
#include "core/u_Valores.h"

QString AlgarismosDoIMEI(const QString& imei)
{
    QString r;
    for (const QChar c : imei)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

QDate GarantiaAte(const QDate& retirada, int dias)
{
    // A negative day count is clamped to zero, so -5 days makes the pickup day itself the last
    // day.
    return retirada.isValid() ? retirada.addDays(qMax(0, dias)) : QDate();
}

QString TextoGarantia(const QDate& retirada, int dias)
{
    const QDate ate = GarantiaAte(retirada, dias);
    return ate.isValid() ? QStringLiteral("Garantia até ") + TextoDeData(ate) : QString();
}

std::optional<TGarantiaVigente> GarantiaVigente(const QVector<TOSAnterior>& historico, int dias, const QDate& hoje)
{
    // a última retirada, não a última OS: uma OS aberta depois (ainda não retirada) não tira a garantia
    const TOSAnterior* ultima = nullptr;
    for (const TOSAnterior& os : historico)
        if (os.retirada.isValid() && (!ultima || os.retirada > ultima->retirada))
            ultima = &os;
    if (!ultima)
        return std::nullopt;
    const QDate ate = GarantiaAte(ultima->retirada, dias);
    // Only a day strictly after 'ate' ends the warranty.
    if (hoje > ate)
        return std::nullopt;
    return TGarantiaVigente{ultima->nros, ate};
}

QString TextoGarantiaVigente(const TGarantiaVigente& garantia)
{
    return QStringLiteral("Em garantia até %1 (OS nº %2)").arg(TextoDeData(garantia.ate)).arg(garantia.nros);
}
