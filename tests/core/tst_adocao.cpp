// Adoção de uma base de fora (tools/adotar_base.sh): o que falta é listado; a base completa vira
// uma base do programa com as linhas, os textos e os valores gravados como estavam.
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "bases_teste.h"
#include "core/u_AtualizacaoBase.h"
#include "core/u_Backup.h"
#include "core/u_ContagemLinhas.h"
#include "core/u_Migracoes.h"
#include "support/suporte.h"

namespace {

// Filled only by adotar, which copies in the script's exit code and its whole output. The tests
// read codigo 0 as adopted and 3 as refused with a list of what is missing.
struct TResultado
{
    int codigo = -1;
    QString saida;
};

// Runs tools/adotar_base.sh with the source and destination as its two arguments, and waits for it
// with no time limit. Standard error is merged into standard output so one text can be searched
// for the script's messages. OSV_ADOTAR is added to the inherited environment with the value of
// the OSV_ADOTAR_BASE macro fixed at build time.
TResultado adotar(const QString& origem, const QString& destino)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("OSV_ADOTAR"), QStringLiteral(OSV_ADOTAR_BASE));
    processo.setProcessEnvironment(ambiente);
    processo.start(AmbienteTeste::pastaFontes() + QStringLiteral("/tools/adotar_base.sh"), {origem, destino});
    processo.waitForFinished(-1);
    return {processo.exitCode(), QString::fromUtf8(processo.readAll())};
}

// Textos como bytes guardados (WIN1252), de todas as linhas, em ordem de chave: os códigos de cada
// byte lidos na própria base (o driver devolveria texto já convertido).
QList<QByteArray> bytes(const QSqlDatabase& db, const QString& coluna, const QString& tabela, const QString& ordem)
{
    QSqlQuery q(db);
    // Each value is cast to OCTETS so the server hands back raw stored bytes. Each byte is then
    // written as its decimal code followed by a space, for example 'AB' becomes '65 66 '. A null
    // value gives the word 'nulo' and no codes. At most 400 bytes take at most 1600 characters, so
    // H's 4000 always fits.
    const QString sql =
        QStringLiteral("EXECUTE BLOCK RETURNS (H VARCHAR(4000)) AS\n"
                       "DECLARE S VARCHAR(400) CHARACTER SET OCTETS;\n"
                       "DECLARE I INTEGER;\n"
                       "BEGIN\n"
                       "  FOR SELECT CAST(%1 AS VARCHAR(400) CHARACTER SET OCTETS) FROM %2 ORDER BY %3 INTO :S DO\n"
                       "  BEGIN\n"
                       "    H = IIF(S IS NULL, 'nulo', '');\n"
                       "    I = 1;\n"
                       "    WHILE (I <= COALESCE(OCTET_LENGTH(S), 0)) DO\n"
                       "    BEGIN\n"
                       "      H = H || ASCII_VAL(SUBSTRING(S FROM I FOR 1)) || ' ';\n"
                       "      I = I + 1;\n"
                       "    END\n"
                       "    SUSPEND;\n"
                       "  END\n"
                       "END")
            .arg(coluna, tabela, ordem);
    // qFatal stops the whole run. An empty list here would otherwise compare equal to another
    // empty list and hide a broken read.
    if (!q.exec(sql))
        qFatal("%s", qPrintable(q.lastError().text()));
    QList<QByteArray> lista;
    while (q.next()) {
        QByteArray texto;
        // SkipEmptyParts drops the empty piece after the trailing space, and each code turns back
        // into one byte. The 'nulo' word becomes the marker '<nulo>', so a null never compares
        // equal to an empty text, which gives an empty QByteArray.
        for (const QString& codigo : q.value(0).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            texto += codigo == QLatin1String("nulo") ? QByteArray("<nulo>") : QByteArray(1, char(codigo.toInt()));
        lista << texto;
    }
    return lista;
}

// Each entry is column, table and ordering key, in the order bytes takes them. The joined form
// 'COLUMN.TABLE.KEY' is the map key that links the reads from both bases. EMAIL_ANTIGO is the
// extra column the last checks expect to survive.
const QVector<QStringList> kTextos = {{"NOME", "CLIENTES", "CDCONTROLE"},
                                      {"OBS", "CLIENTES", "CDCONTROLE"},
                                      {"ENDERECO", "CLIENTES", "CDCONTROLE"},
                                      {"EMAIL_ANTIGO", "CLIENTES", "CDCONTROLE"},
                                      {"CIDADE", "CIDADES", "CONTROLE"},
                                      {"UF", "CIDADES", "CONTROLE"},
                                      {"TPAPARELHO", "ORDEM_SERVICO", "NROS"},
                                      {"DEFEITO", "ITENS_ORDEM_SERVICO", "CDCONTROLE"},
                                      {"PRODUTO", "ESTOQUE", "CDCONTROLE"},
                                      {"RAZAOSOCIAL", "FORNECEDOR", "CDCONTROLE"},
                                      {"SUBTITULO", "EMPRESA", "CDCONTROLE"},
                                      {"ANOTACAO", "AGENDA", "DIA"},
                                      {"ITEM", "CHECKLIST_ENTRADA_OS", "CDCONTROLE"}};

} // namespace

class TesteAdocao : public QObject
{
    Q_OBJECT
private slots:
    // Faltando tabela ou coluna, nada é adotado e a lista diz o quê.
    void faltaOQueOProgramaUsa_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("listados");
        // extra is SQL run after base_de_fora.sql to spoil the source base. Each entry of listados
        // must appear somewhere in the script's output.
        QTest::newRow("coluna e tabela") << QStringLiteral(
                                                "ALTER TABLE ORDEM_SERVICO DROP HORA;\nDROP TABLE LANCAMENTOS;")
                                         << QStringList{"falta a coluna ORDEM_SERVICO.HORA",
                                                        "falta a tabela LANCAMENTOS (inteira)"};
        QTest::newRow("tipo incompatível")
            << QStringLiteral("ALTER TABLE CLIENTES DROP CPF;\nALTER TABLE CLIENTES ADD CPF INTEGER;")
            << QStringList{"tipo incompatível: coluna CLIENTES.CPF é INTEGER; o programa usa VARCHAR(20)"};
    }
    void faltaOQueOProgramaUsa()
    {
        QFETCH(QString, extra);
        QFETCH(QStringList, listados);
        QTemporaryDir pasta;
        const QString origem = pasta.filePath(QStringLiteral("FORA.FDB"));
        // Builds the source from the fixture script plus the extra statements of this row.
        CriarBaseDeRoteiros(origem, {DadoDeTeste(QStringLiteral("base_de_fora.sql"))}, extra);
        const QString destino = pasta.filePath(QStringLiteral("ADOTADA.FDB"));
        const TResultado r = adotar(origem, destino);
        // Exit code 3 together with no destination file means adoption stopped before creating
        // anything.
        QCOMPARE(r.codigo, 3);
        for (const QString& l : listados)
            QVERIFY2(r.saida.contains(l), qPrintable(r.saida));
        QVERIFY(!QFile::exists(destino));
    }

    // A base completa (de uma cópia .fbk) vira base do programa: linhas e textos iguais, o total
    // esquisito e o que foi pago ficam, os números seguintes e os gatilhos funcionam.
    void baseCompletaAdotada()
    {
        AmbienteTeste amb;
        const QString fora = amb.pastaTemporaria() + QStringLiteral("/FORA.FDB");
        CriarBaseDeRoteiros(fora, {DadoDeTeste(QStringLiteral("base_de_fora.sql"))});
        const QString copia = amb.pastaTemporaria() + QStringLiteral("/FORA.fbk");
        // gbak -b turns the source into a .fbk backup, so adoption is tested from a backup file
        // rather than a live database.
        QCOMPARE(QProcess::execute(QStringLiteral("gbak"), {"-b", "-user", "SYSDBA", fora, copia}), 0);
        const QString destino = amb.pastaTemporaria() + QStringLiteral("/ADOTADA.FDB");
        const TResultado r = adotar(copia, destino);
        QVERIFY2(r.codigo == 0, qPrintable(r.saida));
        QVERIFY2(!r.saida.contains(QLatin1String("FALHOU")) && !r.saida.contains(QLatin1String("DIFERENTE")),
                 qPrintable(r.saida));
        QVERIFY(r.saida.contains(QStringLiteral("gatilho próprio TRG_ANTIGO_BAIXA desligado")));

        QHash<QString, qint64> linhasDeFora;
        QMap<QString, QList<QByteArray>> textosDeFora;
        {
            // A connection named 'fora' keeps this read apart from the module's connection.
            // removeDatabase runs only after the inner block ends, because Qt warns when a
            // connection is removed while a QSqlDatabase still refers to it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("fora"));
            db.setDatabaseName(fora);
            db.setUserName(QStringLiteral("SYSDBA"));
            QVERIFY(db.open());
            for (const QStringList& t : kTextos)
                textosDeFora[t.join('.')] = bytes(db, t[0], t[1], t[2]);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fora"));
        QString erro;
        // Row counts of the source base, taken from its local path with the other origin fields
        // empty.
        linhasDeFora = ContarLinhasDasTabelas(TOrigemBackup{fora, QString(), QString(), QString()}, &erro);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        QVERIFY(UsarBase(amb, destino));
        TModuloDados& m = *amb.modulo();
        QVERIFY(AtualizarBaseNoInicio(m)); // já na versão do programa: nada a fazer
        QVERIFY(amb.dialogos().mensagens().isEmpty());
        QCOMPARE(m.VersaoDoEsquema(), VersaoFinal(LerMigracoes()));

        // The adopted base must have the source's counts plus the program's own tables.
        // VERSAO_ESQUEMA has one row and the others are empty. BUSCA_SUFIXOS is taken out before
        // the comparison, because its size depends on the names that were indexed.
        QHash<QString, qint64> esperadas = linhasDeFora;
        esperadas.insert(QStringLiteral("NUMEROS_RESERVADOS"), 0);
        esperadas.insert(QStringLiteral("VERSAO_ESQUEMA"), 1);
        for (const char* vazia : {"MENSAGENS_WHATSAPP", "ACOES_GRAVADAS", "BACKUPS", "BUSCA_PENDENTES"})
            esperadas.insert(QString::fromLatin1(vazia), 0);
        QHash<QString, qint64> depois = linhasDe(m);
        // os nomes que a base já tinha entram no índice da busca por trecho
        QVERIFY(depois.take(QStringLiteral("BUSCA_SUFIXOS")) > 0);
        QCOMPARE(depois, esperadas);
        for (const QStringList& t : kTextos)
            QCOMPARE(bytes(m.ConexaoFD(), t[0], t[1], t[2]), textosDeFora[t.join('.')]);
        // Byte-level check of the first client's name, so a wrong charset conversion cannot pass
        // just because both sides decoded it the same way.
        QCOMPARE(bytes(m.ConexaoFD(), "NOME", "CLIENTES", "CDCONTROLE").first(),
                 QByteArray("JOS\xC9 DA CONCEI\xC7\xC3O")); // WIN1252
        // a venda de antes é achada pelo nome, também pelo caminho dos nomes (sem andar pela data)
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM VENDAS_POR_CLIENTE('CONCEI', NULL, NULL, 100000, 0)").toInt(), 1);

        // o que estava gravado não é recalculado
        QCOMPARE(m.FOrdemServico(41).fVALOR_TOTAL, 999.90);
        QCOMPARE(amb.valor("SELECT VALOR_PAGO FROM RECEBER WHERE CDCONTROLE = 77").toDouble(), 20.0);
        QCOMPARE(amb.valor("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = 20").toDouble(), 15.0);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ORDEM_SERVICO WHERE CDCONTROLE IS NULL").toInt(), 0);

        // o programa trabalha nela
        const int nros = m.NumeroNovaOS();
        QCOMPARE(nros, 58);
        m.GravarServicodaOS(QStringLiteral("NÃO CARREGA"), QStringLiteral("TROCA DO CONECTOR"), 60.0,
                            QStringLiteral("ANA"), nros);
        m.GravarOS(nros, 12, QStringLiteral("10/03/2024"), QStringLiteral("Em aberto"), QStringLiteral("C"),
                   QStringLiteral("MOTOROLA"), QStringLiteral("G84"), QString(), QString(), "N", "N", "N", "N", "N",
                   "N", "N", "N", "N", "N", 0, QString(), QString(), QString(), QString(), QString(),
                   QStringLiteral("ANA"), QString(), QByteArray());
        const TOrdemServico os = m.FOrdemServico(nros);
        QCOMPARE(os.fVALOR_TOTAL, 60.0);
        // New keys for the order and its items must land above the imported ones, so new rows
        // never collide with old keys.
        QVERIFY(os.fCDCONTROLE > 6);
        QVERIFY(!os.fHORA.isEmpty());
        QVERIFY(amb.valor("SELECT MIN(CDCONTROLE) FROM ITENS_ORDEM_SERVICO WHERE NROS = :N", {{"N", nros}}).toInt() >
                9);

        const int nrvenda = m.GerarNrodaVenda();
        QCOMPARE(nrvenda, 91);
        // Selling 2 units at 19.90 on credit must create a receivable of 2 × 19.90 = 39.80. Stock
        // goes from 15 to 13. If TRG_ANTIGO_BAIXA still fired as well, it would fall to 11.
        m.Gravar_Itens_da_Venda(nrvenda, 20, 19.90, 2);
        m.Gravar_Venda(nrvenda, QDate(2024, 3, 10), QStringLiteral("JOÃO BAPTISTA"), 12, QStringLiteral("PRAZO"), 0);
        QCOMPARE(amb.valor("SELECT VALOR_DEVIDO FROM RECEBER WHERE NRVENDA = :N", {{"N", nrvenda}}).toDouble(), 39.80);
        QVERIFY(amb.valor("SELECT CDCONTROLE FROM RECEBER WHERE NRVENDA = :N", {{"N", nrvenda}}).toInt() > 77);
        // só a baixa do programa: o gatilho antigo ficou desligado
        QCOMPARE(amb.valor("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = 20").toDouble(), 13.0);
        // a tabela e a coluna a mais ficaram
        QCOMPARE(amb.valor("SELECT EMAIL_ANTIGO FROM CLIENTES WHERE CDCONTROLE = 1").toString(),
                 QStringLiteral("jose@exemplo.com.br"));
    }
};

REGISTRAR_TESTE(TesteAdocao)
#include "tst_adocao.moc"
