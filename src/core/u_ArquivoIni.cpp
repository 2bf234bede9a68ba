/*
 * Reads and writes single values in an INI-style text file, addressed by section and key, both
 * matched case-insensitively. Each call reads the file again through lerLinhas. lerLinhas detects
 * UTF-16 by its BOM; otherwise it tries UTF-8, falls back to Latin-1 and splits the text into
 * lines. gravar edits that line list in memory and rewrites the whole file through QSaveFile,
 * keeping UTF-16 in its byte order.
 */
#include "core/u_ArquivoIni.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace {
// UTF-16 só com BOM (FF FE ou FE FF); sem BOM o arquivo é lido como sempre
std::optional<QStringConverter::Encoding> codificacaoUtf16(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}
} // namespace

TArquivoIni::TArquivoIni(const QString& caminho) : m_caminho(caminho)
{
}

bool TArquivoIni::existe() const
{
    return QFileInfo(m_caminho).isFile();
}

QStringList TArquivoIni::lerLinhas() const
{
    QFile arquivo(m_caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = arquivo.readAll();
    QString texto;
    const auto utf16 = codificacaoUtf16(bytes);
    if (utf16) {
        // o Bloco de Notas grava "Unicode" como UTF-16 com BOM
        QStringDecoder decodificador(*utf16);
        texto = decodificador.decode(bytes);
    } else {
        // arquivos vindos do Windows costumam estar em ANSI; UTF-8 inválido é lido como Latin-1
        QStringDecoder utf8(QStringDecoder::Utf8);
        texto = utf8.decode(bytes);
        // hasError is set by any invalid UTF-8 sequence in the buffer, so one bad byte makes the
        // whole text Latin-1, which maps each byte to one character and cannot fail.
        if (utf8.hasError())
            texto = QString::fromLatin1(bytes);
    }
    // If a BOM character survives decoding, removing it keeps the first section header
    // recognisable to ehSecao.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A text ending in a newline yields a final empty entry; ler ignores it and gravar trims
    // trailing blank entries.
    return texto.split(QLatin1Char('\n'));
}

// A section is any line whose trimmed text starts with [ and ends with ]; e.g. '  [ Banco ] '
// gives 'Banco'. nome may be null when only the test matters.
static bool ehSecao(const QString& linha, QString* nome)
{
    const QString t = linha.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        if (nome)
            *nome = t.mid(1, t.size() - 2).trimmed();
        return true;
    }
    return false;
}

QString TArquivoIni::ler(const QString& secao, const QString& chave, const QString& padrao) const
{
    bool naSecao = false;
    for (const QString& linha : lerLinhas()) {
        QString nome;
        if (ehSecao(linha, &nome)) {
            // Each header switches the state, so a key is looked for only up to the next header.
            naSecao = nome.compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!naSecao)
            continue;
        const int igual = linha.indexOf(QLatin1Char('='));
        // igual <= 0 skips lines without = and lines whose key would be empty; the first matching
        // key wins, e.g. 'Porta = 3050' returns '3050'.
        if (igual <= 0)
            continue;
        if (linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1).trimmed();
    }
    return padrao;
}

bool TArquivoIni::gravar(const QString& secao, const QString& chave, const QString& valor)
{
    QStringList linhas = existe() ? lerLinhas() : QStringList();
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    const QString nova = chave + QLatin1Char('=') + valor;
    int inicioSecao = -1;
    int fimSecao = linhas.size();
    for (int i = 0; i < linhas.size(); ++i) {
        QString nome;
        if (ehSecao(linhas[i], &nome)) {
            // The scan stops at the first header after the matching one, so fimSecao is that
            // header's index, or the list size when the section is last.
            if (inicioSecao >= 0) {
                fimSecao = i;
                break;
            }
            if (nome.compare(secao, Qt::CaseInsensitive) == 0)
                inicioSecao = i;
        }
    }
    bool feito = false;
    if (inicioSecao < 0) {
        linhas << QLatin1Char('[') + secao + QLatin1Char(']') << nova;
        feito = true;
    } else {
        for (int i = inicioSecao + 1; i < fimSecao; ++i) {
            const int igual = linhas[i].indexOf(QLatin1Char('='));
            if (igual > 0 && linhas[i].left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0) {
                linhas[i] = nova;
                feito = true;
                break;
            }
        }
        if (!feito) {
            // The new key goes after the section's last non-blank line, so blank separator lines
            // stay before the next header.
            int pos = fimSecao;
            while (pos > inicioSecao + 1 && linhas[pos - 1].trimmed().isEmpty())
                --pos;
            linhas.insert(pos, nova);
        }
    }
    // o arquivo continua na codificação em que estava: UTF-16 volta UTF-16, com o BOM
    std::optional<QStringConverter::Encoding> utf16;
    {
        QFile original(m_caminho);
        // The encoding comes from the first two bytes of the file as it is now; a missing or
        // unreadable file is written as UTF-8.
        if (original.open(QIODevice::ReadOnly))
            utf16 = codificacaoUtf16(original.read(2));
    }
    // Lines are always joined and ended with CRLF, whatever line ends the file had.
    const QString texto = linhas.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    QSaveFile arquivo(m_caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    if (utf16) {
        QStringEncoder codificador(*utf16, QStringConverter::Flag::WriteBom);
        arquivo.write(codificador.encode(texto));
    } else {
        arquivo.write(texto.toUtf8());
    }
    if (!arquivo.commit())
        return false;
    // o Config.ini guarda a senha do servidor (cifrada): só o dono lê
    QFile::setPermissions(m_caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}
