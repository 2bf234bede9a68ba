// O balcão numa rede lenta: o programa ligado a um servidor Firebird por um proxy em 127.0.0.1 que
// atrasa cada bloco de bytes nos dois sentidos (uma VPN entre lojas). Mede, pelo módulo de dados e
// como as telas fazem, o bipe de um código de barras, abrir uma OS e o botão Gravar de uma venda de
// três linhas e de uma OS de duas linhas, com 0, 5 e 20 ms em cada sentido. As idas e voltas saem da
// diferença entre os atrasos: (tempo com 20 ms - tempo com 0 ms) / 40 ms.
//
//   bench_rede --base /caminho/BASE.FDB [--porta 3051] [--atrasos 0,5,20] [--vezes 30]
// A base é aberta pelo servidor em 127.0.0.1:<porta> (tools/servicos_teste/firebird.sh); roda com
// bench/rodar_rede.sh, que sobe o servidor e faz uma cópia de trabalho da base (a medição grava).
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/u_Aplicacao.h"
#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "medicao.h"
#include "processos.h"
#include "support/proxy_tcp.h"

namespace {

struct TOperacaoRede
{
    const char* nome;
    const char* alvo; // a 20 ms em cada sentido
    std::function<void(int)> fazer;
    std::function<void(int)> desfazer; // fora do tempo
    std::function<void(int)> preparar = {}; // antes, fora do tempo (o que a tela fez em ações anteriores)
};

QVariant Valor(const QString& sql, const Base::TParams& p = {})
{
    return Base::Valor(sql, p);
}

QStringList CodigosDeBarras()
{
    QStringList c;
    const int produtos = Valor(QStringLiteral("SELECT MAX(CDCONTROLE) FROM ESTOQUE")).toInt();
    for (int i = 0; i < 32; ++i)
        c << Valor(QStringLiteral("SELECT CODBARRA FROM ESTOQUE WHERE CDCONTROLE = :C"),
                   {{QStringLiteral("C"), 1 + static_cast<int>((i * 7919LL) % produtos)}})
                 .toString();
    return c;
}

QVector<int> Produtos(const QStringList& codigos)
{
    QVector<int> p;
    for (const QString& c : codigos)
        p << Valor(QStringLiteral("SELECT CDCONTROLE FROM ESTOQUE WHERE CODBARRA = :C"), {{QStringLiteral("C"), c}})
                 .toInt();
    return p;
}

QVector<int> Ordens()
{
    QVector<int> o;
    const int ordens = Valor(QStringLiteral("SELECT MAX(NROS) FROM ORDEM_SERVICO")).toInt();
    for (int i = 0; i < 32; ++i)
        o << 1 + static_cast<int>((i * 3119LL) % ordens);
    return o;
}

// A venda e a OS abertas desta estação voltam a ficar vazias (a base não cresce).
void LimparAbertas()
{
    ModuloDados->Qry_Itens_Venda->fechar();
    ModuloDados->LimpaItenssemVENDA();
}

std::vector<TOperacaoRede> Operacoes(const QStringList& codigos, const QVector<int>& produtos,
                                     const QVector<int>& ordens)
{
    TModuloDados* dm = ModuloDados;
    std::vector<TOperacaoRede> ops;

    // o bipe como a tela de venda faz agora (Tfrm_CadVendas::edt_ProdutoEnter): uma ação só
    ops.push_back({"Venda: bipe do código de barras (BiparCodigoDeBarras)", "≤ 150 ms",
                   [dm, codigos](int i) {
                       const TBipe bipe = dm->BiparCodigoDeBarras(codigos.at(i % codigos.size()));
                       if (!bipe.achado || dm->Qry_Itens_Venda->registros() < 1)
                           throw std::runtime_error("código de barras não achado");
                   },
                   [](int) { LimparAbertas(); }});

    // a sequência de antes, as oito chamadas uma a uma: mostra o que o caminho dos comandos
    // preparados ganha sozinho
    ops.push_back({"  (antes: as oito chamadas do bipe, uma a uma)", "",
                   [dm, codigos](int i) {
                       const QString texto = codigos.at(i % codigos.size());
                       if (!dm->ExisteCodigodeBarras(texto))
                           throw std::runtime_error("código de barras não achado");
                       dm->AbreProdutoPelocodigodeBarra(texto);
                       dm->Qry_Estoque->primeiro();
                       const int cd = dm->Qry_Estoque->campo(QStringLiteral("CDCONTROLE")).toInt();
                       dm->Qry_Estoque->fechar();
                       if (!dm->CodigoProdutoExiste(cd))
                           throw std::runtime_error("produto não achado");
                       const TEstoque produto = dm->FEstoque(cd);
                       const int nr = dm->GerarNrodaVenda();
                       dm->Gravar_Itens_da_Venda(nr, cd, produto.var_VALOR_VENDA, 1);
                       dm->AbrirItensVenda(nr);
                       dm->Qry_Itens_Venda->registros();
                       dm->TotaldaVenda(dm->GerarNrodaVenda());
                   },
                   [](int) { LimparAbertas(); }});

    ops.push_back({"Abrir OS (FOrdemServico, AbreServicosOS, ValorJaPago, SimboloAcessoDaOS)",
                   "≤ 200 ms",
                   [dm, ordens](int i) {
                       const int nros = ordens.at(i % ordens.size());
                       if (dm->FOrdemServico(nros).fNROS == 0)
                           throw std::runtime_error("OS não achada");
                       dm->AbreServicosOS(nros);
                       dm->Qry_Servicos_OS->registros();
                       dm->ValorJaPago(nros);
                       dm->SimboloAcessoDaOS(nros);
                   },
                   {}});

    // Gravar é o botão da tela: as linhas já estão na base (cada bipe e cada serviço incluído é uma
    // ação do balconista, medida à parte), e o botão faz só as chamadas de
    // Tfrm_CadVendas::btn_GravarVendaClick e de Tfrm_CadOrdemdeServico::salvarNova até a mensagem.
    auto vendaAberta = std::make_shared<int>(0);
    auto lancarVenda = [dm, produtos, vendaAberta](int i) {
        *vendaAberta = dm->GerarNrodaVenda();
        for (int l = 0; l < 3; ++l)
            dm->Gravar_Itens_da_Venda(*vendaAberta, produtos.at((i + l) % produtos.size()), 10.0 + l, 1);
    };
    auto gravarVenda = [dm](int nr) {
        dm->Gravar_Venda(nr, Hoje(), QStringLiteral("CONSUMIDOR"), 0, QStringLiteral("DINHEIRO"), 0);
    };
    ops.push_back({"Gravar venda (3 linhas): o botão Gravar", "≤ 300 ms",
                   [dm, gravarVenda](int) {
                       const int nr = dm->GerarNrodaVenda();
                       if (dm->QuantidadeDeItensDaVenda(nr) != 3)
                           throw std::runtime_error("a venda aberta não tem as três linhas");
                       gravarVenda(nr);
                   },
                   [dm, vendaAberta](int) { dm->ExcluirVenda(*vendaAberta); }, lancarVenda});
    // a medida de antes, que somava ações separadas: o número, as três linhas e a venda
    ops.push_back({"  (o número, as 3 linhas e a venda, uma a uma)", "",
                   [vendaAberta, lancarVenda, gravarVenda](int i) {
                       lancarVenda(i);
                       gravarVenda(*vendaAberta);
                   },
                   [dm, vendaAberta](int) { dm->ExcluirVenda(*vendaAberta); }});

    auto osAberta = std::make_shared<int>(0);
    auto lancarOS = [dm, osAberta](int) {
        *osAberta = dm->NumeroNovaOS();
        dm->GravarServicodaOS(QStringLiteral("NÃO CARREGA"), QStringLiteral("TROCA DO CONECTOR"), 80,
                              QStringLiteral("ADMIN"), *osAberta);
        dm->GravarServicodaOS(QStringLiteral("TELA"), QStringLiteral("TROCA DA TELA"), 250, QStringLiteral("ADMIN"),
                              *osAberta);
    };
    auto gravarOS = [dm](int nros) {
        const QString hoje = Hoje().toString(QStringLiteral("dd/MM/yyyy"));
        const QString n = QStringLiteral("N");
        const QString semData = QStringLiteral("  /  /    ");
        dm->GravarOS(nros, 1, hoje, QStringLiteral("Aberto"), QStringLiteral("C"), QStringLiteral("SAMSUNG"),
                     QStringLiteral("GALAXY A10"), QString(), QString(), n, n, n, n, n, n, n, n, n, n, 330, n, semData,
                     semData, semData, semData, QStringLiteral("ADMIN"), QString(), QByteArray());
    };
    ops.push_back({"Gravar OS (2 linhas): o botão Gravar", "≤ 300 ms",
                   [dm, osAberta, gravarOS](int) {
                       // o cliente da caixa conferido com o cadastro, os serviços incluídos, a OS
                       if (dm->FCliente(1).var_NOME.isEmpty() || !dm->ExisteServiconaOS(*osAberta))
                           throw std::runtime_error("a OS aberta não tem cliente ou serviços");
                       gravarOS(*osAberta);
                   },
                   [dm, osAberta](int) { dm->ExcluirOS(*osAberta); }, lancarOS});
    ops.push_back({"  (o número, as 2 linhas e a OS, uma a uma)", "",
                   [osAberta, lancarOS, gravarOS](int i) {
                       lancarOS(i);
                       gravarOS(*osAberta);
                   },
                   [dm, osAberta](int) { dm->ExcluirOS(*osAberta); }});
    return ops;
}

QString Ms(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', v < 10 ? 1 : 0) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepararAmbienteFirebird();
    TAplicacao app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const QString base = QFileInfo(Opcao(args, QStringLiteral("--base"))).absoluteFilePath();
    const int portaServidor = Opcao(args, QStringLiteral("--porta"), QStringLiteral("3051")).toInt();
    const int vezes = std::max(3, Opcao(args, QStringLiteral("--vezes"), QStringLiteral("30")).toInt());
    QVector<int> atrasos;
    for (const QString& a : Opcao(args, QStringLiteral("--atrasos"), QStringLiteral("0,5,20")).split(QLatin1Char(',')))
        atrasos << a.toInt();

    ProxyTcp proxy("127.0.0.1", static_cast<uint16_t>(portaServidor));
    std::string erro;
    if (!proxy.iniciar(&erro)) {
        std::fprintf(stderr, "bench_rede: o proxy não subiu: %s\n", erro.c_str());
        return 1;
    }
    QTemporaryDir temp(QCoreApplication::applicationDirPath() + QStringLiteral("/pasta_rede_XXXXXX"));
    const TPastaPrograma pasta{temp.path() + QLatin1Char('/'),
                               QStringLiteral("127.0.0.1/%1:%2").arg(proxy.porta()).arg(base)};
    if (!temp.isValid() || !PrepararPastaPrograma(pasta)) {
        std::fprintf(stderr, "bench_rede: não foi possível preparar a pasta do programa\n");
        return 1;
    }
    FixarPastaAplicacao(pasta.pasta);
    InstalarDialogos(&DialogosDeMedicao());

    TModuloDados modulo;
    if (!modulo.ok()) {
        std::fprintf(stderr, "bench_rede: o módulo de dados não conectou em %s\n", qPrintable(pasta.base));
        return 1;
    }
    Base::Conexao(modulo.ConexaoFD());
    LimparAbertas();
    const QStringList codigos = CodigosDeBarras();
    const std::vector<TOperacaoRede> ops = Operacoes(codigos, Produtos(codigos), Ordens());

    // medianas[op][atraso]
    std::vector<std::vector<double>> medianas(ops.size());
    for (const int atraso : atrasos) {
        proxy.definirAtraso(std::chrono::milliseconds(atraso), std::chrono::milliseconds(atraso));
        for (size_t o = 0; o < ops.size(); ++o) {
            std::vector<double> tempos;
            for (int i = -1; i < vezes; ++i) { // a primeira (-1) aquece e não conta
                if (ops[o].preparar)
                    ops[o].preparar(i + 1);
                QElapsedTimer relogio;
                relogio.start();
                ops[o].fazer(i + 1);
                const double ms = relogio.nsecsElapsed() / 1e6;
                if (ops[o].desfazer)
                    ops[o].desfazer(i + 1);
                if (i >= 0)
                    tempos.push_back(ms);
            }
            medianas[o].push_back(Mediana(tempos));
            std::fprintf(stderr, "  %2d ms: %-60s %8.1f ms\n", atraso, ops[o].nome, medianas[o].back());
        }
    }
    proxy.definirAtraso(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    LimparAbertas();
    Base::Conexao(QSqlDatabase());

    QString t = QStringLiteral("| Operação |");
    QString s = QStringLiteral("|---|");
    for (const int a : atrasos) {
        t += QStringLiteral(" %1 ms cada sentido |").arg(a);
        s += QStringLiteral("---:|");
    }
    t += QStringLiteral(" idas e voltas | Alvo (20 ms) |\n");
    s += QStringLiteral("---:|---|\n");
    QString linhas;
    const int i0 = atrasos.indexOf(0);
    const int i20 = atrasos.indexOf(20);
    for (size_t o = 0; o < ops.size(); ++o) {
        linhas += QStringLiteral("| %1 |").arg(QString::fromUtf8(ops[o].nome));
        for (const double m : medianas[o])
            linhas += QLatin1Char(' ') + Ms(m) + QStringLiteral(" |");
        const QString idas = (i0 >= 0 && i20 >= 0)
                                 ? QString::number(qRound((medianas[o][i20] - medianas[o][i0]) / 40.0))
                                 : QStringLiteral("—");
        linhas += QStringLiteral(" %1 | %2 |\n").arg(idas, QString::fromUtf8(ops[o].alvo));
    }
    std::printf("%s", (t + s + linhas).toUtf8().constData());
    return 0;
}
