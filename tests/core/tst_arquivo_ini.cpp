// Config.ini e Impressora.ini em cada codificação que as ferramentas do Windows gravam.
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "core/u_ArquivoIni.h"
#include "support/suporte.h"

namespace {
// CRLF endings and accented letters make each encoding write different bytes for the StrCon path.
const QString kTexto =
    QStringLiteral("[CONEXAO]\r\nStrCon=/dados/Loja São João.FDB\r\n[APARENCIA]\r\nEstilo=Amakrits\r\n");

// Maps a row name to file bytes. latin1 and utf8 come without a BOM, and 'utf8 com BOM' gets the
// three BOM bytes prepended by hand. Any other name gives UTF-16 with a BOM: little endian only
// for 'utf16le', big endian otherwise.
QByteArray codificar(const QString& codificacao, const QString& texto)
{
    if (codificacao == QLatin1String("latin1"))
        return texto.toLatin1();
    if (codificacao == QLatin1String("utf8"))
        return texto.toUtf8();
    if (codificacao == QLatin1String("utf8 com BOM"))
        return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
    QStringEncoder codificador(codificacao == QLatin1String("utf16le") ? QStringConverter::Utf16LE
                                                                       : QStringConverter::Utf16BE,
                               QStringConverter::Flag::WriteBom);
    return codificador.encode(texto);
}

void escrever(const QString& caminho, const QByteArray& bytes)
{
    // The file is closed when f goes out of scope, so the bytes are on disk before TArquivoIni
    // opens it.
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TesteArquivoIni : public QObject
{
    Q_OBJECT
private slots:
    void codificacoes_data()
    {
        QTest::addColumn<QString>("codificacao");
        QTest::newRow("ANSI") << QStringLiteral("latin1");
        QTest::newRow("UTF-8") << QStringLiteral("utf8");
        QTest::newRow("UTF-8 com BOM") << QStringLiteral("utf8 com BOM");
        QTest::newRow("Unicode do Bloco de Notas (UTF-16 LE)") << QStringLiteral("utf16le");
        QTest::newRow("Unicode big endian (UTF-16 BE)") << QStringLiteral("utf16be");
    }
    void codificacoes()
    {
        QFETCH(QString, codificacao);
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("Config.ini"));
        escrever(caminho, codificar(codificacao, kTexto));
        TArquivoIni ini(caminho);
        QCOMPARE(ini.ler(QStringLiteral("CONEXAO"), QStringLiteral("StrCon"), QStringLiteral("Erro ao ler o valor")),
                 QStringLiteral("/dados/Loja São João.FDB"));

        // gravar uma chave mantém o resto e a codificação (UTF-16 continua UTF-16 com BOM)
        QVERIFY(ini.gravar(QStringLiteral("APARENCIA"), QStringLiteral("Estilo"), QStringLiteral("Cobalto")));
        // After writing one key, both the new value and the untouched key in the other section
        // must read back correctly.
        QCOMPARE(ini.ler(QStringLiteral("APARENCIA"), QStringLiteral("Estilo"), QString()), QStringLiteral("Cobalto"));
        QCOMPARE(ini.ler(QStringLiteral("CONEXAO"), QStringLiteral("StrCon"), QString()),
                 QStringLiteral("/dados/Loja São João.FDB"));
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Only the first two bytes matter. UTF-16 files must keep their own BOM, and the other
        // encodings must not have been rewritten as UTF-16 LE.
        const QByteArray inicio = f.read(2);
        if (codificacao == QLatin1String("utf16le"))
            QCOMPARE(inicio, QByteArray("\xFF\xFE"));
        else if (codificacao == QLatin1String("utf16be"))
            QCOMPARE(inicio, QByteArray("\xFE\xFF"));
        else
            QVERIFY(inicio != QByteArray("\xFF\xFE"));
    }

    // O programa abre a base com o Config.ini salvo como "Unicode".
    void moduloComConfigUtf16()
    {
        // The module is not created and no Config.ini is written, so the test can put its own
        // UTF-16 LE file in place before the first connection.
        OpcoesAmbiente op;
        op.criarModulo = false;
        op.escreverConfig = false;
        AmbienteTeste amb(op);
        escrever(
            amb.pastaAplicacao() + QStringLiteral("Config.ini"),
            codificar(
                QStringLiteral("utf16le"),
                QStringLiteral("[CONEXAO]\r\nStrCon=%1\r\nModulo=C0M_ORDEM_DE_SERVICO\r\n").arg(amb.caminhoBase())));
        QVERIFY2(amb.criarModulo(), qPrintable(amb.dialogos().ultimaMensagem()));
        QCOMPARE(amb.modulo()->vp_conexao_estabelecida, amb.caminhoBase());
        QCOMPARE(amb.modulo()->vp_Modulo, QStringLiteral("C0M_ORDEM_DE_SERVICO"));
    }
};

REGISTRAR_TESTE(TesteArquivoIni)
#include "tst_arquivo_ini.moc"
