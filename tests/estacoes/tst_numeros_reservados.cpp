// Números abertos por estação e limpeza por estação, no motor embutido: a segunda estação é um
// segundo módulo de dados no mesmo processo, com outro nome de estação.
#include <functional>
#include <memory>

#include "core/u_Relogio.h"
#include "core/u_Valores.h"
#include "support/suporte.h"

namespace {
// Uma OS ou uma venda, vista pelas operações que as estações usam.
struct TTipoAberto
{
    const char* nome;
    const char* cabeca; // tabela das cabeças
    const char* linhas; // tabela das linhas
    const char* coluna; // número nas duas
    const char* tipo;   // NUMEROS_RESERVADOS.TIPO
    const char* valor;  // coluna do valor da linha
    std::function<int(TModuloDados&)> novo;
    std::function<void(TModuloDados&, int, double)> linha;
    std::function<void(TModuloDados&, int)> gravar;
    std::function<void(TModuloDados&)> limpar;
    std::function<void(TModuloDados&, int)> excluir;
};

void gravarOS(TModuloDados& dm, int nros)
{
    dm.GravarOS(nros, 1, TextoDeData(Hoje()), "ABERTA", "C", "MARCA", "MODELO", "IMEI", "", "N", "N", "N", "N", "N",
                "N", "N", "N", "N", "N", 0, "N", "", "", "", "", "TESTE", "", QByteArray());
}

const TTipoAberto kTipos[] = {
    {"OS", "ORDEM_SERVICO", "ITENS_ORDEM_SERVICO", "NROS", "OS", "VALOR",
     [](TModuloDados& dm) { return dm.NumeroNovaOS(); },
     [](TModuloDados& dm, int n, double v) { dm.GravarServicodaOS("TELA", "TROCA", v, "TESTE", n); }, gravarOS,
     [](TModuloDados& dm) { dm.LimpaServicosSEMOS(); }, [](TModuloDados& dm, int n) { dm.ExcluirOS(n); }},
    {"venda", "VENDA", "ITENS_VENDA", "NRVENDA", "VD", "VALOR_PRODUTO",
     [](TModuloDados& dm) { return dm.GerarNrodaVenda(); },
     [](TModuloDados& dm, int n, double v) { dm.Gravar_Itens_da_Venda(n, 1, v, 1); },
     [](TModuloDados& dm, int n) { dm.Gravar_Venda(n, Hoje(), "CONSUMIDOR PADRAO", 0, "DINHEIRO", 0); },
     [](TModuloDados& dm) { dm.LimpaItenssemVENDA(); }, [](TModuloDados& dm, int n) { dm.ExcluirVenda(n); }},
};

// Outra estação na mesma base: um segundo módulo com nome próprio (o do ambiente continua o global).
std::unique_ptr<TModuloDados> outraEstacao(AmbienteTeste& amb, const QString& nome)
{
    auto dm = std::make_unique<TModuloDados>();
    ModuloDados = amb.modulo();
    if (!dm->ok())
        qFatal("segunda estação não conectou");
    dm->DefinirNomeDaEstacao(nome);
    return dm;
}

class Cenario
{
public:
    explicit Cenario(const TTipoAberto& t) : tipo(t)
    {
        FixarNomeDaEstacao("BALCAO-1");
        b = outraEstacao(amb, "BALCAO-2");
    }
    TModuloDados& a() { return *amb.modulo(); }

    // valores das linhas sob o número, em ordem
    QList<double> valores(int numero)
    {
        QList<double> lista;
        const auto linhas = amb.registros(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :N ORDER BY CDCONTROLE")
                                              .arg(tipo.valor, tipo.linhas, tipo.coluna),
                                          {{"N", numero}});
        for (const QSqlRecord& r : linhas)
            lista << r.value(0).toDouble();
        return lista;
    }
    // número reservado para a estação (0: nenhum)
    int reservado(const QString& estacao)
    {
        return amb
            .valor("SELECT NUMERO FROM NUMEROS_RESERVADOS WHERE TIPO = :T AND COMPUTADOR = :C",
                   {{"T", QString::fromLatin1(tipo.tipo)}, {"C", estacao}})
            .toInt();
    }
    int cabecas(int numero)
    {
        return amb
            .valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N").arg(tipo.cabeca, tipo.coluna),
                   {{"N", numero}})
            .toInt();
    }

    const TTipoAberto& tipo;
    AmbienteTeste amb;
    std::unique_ptr<TModuloDados> b;
};

void tiposDeNumero()
{
    QTest::addColumn<int>("indice");
    for (int i = 0; i < int(std::size(kTipos)); ++i)
        QTest::newRow(kTipos[i].nome) << i;
}
} // namespace

class TesteNumerosReservados : public QObject
{
    Q_OBJECT
private slots:
    // Duas estações que começam ao mesmo tempo recebem números diferentes; cada uma acha o seu de novo.
    void cadaEstacaoComOSeuNumero_data() { tiposDeNumero(); }
    void cadaEstacaoComOSeuNumero()
    {
        QFETCH(int, indice);
        const TTipoAberto& t = kTipos[indice];
        Cenario c(t);
        for (int n = 1; n <= 3; ++n)
            t.gravar(c.a(), n);

        const int a = t.novo(c.a());
        const int b = t.novo(*c.b);
        QCOMPARE(a, 4);
        QCOMPARE(b, 5);
        QCOMPARE(t.novo(c.a()), a);
        QCOMPARE(t.novo(*c.b), b);
        if (QLatin1String(t.tipo) == QLatin1String("OS")) {
            // o contador registra o número entregue e a quem
            const QSqlRecord contador = c.amb.registros("SELECT * FROM CONTROLE_ORDENS").value(0);
            QCOMPARE(contador.value("NRO_DA_ULTIMA_ORDEM").toInt(), b);
            QCOMPARE(contador.value("COMPUTADOR_GEROU").toString(), QStringLiteral("BALCAO-2"));
        }

        t.linha(c.a(), a, 10);
        t.linha(*c.b, b, 20);
        t.linha(c.a(), a, 11);
        // gravar a de B libera só o número de B; o próximo de B não é o que A tem aberto
        t.gravar(*c.b, b);
        QCOMPARE(c.reservado("BALCAO-2"), 0);
        QCOMPARE(c.reservado("BALCAO-1"), a);
        QCOMPARE(t.novo(*c.b), 6);
        t.gravar(c.a(), a);
        QCOMPARE(t.novo(c.a()), 7);

        QCOMPARE(c.valores(a), (QList<double>{10, 11}));
        QCOMPARE(c.valores(b), (QList<double>{20}));
        QCOMPARE(
            c.amb
                .valor(
                    QStringLiteral("SELECT COUNT(DISTINCT COMPUTADOR) FROM %1 WHERE %2 = :N").arg(t.linhas, t.coluna),
                    {{"N", a}})
                .toInt(),
            1);
    }

    // A limpeza de uma estação só leva o que ela deixou sem cabeça; o número abandonado volta a ser
    // entregue; a estação que caiu acha o seu trabalho de novo e o limpa ao fechar.
    void limpezaSoDaEstacao_data() { tiposDeNumero(); }
    void limpezaSoDaEstacao()
    {
        QFETCH(int, indice);
        const TTipoAberto& t = kTipos[indice];
        Cenario c(t);
        const bool os = QLatin1String(t.tipo) == QLatin1String("OS");

        const int gravada = t.novo(c.a());
        t.linha(c.a(), gravada, 5);
        t.gravar(c.a(), gravada);
        const int a = t.novo(c.a());
        const int b = t.novo(*c.b);
        int caida = 0;
        {
            // a terceira estação abre o seu número, grava uma linha e cai sem limpar nada
            auto estacao3 = outraEstacao(c.amb, "BALCAO-3");
            caida = t.novo(*estacao3);
            t.linha(*estacao3, caida, 30);
        }
        t.linha(c.a(), a, 10);
        t.linha(c.a(), a, 11);
        t.linha(*c.b, b, 20);
        if (os) {
            c.a().GerarCheckList_para_OS(a);
            c.b->GerarCheckList_para_OS(b);
        }

        t.limpar(c.a());
        QCOMPARE(c.valores(a), QList<double>{});
        QCOMPARE(c.valores(b), (QList<double>{20}));
        QCOMPARE(c.valores(caida), (QList<double>{30}));
        QCOMPARE(c.valores(gravada), (QList<double>{5}));
        QCOMPARE(c.reservado("BALCAO-1"), 0);
        QCOMPARE(c.reservado("BALCAO-2"), b);
        QCOMPARE(c.reservado("BALCAO-3"), caida);
        if (os) {
            QCOMPARE(c.amb.valor("SELECT COUNT(*) FROM CHECKLIST_ENTRADA_OS WHERE NROS = :N", {{"N", a}}).toInt(), 0);
            QVERIFY(c.b->ExisteCheckListparaOS(b));
        }

        // sem buracos: o número abandonado é o próximo entregue
        QCOMPARE(t.novo(c.a()), a);

        auto volta = outraEstacao(c.amb, "BALCAO-3");
        QCOMPARE(t.novo(*volta), caida);
        t.limpar(*volta);
        QCOMPARE(c.valores(caida), QList<double>{});
        QCOMPARE(c.reservado("BALCAO-3"), 0);
        QCOMPARE(c.valores(b), (QList<double>{20}));
    }

    // O número com linhas fica com a estação; o vazio desce para um número que ficou livre.
    void numeroComLinhasNaoMuda_data() { tiposDeNumero(); }
    void numeroComLinhasNaoMuda()
    {
        QFETCH(int, indice);
        const TTipoAberto& t = kTipos[indice];
        Cenario c(t);
        for (int n = 1; n <= 2; ++n) {
            t.linha(c.a(), n, n);
            t.gravar(c.a(), n);
        }
        QCOMPARE(t.novo(c.a()), 3);
        QCOMPARE(t.novo(*c.b), 4);
        t.linha(*c.b, 4, 40);
        t.excluir(c.a(), 2); // a última gravada sai e devolve o número
        QCOMPARE(t.novo(*c.b), 4);
        QCOMPARE(t.novo(c.a()), 2);
        QCOMPARE(c.valores(4), (QList<double>{40}));
    }

    // Gravar a cabeça e liberar o número andam juntos: se a cabeça não entra, o número continua da estação.
    void gravacaoRecusadaNaoLiberaONumero_data() { tiposDeNumero(); }
    void gravacaoRecusadaNaoLiberaONumero()
    {
        QFETCH(int, indice);
        const TTipoAberto& t = kTipos[indice];
        Cenario c(t);
        const int a = t.novo(c.a());
        t.linha(c.a(), a, 10);
        // a mesma cabeça gravada por fora: a segunda fica barrada pelo número único
        c.amb.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:N)").arg(t.cabeca, t.coluna), {{"N", a}});
        QVERIFY_THROWS_EXCEPTION(EErroBanco, t.gravar(c.a(), a));
        QCOMPARE(c.reservado("BALCAO-1"), a);
        QCOMPARE(c.cabecas(a), 1);
        // a reserva de um número que já tem cabeça acabou: o pedido seguinte dá outro
        QCOMPARE(t.novo(c.a()), a + 1);
    }
};

REGISTRAR_TESTE(TesteNumerosReservados)
#include "tst_numeros_reservados.moc"
