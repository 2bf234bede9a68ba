// Custo da chave de cada ação gravada (ACOES_GRAVADAS) no caminho normal, sem queda: a mesma venda
// gravada por Gravar_Venda (com a chave) e pelos mesmos comandos numa transação sem a chave,
// intercaladas, contra o servidor Firebird dos testes, direto e por um proxy com atraso (rede).
//
//   bench_acao_gravada [--vezes 200] [--atraso-ms 0,1,5]
//
// Precisa do servidor de tools/servicos_teste/firebird.sh (root) em 127.0.0.1:3051.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "support/proxy_tcp.h"

namespace {
// Port of the test Firebird server. Each ProxyTcp below forwards to it, so the module connects to
// the proxy's port rather than to this one.
constexpr int kPortaServidor = 3051;

// Dialogs with no screen. A message is kept in `ultima` so that a failed connection can be
// printed, a question returns its default answer, input and file choice return nothing, and a
// modal returns 0.
class TDialogosSemTela : public IDialogos
{
public:
    void mensagem(const QString& texto, const QString&, TIcone) override { ultima = texto; }
    bool pergunta(const QString&, const QString&, bool simPadrao) override { return simPadrao; }
    bool entrada(const QString&, const QString&, QString&) override { return false; }
    QString escolherArquivo(const QString&, const QString&, const QString&) override { return QString(); }
    int executarModal(QDialog*) override { return 0; }
    QString ultima;
};

// Nearest-rank percentile on a sorted copy, so the caller's vector stays in its original order.
// The index is round(p*(n-1)), capped at n-1. For example, n=200 and p=0.9 give round(179.1)=179,
// p=1 gives the maximum, and an empty vector gives 0.
double percentil(QVector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[std::min<int>(v.size() - 1, static_cast<int>(p * (v.size() - 1) + 0.5))];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int vezes = 200;
    QList<int> atrasos{0, 1, 5};
    const QStringList args = app.arguments();
    // The `i + 1 < args.size()` test makes sure every option has a value after it, so an option
    // given as the last argument is ignored. A value that toInt cannot read becomes 0.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--vezes"))
            vezes = args[i + 1].toInt();
        if (args[i] == QLatin1String("--atraso-ms")) {
            atrasos.clear();
            for (const QString& a : args[i + 1].split(QLatin1Char(',')))
                atrasos << a.toInt();
        }
    }
    // The script's exit code is not checked. If the server did not start, the failure shows up
    // later as dm.ok() being false, and the last dialog message is printed.
    QProcess::execute(QStringLiteral(OSV_PASTA_FONTES "/tools/servicos_teste/firebird.sh"),
                      {QStringLiteral("iniciar")});

    // Every run works on a fresh copy of the model base inside the temporary folder. The sales
    // written here disappear when the folder is removed on exit.
    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("BASE.FDB"));
    if (!QFile::copy(QStringLiteral(OSV_BASE_MODELO), base)) {
        std::fprintf(stderr, "sem a base modelo %s\n", OSV_BASE_MODELO);
        return 1;
    }
    TDialogosSemTela dialogos;
    InstalarDialogos(&dialogos);
    // The application folder is the temporary folder. Config.ini is written into this same folder
    // for each delay, before TModuloDados is built.
    FixarPastaAplicacao(pasta.path() + QLatin1Char('/'));

    std::printf("%-9s %-22s %8s %8s %8s\n", "atraso", "gravação da venda", "mediana", "p90", "máximo");
    for (const int atraso : atrasos) {
        // A new proxy for each delay, so each pair of table rows measures one delay. It is
        // declared before dm, so dm is destroyed first at the end of each iteration.
        ProxyTcp proxy("127.0.0.1", kPortaServidor);
        if (!proxy.iniciar())
            return 1;
        // The same delay is applied in both directions. For example, 5 ms means 5 ms on the way to
        // the server and 5 ms on the way back.
        proxy.definirAtraso(std::chrono::milliseconds(atraso), std::chrono::milliseconds(atraso));
        QFile config(pasta.filePath(QStringLiteral("Config.ini")));
        config.open(QIODevice::WriteOnly);
        // StrCon points at the proxy's port and at the base copy, so every command of this module
        // crosses the proxy.
        config.write(QStringLiteral("[CONEXAO]\r\nStrCon=127.0.0.1/%1:%2\r\n").arg(proxy.porta()).arg(base).toUtf8());
        config.close();
        TModuloDados dm;
        if (!dm.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(dialogos.ultima));
            return 1;
        }
        // The one product used by all the sales. Its code is read back as the highest CDCONTROLE
        // in ESTOQUE, which is the row just written when nothing else writes the table.
        dm.GravarEstoque(QStringLiteral("Capa"), QStringLiteral("UN"), 1e6, 10, QString(), QString(), 0);
        const int produto = dm.LerValor({QStringLiteral("SELECT MAX(CDCONTROLE) FROM ESTOQUE")}).toInt();
        QVector<double> comChave, semChave;
        // Runs 2*vezes rounds, alternating between the two kinds: even i goes through Gravar_Venda
        // and fills comChave, odd i fills semChave. Interleaving spreads any server drift over
        // both series. With vezes=200 there are 200 samples of each.
        for (int i = 0; i < 2 * vezes; ++i) {
            const int nr = dm.GerarNrodaVenda();
            // The sale's item is written before the clock starts, so only the writing of the sale
            // itself is timed.
            dm.Gravar_Itens_da_Venda(nr, produto, 10, 1);
            QElapsedTimer relogio;
            relogio.start();
            if (i % 2 == 0) {
                dm.Gravar_Venda(nr, Hoje(), QStringLiteral("CONSUMIDOR"), 0, QStringLiteral("DINHEIRO"), 0);
                // nsecsElapsed()/1e6 gives milliseconds with a fractional part.
                comChave << relogio.nsecsElapsed() / 1e6;
            } else {
                // os mesmos comandos de Gravar_Venda, numa transação sem a chave
                dm.EmTransacao([&] {
                    dm.Executar({QStringLiteral("INSERT INTO VENDA"),
                                 QStringLiteral("(NRVENDA, DATA_VENDA, CLIENTE, CDCLIENTE, FORMA_PAGAMENTO, "
                                                "VALOR_DESCONTO)"),
                                 QStringLiteral("VALUES"),
                                 QStringLiteral("(:NRVENDA, :DATA_VENDA, :CLIENTE, :CDCLIENTE, :FORMA_PAGAMENTO, "
                                                ":VALOR_DESCONTO)")},
                                {{QStringLiteral("NRVENDA"), nr},
                                 {QStringLiteral("DATA_VENDA"), Hoje()},
                                 {QStringLiteral("CLIENTE"), QStringLiteral("CONSUMIDOR")},
                                 {QStringLiteral("CDCLIENTE"), 0},
                                 {QStringLiteral("FORMA_PAGAMENTO"), QStringLiteral("DINHEIRO")},
                                 {QStringLiteral("VALOR_DESCONTO"), 0.0}});
                    dm.Executar(
                        {QStringLiteral("DELETE FROM NUMEROS_RESERVADOS"),
                         QStringLiteral("WHERE TIPO = :TIPO AND NUMERO = :NUMERO AND COMPUTADOR = :COMPUTADOR")},
                        {{QStringLiteral("TIPO"), QStringLiteral("VD")},
                         {QStringLiteral("NUMERO"), nr},
                         {QStringLiteral("COMPUTADOR"), dm.PegaONomedoComputador()}});
                });
                semChave << relogio.nsecsElapsed() / 1e6;
            }
        }
        // The last column compares the medians: (mCom - mSem)/mSem. For example, 2.2 ms with the
        // key against 2.0 ms without it prints +10.0 %.
        const double mCom = percentil(comChave, 0.5), mSem = percentil(semChave, 0.5);
        std::printf("%3d ms    %-22s %8.2f %8.2f %8.2f\n", atraso, "sem a chave", mSem, percentil(semChave, 0.9),
                    percentil(semChave, 1));
        std::printf("%3d ms    %-22s %8.2f %8.2f %8.2f   (%+.1f %% na mediana)\n", atraso, "com a chave", mCom,
                    percentil(comChave, 0.9), percentil(comChave, 1), 100.0 * (mCom - mSem) / mSem);
        // Flushes so that each delay's rows appear before the next delay starts running.
        std::fflush(stdout);
    }
    // Removes the dialogs before `dialogos` goes out of scope.
    InstalarDialogos(nullptr);
    return 0;
}
