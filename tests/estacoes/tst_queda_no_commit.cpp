// Gravações depois de uma queda da conexão: o programa fala com o servidor Firebird dos testes por
// um proxy TCP que corta a conexão no commit de cada ação (antes de chegar, depois de chegar, depois
// da resposta). A mensagem e a base têm de concordar sempre, e a repetição da ação não grava duas
// vezes. Sem root (sem servidor) o teste se pula.
#include <QProcess>

#include "support/proxy_tcp.h"
#include "support/suporte.h"

namespace {
const QString kSenha = QStringLiteral("tulipvane"); // a do programa (core/u_ModuloDados.cpp)
constexpr int kPortaServidor = 3051;                // tools/servicos_teste/firebird.sh

// Starts the test server through the script, then asks the server manager on the server port for
// its version. The result is true only when that query finishes within 20 s with exit code 0. The
// script's own outcome is not checked, so a server that was already running also counts.
bool servidorNoAr()
{
    QProcess script;
    script.start(AmbienteTeste::pastaFontes() + QStringLiteral("/tools/servicos_teste/firebird.sh"),
                 {QStringLiteral("iniciar")});
    script.waitForFinished(60000);
    QProcess pergunta;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The password is put only into the child process's environment copy, so fbsvcmgr can log in
    // as SYSDBA without it appearing on the command line.
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), kSenha);
    pergunta.setProcessEnvironment(ambiente);
    pergunta.start(QStringLiteral("fbsvcmgr"),
                   {QStringLiteral("127.0.0.1/%1:service_mgr").arg(kPortaServidor), QStringLiteral("-user"),
                    QStringLiteral("SYSDBA"), QStringLiteral("-info_server_version")});
    // waitForFinished is false both on timeout and when fbsvcmgr cannot be started at all. Either
    // case makes every test of the class skip.
    return pergunta.waitForFinished(20000) && pergunta.exitCode() == 0;
}

// Um ambiente sem módulo, para o módulo ser criado ligado ao servidor pelo proxy.
OpcoesAmbiente semModulo()
{
    // Without a module, the environment does not connect straight to the base. conectarPeloProxy
    // creates the module later, once the connection string points at the proxy.
    OpcoesAmbiente op;
    op.criarModulo = false;
    return op;
}

// Liga o proxy e cria o módulo do ambiente falando com o servidor através dele.
bool conectarPeloProxy(AmbienteTeste& amb, ProxyTcp& proxy)
{
    // The proxy has to be listening before the config is written, because the connection string
    // takes proxy.porta(). If it fails to start, no module is created.
    if (!proxy.iniciar())
        return false;
    // Host and port are the proxy's, and the path is the environment's base. Every statement of
    // the module, the commit included, goes through the proxy and can be cut there.
    amb.escreverConfig({QStringLiteral("[CONEXAO]"),
                        QStringLiteral("StrCon=127.0.0.1/%1:%2").arg(proxy.porta()).arg(amb.caminhoBase())});
    return amb.criarModulo();
}

// Uma ação que grava, do jeito que a tela a chama, e o que ela deixa na base.
struct TAcaoTeste
{
    // Runs before the cut is armed. Its own commits pass normally, and it stores in the shared map
    // what gravar and gravadas need.
    std::function<void(TModuloDados&)> preparar; // o que a tela fez antes (número, linhas)
    std::function<void(TModuloDados&)> gravar;
    // Gives 0 when the effect is absent and 1 when it is there once. Some actions give -1 when
    // related tables disagree, so a half-written or doubled action fails the comparisons.
    std::function<int(AmbienteTeste&)> gravadas; // quantas vezes o efeito está na base
    // Both texts take the sale number as %1. They stay empty for the actions whose wording no test
    // reads.
    QString mensagemGravada;
    QString mensagemNaoGravada;
};

// Takes the new product's id as the highest CDCONTROLE in ESTOQUE. This holds only while nothing
// else writes to ESTOQUE between the two statements.
int produtoComEstoque(AmbienteTeste& amb, double qtde)
{
    amb.modulo()->GravarEstoque(QStringLiteral("Película"), QStringLiteral("UN"), qtde, 25.0, QString(), QString(), 0);
    return amb.valor(QStringLiteral("SELECT MAX(CDCONTROLE) FROM ESTOQUE")).toInt();
}

// Same rule as produtoComEstoque: the new client is taken to be the highest CDCONTROLE in
// CLIENTES.
int clienteNovo(AmbienteTeste& amb)
{
    amb.modulo()->GravarCliente(QStringLiteral("Maria Prazo"), QString(), QString(), QString(), 0, QString(), QString(),
                                QString(), QString(), QString());
    return amb.valor(QStringLiteral("SELECT MAX(CDCONTROLE) FROM CLIENTES")).toInt();
}

// As ações de gravar do balcão, por nome; cada uma monta o seu caso na base do ambiente.
TAcaoTeste acao(const QString& nome, AmbienteTeste& amb)
{
    TModuloDados& dm = *amb.modulo();
    // preparar, gravar and gravadas are separate lambdas run at different moments. They share one
    // map through this pointer, so the number, product, client or account chosen in preparar
    // reaches the others and outlives the call to acao.
    auto estado = std::make_shared<QVariantMap>();
    if (nome == QLatin1String("salvar OS")) {
        return {[estado](TModuloDados& m) {
                    // The OS number is reserved and a service line is written under it before the
                    // head exists, in the order the screen uses.
                    const int nros = m.NumeroNovaOS();
                    (*estado)[QStringLiteral("nros")] = nros;
                    m.GravarServicodaOS(QStringLiteral("Não liga"), QStringLiteral("Troca do conector"), 80.0,
                                        QStringLiteral("ADMIN"), nros);
                },
                [estado](TModuloDados& m) {
                    const int nros = (*estado)[QStringLiteral("nros")].toInt();
                    // Only the head is written here. The effect counted is the number of
                    // ORDEM_SERVICO rows with this number, so a retry that wrote twice would show
                    // 2.
                    m.GravarOS(nros, 0, QStringLiteral("12/12/2026"), QStringLiteral("ABERTA"), QStringLiteral("C"),
                               QStringLiteral("MARCA"), QStringLiteral("MODELO"), QString(), QString(),
                               QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                               QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                               QStringLiteral("N"), QStringLiteral("N"), 0, QString(), QString(), QString(), QString(),
                               QString(), QStringLiteral("ADMIN"), QString(), QByteArray());
                },
                [estado](AmbienteTeste& a) {
                    return a
                        .valor(QStringLiteral("SELECT COUNT(*) FROM ORDEM_SERVICO WHERE NROS = :N"),
                               {{QStringLiteral("N"), (*estado)[QStringLiteral("nros")]}})
                        .toInt();
                },
                QString(), QString()};
    }
    // Here preparar writes the whole OS. gravar only alters it, adding a partial payment of 30, so
    // the effect is measured by VALOR_PAGO rather than by a row count.
    if (nome == QLatin1String("alterar OS")) {
        // pagamento parcial: aplicado duas vezes, acumularia 60 em vez de 30
        return {[estado](TModuloDados& m) {
                    const int nros = m.NumeroNovaOS();
                    (*estado)[QStringLiteral("nros")] = nros;
                    m.GravarServicodaOS(QStringLiteral("Tela"), QStringLiteral("Troca da tela"), 100.0,
                                        QStringLiteral("ADMIN"), nros);
                    m.GravarOS(nros, 0, QStringLiteral("12/12/2026"), QStringLiteral("ABERTA"), QStringLiteral("C"),
                               QStringLiteral("MARCA"), QStringLiteral("MODELO"), QString(), QString(),
                               QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                               QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                               QStringLiteral("N"), QStringLiteral("N"), 0, QString(), QString(), QString(), QString(),
                               QString(), QStringLiteral("ADMIN"), QString(), QByteArray());
                },
                [estado](TModuloDados& m) {
                    // AlterarOS takes the OS number as text, so it is read from the map with
                    // toString. The same stored int is used as a number by the other lambdas.
                    const QString nros = (*estado)[QStringLiteral("nros")].toString();
                    const QString vazia = QStringLiteral("  /  /    ");
                    m.AlterarOS(nros, QStringLiteral("ABERTA"), QStringLiteral("C"), QStringLiteral("MARCA"),
                                QStringLiteral("MODELO"), QString(), QString(), QStringLiteral("N"),
                                QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                                QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                                QStringLiteral("N"), 100, QString(), vazia, vazia, vazia, vazia, vazia, 0, QString(),
                                QStringLiteral("DINHEIRO"), 30.0, QString(), QByteArray());
                },
                [estado](AmbienteTeste& a) {
                    const double pago = a.valor(QStringLiteral("SELECT VALOR_PAGO FROM ORDEM_SERVICO WHERE NROS = :N"),
                                                {{QStringLiteral("N"), (*estado)[QStringLiteral("nros")]}})
                                            .toDouble();
                    // Converts the amount paid into a count: 0 gives 0, 30 gives 1, and 60 gives
                    // 2. A doubled payment therefore fails the comparison with 1.
                    return qRound(pago / 30.0);
                },
                QString(), QString()};
    }
    if (nome == QLatin1String("salvar venda a prazo")) {
        // amb is captured by reference, so these lambdas are only valid while the AmbienteTeste
        // that built them is alive. In the tests it outlives every call.
        return {[estado, &amb](TModuloDados& m) {
                    // The product starts with 10 units and the sale item takes 2 at 25 each. This
                    // is what the stock arithmetic in gravadas relies on.
                    const int produto = produtoComEstoque(amb, 10);
                    (*estado)[QStringLiteral("produto")] = produto;
                    (*estado)[QStringLiteral("cliente")] = clienteNovo(amb);
                    const int nr = m.GerarNrodaVenda();
                    (*estado)[QStringLiteral("nr")] = nr;
                    m.Gravar_Itens_da_Venda(nr, produto, 25.0, 2);
                },
                [estado](TModuloDados& m) {
                    m.Gravar_Venda((*estado)[QStringLiteral("nr")].toInt(), QDate(2026, 12, 12),
                                   QStringLiteral("Maria Prazo"), (*estado)[QStringLiteral("cliente")].toInt(),
                                   QStringLiteral("PRAZO"), 0);
                },
                [estado](AmbienteTeste& a) {
                    const QVariant nr = (*estado)[QStringLiteral("nr")];
                    const int vendas = a.valor(QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE NRVENDA = :N"),
                                               {{QStringLiteral("N"), nr}})
                                           .toInt();
                    const int contas = a.valor(QStringLiteral("SELECT COUNT(*) FROM RECEBER WHERE NRVENDA = :N"),
                                               {{QStringLiteral("N"), nr}})
                                           .toInt();
                    const double estoque =
                        a.valor(QStringLiteral("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = :P"),
                                {{QStringLiteral("P"), (*estado)[QStringLiteral("produto")]}})
                            .toDouble();
                    // venda, conta e baixa do estoque andam juntas
                    const int baixas = qRound((10 - estoque) / 2);
                    // A count is returned only when sales, receivables and stock decrements agree.
                    // Stock 8 gives 1 decrement, so 1,1,1 returns 1. A sale without its stock
                    // decrement gives 1,1,0 and returns -1.
                    return vendas == contas && vendas == baixas ? vendas : -1;
                },
                QStringLiteral("Venda nº %1 gravada."),
                QStringLiteral("A venda nº %1 não foi gravada; os itens continuam na tela.")};
    }
    // preparar commits a complete credit sale of one item at 50 just to create the receivable.
    // Only the partial payment of 20 is the action under test.
    if (nome == QLatin1String("quitar parte da conta")) {
        return {
            [estado, &amb](TModuloDados& m) {
                const int produto = produtoComEstoque(amb, 10);
                const int cliente = clienteNovo(amb);
                const int nr = m.GerarNrodaVenda();
                m.Gravar_Itens_da_Venda(nr, produto, 50.0, 1);
                m.Gravar_Venda(nr, QDate(2026, 12, 12), QStringLiteral("Maria Prazo"), cliente, QStringLiteral("PRAZO"),
                               0);
                (*estado)[QStringLiteral("conta")] = amb.valor(
                    QStringLiteral("SELECT CDCONTROLE FROM RECEBER WHERE NRVENDA = :N"), {{QStringLiteral("N"), nr}});
            },
            [estado](TModuloDados& m) { m.QuitarpartetotalReceber((*estado)[QStringLiteral("conta")].toInt(), 20.0); },
            [estado](AmbienteTeste& a) {
                const double pago =
                    a.valor(QStringLiteral("SELECT COALESCE(VALOR_PAGO, 0) FROM RECEBER WHERE CDCONTROLE = :C"),
                            {{QStringLiteral("C"), (*estado)[QStringLiteral("conta")]}})
                        .toDouble();
                // 20 paid means once, nothing paid means not at all. Any other amount, such as 40
                // from a doubled payment, gives -1.
                return pago == 20.0 ? 1 : (pago == 0.0 ? 0 : -1);
            },
            QString(), QString()};
    }
    if (nome == QLatin1String("entrada de estoque")) {
        // The product starts with 1 unit, so each entry of 4 units can be counted from the stock.
        return {[estado, &amb](TModuloDados&) { (*estado)[QStringLiteral("produto")] = produtoComEstoque(amb, 1); },
                [estado](TModuloDados& m) {
                    m.LancarEntradaEstoque((*estado)[QStringLiteral("produto")].toInt(), 7.5, 4, QDate(2026, 12, 12));
                },
                [estado](AmbienteTeste& a) {
                    const QVariant p = (*estado)[QStringLiteral("produto")];
                    const int entradas =
                        a.valor(QStringLiteral("SELECT COUNT(*) FROM ENTRADA_ESTOQUE WHERE CDPRODUTO = :P"),
                                {{QStringLiteral("P"), p}})
                            .toInt();
                    const double qtde = a.valor(QStringLiteral("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = :P"),
                                                {{QStringLiteral("P"), p}})
                                            .toDouble();
                    // The stock must match the number of entry rows. 5 units with one entry gives
                    // 1, and 9 units with two entries gives 2. Stock raised without a row, or the
                    // reverse, gives -1.
                    return qRound((qtde - 1) / 4) == entradas ? entradas : -1;
                },
                QString(), QString()};
    }
    if (nome == QLatin1String("pedido de compra")) {
        // A fresh client per run keeps the PEDIDO_DE_COMPRA count for that client at 0 before
        // gravar.
        return {[estado, &amb](TModuloDados&) { (*estado)[QStringLiteral("cliente")] = clienteNovo(amb); },
                [estado](TModuloDados& m) {
                    m.GravarPedidodeCompra((*estado)[QStringLiteral("cliente")].toInt(), QStringLiteral("12/12/2026"),
                                           QStringLiteral("MARCA"), QStringLiteral("MODELO"),
                                           QStringLiteral("Tela original"), QStringLiteral("N"),
                                           QStringLiteral("PENDENTE"));
                },
                [estado](AmbienteTeste& a) {
                    return a
                        .valor(QStringLiteral("SELECT COUNT(*) FROM PEDIDO_DE_COMPRA WHERE CDCLIENTE = :C"),
                               {{QStringLiteral("C"), (*estado)[QStringLiteral("cliente")]}})
                        .toInt();
                },
                QString(), QString()};
    }
    // An unknown name ends the process with qFatal, so every name in the data tables must match
    // one of the branches above exactly.
    Q_UNUSED(dm)
    qFatal("ação desconhecida: %s", qPrintable(nome));
}
} // namespace

// Each test builds its own environment, proxy and module, so a cut in one row cannot affect
// another. Only the server check is shared.
class TesteQuedaNoCommit : public QObject
{
    Q_OBJECT
    bool m_servidor = false;

private slots:
    // The server is checked once for the whole class. Every test reads m_servidor and skips when
    // it is false.
    void initTestCase() { m_servidor = servidorNoAr(); }

    void gravaUmaVezSo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("corte");
        // Six actions are crossed with three cut points, giving 18 rows named "action, cut". The
        // cut goes in as an int and is cast back in the test.
        const char* acoes[] = {"salvar OS",          "alterar OS",      "salvar venda a prazo", "quitar parte da conta",
                               "entrada de estoque", "pedido de compra"};
        const QPair<const char*, ProxyTcp::Corte> cortes[] = {
            {"antes de chegar", ProxyTcp::Corte::AntesDeChegar},
            {"depois de chegar", ProxyTcp::Corte::DepoisDeChegar},
            {"depois da resposta", ProxyTcp::Corte::DepoisDaResposta}};
        for (const char* a : acoes) {
            for (const auto& c : cortes)
                QTest::addRow("%s, %s", a, c.first) << QString::fromLatin1(a) << int(c.second);
        }
    }
    void gravaUmaVezSo()
    {
        if (!m_servidor)
            QSKIP("sem o servidor Firebird dos testes (tools/servicos_teste/firebird.sh precisa de root)");
        QFETCH(QString, nome);
        QFETCH(int, corte);

        AmbienteTeste amb(semModulo());
        ProxyTcp proxy("127.0.0.1", kPortaServidor);
        QVERIFY2(conectarPeloProxy(amb, proxy), qPrintable(amb.dialogos().ultimaMensagem()));
        TModuloDados& dm = *amb.modulo();

        TAcaoTeste a = acao(nome, amb);
        // After preparar, gravadas must still be 0. Otherwise preparar itself would already have
        // written the effect and the later counts would mean nothing.
        a.preparar(dm);
        QCOMPARE(a.gravadas(amb), 0);
        // Clears earlier dialogs so that only the messages produced by gravar are checked.
        amb.dialogos().limpar();

        // o corte vale para o commit da ação, não para os comandos antes dele
        dm.DefinirAntesDoCommit([&] {
            // The hook arms the proxy right before the action's commit and then removes itself.
            // Only that one commit is cut, and the retry further down runs on a healthy
            // connection.
            proxy.armarCorte(static_cast<ProxyTcp::Corte>(corte));
            dm.DefinirAntesDoCommit(nullptr);
        });
        QString naoGravada;
        // Only EAcaoNaoGravada counts as a "not written" outcome. Any other exception escapes and
        // fails the row.
        try {
            a.gravar(dm);
        } catch (const EAcaoNaoGravada& erro) {
            naoGravada = QString::fromUtf8(erro.what());
        }
        // The hook is cleared again in case gravar failed before reaching the commit and never ran
        // it. That case is then caught by the cut count below.
        dm.DefinirAntesDoCommit(nullptr);
        // Exactly one cut proves the action did reach a commit and that the cut hit it.
        QCOMPARE(proxy.cortesFeitos(), 1);

        const QStringList mensagens = amb.dialogos().mensagens();
        const int gravadas = a.gravadas(amb);
        // Two outcomes are accepted. Either one success message with the effect in the base once,
        // or an exception, no dialog and nothing in the base.
        if (naoGravada.isEmpty()) {
            // gravada: uma mensagem dizendo isso, e a base com a ação uma vez
            QCOMPARE(mensagens.size(), 1);
            QVERIFY2(mensagens.first().contains(QStringLiteral("gravad")) &&
                         !mensagens.first().contains(QStringLiteral("não")),
                     qPrintable(mensagens.first()));
            QCOMPARE(gravadas, 1);
        } else {
            QVERIFY2(mensagens.isEmpty(), qPrintable(mensagens.join(QLatin1Char('|'))));
            QVERIFY2(naoGravada.contains(QStringLiteral("não foi gravad")), qPrintable(naoGravada));
            QCOMPARE(gravadas, 0);
            // o balconista grava de novo: uma vez só
            a.gravar(dm);
            QCOMPARE(a.gravadas(amb), 1);
        }
        // os pontos em que o resultado não depende de corrida
        if (corte == int(ProxyTcp::Corte::AntesDeChegar))
            QVERIFY(!naoGravada.isEmpty());
        if (corte == int(ProxyTcp::Corte::DepoisDaResposta))
            QVERIFY(naoGravada.isEmpty());
        // a chave de cada ação vai para ACOES_GRAVADAS pelo gatilho; nenhuma linha a guarda
        QStringList somas;
        for (const char* tabela : {"ORDEM_SERVICO", "VENDA", "RECEBER", "ENTRADA_ESTOQUE", "PEDIDO_DE_COMPRA"})
            somas
                << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE CHAVE_ACAO IS NOT NULL)").arg(QLatin1String(tabela));
        // The per-table counts are summed in one query over RDB$DATABASE, Firebird's one-row
        // table, so a single comparison covers all five tables.
        QCOMPARE(amb.valor(QStringLiteral("SELECT ") + somas.join(QStringLiteral(" + ")) +
                           QStringLiteral(" FROM RDB$DATABASE"))
                     .toInt(),
                 0);
    }

    // Checks the exact texts for the sale in the two cut points whose outcome is certain. A new
    // environment and proxy are built for each cut.
    void mensagensDaVenda()
    {
        if (!m_servidor)
            QSKIP("sem o servidor Firebird dos testes");
        // os textos exatos que o balconista lê, nos dois desfechos
        for (const auto corte : {ProxyTcp::Corte::DepoisDaResposta, ProxyTcp::Corte::AntesDeChegar}) {
            AmbienteTeste amb(semModulo());
            ProxyTcp proxy("127.0.0.1", kPortaServidor);
            QVERIFY(conectarPeloProxy(amb, proxy));
            TModuloDados& dm = *amb.modulo();
            TAcaoTeste a = acao(QStringLiteral("salvar venda a prazo"), amb);
            a.preparar(dm);
            // Asking again after preparar returns the number this station already holds, so nr is
            // the prepared sale's number.
            const int nr = dm.GerarNrodaVenda();
            amb.dialogos().limpar();
            dm.DefinirAntesDoCommit([&] {
                proxy.armarCorte(corte);
                dm.DefinirAntesDoCommit(nullptr);
            });
            if (corte == ProxyTcp::Corte::DepoisDaResposta) {
                a.gravar(dm);
                // Exactly one dialog, and it must equal the success template filled with nr.
                QCOMPARE(amb.dialogos().mensagens(), QStringList{a.mensagemGravada.arg(nr)});
                // gravada: o número não é mais desta estação e a próxima venda tem outro
                QVERIFY(dm.GerarNrodaVenda() != nr);
            } else {
                QString texto;
                try {
                    a.gravar(dm);
                } catch (const EAcaoNaoGravada& erro) {
                    texto = QString::fromUtf8(erro.what());
                }
                // The exception text must equal the failure template with nr. If no exception is
                // thrown, texto stays empty and this comparison fails.
                QCOMPARE(texto, a.mensagemNaoGravada.arg(nr));
                // nada foi liberado: o número e os itens continuam desta venda
                QCOMPARE(dm.GerarNrodaVenda(), nr);
                QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = :N"),
                                   {{QStringLiteral("N"), nr}})
                             .toInt(),
                         1);
            }
        }
    }

    // Covers the case where the outcome cannot be checked at all. The action must report that it
    // does not know, rather than claim written or not written.
    void semReconectarNaoAdivinha()
    {
        if (!m_servidor)
            QSKIP("sem o servidor Firebird dos testes");
        // a conexão cai depois da resposta e o servidor fica fora do ar: não dá para saber, e o
        // programa diz isso; de volta o servidor, gravar de novo reconhece a venda já gravada
        AmbienteTeste amb(semModulo());
        ProxyTcp proxy("127.0.0.1", kPortaServidor);
        QVERIFY(conectarPeloProxy(amb, proxy));
        TModuloDados& dm = *amb.modulo();
        TAcaoTeste a = acao(QStringLiteral("salvar venda a prazo"), amb);
        a.preparar(dm);
        const int nr = dm.GerarNrodaVenda();
        amb.dialogos().limpar();
        dm.DefinirAntesDoCommit([&] {
            // New connections are refused before the cut after the reply. Any attempt to reconnect
            // and check whether the commit landed fails, leaving the outcome unknown.
            proxy.recusarConexoes(true);
            proxy.armarCorte(ProxyTcp::Corte::DepoisDaResposta);
            dm.DefinirAntesDoCommit(nullptr);
        });
        QString texto;
        try {
            a.gravar(dm);
        } catch (const EAcaoNaoGravada&) {
            // Reporting "not written" here would be wrong, since the commit may have landed before
            // the cut.
            QFAIL("disse que não gravou sem poder conferir");
        } catch (const EConexaoPerdida& erro) {
            texto = QString::fromUtf8(erro.what());
        }
        // The unknown outcome arrives as EConexaoPerdida, and its text must say that completion
        // cannot be confirmed.
        QVERIFY2(texto.contains(QStringLiteral("saber se ela foi concluída")), qPrintable(texto));
        // No success dialog may be shown for an outcome that is unknown.
        QVERIFY(amb.dialogos().mensagens().isEmpty());

        // Once connections are accepted again, the retry must recognise the sale as already
        // written. It shows the success text once and the base holds the sale only once.
        proxy.recusarConexoes(false);
        a.gravar(dm);
        QCOMPARE(amb.dialogos().mensagens(), QStringList{a.mensagemGravada.arg(nr)});
        QCOMPARE(a.gravadas(amb), 1);
    }
};

REGISTRAR_TESTE(TesteQuedaNoCommit)
#include "tst_queda_no_commit.moc"
