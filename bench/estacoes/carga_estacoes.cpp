// Carga de várias estações num servidor Firebird: N processos (estações), cada um com o seu módulo
// de dados, lançando ao mesmo tempo um número fixo de OS e de vendas como as telas lançam.
// No fim confere que nada se juntou nem sumiu e imprime a vazão e os tempos das operações.
//
//   osv_carga_estacoes [--estacoes 4] [--ordens 40] [--vendas 40] [--linhas 3]
//
// Precisa de root: sobe um servidor Firebird só seu (tools/servicos_teste/firebird.sh, numa porta
// livre) e cria a base com tools/criar_base.sh. Cada estação é este mesmo programa com --estacao.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Valores.h"

namespace {
// Password that coordenar places in the environment as ISC_PASSWORD, for the server script and for
// the base-creation script.
const QString kSenha = QStringLiteral("tulipvane"); // a do programa (core/u_ModuloDados.cpp)

// Dialog sink for runs with no screen. Messages are kept, only the last one in ultima, so a failed
// TModuloDados connection can still be reported. Questions take their default answer, text input
// and file choice are declined, and modal dialogs return 0.
class TDialogosSemTela : public IDialogos
{
public:
    void mensagem(const QString& texto, const QString&, TIcone) override { ultima = texto; }
    bool pergunta(const QString&, const QString&, bool simPadrao) override { return simPadrao; }
    bool entrada(const QString&, const QString&, QString&) override { return false; }
    QString escolherArquivo(const QString&, const QString&, const QString&) override { return QString(); }
    int executarModal(QDialog*) override { return 0; }
    // Last text passed to mensagem; stays empty until a message arrives.
    QString ultima;
};

// Size of the load. main overwrites these defaults from the command line, and the coordinator
// passes ordens, vendas and linhas on to every station it starts.
struct TParametrosCarga
{
    // Number of station processes started; only the coordinator reads it.
    int estacoes = 4;
    int ordens = 40;
    int vendas = 40;
    // Lines written in each OS and in each venda.
    int linhas = 3;
};

// Tempos (ms) de cada operação de uma estação.
using TTempos = QMap<QString, QList<double>>;

// "Outra estação está gravando; tente de novo.": a estação tenta de novo, como o balconista; cada
// tentativa conta como uma espera, e as recusas são contadas à parte ("nome (recusas)").
template <typename F> auto medir(TTempos& tempos, const QString& nome, F&& operacao)
{
    // Repeats the operation until it ends without EEsperaEsgotada. Any other exception leaves the
    // loop and reaches the caller. A new timer starts on each attempt, so a refused attempt and
    // the successful one are separate samples under nome. The return type is whatever operacao
    // returns, which is why callers wrapping void methods return 0.
    for (;;) {
        QElapsedTimer relogio;
        relogio.start();
        try {
            auto resultado = operacao();
            tempos[nome] << relogio.nsecsElapsed() / 1e6;
            return resultado;
        } catch (const EEsperaEsgotada&) {
            tempos[nome] << relogio.nsecsElapsed() / 1e6;
            // One sample of 1 per refusal, so the size of this list in the report is the number of
            // refusals.
            tempos[nome + QStringLiteral("_recusas")] << 1;
        }
    }
}

//--------------------------------------------------------------------------------------------------
// Uma estação
//--------------------------------------------------------------------------------------------------

// O valor de cada linha diz de quem ela é: estação, sequência da OS/venda e linha. Uma linha que
// fosse parar na OS ou venda de outra apareceria na conferência.
double valorDaLinha(int estacao, int sequencia, int linha)
{
    return estacao * 1000 + sequencia + linha / 100.0;
}

// Child-process mode. pasta holds the Config.ini the coordinator wrote, so TModuloDados connects
// to the test base. The loop interleaves one OS and one venda per step until both counts are done;
// for example, ordens 40 and vendas 10 make steps 11..40 OS only. Returns 1 after a connection
// failure or any std::exception, written to stderr, and 0 after printing the TEMPO lines.
int rodarEstacao(const QString& pasta, int estacao, const TParametrosCarga& p, int produto)
{
    TDialogosSemTela dialogos;
    // The dialogs and the application folder must be set before TModuloDados is built, because its
    // construction reads the configuration and reports failure through the dialogs.
    InstalarDialogos(&dialogos);
    FixarPastaAplicacao(pasta);
    TModuloDados dm;
    if (!dm.ok()) {
        std::fprintf(stderr, "estação %d: %s\n", estacao, qPrintable(dialogos.ultima));
        return 1;
    }
    const QString nome = QStringLiteral("BALCAO-%1").arg(estacao);
    // Station name BALCAO-n, also written into the text of each OS line.
    dm.DefinirNomeDaEstacao(nome);
    TTempos tempos;
    try {
        for (int i = 1; i <= std::max(p.ordens, p.vendas); ++i) {
            if (i <= p.ordens) {
                // The OS number comes first, its service lines are written with it, and the OS
                // head is written last, the same order the OS screen uses.
                const int nros = medir(tempos, QStringLiteral("NumeroNovaOS"), [&] { return dm.NumeroNovaOS(); });
                for (int l = 1; l <= p.linhas; ++l)
                    medir(tempos, QStringLiteral("GravarServicodaOS"), [&] {
                        dm.GravarServicodaOS(QStringLiteral("%1 OS %2").arg(nome).arg(i), QStringLiteral("SERVICO"),
                                             valorDaLinha(estacao, i, l), QStringLiteral("CARGA"), nros);
                        return 0;
                    });
                // conferir later checks this head against the lines written just above: same line
                // count, same COMPUTADOR, and VALOR_TOTAL equal to their sum.
                medir(tempos, QStringLiteral("GravarOS"), [&] {
                    dm.GravarOS(nros, 1, TextoDeData(Hoje()), QStringLiteral("ABERTA"), QStringLiteral("C"),
                                QStringLiteral("MARCA"), QStringLiteral("MODELO"), QString(), QString(),
                                QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                                QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                                QStringLiteral("N"), QStringLiteral("N"), 0, QStringLiteral("N"), QString(), QString(),
                                QString(), QString(), QStringLiteral("CARGA"), QString(), QByteArray());
                    return 0;
                });
            }
            if (i <= p.vendas) {
                // a tela de venda pede o número a cada produto, para a lista e para o total
                int nrVenda = 0;
                for (int l = 1; l <= p.linhas; ++l) {
                    nrVenda = medir(tempos, QStringLiteral("GerarNrodaVenda"), [&] { return dm.GerarNrodaVenda(); });
                    medir(tempos, QStringLiteral("Gravar_Itens_da_Venda"), [&] {
                        dm.Gravar_Itens_da_Venda(nrVenda, produto, valorDaLinha(estacao, i, l), 1);
                        return 0;
                    });
                    // The total is recomputed after each line, as the screen does; the value is
                    // discarded.
                    medir(tempos, QStringLiteral("TotaldaVenda"), [&] { return dm.TotaldaVenda(nrVenda); });
                }
                // The head is written once per venda, after all its lines, with nrVenda from the
                // last GerarNrodaVenda call. nrVenda stays 0 only when linhas is 0.
                medir(tempos, QStringLiteral("Gravar_Venda"), [&] {
                    dm.Gravar_Venda(nrVenda, Hoje(), QStringLiteral("CONSUMIDOR PADRAO"), 0, QStringLiteral("DINHEIRO"),
                                    0);
                    return 0;
                });
            }
        }
        // fechar as telas
        medir(tempos, QStringLiteral("LimpaServicosSEMOS"), [&] {
            dm.LimpaServicosSEMOS();
            return 0;
        });
        medir(tempos, QStringLiteral("LimpaItenssemVENDA"), [&] {
            dm.LimpaItenssemVENDA();
            return 0;
        });
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "estação %d: %s\n", estacao, erro.what());
        return 1;
    }
    // "TEMPO operação ms ms ms ..." para o coordenador
    QTextStream saida(stdout);
    // One line per operation, for example "TEMPO GravarOS 3.2 2.9 ...", in the QMap's key order.
    // The coordinator reads these from stdout; errors go to stderr and are forwarded to its
    // terminal.
    for (auto it = tempos.cbegin(); it != tempos.cend(); ++it) {
        saida << "TEMPO " << it.key();
        for (double ms : it.value())
            saida << ' ' << ms;
        saida << '\n';
    }
    return 0;
}

//--------------------------------------------------------------------------------------------------
// O coordenador
//--------------------------------------------------------------------------------------------------

int portaLivre()
{
    // Port 0 lets the system pick a free local port. The listener closes when servidor leaves
    // scope, so the port is handed to the Firebird script unused.
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    return servidor.serverPort();
}

// Runs a script and waits up to 600000 ms (10 minutes). stdout and stderr come back merged and
// trimmed. rc is the exit code, or -1 when the process crashed.
QString rodar(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& ambiente, int& rc)
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentos);
    processo.waitForFinished(600000);
    rc = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    return QString::fromUtf8(processo.readAll()).trimmed();
}

double percentil(QList<double> valores, double p)
{
    if (valores.isEmpty())
        return 0;
    std::sort(valores.begin(), valores.end());
    // Nearest rank with rounding. For 40 values and p 0.95, 0.95*39+0.5 = 37.55 gives index 37; p
    // 1.0 gives index 39, the maximum. The list is taken by value, so sorting leaves the caller's
    // order alone. An empty list yields 0.
    return valores[std::min<int>(valores.size() - 1, static_cast<int>(p * (valores.size() - 1) + 0.5))];
}

// Confere a base depois da carga; devolve os problemas achados.
QStringList conferir(TModuloDados& dm, const TParametrosCarga& p, double estoqueInicial, int produto)
{
    // Each check adds "name: found, esperado expected" when a count differs; an empty list means
    // every check passed.
    QStringList problemas;
    auto valor = [&dm](const QString& sql) { return dm.LerValor({sql}); };
    // Totals over all stations; for example, 4 stations of 40 give 160 OS expected.
    const int ordens = p.estacoes * p.ordens, vendas = p.estacoes * p.vendas;
    auto contar = [&](const QString& nome, const QString& sql, int esperado) {
        const int achado = valor(sql).toInt();
        if (achado != esperado)
            problemas << QStringLiteral("%1: %2, esperado %3").arg(nome).arg(achado).arg(esperado);
    };
    contar(QStringLiteral("OS gravadas"), QStringLiteral("SELECT COUNT(*) FROM ORDEM_SERVICO"), ordens);
    // With the row count right, a maximum above that count means a number was skipped.
    contar(QStringLiteral("maior NROS (buracos)"), QStringLiteral("SELECT MAX(NROS) FROM ORDEM_SERVICO"), ordens);
    contar(QStringLiteral("vendas gravadas"), QStringLiteral("SELECT COUNT(*) FROM VENDA"), vendas);
    contar(QStringLiteral("maior NRVENDA (buracos)"), QStringLiteral("SELECT MAX(NRVENDA) FROM VENDA"), vendas);
    contar(QStringLiteral("linhas de OS"), QStringLiteral("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO"),
           ordens * p.linhas);
    contar(QStringLiteral("linhas de venda"), QStringLiteral("SELECT COUNT(*) FROM ITENS_VENDA"), vendas * p.linhas);
    // cada cabeça com as suas linhas e só elas: mesma estação, mesma sequência, quantidade certa
    contar(
        QStringLiteral("OS com linhas misturadas ou faltando"),
        QStringLiteral("SELECT COUNT(*) FROM ORDEM_SERVICO OS WHERE "
                       "(SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO I WHERE I.NROS = OS.NROS) <> %1 OR "
                       "(SELECT COUNT(DISTINCT I.DEFEITO) FROM ITENS_ORDEM_SERVICO I WHERE I.NROS = OS.NROS) <> 1 OR "
                       "EXISTS(SELECT 1 FROM ITENS_ORDEM_SERVICO I WHERE I.NROS = OS.NROS AND "
                       "I.COMPUTADOR IS DISTINCT FROM OS.COMPUTADOR) OR "
                       "OS.VALOR_TOTAL <> (SELECT SUM(I.VALOR) FROM ITENS_ORDEM_SERVICO I WHERE I.NROS = OS.NROS)")
            .arg(p.linhas),
        0);
    // Within a venda, all lines must share one COMPUTADOR and one integer part of VALOR_PRODUTO,
    // which is estacao*1000+sequencia from valorDaLinha. A line from another station or sequence
    // raises the distinct count above 1.
    contar(
        QStringLiteral("vendas com linhas misturadas ou faltando"),
        QStringLiteral("SELECT COUNT(*) FROM VENDA V WHERE "
                       "(SELECT COUNT(*) FROM ITENS_VENDA I WHERE I.NRVENDA = V.NRVENDA) <> %1 OR "
                       "(SELECT COUNT(DISTINCT I.COMPUTADOR) FROM ITENS_VENDA I WHERE I.NRVENDA = V.NRVENDA) <> 1 OR "
                       "(SELECT COUNT(DISTINCT CAST(I.VALOR_PRODUTO AS INTEGER)) FROM ITENS_VENDA I "
                       "WHERE I.NRVENDA = V.NRVENDA) <> 1")
            .arg(p.linhas),
        0);
    // Lines whose head number does not exist in the head table; none are expected after the
    // cleanups each station runs.
    contar(QStringLiteral("linhas de OS sem OS"),
           QStringLiteral("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO I WHERE NOT EXISTS(SELECT 1 FROM ORDEM_SERVICO "
                          "OS WHERE OS.NROS = I.NROS)"),
           0);
    contar(QStringLiteral("linhas de venda sem venda"),
           QStringLiteral("SELECT COUNT(*) FROM ITENS_VENDA I WHERE NOT EXISTS(SELECT 1 FROM VENDA V WHERE "
                          "V.NRVENDA = I.NRVENDA)"),
           0);
    // Reservations left by any station. The loop below adds one message per leftover row, with
    // type, number, station and time, so the report shows who held it.
    contar(QStringLiteral("números ainda reservados"), QStringLiteral("SELECT COUNT(*) FROM NUMEROS_RESERVADOS"), 0);
    for (const QSqlRecord& r :
         dm.LerRegistros({QStringLiteral("SELECT TIPO, NUMERO, COMPUTADOR, RESERVADO_EM FROM NUMEROS_RESERVADOS")}))
        problemas << QStringLiteral("reservado: %1 %2 de %3 desde %4")
                         .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                              r.value(3).toDateTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    // cada linha de cada estação chegou uma vez: os valores são únicos
    contar(QStringLiteral("valores de linha de OS repetidos"),
           QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT VALOR) FROM ITENS_ORDEM_SERVICO"), 0);
    // valorDaLinha makes every line value unique, so COUNT minus COUNT DISTINCT counts duplicated
    // lines; a line written twice gives 1.
    contar(QStringLiteral("valores de linha de venda repetidos"),
           QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT VALOR_PRODUTO) FROM ITENS_VENDA"), 0);
    // Each venda line sells quantity 1 of the same product, so stock must drop by vendas*linhas.
    // With the defaults that is 100000 - 160*3 = 99520. All values are whole numbers, so the exact
    // comparison holds.
    const double estoque = dm.LerValor({QStringLiteral("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = :P")},
                                       {{QStringLiteral("P"), produto}})
                               .toDouble();
    if (estoque != estoqueInicial - vendas * p.linhas)
        problemas << QStringLiteral("estoque %1, esperado %2").arg(estoque).arg(estoqueInicial - vendas * p.linhas);
    return problemas;
}

// Coordinator. It starts a private Firebird server, creates the base and adds one product. It then
// launches p.estacoes copies of this program with --estacao, merges their TEMPO lines into one
// report and runs conferir. Returns 2 without root, 1 on any failure and 0 when all checks pass.
int coordenar(const TParametrosCarga& p)
{
    QTextStream saida(stdout);
    if (getuid() != 0) {
        saida << "osv_carga_estacoes: precisa de root para subir o servidor Firebird de teste\n";
        return 2;
    }
    // OSV_PASTA_FONTES is a macro supplied by the build; the tools scripts are found under it.
    const QString fontes = QStringLiteral(OSV_PASTA_FONTES);
    // QTemporaryDir deletes the folder, with server data, base and every Config.ini, when
    // coordenar returns.
    QTemporaryDir pasta;
    QDir().mkpath(pasta.filePath(QStringLiteral("servidor")));
    const int porta = portaLivre();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Port, data folder and password reach the scripts through these variables; criar_base.sh
    // receives the same environment.
    ambiente.insert(QStringLiteral("OSV_FB_PORTA"), QString::number(porta));
    ambiente.insert(QStringLiteral("OSV_FB_PASTA"), pasta.filePath(QStringLiteral("servidor")));
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), kSenha);
    int rc = 0;
    const QString parar =
        rodar(fontes + QStringLiteral("/tools/servicos_teste/firebird.sh"), {QStringLiteral("iniciar")}, ambiente, rc);
    // The script's trimmed output is kept as the shell command that stops the server. A nonzero
    // exit, or an output of exactly "true", counts as a server that did not start.
    if (rc != 0 || parar == QLatin1String("true")) {
        saida << "o servidor Firebird não subiu\n";
        return 1;
    }
    // Runs the stop command with sh -c whenever coordenar returns, by any path. It is declared
    // after pasta, so the server stops before the temporary folder is removed. dm is declared
    // later, so its connection closes first.
    struct Parada
    {
        QString comando;
        ~Parada() { QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), comando}); }
    } parada{parar};

    const QString base = QStringLiteral("127.0.0.1/%1:%2").arg(porta).arg(pasta.filePath(QStringLiteral("CARGA.FDB")));
    const QString criada = rodar(fontes + QStringLiteral("/tools/criar_base.sh"), {base}, ambiente, rc);
    if (rc != 0) {
        saida << criada << '\n';
        return 1;
    }
    // Each folder gets its own Config.ini whose [CONEXAO] StrCon points at the same base, written
    // with CRLF line ends. FixarPastaAplicacao then makes TModuloDados read it.
    auto escreverConfig = [&base](const QString& dir) {
        QDir().mkpath(dir);
        QFile config(dir + QStringLiteral("/Config.ini"));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("[CONEXAO]\r\nStrCon=%1\r\n").arg(base).toUtf8());
    };

    // o produto vendido por todas as estações (a baixa do estoque disputa a mesma linha)
    const QString pastaConferencia = pasta.filePath(QStringLiteral("conferencia"));
    // The coordinator's own connection, used to add the product and later for conferir.
    escreverConfig(pastaConferencia);
    TDialogosSemTela dialogos;
    InstalarDialogos(&dialogos);
    FixarPastaAplicacao(pastaConferencia);
    TModuloDados dm;
    if (!dm.ok()) {
        saida << dialogos.ultima << '\n';
        return 1;
    }
    const double estoqueInicial = 100000;
    // One product with 100000 units. Every station sells this same row, so stock updates from all
    // stations compete for it.
    dm.Executar({QStringLiteral("INSERT INTO ESTOQUE (PRODUTO, UN, QTDE_ATUAL, VALOR_VENDA) VALUES ('CAPA', 'UN', "
                                ":Q, 10)")},
                {{QStringLiteral("Q"), estoqueInicial}});
    // Takes the largest CDCONTROLE as the key of the row just inserted; stations receive it
    // through --produto.
    const int produto = dm.LerValor({QStringLiteral("SELECT MAX(CDCONTROLE) FROM ESTOQUE")}).toInt();

    QList<QProcess*> estacoes;
    QElapsedTimer relogio;
    relogio.start();
    // All stations are started before any is awaited, so they run concurrently. The timer spans
    // from the first start to the last finish.
    for (int e = 1; e <= p.estacoes; ++e) {
        const QString dir = pasta.filePath(QStringLiteral("estacao%1").arg(e));
        escreverConfig(dir);
        // Parent is dm, so the QProcess objects are deleted along with it on return.
        auto* processo = new QProcess(&dm);
        // stderr goes straight to the terminal; only stdout is kept, for the TEMPO lines.
        processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo->start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--estacao"), QString::number(e), QStringLiteral("--pasta"), dir,
                         QStringLiteral("--produto"), QString::number(produto), QStringLiteral("--ordens"),
                         QString::number(p.ordens), QStringLiteral("--vendas"), QString::number(p.vendas),
                         QStringLiteral("--linhas"), QString::number(p.linhas)});
        estacoes << processo;
    }
    TTempos tempos;
    bool falhou = false;
    // Waits up to 3600000 ms (one hour) per station, in start order. A crash or nonzero exit sets
    // falhou, but that station's times are still merged and reported.
    for (QProcess* processo : estacoes) {
        processo->waitForFinished(3600000);
        falhou = falhou || processo->exitStatus() != QProcess::NormalExit || processo->exitCode() != 0;
        const QStringList linhas = QString::fromUtf8(processo->readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString& linha : linhas) {
            const QStringList partes = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // A line needs "TEMPO", a name and at least one value. Samples with the same name from
            // all stations join one list, so "vezes" counts across stations.
            if (partes.size() > 2 && partes[0] == QLatin1String("TEMPO"))
                for (int i = 2; i < partes.size(); ++i)
                    tempos[partes[1]] << partes[i].toDouble();
        }
    }
    // Wall time of the whole load, in seconds.
    const double segundos = relogio.nsecsElapsed() / 1e9;
    const int ordens = p.estacoes * p.ordens, vendas = p.estacoes * p.vendas;

    saida << QStringLiteral("Carga: %1 estações, %2 OS e %3 vendas cada, %4 linhas em cada OS e venda\n")
                 .arg(p.estacoes)
                 .arg(p.ordens)
                 .arg(p.vendas)
                 .arg(p.linhas);
    saida << QStringLiteral("Tempo total: %1 s\n").arg(segundos, 0, 'f', 2);
    // For example, 160 OS in 8 s gives 20.0 OS/s. The lines figure counts both OS lines and venda
    // lines.
    saida << QStringLiteral("Vazão: %1 OS/s, %2 vendas/s, %3 linhas/s (todas as estações)\n")
                 .arg(ordens / segundos, 0, 'f', 1)
                 .arg(vendas / segundos, 0, 'f', 1)
                 .arg((ordens + vendas) * p.linhas / segundos, 0, 'f', 1);
    // A negative width left-aligns the operation column; the other columns are right-aligned.
    saida << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                 .arg(QStringLiteral("operação"), -24)
                 .arg(QStringLiteral("vezes"), 7)
                 .arg(QStringLiteral("mediana ms"), 11)
                 .arg(QStringLiteral("p95 ms"), 9)
                 .arg(QStringLiteral("p99 ms"), 9)
                 .arg(QStringLiteral("máx ms"), 9);
    // Per operation: count, median, p95, p99 and maximum (p 1.0) in ms, all from the rounded
    // nearest-rank percentil.
    for (auto it = tempos.cbegin(); it != tempos.cend(); ++it)
        saida << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                     .arg(it.key(), -24)
                     .arg(it.value().size(), 7)
                     .arg(percentil(it.value(), 0.5), 11, 'f', 2)
                     .arg(percentil(it.value(), 0.95), 9, 'f', 2)
                     .arg(percentil(it.value(), 0.99), 9, 'f', 2)
                     .arg(percentil(it.value(), 1.0), 9, 'f', 2);
    // A failed station leaves the base incomplete, so conferir is skipped.
    if (falhou) {
        saida << "FALHOU: alguma estação parou com erro (veja acima)\n";
        return 1;
    }
    const QStringList problemas = conferir(dm, p, estoqueInicial, produto);
    if (!problemas.isEmpty()) {
        saida << "FALHOU: " << problemas.join(QStringLiteral("; ")) << '\n';
        return 1;
    }
    saida << QStringLiteral("Conferência: %1 OS e %2 vendas com números 1..N sem buracos, cada uma com as suas "
                            "linhas e só elas; nenhuma linha sem cabeça, nenhum número reservado, estoque certo\n")
                 .arg(ordens)
                 .arg(vendas);
    return 0;
}
} // namespace

// Options come in pairs from the first argument on. Unknown options are ignored, and a value that
// is not a number becomes 0. --estacao with a value above 0 selects station mode; otherwise the
// process coordinates.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TParametrosCarga p;
    QString pasta;
    int estacao = 0, produto = 0;
    const QStringList args = app.arguments();
    // The i + 1 < size test drops a trailing option that has no value.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& opcao = args[i];
        const int numero = args[i + 1].toInt();
        if (opcao == QLatin1String("--estacoes"))
            p.estacoes = numero;
        else if (opcao == QLatin1String("--ordens"))
            p.ordens = numero;
        else if (opcao == QLatin1String("--vendas"))
            p.vendas = numero;
        else if (opcao == QLatin1String("--linhas"))
            p.linhas = numero;
        else if (opcao == QLatin1String("--estacao"))
            estacao = numero;
        else if (opcao == QLatin1String("--produto"))
            produto = numero;
        else if (opcao == QLatin1String("--pasta"))
            pasta = args[i + 1];
    }
    if (estacao > 0)
        return rodarEstacao(pasta, estacao, p, produto);
    return coordenar(p);
}
