// A lista de vendas pelo nome do cliente (VENDAS_POR_CLIENTE): as mesmas vendas, na mesma ordem,
// de CLIENTE LIKE '%texto%' ORDER BY DATA_VENDA, NRVENDA, pelos dois caminhos e com nomes ainda
// na fila da busca.
#include "support/suporte.h"

namespace {
const char* const kNomes[] = {"CONSUMIDOR PADRAO", "MARIA SILVA",     "MARIA SOUZA",  "JOSÉ D'ÁVILA", "MARCOS LIMA",
                              "ANA PAULA COSTA",   "PAULO MARCONDES", "YARA WOLFF",   "LOJA DO ZÉ",   "MARIA SILVA "};

// 'quantas' vendas (sem linhas: a lista junta as linhas fora do procedimento), em 40 dias, com
// vários números no mesmo dia e os números fora da ordem das datas. A cada sete, um nome só dela.
void gerarVendas(AmbienteTeste& amb, int de, int quantas)
{
    QString bloco;
    for (int i = de; i < de + quantas; ++i) {
        // blocos de 50 inclusões (cada uma conta os contextos dos gatilhos da venda)
        if (bloco.isEmpty())
            bloco = QStringLiteral("EXECUTE BLOCK AS BEGIN\n");
        QString nome = i % 7 == 3 ? QStringLiteral("CLIENTE %1 AVULSO").arg(i)
                                  : QString::fromUtf8(kNomes[(i * 7 + i / 11) % std::size(kNomes)]);
        nome.replace('\'', QLatin1String("''"));
        bloco += QStringLiteral("INSERT INTO VENDA (NRVENDA, DATA_VENDA, CLIENTE, FORMA_PAGAMENTO) "
                                "VALUES (%1, DATE '2026-11-01' + %2, '%3', 'DINHEIRO');\n")
                     .arg(i)
                     .arg((i * 13) % 40)
                     .arg(nome);
        if ((i - de) % 50 == 49 || i == de + quantas - 1) {
            amb.exec(bloco + QStringLiteral("END"));
            bloco.clear();
        }
    }
}

QVector<int> doLike(AmbienteTeste& amb, const QString& texto, const QString& periodo)
{
    QVector<int> r;
    for (const QSqlRecord& l :
         amb.registros(QStringLiteral("SELECT NRVENDA FROM VENDA WHERE CLIENTE LIKE :T %1 ORDER BY DATA_VENDA, NRVENDA")
                           .arg(periodo),
                       {{QStringLiteral("T"), '%' + texto + '%'}}))
        r << l.value(0).toInt();
    return r;
}

QVector<int> doProcedimento(AmbienteTeste& amb, const QString& texto, bool comPeriodo, const QString& poucas)
{
    QVector<int> r;
    const QString datas = comPeriodo ? QStringLiteral("DATE '2026-11-10', DATE '2026-11-20'") : QStringLiteral("NULL, NULL");
    for (const QSqlRecord& l : amb.registros(
             QStringLiteral("SELECT NRVENDA FROM VENDAS_POR_CLIENTE(:T, %1, %2)").arg(datas, poucas),
             {{QStringLiteral("T"), texto}}))
        r << l.value(0).toInt();
    return r;
}
} // namespace

class TesteVendasPorNome : public QObject
{
    Q_OBJECT
    std::unique_ptr<AmbienteTeste> amb;

    void comparar(const QString& texto)
    {
        const QString periodo = QStringLiteral("AND DATA_VENDA BETWEEN DATE '2026-11-10' AND DATE '2026-11-20'");
        // 3: quase tudo anda pela data; 100 000 sem amostra: tudo pelos nomes; 100 000 com amostra
        // de 50: pela data os que estão nas primeiras vendas; e os limites da base
        for (const QString& poucas : {QStringLiteral("3, 0"), QStringLiteral("100000, 0"), QStringLiteral("100000, 50"),
                                      QStringLiteral("NULL, 2000")}) {
            QVERIFY2(doProcedimento(*amb, texto, false, poucas) == doLike(*amb, texto, QString()),
                     qPrintable(texto + " / " + poucas));
            QVERIFY2(doProcedimento(*amb, texto, true, poucas) == doLike(*amb, texto, periodo),
                     qPrintable(texto + " no período / " + poucas));
        }
    }

private slots:
    // 600 vendas cujos nomes já passaram pela fila e 200 com nomes ainda nela (os que as
    // primeiras já tinham não voltam para a fila)
    void initTestCase()
    {
        amb = std::make_unique<AmbienteTeste>();
        gerarVendas(*amb, 1, 600);
        QVERIFY(amb->passarFilaDaBusca() > 0);
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM BUSCA_PENDENTES").toInt(), 0);
        gerarVendas(*amb, 601, 200);
        // só os nomes novos (os avulsos) entram na fila
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM BUSCA_PENDENTES").toInt(),
                 amb->valor("SELECT COUNT(*) FROM VENDA WHERE NRVENDA > 600 AND CLIENTE LIKE '%AVULSO'").toInt());
    }
    void cleanupTestCase() { amb.reset(); }

    void mesmasVendasDoLike_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("consumidor (muitas)") << "CONSUMIDOR";
        QTest::newRow("prenome comum") << "MARIA";
        QTest::newRow("trecho no meio") << "ARCO";
        QTest::newRow("nome raro") << "YARA";
        QTest::newRow("acento e apóstrofo") << "D'Á";
        QTest::newRow("nome só na fila") << "CLIENTE 605 ";
        QTest::newRow("nomes na fila e no índice") << "AVULSO";
        QTest::newRow("espaço do fim conta") << "SILVA ";
        QTest::newRow("uma letra") << "Z";
        QTest::newRow("não existe") << "XQZW";
        QTest::newRow("curinga") << "MARIA%SILVA";
        QTest::newRow("curinga _") << "M_RCOS";
        QTest::newRow("só espaço") << " ";
    }
    void mesmasVendasDoLike()
    {
        QFETCH(QString, texto);
        comparar(texto);
    }
};

REGISTRAR_TESTE(TesteVendasPorNome)
#include "tst_vendas_por_nome.moc"
