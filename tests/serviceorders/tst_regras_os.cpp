// Os estados da tela da ordem de serviço e as regras de status, carga e total pago, sem a tela.
#include "serviceorders/u_EstadosOS.h"
#include "serviceorders/u_RegrasOS.h"
#include "support/suporte.h"

class TesteEstadosOS : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives whether the fields are filled, the screen mode number and the expected Alter
    // and Save states. Row names tie 0 to nothing chosen, 1 to a new order and 2 to a loaded one,
    // so a loaded order allows altering but not saving.
    void navegacao_data()
    {
        QTest::addColumn<bool>("preenchidos");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("alterar");
        QTest::addColumn<bool>("salvar");
        QTest::newRow("nada escolhido") << false << 0 << false << false;
        QTest::newRow("OS nova preenchida") << true << 1 << true << true;
        QTest::newRow("OS nova sem marca") << false << 1 << false << false;
        QTest::newRow("OS carregada") << true << 2 << true << false;
    }
    // Whatever the inputs, navigation must keep the editing areas and Cancel off and New, Search
    // and Manage on. Only Alter, Print and Save vary, and Print is checked against the same column
    // as Alter, so the two must always match.
    void navegacao()
    {
        QFETCH(bool, preenchidos);
        QFETCH(int, modo);
        QFETCH(bool, alterar);
        QFETCH(bool, salvar);
        const TEstadoTelaOS e = EstadoNavegacao(preenchidos, modo);
        QVERIFY(!e.principal && !e.cabecalho && !e.entradaServico && !e.cancelarOS);
        QVERIFY(e.novaOS && e.buscarOS && e.gerenciarOS);
        QCOMPARE(e.alterarOS, alterar);
        QCOMPARE(e.imprimirOS, alterar);
        QCOMPARE(e.salvarOS, salvar);
    }
    // Edit state is the mirror of navigation: every editing area plus Cancel and Save on, and
    // every navigation action off. It takes no inputs, so one case covers it.
    void edicao()
    {
        const TEstadoTelaOS e = EstadoEdicao();
        QVERIFY(e.principal && e.cabecalho && e.entradaServico && e.cancelarOS && e.salvarOS);
        QVERIFY(!e.novaOS && !e.buscarOS && !e.alterarOS && !e.gerenciarOS && !e.imprimirOS);
    }

    // Cada texto de status e o que ele põe na tela; só o texto exato vale.
    void reacaoAoStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("esperado"); // riscado, devolvido, pago, finalizado, retirado, devolução
        // The match is exact and case-sensitive: "retirado" in lowercase and the empty string both
        // yield all zeros, the same as Aberta and Em andamento.
        QTest::newRow("Finalizada") << "Finalizada"
                                    << "000100";
        QTest::newRow("Retirado") << "Retirado"
                                  << "001010";
        QTest::newRow("SEM REPARO") << "SEM REPARO"
                                    << "110001";
        QTest::newRow("Aberta") << "Aberta"
                                << "000000";
        QTest::newRow("Em andamento") << "Em andamento"
                                      << "000000";
        QTest::newRow("retirado minúsculo") << "retirado"
                                            << "000000";
        QTest::newRow("vazio") << ""
                               << "000000";
    }
    void reacaoAoStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, esperado);
        const TReacaoAoStatus r = ReacaoAoStatus(status);
        // The six flags are packed into a string in the column order, so one comparison reports
        // the whole pattern; SEM REPARO gives 1,1,0,0,0,1, which becomes "110001".
        QString obtido;
        for (bool b : {r.totalRiscado, r.mostrarValorDevolvido, r.mostrarPago, r.finalizadoHoje, r.retiradoHoje,
                       r.devolucaoHoje})
            obtido += b ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(obtido, esperado);
    }

    // Retorno ao carregar: data de retorno ou Retirado marcam; Aberta esconde; senão vale RETORNO.
    void cargaDaOS_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("dataRetorno");
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<bool>("mostrar");
        QTest::addColumn<bool>("marcar");
        QTest::addColumn<bool>("pago");
        QTest::newRow("Aberta") << "Aberta"
                                << ""
                                << "S" << false << false << false;
        // A return date wins over the Aberta rule: the same status with a date shows and checks
        // the return field even though RETORNO is empty.
        QTest::newRow("Aberta com data de retorno") << "Aberta"
                                                    << "10/03/2024"
                                                    << "" << true << true << false;
        QTest::newRow("Retirado") << "Retirado"
                                  << ""
                                  << "" << true << true << true;
        QTest::newRow("Finalizada com RETORNO S") << "Finalizada"
                                                  << ""
                                                  << "S" << true << true << false;
        QTest::newRow("Finalizada sem retorno") << "Finalizada"
                                                << ""
                                                << "" << true << false << false;
        // A date made only of mask spaces and slashes must count as no date: with Em andamento and
        // an empty RETORNO the return is shown but not checked.
        QTest::newRow("data vazia com máscara") << "Em andamento"
                                                << "  /  /    "
                                                << "" << true << false << false;
    }
    void cargaDaOS()
    {
        QFETCH(QString, status);
        QFETCH(QString, dataRetorno);
        QFETCH(QString, retorno);
        QFETCH(bool, mostrar);
        QFETCH(bool, marcar);
        QFETCH(bool, pago);
        // The total of 150 never matters here because no row has status SEM REPARO. Every row
        // therefore expects no strike-through, no refund field and a refund text of "0".
        const TCargaDaOS c = RegrasAoCarregar(status, 150, dataRetorno, retorno);
        QCOMPARE(c.mostrarRetorno, mostrar);
        QCOMPARE(c.marcarRetorno, marcar);
        QCOMPARE(c.mostrarPago, pago);
        QVERIFY(!c.totalRiscado && !c.mostrarValorDevolvido);
        QCOMPARE(c.valorDevolvido, QStringLiteral("0"));
    }
    void cargaSemReparo()
    {
        // With SEM REPARO the total becomes the refund: 1234.5 is expected as "1234,50", with a
        // comma decimal, two places and no thousands separator, while the paid flag stays off.
        const TCargaDaOS c = RegrasAoCarregar(QStringLiteral("SEM REPARO"), 1234.5, QString(), QString());
        QVERIFY(c.totalRiscado && c.mostrarValorDevolvido && c.mostrarRetorno && !c.mostrarPago);
        QCOMPARE(c.valorDevolvido, QStringLiteral("1234,50"));
    }

    // O total de uma OS gravada depois de mudar uma linha, contra o que já foi pago.
    void totalComPago_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("pago");
        QTest::addColumn<bool>("aceito");
        // Totals at or above the amount already paid are accepted, and one cent below is refused.
        QTest::newRow("acima") << 300.0 << 250.0 << true;
        QTest::newRow("igual") << 250.0 << 250.0 << true;
        QTest::newRow("um centavo abaixo") << 249.99 << 250.0 << false;
        QTest::newRow("nada pago, total zero") << 0.0 << 0.0 << true;
        // As doubles, 0.1 + 0.2 is not exactly 0.3; the row expects it to be accepted all the
        // same.
        QTest::newRow("soma com ponto flutuante") << 0.1 + 0.2 << 0.3 << true;
    }
    void totalComPago()
    {
        QFETCH(double, total);
        QFETCH(double, pago);
        QFETCH(bool, aceito);
        // Only an ERegraOS exception counts as a refusal. A normal return means accepted, and any
        // other exception type escapes and fails the test.
        bool recusado = false;
        try {
            ConferirTotalComPago(total, pago);
        } catch (const ERegraOS&) {
            recusado = true;
        }
        QCOMPARE(!recusado, aceito);
    }
};

REGISTRAR_TESTE(TesteEstadosOS)
#include "tst_regras_os.moc"
