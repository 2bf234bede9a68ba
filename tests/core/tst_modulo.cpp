// Criação do módulo de dados, convenção de escrita e datasets.
#include <QFile>
#include <QTableView>

#include "core/u_ArquivoIni.h"
#include "core/u_Relogio.h"
#include "support/suporte.h"

// Test slots share nothing: each builds its own AmbienteTeste, and the module is reached through
// amb.modulo() once a creation has succeeded.
class TesteModuloDados : public QObject
{
    Q_OBJECT
private slots:
    void semConfigIni()
    {
        // Neither the module nor Config.ini is created up front, so the first explicit criarModulo
        // finds no configuration file and has to fail.
        OpcoesAmbiente op;
        op.criarModulo = false;
        op.escreverConfig = false;
        AmbienteTeste amb(op);
        QVERIFY(!amb.criarModulo());
        // The missing file must produce exactly this one message, with no connection error after
        // it.
        QCOMPARE(amb.dialogos().mensagens(),
                 QStringList{QStringLiteral("Arquivo de configuracao do banco de dados não encontrado")});
    }

    void falhasDeConexao_data()
    {
        // Each row pairs the lines written to Config.ini with the start of the single message that
        // the failed creation must show.
        QTest::addColumn<QStringList>("config");
        QTest::addColumn<QString>("inicioDaMensagem");
        // Without a StrCon key there is no path to check, so the failure is expected from the
        // connection attempt, under the generic prefix.
        QTest::newRow("sem StrCon") << QStringList{"[CONEXAO]", "Modulo=X"} << QStringLiteral("Erro ocorrido : ");
        // The expected text is the fixed phrase, a newline, then the path exactly as written in
        // the file.
        QTest::newRow("c: inexistente") << QStringList{"[CONEXAO]", "StrCon=c:\\dados\\BASE.FDB"}
                                        << QStringLiteral("Arquivo de base de dados não existe no local : \n"
                                                          "c:\\dados\\BASE.FDB");
        QTest::newRow("caminho local inexistente")
            << QStringList{"[CONEXAO]", "StrCon=/nao/existe/BASE.FDB"}
            << QStringLiteral("Arquivo de base de dados não existe no local : \n/nao/existe/BASE.FDB");
        // A path on another drive letter is not expected to go through the existence check; the
        // connection attempt is left to fail.
        QTest::newRow("outra letra de unidade: a conexão decide")
            << QStringList{"[CONEXAO]", "StrCon=D:\\dados\\BASE.FDB"} << QStringLiteral("Erro ocorrido : ");
    }
    void falhasDeConexao()
    {
        QFETCH(QStringList, config);
        QFETCH(QString, inicioDaMensagem);
        // Creation is held back so the row's configuration can replace the default one before the
        // first attempt.
        OpcoesAmbiente op;
        op.criarModulo = false;
        AmbienteTeste amb(op);
        amb.escreverConfig(config);
        QVERIFY(!amb.criarModulo());
        // A failed creation shows one dialog, never a chain of them.
        QCOMPARE(amb.dialogos().mensagens().size(), 1);
        QVERIFY2(amb.dialogos().ultimaMensagem().startsWith(inicioDaMensagem),
                 qPrintable(amb.dialogos().ultimaMensagem()));
        // The generic prefix alone is not enough: some error text must follow it.
        if (inicioDaMensagem.startsWith(QLatin1String("Erro ocorrido")))
            QVERIFY(amb.dialogos().ultimaMensagem().size() > inicioDaMensagem.size());
    }

    void leConfiguracao()
    {
        AmbienteTeste amb;
        // The default environment points StrCon at the test base and fills Modulo and
        // Preview_Venda; a successful start shows no dialog.
        QCOMPARE(amb.modulo()->vp_conexao_estabelecida, amb.caminhoBase());
        QCOMPARE(amb.modulo()->vp_Modulo, QStringLiteral("C0M_ORDEM_DE_SERVICO"));
        QCOMPARE(amb.modulo()->vp_Preview_Venda, QStringLiteral("SIM"));
        QCOMPARE(amb.modulo()->vp_caminho_aplicacao, amb.pastaAplicacao());
        QVERIFY(amb.dialogos().mostrados().isEmpty());

        // Rewriting the file with only StrCon and creating again must still succeed; each missing
        // key then reads as the literal "Erro ao ler o valor".
        amb.escreverConfig({"[CONEXAO]", "StrCon=" + amb.caminhoBase()});
        QVERIFY(amb.criarModulo());
        QCOMPARE(amb.modulo()->vp_Modulo, QStringLiteral("Erro ao ler o valor"));
        QCOMPARE(amb.modulo()->vp_Preview_Venda, QStringLiteral("Erro ao ler o valor"));
    }

    // Uma escrita que falha no meio de uma operação não deixa nada gravado.
    void escritaQueFalhaNaoDeixaNada()
    {
        // The count is taken first so the checks compare against it rather than against a fixed
        // number.
        AmbienteTeste amb;
        auto* dm = amb.modulo();
        const int antes = amb.valor("SELECT COUNT(*) FROM SERVICOS").toInt();
        // The first insert succeeds inside EmTransacao and the second hits an unknown table; the
        // EErroBanco must escape, and the first insert must be undone.
        QVERIFY_THROWS_EXCEPTION(EErroBanco, dm->EmTransacao([&] {
            dm->Executar({"INSERT INTO SERVICOS (SERVICO, VALOR) VALUES (:S, :V)"},
                         {{"S", QStringLiteral("TROCA DE TELA")}, {"V", 150.0}});
            dm->Executar({"INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)"});
        }));
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM SERVICOS").toInt(), antes);
        // e a próxima escrita não leva junto o que sobrou da que falhou
        QVERIFY_THROWS_EXCEPTION(EErroBanco, dm->Executar({"INSERT INTO SERVICOS (SERVICO, VALOR) VALUES ('A', 'x')"}));
        dm->Executar({"INSERT INTO SERVICOS (SERVICO, VALOR) VALUES (:S, :V)"},
                     {{"S", QStringLiteral("LIMPEZA")}, {"V", 30.5}});
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM SERVICOS").toInt(), antes + 1);
        // 30.5 must come back unchanged as a double.
        QCOMPARE(amb.valor("SELECT VALOR FROM SERVICOS WHERE SERVICO = 'LIMPEZA'").toDouble(), 30.5);
    }

    void textosComAcentoEValores()
    {
        AmbienteTeste amb;
        // Accented letters and the en dash must round-trip through a bound parameter.
        amb.exec("INSERT INTO SERVICOS (SERVICO, VALOR) VALUES (:S, :V)",
                 {{"S", QStringLiteral("CONEXÃO DE ÁUDIO – JOÃO")}, {"V", 1234.5}});
        // The lookup uses 1234.50 in SQL and must match the 1234.5 that was stored.
        QCOMPARE(amb.valor("SELECT SERVICO FROM SERVICOS WHERE VALOR = 1234.50").toString(),
                 QStringLiteral("CONEXÃO DE ÁUDIO – JOÃO"));
        // CDCONTROLE = -1 matches no row, so the record is empty and reading its fields gives
        // empty text and 0.0 instead of throwing.
        const QSqlRecord vazio = amb.modulo()->LerRegistro({"SELECT * FROM SERVICOS WHERE CDCONTROLE = -1"});
        QCOMPARE(vazio.value("SERVICO").toString(), QString());
        QCOMPARE(vazio.value("VALOR").toDouble(), 0.0);
    }

    // Mover a linha atual da lista de clientes escolhe o cliente.
    void linhaAtualDosClientesPassaOCodigo()
    {
        AmbienteTeste amb;
        auto* dm = amb.modulo();
        // BRUNO is inserted before ANA, yet ANA is current after opening, so the list's order, not
        // insertion order, decides the first row.
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('BRUNO')");
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('ANA')");
        const int ana = amb.valor("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = 'ANA'").toInt();
        const int bruno = amb.valor("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = 'BRUNO'").toInt();
        // Opening and each move of the current row write that row's CDCONTROLE into
        // vCDCONTROLE_CLIENTE.
        dm->Qry_Clientes->abrir();
        QCOMPARE(dm->vCDCONTROLE_CLIENTE, ana);
        dm->Qry_Clientes->proximo();
        QCOMPARE(dm->vCDCONTROLE_CLIENTE, bruno);
        // A lowercase partial text is expected to land on ANA and move the current row there.
        QVERIFY(dm->Qry_Clientes->localizar("NOME", "an", true));
        QCOMPARE(dm->vCDCONTROLE_CLIENTE, ana);

        QTableView grade;
        // Once the view is bound, changing its current index moves the dataset and updates the
        // client code.
        dm->Qry_Clientes->vincular(&grade);
        grade.setCurrentIndex(dm->Qry_Clientes->index(1, 0));
        QCOMPARE(dm->vCDCONTROLE_CLIENTE, bruno);
        // Closing empties the model that the bound view reads from.
        dm->Qry_Clientes->fechar();
        QCOMPARE(grade.model()->rowCount(), 0);

        // Opening Qry_Cidades fills vp_cdcidade with the current row's CONTROLE.
        dm->Qry_Cidades->setSQL({"SELECT * FROM CIDADES WHERE UF = :UF ORDER BY CIDADE"});
        dm->Qry_Cidades->setParametro("UF", QStringLiteral("AC"));
        dm->Qry_Cidades->abrir();
        QVERIFY(dm->vp_cdcidade != 0);
        QCOMPARE(dm->vp_cdcidade, dm->Qry_Cidades->campo("CONTROLE").toInt());
    }

    // A lista lê aos blocos. A única transação que fica aberta é a de leitura, só de leitura e read
    // committed (não segura a coleta de lixo) e vê logo o que foi confirmado depois de aberta.
    void datasetLeAosBlocosNaTransacaoDeLeitura()
    {
        AmbienteTeste amb;
        TDataset* cidades = amb.modulo()->Qry_Cidades;
        // The query returns how many transactions this connection has open, and how many of them
        // are read-only with an isolation mode in the listed set.
        const QString abertas =
            QStringLiteral("SELECT COUNT(*), SUM(IIF(MON$READ_ONLY = 1 AND MON$ISOLATION_MODE IN (2, 3), 1, 0))"
                           " FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        // True only when exactly one transaction is open and that one matches the read-only and
        // isolation filter.
        auto soALeitura = [&] {
            const QVector<QSqlRecord> r = amb.registros(abertas);
            return r.value(0).value(0).toInt() == 1 && r.value(0).value(1).toInt() == 1;
        };
        const int total = amb.valor("SELECT COUNT(*) FROM CIDADES").toInt();
        // Needs more than two blocks of rows, so that opening stops after one block with more left
        // to fetch.
        QVERIFY(total > 2 * TDataset::kLinhasPorBusca);

        cidades->abrir();
        QCOMPARE(cidades->rowCount(), TDataset::kLinhasPorBusca);
        QVERIFY(cidades->canFetchMore());
        QVERIFY(soALeitura());
        // gravado e confirmado com a lista no meio: a leitura seguinte já vê
        const QString primeira = cidades->valor(0, "CIDADE").toString();
        // The rename is committed through amb while the dataset is only partly read.
        amb.exec("UPDATE CIDADES SET CIDADE = 'AAA NOVA' WHERE CIDADE = :C", {{"C", primeira}});
        cidades->fetchMore();
        QCOMPARE(cidades->rowCount(), 2 * TDataset::kLinhasPorBusca);
        QCOMPARE(cidades->registros(), total);
        QVERIFY(!cidades->canFetchMore());
        QVERIFY(soALeitura());
        QCOMPARE(cidades->valor(total - 1, "CIDADE"),
                 amb.valor("SELECT FIRST 1 CIDADE FROM CIDADES ORDER BY CIDADE DESC"));

        // Reopening reads again from the start, so the renamed city is expected in the first row.
        cidades->abrir();
        QCOMPARE(cidades->valor(0, "CIDADE").toString(), QStringLiteral("AAA NOVA"));
        // Closing drops the rows and the pending fetch, but the read transaction stays as the only
        // one open.
        cidades->fechar();
        QCOMPARE(cidades->rowCount(), 0);
        QVERIFY(!cidades->canFetchMore());
        QVERIFY(soALeitura());

        // resultado curto: lido inteiro ao abrir
        cidades->setSQL({"SELECT * FROM CIDADES WHERE UF = :UF ORDER BY CIDADE"});
        cidades->setParametro("UF", QStringLiteral("AC"));
        cidades->abrir();
        // The AC filter returns less than one block, so opening reads it all and nothing is left
        // to fetch.
        QVERIFY(cidades->rowCount() > 0 && cidades->rowCount() < TDataset::kLinhasPorBusca);
        QVERIFY(!cidades->canFetchMore());
        // record() with no row gives the column layout; record(n) gives row n's values, and a row
        // past the end gives null values.
        QCOMPARE(cidades->record().fieldName(1), QStringLiteral("CIDADE"));
        QCOMPARE(cidades->record(1).value("CIDADE"), cidades->valor(1, "CIDADE"));
        QVERIFY(cidades->record(cidades->rowCount()).value("CIDADE").isNull());
    }

    // A estrutura das colunas é guardada por comando; os valores são sempre os da linha lida.
    void registrosDoMesmoComandoTrazemOsProprios()
    {
        AmbienteTeste amb;
        auto* dm = amb.modulo();
        amb.exec("INSERT INTO SERVICOS (SERVICO, VALOR) VALUES ('A', 10.25)");
        amb.exec("INSERT INTO SERVICOS (SERVICO, VALOR) VALUES ('B', NULL)");
        // The same command text runs three times with different parameters; each call must return
        // its own row.
        const QStringList porNome{"SELECT * FROM SERVICOS WHERE SERVICO = :S"};
        QCOMPARE(dm->LerRegistro(porNome, {{"S", QStringLiteral("A")}}).value("VALOR").toDouble(), 10.25);
        const QSqlRecord b = dm->LerRegistro(porNome, {{"S", QStringLiteral("B")}});
        QCOMPARE(b.value("SERVICO").toString(), QStringLiteral("B"));
        // B's NULL VALOR must stay null, not carry over A's 10.25.
        QVERIFY(b.value("VALOR").isNull());
        // No match gives an empty record.
        QVERIFY(dm->LerRegistro(porNome, {{"S", QStringLiteral("C")}}).isEmpty());
        // LerRegistros returns every row in query order, nulls included.
        const auto linhas = dm->LerRegistros({"SELECT SERVICO, VALOR FROM SERVICOS WHERE SERVICO IN ('A', 'B') "
                                              "ORDER BY SERVICO"});
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas[0].value("VALOR").toDouble(), 10.25);
        QVERIFY(linhas[1].value("VALOR").isNull());
    }

    void contemApenasNumeros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("esperado");
        // Empty text counts as only digits; spaces, letters, a sign or a decimal comma each make
        // the text fail.
        QTest::newRow("vazio") << QString() << true;
        QTest::newRow("código de barras") << QStringLiteral("7891234567895") << true;
        QTest::newRow("blank") << QStringLiteral("789 1") << false;
        QTest::newRow("letra") << QStringLiteral("12a") << false;
        QTest::newRow("sinal") << QStringLiteral("-12") << false;
        QTest::newRow("decimal") << QStringLiteral("12,5") << false;
    }
    void contemApenasNumeros()
    {
        QFETCH(QString, texto);
        QFETCH(bool, esperado);
        QCOMPARE(TModuloDados::ContemApenasNumeros(texto), esperado);
    }

    void arquivoIni()
    {
        QTemporaryDir dir;
        const QString caminho = dir.filePath("Config.ini");
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file uses CRLF line ends, a value containing a comma and a blank line between
        // sections.
        f.write("[CONEXAO]\r\nStrCon=C:\\Dados\\BASE.FDB\r\nModulo=a, b\r\n\r\n[APARENCIA]\r\nEstilo=Amakrits\r\n");
        f.close();
        TArquivoIni ini(caminho);
        QCOMPARE(ini.ler("CONEXAO", "StrCon", "x"), QStringLiteral("C:\\Dados\\BASE.FDB"));
        QCOMPARE(ini.ler("CONEXAO", "Modulo", "x"), QStringLiteral("a, b"));
        // A key that exists only in another section returns the default given.
        QCOMPARE(ini.ler("CONEXAO", "Estilo", "x"), QStringLiteral("x"));
        // gravar replaces a value in an existing section and creates a section that was not there.
        QVERIFY(ini.gravar("APARENCIA", "Estilo", "Metropolis UI Blue"));
        QVERIFY(ini.gravar("IMPRESSORA", "TIPO", "TERMICA"));
        QCOMPARE(ini.ler("APARENCIA", "Estilo", "x"), QStringLiteral("Metropolis UI Blue"));
        // Keys that were not written keep their values after both writes.
        QCOMPARE(ini.ler("CONEXAO", "StrCon", "x"), QStringLiteral("C:\\Dados\\BASE.FDB"));
        QCOMPARE(ini.ler("IMPRESSORA", "TIPO", "x"), QStringLiteral("TERMICA"));
    }
};

REGISTRAR_TESTE(TesteModuloDados)
#include "tst_modulo.moc"
