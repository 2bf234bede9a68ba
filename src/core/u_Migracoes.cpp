/*
 * Reads the schema migration scripts from a folder, by default the one bundled inside the program,
 * and checks them before any of them runs. SepararComandos scans a script one character at a time
 * and splits it into statements. It tracks the current terminator, which SET TERM can change,
 * keeps quoted text whole, and drops comments that fall between statements. LerMigracoes splits
 * every file this way, rejects COMMIT and ROLLBACK, and then checks the numbering. VersaoFinal
 * relies on that checked order. Every problem is thrown as EErroMigracao naming the file.
 */
#include "core/u_Migracoes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

QString PastaMigracoesDoPrograma()
{
    // The ":/" prefix is a Qt resource path, so the scripts are compiled into the executable
    // instead of being read from disk.
    return QStringLiteral(":/migracoes");
}

namespace {

// comando do isql que não vai ao servidor; devolve true quando deve ser descartado
bool soDoIsql(const QString& comando)
{
    // Anchored at the start and case-insensitive, so "set autoddl on" or "SET NAMES WIN1252" is
    // dropped, while a statement that only mentions these words later is kept.
    static const QRegularExpression re(QStringLiteral("^SET\\s+(SQL\\s+DIALECT|AUTODDL|NAMES)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(comando).hasMatch();
}

} // namespace

QStringList SepararComandos(const QString& roteiro)
{
    // A statement is tested against this only after it is closed by the current terminator. For
    // "SET TERM ^ ;", the ";" closes "SET TERM ^" and the terminator becomes "^". Then "SET TERM ;
    // ^" is closed by "^" and restores ";".
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    const int n = roteiro.size();
    int i = 0;
    // Consecutive terminators give empty statements, which are skipped. SET TERM changes the
    // terminator and is never emitted.
    auto fechar = [&] {
        const QString comando = atual.trimmed();
        atual.clear();
        if (comando.isEmpty())
            return;
        const auto m = setTerm.match(comando);
        if (m.hasMatch()) {
            terminador = m.captured(1);
            return;
        }
        if (!soDoIsql(comando))
            comandos << comando;
    };
    while (i < n) {
        const QChar c = roteiro.at(i);
        // The newline itself is not consumed, so it still reaches the statement as an ordinary
        // character.
        if (c == QLatin1Char('-') && i + 1 < n && roteiro.at(i + 1) == QLatin1Char('-')) {
            const int fim = roteiro.indexOf(QLatin1Char('\n'), i);
            const int ate = fim < 0 ? n : fim;
            // comentário dentro de um comando fica (corpo de gatilho); fora dele, some
            if (!atual.trimmed().isEmpty())
                atual += roteiro.mid(i, ate - i);
            i = ate;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && roteiro.at(i + 1) == QLatin1Char('*')) {
            const int fim = roteiro.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment swallows the rest of the script.
            const int ate = fim < 0 ? n : fim + 2;
            if (!atual.trimmed().isEmpty())
                atual += roteiro.mid(i, ate - i);
            i = ate;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // texto ou nome entre aspas: o terminador dentro dele não conta ('' é a aspa escapada)
            int j = i + 1;
            while (j < n) {
                if (roteiro.at(j) == c) {
                    if (j + 1 < n && roteiro.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            atual += roteiro.mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        // The terminator is tested before the character is appended, and it may be several
        // characters long, such as "^^".
        if (roteiro.mid(i, terminador.size()) == terminador) {
            i += terminador.size();
            fechar();
            continue;
        }
        atual += c;
        ++i;
    }
    // The last statement is emitted even if the script does not end with a terminator.
    fechar();
    return comandos;
}

QVector<TMigracao> LerMigracoes(const QString& pasta)
{
    // Only lowercase names with four leading digits are accepted. Any other .sql file throws
    // instead of being skipped. Sorting by name orders these zero-padded numbers numerically.
    static const QRegularExpression nomeValido(QStringLiteral("^(\\d{4})_[a-z0-9_]+\\.sql$"));
    static const QRegularExpression quebraTransacao(QStringLiteral("^(COMMIT|ROLLBACK)\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
    QVector<TMigracao> migracoes;
    const QDir dir(pasta);
    const QStringList arquivos = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& nome : arquivos) {
        const auto m = nomeValido.match(nome);
        if (!m.hasMatch())
            throw EErroMigracao(
                QStringLiteral("Migração com nome fora do padrão NNNN_assunto.sql: %1").arg(nome).toStdString());
        QFile arquivo(dir.filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EErroMigracao(QStringLiteral("Não foi possível ler a migração %1").arg(nome).toStdString());
        TMigracao migracao;
        migracao.numero = m.captured(1).toInt();
        migracao.arquivo = nome;
        migracao.comandos = SepararComandos(QString::fromUtf8(arquivo.readAll()));
        // The regex is anchored, so only statements that begin with COMMIT or ROLLBACK are
        // rejected.
        for (const QString& comando : std::as_const(migracao.comandos)) {
            // cada migração roda numa transação só: quem a fecha no meio perde o "tudo ou nada"
            if (quebraTransacao.match(comando).hasMatch())
                throw EErroMigracao(QStringLiteral("A migração %1 tem %2: cada migração roda inteira numa "
                                                   "transação só")
                                        .arg(nome, comando.section(QRegularExpression(QStringLiteral("\\s")), 0, 0))
                                        .toStdString());
        }
        migracoes.append(migracao);
    }
    // 0002, 0003, ...: a versão 1 é o primeiro esquema, não tem arquivo
    int esperado = 2;
    for (const TMigracao& migracao : std::as_const(migracoes)) {
        // Given 0002, 0003, 0003, the third has 3 < 4 and is reported as a duplicate. Given 0002,
        // 0004, the second has 4 > 3 and 0003 is reported as missing.
        if (migracao.numero != esperado) {
            const QString problema = migracao.numero < esperado
                                         ? QStringLiteral("o número %1 aparece mais de uma vez (%2)")
                                               .arg(migracao.numero, 4, 10, QLatin1Char('0'))
                                               .arg(migracao.arquivo)
                                         : QStringLiteral("falta a migração %1 antes de %2")
                                               .arg(esperado, 4, 10, QLatin1Char('0'))
                                               .arg(migracao.arquivo);
            throw EErroMigracao(
                QStringLiteral("As migrações do esquema não estão em sequência: %1.").arg(problema).toStdString());
        }
        ++esperado;
    }
    return migracoes;
}

int VersaoFinal(const QVector<TMigracao>& migracoes)
{
    // This holds because LerMigracoes has already checked the sequence. An empty folder means the
    // base stays at version 1.
    return migracoes.isEmpty() ? 1 : migracoes.constLast().numero;
}
