// A chave de cada ação do usuário: vai no próprio comando da ação (coluna CHAVE_ACAO, passada pelo
// gatilho para ACOES_GRAVADAS) ou, se nenhum comando a leva, sozinha; nunca fica guardada na linha.
// As chaves velhas saem ao conectar. (As quedas no commit estão em tests/estacoes.)
#include "core/u_Relogio.h"
#include "support/suporte.h"

namespace {
int chaves(AmbienteTeste& amb)
{
    return amb.valor(QStringLiteral("SELECT COUNT(*) FROM ACOES_GRAVADAS")).toInt();
}

int produtoNovo(TModuloDados& dm, AmbienteTeste& amb)
{
    dm.GravarEstoque(QStringLiteral("Capinha"), QStringLiteral("UN"), 5, 30.0, QString(), QString(), 0);
    return amb.valor(QStringLiteral("SELECT MAX(CDCONTROLE) FROM ESTOQUE")).toInt();
}
} // namespace

class TesteAcoesGravadas : public QObject
{
    Q_OBJECT
private slots:
    void umaChavePorAcao_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::newRow("levada pelo comando da ação") << QStringLiteral("entrada");
        QTest::newRow("ação sem comando que a leve") << QStringLiteral("avulsa");
        QTest::newRow("dentro de outra transação: a de fora decide") << QStringLiteral("aninhada");
    }
    void umaChavePorAcao()
    {
        QFETCH(QString, acao);
        AmbienteTeste amb;
        TModuloDados& dm = *amb.modulo();
        const int produto = produtoNovo(dm, amb);
        const int antes = chaves(amb);
        const TAcaoUsuario usuario{QStringLiteral("teste"), QStringLiteral("gravada"), QStringLiteral("não gravada")};

        if (acao == QLatin1String("entrada")) {
            dm.LancarEntradaEstoque(produto, 12.5, 3, QDate(2026, 12, 12));
            QCOMPARE(chaves(amb), antes + 1);
        } else if (acao == QLatin1String("avulsa")) {
            dm.GravarAcao(usuario, [&] {
                dm.Executar({QStringLiteral("UPDATE ESTOQUE SET VALOR_VENDA = 31 WHERE CDCONTROLE = :C")},
                            {{QStringLiteral("C"), produto}});
            });
            QCOMPARE(chaves(amb), antes + 1);
        } else {
            // só a ação de fora grava a sua chave: a de dentro não abre outra
            dm.GravarAcao(usuario, [&] { dm.LancarEntradaEstoque(produto, 12.5, 3, QDate(2026, 12, 12)); });
            QCOMPARE(chaves(amb), antes + 1);
        }
        // a linha da ação não guarda a chave
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM ENTRADA_ESTOQUE WHERE CHAVE_ACAO IS NOT NULL")).toInt(),
                 0);
        // dentro de uma transação que não é de uma ação, o mesmo comando não grava chave nenhuma
        const int depois = chaves(amb);
        dm.EmTransacao([&] { dm.LancarEntradaEstoque(produto, 12.5, 1, QDate(2026, 12, 12)); });
        QCOMPARE(chaves(amb), depois);
    }

    void chavesVelhasSaemAoConectar()
    {
        AmbienteTeste amb;
        const QDateTime agora(QDate(2026, 12, 12), QTime(10, 0));
        const QPair<const char*, int> idades[] = {{"velha", 31}, {"do limite", 30}, {"recente", 29}, {"de hoje", 0}};
        for (const auto& [chave, dias] : idades)
            amb.exec(QStringLiteral("INSERT INTO ACOES_GRAVADAS (CHAVE, GRAVADA_EM) VALUES (:C, :E)"),
                     {{QStringLiteral("C"), QString::fromUtf8(chave)},
                      {QStringLiteral("E"), agora.addDays(-dias).addSecs(dias == 30 ? 60 : 0)}});
        FixarRelogio(agora);
        const bool conectou = amb.criarModulo();
        FixarRelogio(QDateTime());
        QVERIFY(conectou);
        QStringList restantes;
        for (const QSqlRecord& r : amb.registros(QStringLiteral("SELECT CHAVE FROM ACOES_GRAVADAS ORDER BY CHAVE")))
            restantes << r.value(0).toString();
        QCOMPARE(restantes,
                 (QStringList{QStringLiteral("de hoje"), QStringLiteral("do limite"), QStringLiteral("recente")}));
    }
};

REGISTRAR_TESTE(TesteAcoesGravadas)
#include "tst_acoes_gravadas.moc"
