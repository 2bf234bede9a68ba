/*
 * Builds WhatsApp contact links and service-order notice texts. NumeroWhatsApp reduces a stored
 * mobile number to 55 plus the area code and nine digits. LinkWhatsApp puts that number and the
 * percent-encoded message into a wa.me URL. The message comes from a template in ModelosAviso,
 * picked by SituacaoDoAviso from the order's status and return flag. MontarMensagem then replaces
 * the template's {name} fields with the values of a TCamposAviso in one pass.
 */
#include "util/u_WhatsApp.h"

#include <QRegularExpression>
#include <QUrlQuery>

std::optional<QString> NumeroWhatsApp(const QString& celularGravado)
{
    QString d;
    for (const QChar c : celularGravado)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    // "0 11 ..." (o zero do interurbano) e "+55 11 ..." (já internacional)
    while (d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    // The 55 is stripped only when there are 12 or more digits, so an 11-digit local number whose
    // area code is 55 keeps it. "+55 (11) 98765-4321" gives 5511987654321 and becomes 11987654321.
    if (d.size() >= 12 && d.startsWith(QLatin1String("55")))
        d = d.mid(2);
    static const QRegularExpression celular9(QStringLiteral("^[1-9]{2}9[0-9]{8}$"));
    static const QRegularExpression celular8(QStringLiteral("^[1-9]{2}[6-9][0-9]{7}$"));
    // An eight-digit mobile gets a 9 after the area code: "11 8765-4321" is 1187654321 and becomes
    // 11987654321.
    if (celular8.match(d).hasMatch())
        d.insert(2, QLatin1Char('9'));
    // Landlines (eight digits starting with 2 to 5), wrong lengths and area codes containing 0 end
    // here with nullopt.
    if (!celular9.match(d).hasMatch())
        return std::nullopt;
    return QStringLiteral("55") + d;
}

QUrl LinkWhatsApp(const QString& numero, const QString& mensagem)
{
    QUrl url(QStringLiteral("https://wa.me/") + numero);
    // o '+' de um texto sem codificar viraria espaço: tudo que não é letra nem algarismo vai codificado
    url.setQuery(QStringLiteral("text=") + QString::fromLatin1(QUrl::toPercentEncoding(mensagem)), QUrl::StrictMode);
    return url;
}

const QVector<TModeloAviso>& ModelosAviso()
{
    // Built once on the first call and returned by reference. There is one entry for each
    // enumerator, in enum order.
    static const QVector<TModeloAviso> modelos{
        {TSituacaoAviso::Recebida, QStringLiteral("RECEBIDA"), QStringLiteral("Aparelho recebido"),
         QStringLiteral("Olá, {cliente}! Recebemos o seu {aparelho} na {loja}. Ordem de serviço nº {os}. "
                        "Prazo para retirar: {data}.")},
        {TSituacaoAviso::Finalizada, QStringLiteral("FINALIZADA"), QStringLiteral("Serviço finalizado"),
         QStringLiteral("Olá, {cliente}! O seu {aparelho} (OS nº {os}) está pronto para retirar na {loja}. "
                        "Valor a pagar: R$ {valor}.")},
        {TSituacaoAviso::SemReparo, QStringLiteral("SEM_REPARO"), QStringLiteral("Sem reparo"),
         QStringLiteral("Olá, {cliente}! Infelizmente o seu {aparelho} (OS nº {os}) não tem reparo. "
                        "Ele está à sua disposição na {loja}.")},
        {TSituacaoAviso::Retorno, QStringLiteral("RETORNO"), QStringLiteral("Retorno na garantia"),
         QStringLiteral("Olá, {cliente}! Recebemos de volta o seu {aparelho} (OS nº {os}) em {data} e "
                        "vamos verificá-lo na garantia. {loja}.")},
        {TSituacaoAviso::Retirado, QStringLiteral("RETIRADO"), QStringLiteral("Aparelho retirado"),
         QStringLiteral("Olá, {cliente}! Obrigado pela preferência. O serviço da OS nº {os} tem garantia "
                        "até {data}. {loja}.")},
    };
    return modelos;
}

const TModeloAviso& ModeloAviso(TSituacaoAviso situacao)
{
    for (const TModeloAviso& m : ModelosAviso())
        if (m.situacao == situacao)
            return m;
    // Not reached while every enumerator has an entry; if one were missing, the Recebida template
    // would be returned.
    return ModelosAviso().first();
}

TSituacaoAviso SituacaoDoAviso(const QString& status, const QString& retorno)
{
    // Comparisons are exact and case-sensitive, so "FINALIZADA" or "Sem reparo" fall through to
    // Recebida.
    if (status == QLatin1String("Finalizada"))
        return TSituacaoAviso::Finalizada;
    if (status == QLatin1String("SEM REPARO"))
        return TSituacaoAviso::SemReparo;
    if (status == QLatin1String("Retirado"))
        return retorno.trimmed() == QLatin1String("S") ? TSituacaoAviso::Retorno : TSituacaoAviso::Retirado;
    return TSituacaoAviso::Recebida;
}

QStringList NomesDosCamposAviso()
{
    return {QStringLiteral("{cliente}"), QStringLiteral("{os}"),   QStringLiteral("{aparelho}"),
            QStringLiteral("{valor}"),   QStringLiteral("{data}"), QStringLiteral("{loja}")};
}

QString MontarMensagem(const QString& modelo, const TCamposAviso& c)
{
    // uma passada só: um valor que traz "{os}" (o nome do cliente, por exemplo) não é trocado de novo
    const QHash<QString, QString> valores{{QStringLiteral("cliente"), c.cliente},   {QStringLiteral("os"), c.os},
                                          {QStringLiteral("aparelho"), c.aparelho}, {QStringLiteral("valor"), c.valor},
                                          {QStringLiteral("data"), c.data},         {QStringLiteral("loja"), c.loja}};
    // Only lower-case names match. "{Cliente}" is left untouched, and "{preco}" matches but has no
    // value, so captured(0) copies it back unchanged.
    static const QRegularExpression campo(QStringLiteral("\\{([a-z]+)\\}"));
    QString r;
    int inicio = 0;
    for (auto it = campo.globalMatch(modelo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += modelo.mid(inicio, m.capturedStart() - inicio);
        const auto v = valores.constFind(m.captured(1));
        r += v != valores.constEnd() ? v.value() : m.captured(0);
        inicio = m.capturedEnd();
    }
    // Appends the text after the last field, or the whole template when it has no field.
    return r + modelo.mid(inicio);
}
