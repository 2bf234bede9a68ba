/*
 * Validates and normalizes PIX keys by type and builds the static QR payload text.
 * NormalizarChavePix checks each key type (CPF and CNPJ check digits, e-mail and random-key
 * patterns, Brazilian phone) and returns the stored form. TipoDaChavePix finds the type of an
 * already stored key by asking whether normalizing it under some type gives back the same text.
 * PayloadPix uses that check and cleans the name, city and identifier to ASCII. It then joins the
 * fields with Campo and ends with the CRC that Crc16Pix computes over everything before it.
 */
#include "util/u_Pix.h"

#include <QRegularExpression>

namespace {
QString SoAlgarismos(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

// Os dígitos verificadores (VerCpf mostra mensagens; aqui quem avisa é a tela).
bool CpfValido(const QString& d)
{
    // Rejects a wrong length before d.at(0) is read. Also rejects repeated-digit strings such as
    // 11111111111, which the sums below would accept.
    if (d.size() != 11 || d == QString(11, d.at(0)))
        return false;
    // With tamanho 9, the first check digit uses weights 10 down to 2 over digits 0-8 and is
    // compared to d[9]. With tamanho 10, weights 11 down to 2 run over digits 0-9 and the result
    // is compared to d[10]. A remainder below 2 gives the digit 0.
    for (int tamanho = 9; tamanho <= 10; ++tamanho) {
        int soma = 0;
        for (int i = 0; i < tamanho; ++i)
            soma += d.at(i).digitValue() * (tamanho + 1 - i);
        const int resto = soma % 11;
        if ((resto < 2 ? 0 : 11 - resto) != d.at(tamanho).digitValue())
            return false;
    }
    return true;
}

bool CnpjValido(const QString& d)
{
    if (d.size() != 14 || d == QString(14, d.at(0)))
        return false;
    auto digito = [&d](int tamanho) {
        static const int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int soma = 0;
        for (int i = 0; i < tamanho; ++i)
            soma += d.at(i).digitValue() * pesos[13 - tamanho + i];
        const int resto = soma % 11;
        return resto < 2 ? 0 : 11 - resto;
    };
    return digito(12) == d.at(12).digitValue() && digito(13) == d.at(13).digitValue();
}

// Campo EMV: identificador, tamanho com dois algarismos e o valor.
QString Campo(const char* id, const QString& valor)
{
    // The length is the character count padded to two digits: Campo("59", "LOJA") gives
    // "5904LOJA".
    return QString::fromLatin1(id) + QStringLiteral("%1").arg(valor.size(), 2, 10, QLatin1Char('0')) + valor;
}

const QRegularExpression& ExpressaoEmail()
{
    // Applied after lowercasing, so upper-case input also matches. The domain needs at least one
    // dot.
    static const QRegularExpression re(QStringLiteral("^[a-z0-9._%+-]+@[a-z0-9-]+(\\.[a-z0-9-]+)+$"));
    return re;
}
const QRegularExpression& ExpressaoAleatoria()
{
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return re;
}
} // namespace

QString NomeDoTipoPix(TTipoChavePix tipo)
{
    switch (tipo) {
    case TTipoChavePix::CPF:
        return QStringLiteral("CPF");
    case TTipoChavePix::CNPJ:
        return QStringLiteral("CNPJ");
    case TTipoChavePix::Email:
        return QStringLiteral("E-mail");
    case TTipoChavePix::Telefone:
        return QStringLiteral("Telefone");
    case TTipoChavePix::Aleatoria:
        return QStringLiteral("Chave aleatória");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

std::optional<QString> NormalizarChavePix(TTipoChavePix tipo, const QString& digitada, QString* erro)
{
    const QString texto = digitada.trimmed();
    // erro may be null; then only the std::nullopt reports the refusal.
    auto recusar = [erro](const QString& motivo) -> std::optional<QString> {
        if (erro)
            *erro = motivo;
        return std::nullopt;
    };
    switch (tipo) {
    case TTipoChavePix::CPF: {
        // Punctuation is dropped, so "123.456.789-09" is checked as 12345678909.
        const QString d = SoAlgarismos(texto);
        if (!CpfValido(d))
            return recusar(QStringLiteral("O CPF da chave PIX não é válido."));
        return d;
    }
    case TTipoChavePix::CNPJ: {
        const QString d = SoAlgarismos(texto);
        if (!CnpjValido(d))
            return recusar(QStringLiteral("O CNPJ da chave PIX não é válido."));
        return d;
    }
    case TTipoChavePix::Email: {
        const QString e = texto.toLower();
        if (e.size() > 77 || !ExpressaoEmail().match(e).hasMatch())
            return recusar(QStringLiteral("O e-mail da chave PIX não é válido."));
        return e;
    }
    case TTipoChavePix::Telefone: {
        QString d = SoAlgarismos(texto);
        // A leading '+' or more than 11 digits means a country code is present, and it must be 55.
        // "+55 (11) 98765-4321" becomes 11987654321 here and "+5511987654321" on return.
        if (texto.startsWith(QLatin1Char('+')) || d.size() > 11) {
            if (!d.startsWith(QLatin1String("55")))
                return recusar(QStringLiteral("O telefone da chave PIX deve ser do Brasil (+55)."));
            d = d.mid(2);
        }
        // DDD sem zero e celular com o nono dígito, ou fixo com oito
        static const QRegularExpression re(QStringLiteral("^[1-9]{2}(9[0-9]{8}|[2-8][0-9]{7})$"));
        if (!re.match(d).hasMatch())
            return recusar(QStringLiteral("O telefone da chave PIX deve ter o DDD e o número."));
        return QStringLiteral("+55") + d;
    }
    case TTipoChavePix::Aleatoria: {
        const QString a = texto.toLower();
        if (!ExpressaoAleatoria().match(a).hasMatch())
            return recusar(QStringLiteral("A chave aleatória deve ter 32 letras e algarismos em cinco grupos, "
                                          "separados por hífens."));
        return a;
    }
    }
    // Only for a value outside the enumerators; erro is then set to an empty reason.
    return recusar(QString());
}

std::optional<TTipoChavePix> TipoDaChavePix(const QString& chave)
{
    const TTipoChavePix tipos[] = {TTipoChavePix::Telefone, TTipoChavePix::Email, TTipoChavePix::Aleatoria,
                                   TTipoChavePix::CPF, TTipoChavePix::CNPJ};
    for (TTipoChavePix tipo : tipos) {
        // Only a text starting with '+' can equal a normalized phone, which always begins with
        // "+55", so other keys skip that attempt.
        if (tipo == TTipoChavePix::Telefone && !chave.startsWith(QLatin1Char('+')))
            continue;
        const std::optional<QString> n = NormalizarChavePix(tipo, chave);
        // A key counts as a type only when normalizing leaves it unchanged. "123.456.789-09"
        // normalizes as a CPF to digits only, so it differs and gets no type.
        if (n && *n == chave)
            return tipo;
    }
    return std::nullopt;
}

QString TextoAsciiPix(const QString& texto, int tamanhoMaximo)
{
    QString r;
    // NFD splits an accented letter into the base letter plus a combining mark outside 0x20..0x7E,
    // and the mark is dropped: "São Paulo" becomes "Sao Paulo".
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            r += c;
    // Whitespace is collapsed before the cut, and trimmed() removes a space the cut can leave at
    // the end.
    return r.simplified().left(tamanhoMaximo).trimmed();
}

QString IdentificadorPix(const QString& prefixo, int numero)
{
    QString r;
    for (const QChar c : TextoAsciiPix(prefixo, 25))
        if (c.isLetterOrNumber())
            r += c.toUpper();
    // The number is appended after cleaning and the whole is cut to 25, so a prefix near 25
    // characters shortens or drops the number. IdentificadorPix("os", 123) gives "OS123".
    return (r + QString::number(numero)).left(25);
}

quint16 Crc16Pix(const QByteArray& dados)
{
    quint16 crc = 0xFFFF;
    // Each byte enters the top of the register and is shifted out most significant bit first, with
    // no final XOR. For the text "123456789" the result is 0x29B1.
    for (const char byte : dados) {
        crc ^= quint16(quint8(byte)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QString PayloadPix(const TCobrancaPix& c)
{
    const QString nome = TextoAsciiPix(c.nome, 25);
    const QString cidade = TextoAsciiPix(c.cidade, 15);
    // TipoDaChavePix needs the key already in normalized form, so a key stored with punctuation
    // makes the payload empty.
    if (nome.isEmpty() || cidade.isEmpty() || !TipoDaChavePix(c.chave) || c.valor < 0)
        return QString();
    QString id;
    // Unlike IdentificadorPix, letters keep their case, and accented letters are dropped instead
    // of losing only the accent.
    for (const QChar ch : c.identificador)
        if (ch.unicode() < 0x7F && ch.isLetterOrNumber())
            id += ch;
    id = id.left(25);
    if (id.isEmpty())
        id = QStringLiteral("***"); // sem identificador, como o padrão pede

    QString p = Campo("00", QStringLiteral("01"));
    p += Campo("26", Campo("00", QStringLiteral("br.gov.bcb.pix")) + Campo("01", c.chave));
    p += Campo("52", QStringLiteral("0000"));
    p += Campo("53", QStringLiteral("986"));
    if (c.valor > 0) {
        // Two decimals with a dot: 15.5 becomes "15.50" and the field "540515.50".
        const QString valor = QString::number(c.valor, 'f', 2);
        if (valor.size() > 13)
            return QString();
        p += Campo("54", valor);
    }
    p += Campo("58", QStringLiteral("BR"));
    p += Campo("59", nome);
    p += Campo("60", cidade);
    p += Campo("62", Campo("05", id));
    // The CRC covers this tag and its length 04, so they are appended before it is computed. The
    // result is four upper-case hex digits, zero-padded.
    p += QStringLiteral("6304");
    return p + QStringLiteral("%1").arg(Crc16Pix(p.toLatin1()), 4, 16, QLatin1Char('0')).toUpper();
}
