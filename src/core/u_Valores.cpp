/*
 * Converts money between double, integer cents and locale text, parses typed values and dd/MM/yyyy
 * dates, and checks that text fits WIN1252 and a length limit. ConferirValor is the single parser
 * that classifies a typed value. LerValor, ValorAceito and ValorDeTexto wrap it as a bool, as a
 * dialog message with refocus, or as an EConversao exception. ProblemaNoTexto builds the
 * text-check message, and TextosAceitos applies it to a list of fields, stopping at the first
 * failure.
 */
#include "core/u_Valores.h"

#include <QWidget>

#include "core/u_Dialogos.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

// O locale padrão, sempre com separador de milhar (o locale C vem sem ele).
QLocale LocaleComMilhar()
{
    QLocale loc;
    // Clearing OmitGroupSeparator makes toString insert the locale's group separator into the
    // integer part.
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    return loc;
}

bool EhDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Parte inteira com separador de milhar: o primeiro grupo com 1 a 3 dígitos, os outros com 3.
bool InteiroBemAgrupado(const QString& inteiro, const QString& separador)
{
    const QStringList grupos = inteiro.split(separador);
    for (int i = 0; i < grupos.size(); ++i) {
        const QString& g = grupos.at(i);
        // For example, "1.234.567" split on "." gives "1", "234" and "567", which is accepted.
        // "12.34" fails because a later group has 2 digits, and ".123" fails because the first
        // group is empty.
        if (i == 0 ? (g.isEmpty() || g.size() > 3) : g.size() != 3)
            return false;
        for (const QChar c : g)
            if (!EhDigito(c))
                return false;
    }
    return true;
}

bool SoDigitos(const QString& texto)
{
    for (const QChar c : texto)
        if (!EhDigito(c))
            return false;
    return true;
}

QString ErroDeData(const QString& texto)
{
    return QStringLiteral("'%1' não é uma data válida").arg(texto);
}

// Os 27 caracteres que o WIN1252 põe em 0x80-0x9F.
bool EhExtraDoWin1252(char16_t u)
{
    static const char16_t extras[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                      0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    for (const char16_t e : extras)
        if (u == e)
            return true;
    return false;
}

bool CaractereWin1252(char32_t u)
{
    // Of the control characters, only tab, CR and LF pass. Printable ASCII and 0xA0-0xFF have the
    // same code points in WIN1252.
    if (u == '\t' || u == '\r' || u == '\n')
        return true;
    if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF))
        return true;
    // Code points above 0xFFFF are rejected before the cast, so truncation cannot produce a false
    // match.
    return u <= 0xFFFF && EhExtraDoWin1252(static_cast<char16_t>(u));
}

} // namespace

qint64 EmCentavos(double valor)
{
    // Quinze algarismos significativos tiram o ruído binário (1,005 * 100 = 100,4999...).
    const double centavos = std::round(QString::number(valor * 100.0, 'g', 15).toDouble());
    // NaN input gives 0 cents, while infinities fall into the saturation branches below.
    if (std::isnan(centavos))
        return 0;
    // Fora do alcance de qint64 satura em vez de estourar.
    if (centavos >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (centavos <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(centavos);
}

QString FormatarValor(double valor)
{
    const QLocale loc = LocaleComMilhar();
    // Fora do alcance dos centavos inteiros, o que o locale der.
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e15)
        return loc.toString(valor, 'f', 2);
    const qint64 centavos = EmCentavos(valor);
    // Since |valor| < 1e15 here, the cents stay far from the qint64 limits and the negation cannot
    // overflow.
    const qint64 absoluto = centavos < 0 ? -centavos : centavos;
    // For example, -1234.5 gives -123450 cents, then 1234 with the group separator, the decimal
    // point and "50", with the sign added afterwards. -0.004 rounds to 0 cents and shows no sign.
    QString texto = loc.toString(absoluto / 100) + loc.decimalPoint() +
                    QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
    if (centavos < 0)
        texto.prepend(loc.negativeSign());
    return texto;
}

TProblemaValor ConferirValor(const QString& texto, double& valor)
{
    const QLocale loc;
    const QString decimal = loc.decimalPoint();
    const QString milhar = loc.groupSeparator();
    QString t = texto.trimmed();

    bool negativo = false;
    // Either ASCII '-' or the locale's negative sign is accepted, but only as a prefix. The
    // removal drops exactly the one that matched.
    if (t.startsWith(QLatin1Char('-')) || (!loc.negativeSign().isEmpty() && t.startsWith(loc.negativeSign()))) {
        negativo = true;
        t.remove(0, t.startsWith(QLatin1Char('-')) ? 1 : loc.negativeSign().size());
    }

    QString inteiro = t;
    QString fracao;
    // Only the first decimal point splits the text, so a second one stays in the fraction and
    // fails SoDigitos.
    const int posDecimal = t.indexOf(decimal);
    if (posDecimal >= 0) {
        inteiro = t.left(posDecimal);
        fracao = t.mid(posDecimal + decimal.size());
    }
    // An empty text or a lone decimal point is invalid. ",5" is accepted because the empty integer
    // part becomes "0" below.
    if (inteiro.isEmpty() && fracao.isEmpty())
        return TProblemaValor::Invalido;
    if (!SoDigitos(fracao))
        return TProblemaValor::Invalido;
    // Grouping is checked only when a separator appears, so "1234" and "1.234" are both accepted
    // when "." is the separator, but "12.34" is not.
    if (!milhar.isEmpty() && inteiro.contains(milhar)) {
        if (!InteiroBemAgrupado(inteiro, milhar))
            return TProblemaValor::Invalido;
        inteiro.remove(milhar);
    } else if (!SoDigitos(inteiro)) {
        return TProblemaValor::Invalido;
    }
    // a coluna guarda centavos: a terceira casa seria cortada calada
    if (fracao.size() > 2)
        return TProblemaValor::MaisDeDuasCasas;
    // Stripping leading zeros means "0001" counts as one digit against kDigitosInteirosDoValor.
    // One zero is kept so that "0" survives.
    while (inteiro.size() > 1 && inteiro.startsWith(QLatin1Char('0')))
        inteiro.remove(0, 1);
    if (inteiro.size() > kDigitosInteirosDoValor)
        return TProblemaValor::GrandeDemais;

    bool ok = false;
    // The number is rebuilt in C notation, for example "-1.234,5" becomes "-1234.5" when "."
    // groups and "," is the decimal point.
    const QString emC = (negativo ? QStringLiteral("-") : QString()) +
                        (inteiro.isEmpty() ? QStringLiteral("0") : inteiro) + QLatin1Char('.') +
                        (fracao.isEmpty() ? QStringLiteral("0") : fracao);
    const double lido = emC.toDouble(&ok); // QString::toDouble lê sempre no formato C
    if (!ok || !std::isfinite(lido))
        return TProblemaValor::Invalido;
    // This turns -0.0 (from "-0") into plain 0.0.
    valor = lido == 0 ? 0.0 : lido;
    return TProblemaValor::Nenhum;
}

bool LerValor(const QString& texto, double& valor)
{
    return ConferirValor(texto, valor) == TProblemaValor::Nenhum;
}

QString MensagemDoValor(TProblemaValor problema, const QString& texto, const QString& campo)
{
    switch (problema) {
    case TProblemaValor::Nenhum:
        return QString();
    case TProblemaValor::MaisDeDuasCasas:
        return QStringLiteral("Atenção\n%1: \"%2\" tem mais de duas casas decimais. Digite o valor com no máximo "
                              "duas casas (centavos).")
            .arg(campo, texto.trimmed());
    case TProblemaValor::GrandeDemais:
        return QStringLiteral("Atenção\n%1: \"%2\" é grande demais. O maior valor aceito é %3.")
            .arg(campo, texto.trimmed(), FormatarValor(kMaiorValor));
    case TProblemaValor::Invalido:
        break;
    }
    return QStringLiteral("Atenção\n%1: \"%2\" não é um valor válido.").arg(campo, texto.trimmed());
}

bool ValorAceito(const QString& texto, const QString& campo, QWidget* foco)
{
    double valor = 0;
    const TProblemaValor problema = ConferirValor(texto, valor);
    // texto que nem é número fica com a mensagem de cada tela
    if (problema == TProblemaValor::Nenhum || problema == TProblemaValor::Invalido)
        return true;
    // The message is shown, then focus returns to the field so the user can correct it.
    Dialogos().mensagem(MensagemDoValor(problema, texto, campo));
    if (foco)
        foco->setFocus();
    return false;
}

// Unlike ValorAceito, every problem here, including Invalido, becomes an EConversao exception.
double ValorDeTexto(const QString& texto)
{
    double valor = 0;
    const TProblemaValor problema = ConferirValor(texto, valor);
    if (problema == TProblemaValor::Invalido)
        throw EConversao(QStringLiteral("'%1' não é um valor válido").arg(texto).toStdString());
    if (problema == TProblemaValor::MaisDeDuasCasas)
        throw EConversao(QStringLiteral("'%1' tem mais de duas casas decimais").arg(texto).toStdString());
    if (problema == TProblemaValor::GrandeDemais)
        throw EConversao(QStringLiteral("'%1' é grande demais (o maior valor aceito é %2)")
                             .arg(texto, FormatarValor(kMaiorValor))
                             .toStdString());
    return valor;
}

QDate DataDeTexto(const QString& texto)
{
    // Exactly two digits for the day and month and four for the year are required, so "1/2/2024"
    // fails. QDate then rejects impossible dates such as 31/02/2024.
    static const QRegularExpression formato(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = formato.match(texto.trimmed());
    if (!m.hasMatch())
        throw EConversao(ErroDeData(texto).toStdString());
    const QDate data(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!data.isValid())
        throw EConversao(ErroDeData(texto).toStdString());
    return data;
}

bool DataValida(const QString& texto)
{
    try {
        DataDeTexto(texto);
        return true;
    } catch (const EConversao&) {
        return false;
    }
}

QString TextoDeData(const QDate& data)
{
    // A null date becomes an empty string rather than a formatted value.
    return data.isNull() ? QString() : data.toString(QStringLiteral("dd/MM/yyyy"));
}

bool CabeEmWin1252(const QString& texto)
{
    // toUcs4 joins surrogate pairs into one code point, which is then rejected because it lies
    // above 0xFFFF.
    for (const char32_t u : texto.toUcs4())
        if (!CaractereWin1252(u))
            return false;
    return true;
}

QString ProblemaNoTexto(const QString& texto, int tamanhoMaximo, const QString& campo)
{
    QStringList ruins;
    // Each bad character is listed once, in order of first appearance. Character problems are
    // reported before length, so a text with both shows only the characters.
    for (const char32_t u : texto.toUcs4()) {
        if (CaractereWin1252(u))
            continue;
        // Controles não aparecem na mensagem; mostra o código deles.
        const QString c = QChar::isPrint(u) ? QString::fromUcs4(&u, 1)
                                            : QStringLiteral("U+%1").arg(quint32(u), 4, 16, QLatin1Char('0')).toUpper();
        if (!ruins.contains(c))
            ruins << c;
    }
    if (!ruins.isEmpty())
        return QStringLiteral("O campo %1 contém caracteres que não podem ser gravados: %2")
            .arg(campo, ruins.join(QLatin1Char(' ')));
    // A tamanhoMaximo of zero or less disables the length check, and the length is counted in
    // UTF-16 units.
    if (tamanhoMaximo > 0 && texto.size() > tamanhoMaximo)
        return QStringLiteral("O campo %1 aceita no máximo %2 caracteres").arg(campo).arg(tamanhoMaximo);
    return QString();
}

bool TextosAceitos(const QVector<TTextoConferido>& textos, const QString& prefixo)
{
    // Entries are checked in order, and only the first failing one produces a message and gets
    // focus. An empty list returns true.
    for (const TTextoConferido& t : textos) {
        const QString problema = ProblemaNoTexto(t.texto, t.tamanhoMaximo, t.campo);
        if (!problema.isEmpty()) {
            Dialogos().mensagem(prefixo + problema);
            if (t.foco)
                t.foco->setFocus();
            return false;
        }
    }
    return true;
}
