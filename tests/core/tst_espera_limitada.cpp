// Espera limitada: outra estação (uma segunda conexão na mesma base) segura, sem terminar a sua
// transação, a linha que a ação precisa gravar. A ação desiste perto do limite com a mensagem em
// português, nada fica gravado pela metade, e depois que a outra termina a ação grava.
#include <QElapsedTimer>
#include <QSqlError>

#include "support/suporte.h"

namespace {
const QString kMensagem = QStringLiteral("Outra estação está gravando; tente de novo.");

// A outra estação: conexão própria e uma transação aberta com a linha alterada.
class OutraEstacao
{
public:
    explicit OutraEstacao(const QString& base)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), kNome);
        db.setDatabaseName(base);
        db.setUserName(QStringLiteral("sysdba"));
        db.setPassword(QStringLiteral("tulipvane"));
        m_ok = db.open() && db.transaction();
    }
    ~OutraEstacao()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(kNome, false);
            db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(kNome);
    }
    bool ok() const { return m_ok; }
    bool segurar(const QString& sql, const QVariantList& valores)
    {
        QSqlQuery q(QSqlDatabase::database(kNome, false));
        q.prepare(sql);
        for (const QVariant& v : valores)
            q.addBindValue(v);
        if (!q.exec())
            qWarning("%s", qPrintable(q.lastError().text()));
        return q.isActive();
    }
    void terminar() { QSqlDatabase::database(kNome, false).rollback(); }

private:
    inline static const QString kNome = QStringLiteral("outra_estacao");
    bool m_ok = false;
};
} // namespace

class TesteEsperaLimitada : public QObject
{
    Q_OBJECT
private slots:
    void desisteComMensagem_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::newRow("entrada de estoque do produto travado") << QStringLiteral("entrada");
        QTest::newRow("venda do produto travado") << QStringLiteral("venda");
    }
    void desisteComMensagem()
    {
        QFETCH(QString, acao);
        AmbienteTeste amb;
        TModuloDados& dm = *amb.modulo();
        dm.GravarEstoque(QStringLiteral("Carregador"), QStringLiteral("UN"), 10, 30.0, QString(), QString(), 0);
        const int produto = amb.valor(QStringLiteral("SELECT MAX(CDCONTROLE) FROM ESTOQUE")).toInt();
        int nrVenda = 0;
        if (acao == QLatin1String("venda")) {
            nrVenda = dm.GerarNrodaVenda();
            dm.Gravar_Itens_da_Venda(nrVenda, produto, 30.0, 1);
        }

        OutraEstacao outra(amb.caminhoBase());
        QVERIFY(outra.ok());
        QVERIFY(outra.segurar(QStringLiteral("UPDATE ESTOQUE SET QTDE_ATUAL = QTDE_ATUAL WHERE CDCONTROLE = ?"),
                              {produto}));

        auto rodar = [&] {
            if (acao == QLatin1String("entrada"))
                dm.LancarEntradaEstoque(produto, 20.0, 5, QDate(2026, 12, 12));
            else
                dm.Gravar_Venda(nrVenda, QDate(2026, 12, 12), QStringLiteral("CONSUMIDOR"), 0,
                                QStringLiteral("DINHEIRO"), 0);
        };
        QElapsedTimer relogio;
        relogio.start();
        QString mensagem;
        try {
            rodar();
        } catch (const EEsperaEsgotada& erro) {
            mensagem = QString::fromUtf8(erro.what());
        }
        const qint64 esperou = relogio.elapsed();
        QCOMPARE(mensagem, kMensagem);
        // o limite é de 2 s: nunca os 10 s da espera do servidor, nem desistir sem esperar
        QVERIFY2(esperou >= 1500 && esperou < 3000, qPrintable(QString::number(esperou)));
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM ENTRADA_ESTOQUE")).toInt(), 0);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM VENDA")).toInt(), 0);
        QCOMPARE(amb.valor(QStringLiteral("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = :P"),
                           {{QStringLiteral("P"), produto}})
                     .toDouble(),
                 10.0);

        // a outra estação termina: a mesma ação grava de primeira
        outra.terminar();
        rodar();
        QVERIFY(amb.valor(QStringLiteral("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = :P"),
                          {{QStringLiteral("P"), produto}})
                    .toDouble() != 10.0);
    }

    // Números novos não esperam: o número que outra estação está reservando (transação aberta)
    // fica com ela e esta pega o seguinte; o contador de OS travado não segura o número.
    void numeroNovoNaoEspera_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("venda com o número seguinte sendo reservado") << QStringLiteral("VD");
        QTest::newRow("OS com o número seguinte sendo reservado") << QStringLiteral("OS");
        QTest::newRow("OS com o contador travado") << QStringLiteral("contador");
    }
    void numeroNovoNaoEspera()
    {
        QFETCH(QString, tipo);
        AmbienteTeste amb;
        TModuloDados& dm = *amb.modulo();
        dm.NumeroNovaOS(); // o contador passa a ter a sua linha
        dm.LimpaServicosSEMOS();
        OutraEstacao outra(amb.caminhoBase());
        QVERIFY(outra.ok());
        if (tipo == QLatin1String("contador"))
            QVERIFY(outra.segurar(QStringLiteral("UPDATE CONTROLE_ORDENS SET COMPUTADOR_GEROU = 'OUTRA'"), {}));
        else
            QVERIFY(outra.segurar(QStringLiteral("INSERT INTO NUMEROS_RESERVADOS (TIPO, NUMERO, COMPUTADOR) "
                                                 "VALUES (?, 1, 'OUTRA')"),
                                  {tipo == QLatin1String("VD") ? QStringLiteral("VD") : QStringLiteral("OS")}));
        QElapsedTimer relogio;
        relogio.start();
        const int numero = tipo == QLatin1String("VD") ? dm.GerarNrodaVenda() : dm.NumeroNovaOS();
        const qint64 esperou = relogio.elapsed();
        QVERIFY2(esperou < 1000, qPrintable(QString::number(esperou)));
        QCOMPARE(numero, tipo == QLatin1String("contador") ? 1 : 2);
    }
};

REGISTRAR_TESTE(TesteEsperaLimitada)
#include "tst_espera_limitada.moc"
