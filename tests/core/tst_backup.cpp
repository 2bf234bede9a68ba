// Backup verificado com a base aberta: cópia, verificação, rodízio, segunda pasta e restauração.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/u_Backup.h"
#include "core/u_ContagemLinhas.h"
#include "core/u_Relogio.h"
#include "support/suporte.h"

namespace {
// Backups antigos de mentira (o rodízio só olha o nome)
QStringList criarCopiasAntigas(const QString& pasta, int quantas)
{
    // Names follow BASE_yyyy-MM-dd_HHmmss.fbk, one day apart starting at 2026-01-01 08:00. For
    // example i = 2 gives BASE_2026-01-03_080000.fbk. The returned full paths run oldest first.
    QDir().mkpath(pasta);
    QStringList nomes;
    const QDateTime primeiro(QDate(2026, 1, 1), QTime(8, 0));
    for (int i = 0; i < quantas; ++i) {
        const QString nome =
            QStringLiteral("BASE_") + primeiro.addDays(i).toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + ".fbk";
        QFile f(pasta + "/" + nome);
        f.open(QIODevice::WriteOnly);
        f.write("antigo");
        nomes << f.fileName();
    }
    return nomes;
}

QStringList arquivosDe(const QString& pasta)
{
    // Hidden files are listed too, so a hidden leftover from the backup would still show up in the
    // comparisons.
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

struct DesfazAntesDaVerificacao
{
    // Clears the hook when the scope ends, even when a failed check leaves the test early, so
    // later tests back up without damage.
    ~DesfazAntesDaVerificacao() { FixarAntesDaVerificacao({}); }
};
} // namespace

class TesteBackup : public QObject
{
    Q_OBJECT
private slots:
    // Com o programa aberto (o módulo conectado e com uma transação de leitura aberta), o backup
    // sai, confere e a base continua em uso.
    void backupComAProgramaAberto()
    {
        AmbienteTeste amb;
        amb.exec("INSERT INTO SERVICOS (SERVICO, VALOR) VALUES ('TROCA DE TELA', 150)");
        amb.exec("INSERT INTO SERVICOS (SERVICO, VALOR) VALUES ('BATERIA', 80)");
        amb.modulo()->AbreServicos();
        const QString pasta = amb.pastaTemporaria() + "/backups";

        const TResultadoBackup r = FazerBackupVerificado(pasta);
        QVERIFY2(r.verificado, qPrintable(r.erro));
        QVERIFY(r.erro.isEmpty());
        QVERIFY(QFileInfo::exists(r.arquivo));
        QVERIFY(MomentoDoBackup(r.arquivo).isValid());
        // The backup must not be readable by group or others, nor writable by others.
        QCOMPARE(QFileInfo(r.arquivo).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFileDevice::Permissions());
        QCOMPARE(r.linhas.value("SERVICOS"), 2);
        QCOMPARE(r.linhas.value("CIDADES"), amb.valor("SELECT COUNT(*) FROM CIDADES").toLongLong());
        // só o backup ficou na pasta: nada parcial, nenhuma base de verificação
        QCOMPARE(arquivosDe(pasta), QStringList{QFileInfo(r.arquivo).fileName()});

        // a base segue em uso, e a cópia restaurada tem as mesmas linhas
        amb.exec("INSERT INTO SERVICOS (SERVICO, VALOR) VALUES ('CONECTOR', 60)");
        // None of these folders exist yet, so the restore has to create the whole path.
        const QString restaurada = amb.pastaTemporaria() + "/nova/pasta/RESTAURADA.FDB";
        QCOMPARE(RestaurarBackup(r.arquivo, restaurada), QString());
        TOrigemBackup origem;
        origem.local = restaurada;
        QString erro;
        const auto linhas = ContarLinhasDasTabelas(origem, &erro);
        QCOMPARE(erro, QString());
        QCOMPARE(linhas, r.linhas);
    }

    // Uma cópia estragada não conta: nenhum backup novo, nada apagado, nada parcial sobrando.
    void copiaEstragadaNaoConta_data()
    {
        // 0 cuts the file to half its size, 1 overwrites its middle third, and 2 empties it.
        QTest::addColumn<int>("estrago");
        QTest::newRow("cortada no meio") << 0;
        QTest::newRow("bytes trocados no meio") << 1;
        QTest::newRow("vazia") << 2;
    }
    void copiaEstragadaNaoConta()
    {
        QFETCH(int, estrago);
        AmbienteTeste amb;
        const QString pasta = amb.pastaTemporaria() + "/backups";
        // The folder starts full, so a bad backup that counted would push the oldest copy out
        // through rotation.
        const QStringList antigas = criarCopiasAntigas(pasta, kCopiasMantidas);
        DesfazAntesDaVerificacao desfaz;
        // The hook damages the finished copy before it is verified. Verification must then reject
        // it and remove it.
        FixarAntesDaVerificacao([estrago](const QString& arquivo) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 tamanho = f.size();
            if (estrago == 0) {
                f.resize(tamanho / 2);
            } else if (estrago == 1) {
                // For a 9000-byte file this seeks to 3000 and writes 3000 bytes, so bytes 3000 to
                // 5999 change.
                f.seek(tamanho / 3);
                f.write(QByteArray(int(tamanho / 3), '\x5a'));
            } else {
                f.resize(0);
            }
        });
        const TResultadoBackup r = FazerBackupVerificado(pasta);
        QVERIFY(!r.verificado);
        QVERIFY(r.arquivo.isEmpty());
        QVERIFY2(r.erro.startsWith(QStringLiteral("O backup não passou na verificação: ")), qPrintable(r.erro));
        QCOMPARE(CopiasVerificadas(pasta), antigas);
        QCOMPARE(arquivosDe(pasta).size(), kCopiasMantidas);
    }

    // Rodízio: ficam os 30 verificados mais novos; outros arquivos da pasta ficam.
    void rodizioMantem30()
    {
        AmbienteTeste amb;
        const QString pasta = amb.pastaTemporaria() + "/backups";
        // kCopiasMantidas + 1 old copies plus the new one leave two over the limit. The two
        // oldest, at indexes 0 and 1, go, so antigas.at(2) becomes the first.
        const QStringList antigas = criarCopiasAntigas(pasta, kCopiasMantidas + 1);
        QFile outro(pasta + "/anotacoes.txt");
        QVERIFY(outro.open(QIODevice::WriteOnly));
        outro.close();
        // The .parcial name does not end in .fbk the way backups do, so rotation must leave it
        // alone despite its older timestamp.
        QFile parcialDeOntem(pasta + "/BASE_2026-01-01_070000.fbk.parcial");
        QVERIFY(parcialDeOntem.open(QIODevice::WriteOnly));
        parcialDeOntem.close();

        const TResultadoBackup r = FazerBackupVerificado(pasta);
        QVERIFY2(r.verificado, qPrintable(r.erro));
        const QStringList ficaram = CopiasVerificadas(pasta);
        QCOMPARE(ficaram.size(), kCopiasMantidas);
        QCOMPARE(ficaram.last(), r.arquivo);
        QCOMPARE(ficaram.first(), antigas.at(2)); // as duas mais velhas saíram
        QVERIFY(QFileInfo::exists(outro.fileName()));
        QVERIFY(QFileInfo::exists(parcialDeOntem.fileName()));
    }

    // Segunda pasta (pendrive, rede): quando falta, o aviso; o primeiro backup fica feito.
    void segundaPasta_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::newRow("pasta da cópia presente") << true;
        QTest::newRow("pendrive desligado") << false;
    }
    void segundaPasta()
    {
        QFETCH(bool, existe);
        AmbienteTeste amb;
        const QString pasta = amb.pastaTemporaria() + "/backups";
        const QString copia = amb.pastaTemporaria() + "/pendrive";
        if (existe)
            criarCopiasAntigas(copia, kCopiasMantidas);
        const TResultadoBackup r = FazerBackupVerificado(pasta, copia);
        QVERIFY2(r.verificado, qPrintable(r.erro));
        QVERIFY(QFileInfo::exists(r.arquivo));
        if (existe) {
            QVERIFY(r.avisos.isEmpty());
            QCOMPARE(CopiasVerificadas(copia).size(), kCopiasMantidas);
            // The second copy must be the newest verified file there and byte for byte the same as
            // the first.
            QCOMPARE(CopiasVerificadas(copia).last(), r.copia);
            QFile a(r.arquivo), b(r.copia);
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QVERIFY(a.readAll() == b.readAll());
        } else {
            QCOMPARE(r.avisos.size(), 1);
            QVERIFY2(r.avisos.first().startsWith(QStringLiteral("A pasta da segunda cópia (") + copia),
                     qPrintable(r.avisos.first()));
            QVERIFY(!QFileInfo::exists(copia)); // não criou a pasta no lugar do pendrive
        }
    }

    // A comparação das linhas tolera o que as estações gravaram durante o backup, nada mais.
    void comparaContagens_data()
    {
        using Linhas = QHash<QString, qint64>;
        // antes and depois are the base's counts before and after the backup, and copia is the
        // count in the copy. An empty diferenca means accepted. In these rows a copy count between
        // antes and depois passes (10, 12, 11 and 10, 9, 9). Counts outside that range fail (7 or
        // 12), and the message quotes the count from before.
        QTest::addColumn<Linhas>("antes");
        QTest::addColumn<Linhas>("depois");
        QTest::addColumn<Linhas>("copia");
        QTest::addColumn<QString>("diferenca");
        QTest::newRow("igual") << Linhas{{"VENDA", 10}} << Linhas{{"VENDA", 10}} << Linhas{{"VENDA", 10}} << "";
        QTest::newRow("venda gravada durante o backup")
            << Linhas{{"VENDA", 10}} << Linhas{{"VENDA", 12}} << Linhas{{"VENDA", 11}} << "";
        QTest::newRow("linha apagada durante o backup")
            << Linhas{{"VENDA", 10}} << Linhas{{"VENDA", 9}} << Linhas{{"VENDA", 9}} << "";
        QTest::newRow("faltam linhas na cópia") << Linhas{{"VENDA", 10}} << Linhas{{"VENDA", 10}}
                                                << Linhas{{"VENDA", 7}} << "VENDA tem 10 linhas na base e 7 na cópia";
        QTest::newRow("linhas a mais na cópia") << Linhas{{"VENDA", 10}} << Linhas{{"VENDA", 11}}
                                                << Linhas{{"VENDA", 12}} << "VENDA tem 10 linhas na base e 12 na cópia";
        QTest::newRow("tabela faltando") << Linhas{{"VENDA", 1}, {"CLIENTES", 0}}
                                         << Linhas{{"VENDA", 1}, {"CLIENTES", 0}} << Linhas{{"VENDA", 1}}
                                         << "a tabela CLIENTES não está na cópia";
        QTest::newRow("cópia de outra base") << Linhas{{"VENDA", 1}} << Linhas{{"VENDA", 1}}
                                             << Linhas{{"VENDA", 1}, {"X", 3}} << "a tabela X só existe na cópia";
    }
    void comparaContagens()
    {
        using Linhas = QHash<QString, qint64>;
        QFETCH(Linhas, antes);
        QFETCH(Linhas, depois);
        QFETCH(Linhas, copia);
        QFETCH(QString, diferenca);
        QCOMPARE(CompararContagens(antes, depois, copia), diferenca);
    }

    // Restauração: cria a pasta do destino, nunca sobrescreve e explica as falhas em português.
    void restauracao()
    {
        AmbienteTeste amb;
        const QString pasta = amb.pastaTemporaria() + "/backups";
        const TResultadoBackup r = FazerBackupVerificado(pasta);
        QVERIFY2(r.verificado, qPrintable(r.erro));
        const QString destino = amb.pastaTemporaria() + "/a/b/c/BASE.FDB";
        QCOMPARE(RestaurarBackup(r.arquivo, destino), QString());
        // The restored base must not be readable by group or others.
        QVERIFY((QFileInfo(destino).permissions() & (QFile::ReadGroup | QFile::ReadOther)) == 0);
        // A second restore to the same path must refuse and leave the first restored base in
        // place.
        QCOMPARE(RestaurarBackup(r.arquivo, destino),
                 QStringLiteral("A base %1 já existe; a restauração nunca sobrescreve uma base.").arg(destino));
        QCOMPARE(RestaurarBackup(pasta + "/nao_existe.fbk", amb.pastaTemporaria() + "/x.fdb"),
                 QStringLiteral("O arquivo de backup %1 não existe.").arg(pasta + "/nao_existe.fbk"));
        // arquivo que não é backup: falha explicada e nenhuma base pela metade
        QFile lixo(pasta + "/lixo.fbk");
        QVERIFY(lixo.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' are not a backup, so the restore fails and no base file may be left at
        // the destination.
        lixo.write(QByteArray(4096, 'x'));
        lixo.close();
        const QString outra = amb.pastaTemporaria() + "/outra/BASE.FDB";
        const QString erro = RestaurarBackup(lixo.fileName(), outra);
        QVERIFY2(erro.startsWith(QStringLiteral("A restauração de %1 falhou: ").arg(lixo.fileName())),
                 qPrintable(erro));
        QVERIFY(!QFileInfo::exists(outra));
    }

    void pastaPadrao_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<QString>("pasta");
        QTest::newRow("base local") << "/dados/loja/BASE.FDB" << false << "/dados/loja/backups";
        // A 'host:' or 'host/port:' prefix marks a remote base. The single letter in C: does not.
        // A remote base gets PastaAplicacao() + 'backups', and a local one gets a 'backups' folder
        // beside the base.
        QTest::newRow("servidor") << "servidor:/dados/BASE.FDB" << true << "";
        QTest::newRow("servidor com porta") << "192.168.0.10/3051:/dados/BASE.FDB" << true << "";
        QTest::newRow("letra de unidade") << "C:/dados/BASE.FDB" << false << "C:/dados/backups";
    }
    void pastaPadrao()
    {
        QFETCH(QString, local);
        QFETCH(bool, servidor);
        QFETCH(QString, pasta);
        QCOMPARE(LocalNoServidor(local), servidor);
        if (servidor)
            QCOMPARE(PastaDeBackupPadrao(local), PastaAplicacao() + "backups");
        else
            QVERIFY2(PastaDeBackupPadrao(local).endsWith(pasta), qPrintable(PastaDeBackupPadrao(local)));
    }
};
REGISTRAR_TESTE(TesteBackup)
#include "tst_backup.moc"
