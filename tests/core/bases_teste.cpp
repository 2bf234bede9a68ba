/*
 * Helpers that build Firebird test databases by piping scripts into isql-fb, point a test
 * environment's configuration at such a database, and count rows per table. CriarBaseDeRoteiros
 * uses two isql runs: the first creates the database, then gfix switches it to asynchronous
 * writes, and the second connects, feeds each script with INPUT and ends with the extra SQL and a
 * COMMIT. UsarBase is what makes the environment's module open the new file, by rewriting the
 * configuration and creating the module again.
 */
#include "bases_teste.h"

#include <QProcess>

#include "core/u_Backup.h"
#include "core/u_ContagemLinhas.h"
#include "support/ambiente_teste.h"

namespace {
// stdout and stderr are merged so that error text can be searched. With -bail, isql stops at the
// first failing statement. A non-zero exit code or any "Statement failed" in the output aborts the
// whole run, printing that output. waitForFinished(-1) has no timeout, so a script that hangs also
// hangs the test.
QString rodarIsql(const QString& roteiro)
{
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), QStringLiteral("UTF8")});
    isql.write(roteiro.toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(-1);
    const QString saida = QString::fromUtf8(isql.readAll());
    if (isql.exitCode() != 0 || saida.contains(QLatin1String("Statement failed")))
        qFatal("isql-fb falhou: %s", qPrintable(saida));
    return saida;
}
} // namespace

QString DadoDeTeste(const QString& nome)
{
    return AmbienteTeste::pastaFontes() + QStringLiteral("/tests/core/dados/") + nome;
}

void CriarBaseDeRoteiros(const QString& caminho, const QStringList& roteiros, const QString& extra)
{
    rodarIsql(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n")
                  .arg(caminho));
    // Asynchronous writes make loading large scripts faster. Its exit status is not inspected.
    QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), caminho});
    QString roteiro = QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n").arg(caminho);
    for (const QString& arquivo : roteiros)
        roteiro += QStringLiteral("INPUT '%1';\n").arg(arquivo);
    roteiro += extra + QStringLiteral("\nCOMMIT;\n");
    rodarIsql(roteiro);
}

bool UsarBase(AmbienteTeste& amb, const QString& caminho)
{
    amb.escreverConfig({QStringLiteral("[CONEXAO]"), QStringLiteral("StrCon=") + caminho,
                        QStringLiteral("Modulo=C0M_ORDEM_DE_SERVICO"), QStringLiteral("Preview_na_Venda=SIM"),
                        QStringLiteral("[APARENCIA]"), QStringLiteral("Estilo=Amakrits")});
    return amb.criarModulo();
}

QHash<QString, qint64> linhasDe(TModuloDados& modulo)
{
    QString erro;
    const QHash<QString, qint64> linhas = ContarLinhasDasTabelas(modulo.OrigemDoBackup(), &erro);
    if (!erro.isEmpty())
        qFatal("contagem de linhas: %s", qPrintable(erro));
    return linhas;
}
