// Versões do esquema: leitura das migrações, base antiga levada à versão do programa (igual a uma
// nova), migração que falha no meio, base mais nova recusada.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

#include "bases_teste.h"
#include "catalogo_esquema.h"
#include "core/u_AtualizacaoBase.h"
#include "core/u_Backup.h"
#include "core/u_ContagemLinhas.h"
#include "core/u_Migracoes.h"
#include "support/suporte.h"

namespace {

// Opções com as migrações do programa e uma cópia de mentira que só conta as chamadas.
TOpcoesAtualizacao opcoesSemCopia(int* copias, const QVector<TMigracao>& migracoes = LerMigracoes())
{
    // Each call of the fake copy adds one to the counter that `copias` points to and returns
    // `pasta` + "/BASE.fbk". With `pastaCopias` set to "/copias", the update message therefore
    // names "/copias/BASE.fbk". The tests compare the counter against 0 or 1 to prove whether a
    // backup was attempted.
    TOpcoesAtualizacao opcoes;
    opcoes.migracoes = migracoes;
    opcoes.pastaCopias = QStringLiteral("/copias");
    // The pointer is captured by value, so the counter must outlive every use of these options.
    // `copiaQueFalhaNaoMigra` passes nullptr and replaces `copia` before any call, so there the
    // null counter is never dereferenced.
    opcoes.copia = [copias](TModuloDados&, const QString& pasta) {
        ++*copias;
        return pasta + QStringLiteral("/BASE.fbk");
    };
    return opcoes;
}

// Writes the text as UTF-8 and truncates any earlier content, so accented text and a rewritten
// migration reach the disk exactly as given.
void escrever(const QString& caminho, const QString& texto)
{
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(texto.toUtf8());
}

} // namespace

// Each slot builds its own `AmbienteTeste`, so changes to a base, such as forcing `VERSAO_ESQUEMA`
// to 1 or to a newer number, stay within that slot. Each data-driven slot reads the rows of its
// `_data` partner.
class TesteVersoes : public QObject
{
    Q_OBJECT
private slots:
    // A sequência de arquivos tem de ser contígua a partir de 0002 e cada um roda inteiro.
    void lerMigracoes_data()
    {
        // Each entry is split at the first '=' only: `section('=', 0, 0)` gives the file name and
        // `section('=', 1)` gives everything after it. Content that contains '=' therefore stays
        // whole.
        QTest::addColumn<QStringList>("arquivos"); // nome=conteúdo
        QTest::addColumn<QString>("erro");         // trecho da mensagem; vazio: lê sem erro
        const QString ddl = QStringLiteral("CREATE TABLE X (A INTEGER);");
        QTest::newRow("em sequência") << QStringList{"0002_a.sql=" + ddl, "0003_b.sql=" + ddl, "LEIAME.txt=x"}
                                      << QString();
        // Each error row pairs a bad folder with a fragment of the expected `EErroMigracao`
        // message. Numbering must start at 0002, have no gaps or repeats, follow the
        // NNNN_assunto.sql form, and contain no commit.
        QTest::newRow("buraco") << QStringList{"0002_a.sql=" + ddl, "0004_c.sql=" + ddl}
                                << QStringLiteral("falta a migração 0003 antes de 0004_c.sql");
        QTest::newRow("começa depois da 0002")
            << QStringList{"0003_b.sql=" + ddl} << QStringLiteral("falta a migração 0002 antes de 0003_b.sql");
        QTest::newRow("número repetido") << QStringList{"0002_a.sql=" + ddl, "0002_b.sql=" + ddl}
                                         << QStringLiteral("o número 0002 aparece mais de uma vez (0002_b.sql)");
        QTest::newRow("nome fora do padrão") << QStringList{"0002_a.sql=" + ddl, "3_b.sql=" + ddl}
                                             << QStringLiteral("fora do padrão NNNN_assunto.sql: 3_b.sql");
        // The commit is written in lowercase, so rejecting it shows that the check ignores case.
        QTest::newRow("COMMIT no meio") << QStringList{"0002_a.sql=" + ddl + "\ncommit;\n" + ddl}
                                        << QStringLiteral("A migração 0002_a.sql tem commit");
    }
    void lerMigracoes()
    {
        QFETCH(QStringList, arquivos);
        QFETCH(QString, erro);
        QTemporaryDir pasta;
        for (const QString& a : arquivos)
            escrever(pasta.filePath(a.section('=', 0, 0)), a.section('=', 1));
        // The outcome decides the branch. A successful read must come from a row with an empty
        // `erro`. An `EErroMigracao` must come from a row whose fragment appears in `what()`. Any
        // other exception type is not caught here.
        try {
            const QVector<TMigracao> lidas = LerMigracoes(pasta.path());
            QVERIFY2(erro.isEmpty(), "devia recusar");
            QCOMPARE(VersaoFinal(lidas), 3);
            // The second migration, 0003_b.sql, yields one command with its trailing ';' removed.
            QCOMPARE(lidas.at(1).comandos, QStringList{"CREATE TABLE X (A INTEGER)"});
        } catch (const EErroMigracao& e) {
            QVERIFY2(!erro.isEmpty(), e.what());
            QVERIFY2(QString::fromUtf8(e.what()).contains(erro), e.what());
        }
    }

    void separarComandos_data()
    {
        QTest::addColumn<QString>("roteiro");
        QTest::addColumn<QStringList>("comandos");
        // The quoted 'a;b' and 'it''s;' show that a ';' inside a string literal, including after a
        // doubled quote, does not end a command.
        QTest::newRow("ponto e vírgula dentro de texto")
            << QStringLiteral("INSERT INTO T VALUES ('a;b', 'it''s;');\nSELECT 1 FROM RDB$DATABASE;")
            << QStringList{"INSERT INTO T VALUES ('a;b', 'it''s;')", "SELECT 1 FROM RDB$DATABASE"};
        // Block and line comments outside commands are dropped, along with the ';' inside them.
        QTest::newRow("comentários fora e dentro")
            << QStringLiteral("/* cabeçalho; com ponto e vírgula */\n-- linha; solta\nCREATE TABLE T (A INTEGER);")
            << QStringList{"CREATE TABLE T (A INTEGER)"};
        // `SET SQL DIALECT` and both `SET TERM` lines are consumed rather than returned. While '^'
        // is the terminator, the trigger body keeps its inner ';' and its "--" comment, and "END^"
        // ends the command without the '^'.
        QTest::newRow("SET TERM e corpo com ;")
            << QStringLiteral("SET SQL DIALECT 3;\nSET TERM ^ ;\nCREATE TRIGGER G FOR T BEFORE INSERT AS\nBEGIN\n"
                              "  NEW.A = 1; -- um; dois\nEND^\nSET TERM ; ^\nDROP INDEX I;")
            << QStringList{"CREATE TRIGGER G FOR T BEFORE INSERT AS\nBEGIN\n  NEW.A = 1; -- um; dois\nEND",
                           "DROP INDEX I"};
    }
    void separarComandos()
    {
        QFETCH(QString, roteiro);
        QFETCH(QStringList, comandos);
        QCOMPARE(SepararComandos(roteiro), comandos);
    }

    // Uma base nova já nasce na versão das migrações do programa.
    void baseNovaNaVersaoDoPrograma()
    {
        AmbienteTeste amb;
        // A new base is already at the final version, so the update must succeed without a backup
        // (0 calls) and without any dialog message.
        QCOMPARE(amb.modulo()->VersaoDoEsquema(), VersaoFinal(LerMigracoes()));
        int copias = 0;
        QVERIFY(AtualizarBaseNoInicio(*amb.modulo(), opcoesSemCopia(&copias)));
        QCOMPARE(copias, 0);
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }

    // A comparação acusa o que mudou: um esquema alterado aparece na lista de diferenças.
    void comparacaoAcusaDiferenca_data()
    {
        QTest::addColumn<QString>("alteracao");
        QTest::addColumn<QString>("acusado"); // trecho de uma linha da diferença
        QTest::newRow("índice a menos") << QStringLiteral("DROP INDEX IDX_CLIENTES_CPF")
                                        << QStringLiteral("INDICE IDX_CLIENTES_CPF");
        QTest::newRow("coluna mais larga") << QStringLiteral("ALTER TABLE CLIENTES ALTER COLUMN NOME TYPE VARCHAR(90)")
                                           << QStringLiteral("COLUNA CLIENTES | NOME");
        QTest::newRow("coluna a mais") << QStringLiteral("ALTER TABLE VENDA ADD OBS VARCHAR(10)")
                                       << QStringLiteral("COLUNA VENDA | OBS");
        QTest::newRow("gatilho com outro corpo")
            << QStringLiteral("CREATE OR ALTER TRIGGER TG_ITENS_VENDA_VALOR FOR ITENS_VENDA ACTIVE BEFORE INSERT OR "
                              "UPDATE POSITION 10 AS BEGIN NEW.VALOR_TOTAL = 0; END")
            << QStringLiteral("GATILHO TG_ITENS_VENDA_VALOR");
        QTest::newRow("gerador a menos") << QStringLiteral("DROP SEQUENCE GEN_SERVICOS")
                                         << QStringLiteral("GERADOR GEN_SERVICOS");
        QTest::newRow("procedimento a mais")
            << QStringLiteral("CREATE PROCEDURE P_TESTE AS BEGIN END") << QStringLiteral("PROCEDIMENTO P_TESTE");
    }
    void comparacaoAcusaDiferenca()
    {
        QFETCH(QString, alteracao);
        QFETCH(QString, acusado);
        AmbienteTeste amb;
        const QStringList antes = CatalogoDoEsquema(amb.modulo()->ConexaoFD());
        // The trigger depends on the generator, so it is dropped first; otherwise `DROP SEQUENCE`
        // would fail. The result of the trigger drop is not checked, and the trigger is not among
        // the expected differences.
        if (alteracao.startsWith(QLatin1String("DROP SEQUENCE"))) // o gatilho da chave usa o gerador
            amb.modulo()->ConexaoFD().exec(QStringLiteral("DROP TRIGGER TG_SERVICOS_CHAVE"));
        QSqlQuery q(amb.modulo()->ConexaoFD());
        QVERIFY2(q.exec(alteracao), qPrintable(q.lastError().text()));
        const QStringList diferencas = DiferencasDeCatalogo(antes, CatalogoDoEsquema(amb.modulo()->ConexaoFD()));
        // `filter` matches a substring, so "COLUNA CLIENTES | NOME" accepts any difference line
        // that contains that fragment.
        QVERIFY2(!diferencas.filter(acusado).isEmpty(), qPrintable(diferencas.join('\n')));
    }

    // Bases feitas pelo primeiro esquema e por esquemas intermediários do histórico, levadas pelas
    // migrações: iguais a uma base nova, com as linhas de antes.
    void baseAntigaMigradaIgualANova_data()
    {
        // Empty for the first schema. Otherwise it holds the DDL that an intermediate schema had
        // beyond the version-1 scripts.
        QTest::addColumn<QString>("extra"); // o que o esquema intermediário já tinha
        QTest::newRow("primeiro esquema") << QString();
        QTest::newRow("com a tabela de números e os índices por estação")
            << QStringLiteral("CREATE TABLE NUMEROS_RESERVADOS (TIPO VARCHAR(2) NOT NULL, NUMERO INTEGER NOT NULL, "
                              "COMPUTADOR VARCHAR(260) NOT NULL, RESERVADO_EM TIMESTAMP, "
                              "CONSTRAINT PK_NUMEROS_RESERVADOS PRIMARY KEY (TIPO, NUMERO), "
                              "CONSTRAINT UQ_NUMEROS_RESERVADOS_ESTACAO UNIQUE (TIPO, COMPUTADOR));\n"
                              "CREATE INDEX IDX_ITENS_OS_COMPUTADOR ON ITENS_ORDEM_SERVICO (COMPUTADOR);\n"
                              "CREATE INDEX IDX_CHECKLIST_OS_COMPUTADOR ON CHECKLIST_ENTRADA_OS (COMPUTADOR);\n"
                              "CREATE INDEX IDX_ITENS_VENDA_COMPUTADOR ON ITENS_VENDA (COMPUTADOR);");
        QTest::newRow("com o índice de OS por data e número")
            << QStringLiteral("DROP INDEX IDX_ORDEM_SERVICO_DATAOS;\n"
                              "CREATE DESCENDING INDEX IDX_ORDEM_SERVICO_DATAOS ON ORDEM_SERVICO (DATAOS, NROS);");
    }
    void baseAntigaMigradaIgualANova()
    {
        QFETCH(QString, extra);
        AmbienteTeste amb;
        // The catalog of the freshly created base is taken before switching bases and serves as
        // the reference the migrated base must match.
        const QStringList nova = CatalogoDoEsquema(amb.modulo()->ConexaoFD());
        const QString antiga = amb.pastaTemporaria() + QStringLiteral("/ANTIGA.FDB");
        CriarBaseDeRoteiros(
            antiga,
            {DadoDeTeste(QStringLiteral("esquema_versao1.sql")), DadoDeTeste(QStringLiteral("linhas_versao1.sql"))},
            extra);
        QVERIFY(UsarBase(amb, antiga));
        TModuloDados& m = *amb.modulo();
        QCOMPARE(m.VersaoDoEsquema(), 1);
        const QHash<QString, qint64> linhasAntes = linhasDe(m);
        // Every old table must have rows, except `NUMEROS_RESERVADOS`, which the intermediate
        // schema creates empty. An empty table could lose rows in migration without changing its
        // count.
        for (auto it = linhasAntes.cbegin(); it != linhasAntes.cend(); ++it)
            QVERIFY2(it.value() > 0 || it.key() == "NUMEROS_RESERVADOS", qPrintable(it.key() + " vazia"));

        int copias = 0;
        // Exactly one backup is taken, however many migrations run between version 1 and the final
        // version.
        QVERIFY2(AtualizarBaseNoInicio(m, opcoesSemCopia(&copias)), qPrintable(amb.dialogos().ultimaMensagem()));
        QCOMPARE(copias, 1);
        const int final = VersaoFinal(LerMigracoes());
        // The comparison is against the whole list, so this must be the only message shown.
        QCOMPARE(
            amb.dialogos().mensagens(),
            QStringList{QStringLiteral("Base atualizada da versão 1 para a %1; cópia de segurança em /copias/BASE.fbk")
                            .arg(final)});
        QCOMPARE(m.VersaoDoEsquema(), final);

        const QStringList diferencas = DiferencasDeCatalogo(nova, CatalogoDoEsquema(m.ConexaoFD()));
        QVERIFY2(diferencas.isEmpty(), qPrintable("nova (-) x migrada (+):\n" + diferencas.join('\n')));

        // `QHash::insert` replaces existing keys. `NUMEROS_RESERVADOS` is 0 whether it came from
        // `extra` or from a migration, `VERSAO_ESQUEMA` holds its single row, and each table
        // created by the numbered migration starts empty.
        QHash<QString, qint64> esperadas = linhasAntes;
        esperadas.insert(QStringLiteral("VERSAO_ESQUEMA"), 1);
        esperadas.insert(QStringLiteral("NUMEROS_RESERVADOS"), 0);
        esperadas.insert(QStringLiteral("MENSAGENS_WHATSAPP"), 0); // 0003: nasce vazia (textos padrão)
        esperadas.insert(QStringLiteral("ACOES_GRAVADAS"), 0);     // 0004
        esperadas.insert(QStringLiteral("BACKUPS"), 0);            // 0006
        esperadas.insert(QStringLiteral("BUSCA_PENDENTES"), 0);    // 0010
        QHash<QString, qint64> depois = linhasDe(m);
        // 0005 e 0008: os nomes que a base já tinha (clientes e fornecedores) entram na busca
        QVERIFY(depois.take(QStringLiteral("BUSCA_SUFIXOS")) > 0);
        QCOMPARE(depois, esperadas);
        QCOMPARE(amb.valor("SELECT NOME FROM CLIENTES WHERE CDCONTROLE = 1").toString(),
                 QStringLiteral("JOSÉ DA CONCEIÇÃO"));
        // 0011: a venda que a base já tinha é achada pelo nome, também pelo caminho dos nomes
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM VENDAS_POR_CLIENTE('CONCEI', NULL, NULL, 100000, 0)").toInt(), 1);
    }

    // O programa trabalha na base migrada: OS nova com o número seguinte e o total das linhas,
    // venda a prazo com a conta a receber.
    void operacoesNaBaseMigrada()
    {
        // No `copia` is set here, so the update takes its real backup into `pastaCopias`. The test
        // expects exactly one .fbk file there and expects the final message to end with its full
        // path.
        AmbienteTeste amb;
        const QString antiga = amb.pastaTemporaria() + QStringLiteral("/ANTIGA.FDB");
        CriarBaseDeRoteiros(antiga, {DadoDeTeste(QStringLiteral("esquema_versao1.sql")),
                                     DadoDeTeste(QStringLiteral("linhas_versao1.sql"))});
        QVERIFY(UsarBase(amb, antiga));
        TModuloDados& m = *amb.modulo();
        // a cópia de verdade: o backup verificado (restauração de teste e linhas conferidas)
        TOpcoesAtualizacao opcoes;
        opcoes.migracoes = LerMigracoes();
        opcoes.pastaCopias = amb.pastaTemporaria() + QStringLiteral("/copias");
        QVERIFY2(AtualizarBaseNoInicio(m, opcoes), qPrintable(amb.dialogos().ultimaMensagem()));
        const QStringList copias = QDir(opcoes.pastaCopias).entryList({QStringLiteral("*.fbk")}, QDir::Files);
        QCOMPARE(copias.size(), 1);
        QVERIFY(amb.dialogos().ultimaMensagem().endsWith(opcoes.pastaCopias + '/' + copias.first()));

        const int nros = m.NumeroNovaOS();
        // The old rows contain OS 1, so the next number after migration must be 2.
        QCOMPARE(nros, 2);
        // The service item is written before the OS header. The new OS's total must then be the
        // item's 80.0, while the old OS 1 keeps its 370.0.
        m.GravarServicodaOS(QStringLiteral("NÃO CARREGA"), QStringLiteral("TROCA DO CONECTOR"), 80.0,
                            QStringLiteral("ADMIN"), nros);
        m.GravarOS(nros, 2, QStringLiteral("10/03/2024"), QStringLiteral("Em aberto"), QStringLiteral("C"),
                   QStringLiteral("MOTOROLA"), QStringLiteral("G84"), QString(), QString(), "N", "N", "N", "N", "N",
                   "N", "N", "N", "N", "N", 0, QString(), QString(), QString(), QString(), QString(),
                   QStringLiteral("ADMIN"), QString(), QByteArray());
        QCOMPARE(m.FOrdemServico(nros).fVALOR_TOTAL, 80.0);
        QCOMPARE(m.FOrdemServico(1).fVALOR_TOTAL, 370.0);

        // As with the OS, the migrated base must continue numbering sales after the single old
        // one.
        const int nrvenda = m.GerarNrodaVenda();
        QCOMPARE(nrvenda, 2);
        m.Gravar_Itens_da_Venda(nrvenda, 1, 35.0, 1);
        m.Gravar_Venda(nrvenda, QDate(2024, 3, 10), QStringLiteral("MARIA APARECIDA"), 2, QStringLiteral("PRAZO"), 0);
        // A "PRAZO" sale must create a receivable equal to the item's 35.0.
        QCOMPARE(amb.valor("SELECT VALOR_DEVIDO FROM RECEBER WHERE NRVENDA = :N", {{"N", nrvenda}}).toDouble(), 35.0);
        // 10 de entrada, 2 da venda antiga, 1 desta
        QCOMPARE(amb.valor("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = 1").toDouble(), 7.0);
    }

    // Uma migração que falha no meio desfaz tudo o que fez: versão, esquema e linhas como estavam.
    void migracaoQueFalhaNoMeio()
    {
        AmbienteTeste amb;
        TModuloDados& m = *amb.modulo();
        const int versao = m.VersaoDoEsquema();
        QTemporaryDir pasta;
        // The program's real migrations are copied to a temporary folder so that one more file,
        // numbered right after the current version, can be added without touching the sources.
        QDir fontes(AmbienteTeste::pastaFontes() + QStringLiteral("/db/migracoes"));
        for (const QString& nome : fontes.entryList({QStringLiteral("*.sql")}, QDir::Files))
            QFile::copy(fontes.filePath(nome), pasta.filePath(nome));
        // The number is padded to four digits; for example, a base at version 11 gets
        // "0012_falha.sql".
        const QString numero = QStringLiteral("%1").arg(versao + 1, 4, 10, QLatin1Char('0'));
        // The first three statements succeed: a new table, a new column and an `UPDATE` of
        // existing rows. The fourth fails on a missing table, so all three must be rolled back
        // together.
        escrever(pasta.filePath(numero + QStringLiteral("_falha.sql")),
                 QStringLiteral("CREATE TABLE NOVA_TABELA (A INTEGER);\n"
                                "ALTER TABLE CLIENTES ADD APELIDO VARCHAR(30);\n"
                                "UPDATE MARCAS SET MODELO = 'TROCADO';\n"
                                "CREATE INDEX IDX_FALHA ON TABELA_QUE_NAO_EXISTE (A);\n"));
        const QStringList esquemaAntes = CatalogoDoEsquema(m.ConexaoFD());
        const QHash<QString, qint64> linhasAntes = linhasDe(m);
        const QVariant modelos = amb.valor("SELECT LIST(MODELO) FROM MARCAS");

        int copias = 0;
        QVERIFY(!AtualizarBaseNoInicio(m, opcoesSemCopia(&copias, LerMigracoes(pasta.path()))));
        // The backup still runs once, before the failing migration starts.
        QCOMPARE(copias, 1);
        const QString mensagem = amb.dialogos().ultimaMensagem();
        QVERIFY2(mensagem.startsWith(QStringLiteral("A atualização da base de dados falhou na migração %1 e foi "
                                                    "desfeita: a base ficou como estava, na versão %2.")
                                         .arg(numero)
                                         .arg(versao)),
                 qPrintable(mensagem));
        QVERIFY2(mensagem.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")), qPrintable(mensagem));
        QCOMPARE(m.VersaoDoEsquema(), versao);
        QCOMPARE(DiferencasDeCatalogo(esquemaAntes, CatalogoDoEsquema(m.ConexaoFD())), QStringList());
        QCOMPARE(linhasDe(m), linhasAntes);
        QCOMPARE(amb.valor("SELECT LIST(MODELO) FROM MARCAS"), modelos);
    }

    // Cópia de segurança que falha: nada de migração, a base fica na versão 1.
    void copiaQueFalhaNaoMigra()
    {
        AmbienteTeste amb;
        TModuloDados& m = *amb.modulo();
        // Forcing version 1 leaves migrations pending, so the update has to try the backup before
        // anything else.
        amb.exec("UPDATE VERSAO_ESQUEMA SET VERSAO = 1");
        TOpcoesAtualizacao opcoes = opcoesSemCopia(nullptr);
        // The `what()` text of the thrown exception must close the message, and the version must
        // stay at 1.
        opcoes.copia = [](TModuloDados&, const QString&) -> QString { throw std::runtime_error("disco cheio"); };
        QVERIFY(!AtualizarBaseNoInicio(m, opcoes));
        QVERIFY2(amb.dialogos().ultimaMensagem().endsWith(QStringLiteral("a cópia de segurança falhou e a base não "
                                                                         "foi alterada: disco cheio")),
                 qPrintable(amb.dialogos().ultimaMensagem()));
        QCOMPARE(m.VersaoDoEsquema(), 1);
    }

    // Duas estações: enquanto uma migra (a linha da versão presa na transação dela), a outra
    // espera; quando a primeira grava, a segunda vê a versão nova e não aplica nada de novo.
    void outraEstacaoMigrandoAoMesmoTempo()
    {
        AmbienteTeste amb;
        TModuloDados& m = *amb.modulo();
        const int final = VersaoFinal(LerMigracoes());
        // The base is set back to version 1 so that both this thread and the other connection see
        // migrations pending.
        amb.exec("UPDATE VERSAO_ESQUEMA SET VERSAO = 1");
        // The main thread starts the update only after the other connection holds the version row,
        // so the wait measured below is real.
        QSemaphore presa;
        QString erroDaOutra;
        const QString base = amb.caminhoBase();
        // The second connection is created, used and removed inside the thread, because a Qt SQL
        // connection must be used only from the thread that created it.
        std::unique_ptr<QThread> outra(QThread::create([&] {
            const QString nome = QStringLiteral("outra_estacao");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
                db.setDatabaseName(base);
                db.setUserName(QStringLiteral("SYSDBA"));
                const bool aberta = db.open() && db.transaction();
                QSqlQuery q(db);
                // Setting `VERSAO = VERSAO` locks the row inside the open transaction without
                // changing its value.
                if (!aberta || !q.exec(QStringLiteral("UPDATE VERSAO_ESQUEMA SET VERSAO = VERSAO WHERE ID = 1")))
                    erroDaOutra = db.lastError().text() + q.lastError().text();
                presa.release();
                QThread::msleep(1500); // "migrando"
                // After holding the lock for 1.5 s, the thread writes the final version and
                // commits, and this releases the main thread's update.
                if (!q.exec(QStringLiteral("UPDATE VERSAO_ESQUEMA SET VERSAO = %1 WHERE ID = 1").arg(final)) ||
                    !db.commit())
                    erroDaOutra += q.lastError().text();
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
        }));
        outra->start();
        presa.acquire();
        QElapsedTimer espera;
        espera.start();
        int copias = 0;
        const bool seguiu = AtualizarBaseNoInicio(m, opcoesSemCopia(&copias));
        // The thread is joined before `erroDaOutra` is read, because the thread writes it.
        outra->wait();
        QVERIFY2(erroDaOutra.isEmpty(), qPrintable(erroDaOutra));
        QVERIFY2(seguiu, qPrintable(amb.dialogos().ultimaMensagem()));
        // The other thread sleeps 1500 ms while holding the lock. An elapsed time of at least 1000
        // ms shows that the update blocked on the locked row instead of running its own
        // migrations.
        QVERIFY2(espera.elapsed() >= 1000, "não esperou a outra estação");
        // After waiting, the update must see the version committed by the other station and report
        // that station's upgrade instead of migrating again.
        QVERIFY2(
            amb.dialogos().ultimaMensagem().startsWith(
                QStringLiteral("A base de dados foi atualizada por outra estação da versão 1 para a %1").arg(final)),
            qPrintable(amb.dialogos().ultimaMensagem()));
        QCOMPARE(m.VersaoDoEsquema(), final);
    }

    // Base de versão mais nova que o programa: recusada, sem cópia e sem mexer em nada.
    void baseMaisNovaRecusada()
    {
        AmbienteTeste amb;
        TModuloDados& m = *amb.modulo();
        const int doPrograma = VersaoFinal(LerMigracoes());
        // Setting the version one above the program's final version makes the base newer than the
        // program.
        amb.exec("UPDATE VERSAO_ESQUEMA SET VERSAO = :V", {{"V", doPrograma + 1}});
        const QStringList esquemaAntes = CatalogoDoEsquema(m.ConexaoFD());
        int copias = 0;
        // A refusal must happen before any backup (0 calls). The message, the stored version and
        // the catalog must all show that nothing was changed.
        QVERIFY(!AtualizarBaseNoInicio(m, opcoesSemCopia(&copias)));
        QCOMPARE(copias, 0);
        QCOMPARE(amb.dialogos().mensagens(),
                 QStringList{QStringLiteral("A base de dados está na versão %1, mais nova que a deste programa "
                                            "(versão %2). Atualize o programa nesta estação antes de usá-la. Nada "
                                            "foi alterado na base.")
                                 .arg(doPrograma + 1)
                                 .arg(doPrograma)});
        QCOMPARE(m.VersaoDoEsquema(), doPrograma + 1);
        QCOMPARE(DiferencasDeCatalogo(esquemaAntes, CatalogoDoEsquema(m.ConexaoFD())), QStringList());
    }
};

REGISTRAR_TESTE(TesteVersoes)
#include "tst_versoes.moc"
