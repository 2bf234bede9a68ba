// Uma estação de trabalho para os testes de várias estações: um módulo de dados num processo
// próprio, comandado linha a linha pela entrada padrão. Cada comando responde uma linha:
//   OK [valor]            deu certo
//   ERRO <texto>          o banco recusou (EErroBanco)
//   PERDIDA <texto>       a conexão caiu (EConexaoPerdida)
// Uso: osv_estacao_teste <pasta do programa com Config.ini> <nome da estação>
#include <QCoreApplication>
#include <QSqlRecord>
#include <QTextStream>
#include <cstdio>

#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Valores.h"

namespace {
// Sem tela: as mensagens vão para a saída de erros; nenhuma pergunta é esperada.
class TDialogosSemTela : public IDialogos
{
public:
    void mensagem(const QString& texto, const QString&, TIcone) override
    {
        ultima = texto;
        std::fprintf(stderr, "mensagem: %s\n", qPrintable(texto));
    }
    bool pergunta(const QString&, const QString&, bool simPadrao) override { return simPadrao; }
    bool entrada(const QString&, const QString&, QString&) override { return false; }
    QString escolherArquivo(const QString&, const QString&, const QString&) override { return QString(); }
    int executarModal(QDialog*) override { return 0; }
    QString ultima;
};

QString umaLinha(const char* texto)
{
    return QString::fromUtf8(texto).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Grava uma OS com dados fixos sob o número dado.
void gravarOS(TModuloDados& dm, int nros)
{
    dm.GravarOS(nros, 1, TextoDeData(Hoje()), QStringLiteral("ABERTA"), QStringLiteral("C"), QStringLiteral("MARCA"),
                QStringLiteral("MODELO"), QStringLiteral("IMEI"), QString(), QStringLiteral("N"), QStringLiteral("N"),
                QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), 0, QStringLiteral("N"), QString(),
                QString(), QString(), QString(), QStringLiteral("TESTE"), QString(), QByteArray());
}

// Executa um comando; devolve o valor da resposta "OK".
QString executar(TModuloDados& dm, const QStringList& p, int& feitos)
{
    const QString cmd = p.value(0);
    auto inteiro = [&p](int i) { return p.value(i).toInt(); };
    auto numero = [&p](int i) { return p.value(i).toDouble(); };
    if (cmd == QLatin1String("nova_os"))
        return QString::number(dm.NumeroNovaOS());
    if (cmd == QLatin1String("servico_os")) {
        dm.GravarServicodaOS(QStringLiteral("DEFEITO"), QStringLiteral("SERVICO"), numero(2), QStringLiteral("TESTE"),
                             inteiro(1));
    } else if (cmd == QLatin1String("lote_os")) {
        // uma linha por transação, valores 1, 2, 3...: conta as que foram confirmadas
        for (feitos = 0; feitos < inteiro(2); ++feitos)
            dm.GravarServicodaOS(QStringLiteral("LOTE"), QStringLiteral("LOTE"), feitos + 1, QStringLiteral("TESTE"),
                                 inteiro(1));
        return QString::number(feitos);
    } else if (cmd == QLatin1String("checklist_os")) {
        dm.GerarCheckList_para_OS(inteiro(1));
    } else if (cmd == QLatin1String("gravar_os")) {
        gravarOS(dm, inteiro(1));
    } else if (cmd == QLatin1String("limpa_os")) {
        dm.LimpaServicosSEMOS();
    } else if (cmd == QLatin1String("nova_venda")) {
        return QString::number(dm.GerarNrodaVenda());
    } else if (cmd == QLatin1String("item_venda")) {
        dm.Gravar_Itens_da_Venda(inteiro(1), inteiro(2), numero(3), numero(4));
    } else if (cmd == QLatin1String("gravar_venda")) {
        dm.Gravar_Venda(inteiro(1), Hoje(), QStringLiteral("CONSUMIDOR PADRAO"), 0, QStringLiteral("DINHEIRO"), 0);
    } else if (cmd == QLatin1String("limpa_venda")) {
        dm.LimpaItenssemVENDA();
    } else if (cmd == QLatin1String("total_venda")) {
        return QString::number(dm.TotaldaVenda(inteiro(1)), 'f', 2);
    } else if (cmd == QLatin1String("gravar_cliente")) {
        // o resto da linha é o nome
        dm.GravarCliente(p.mid(1).join(QLatin1Char(' ')), QString(), QString(), QString(), 0, QString(), QString(),
                         QString(), QString(), QString());
    } else if (cmd == QLatin1String("buscar_cliente")) {
        // os nomes achados, separados por '|'
        dm.BuscarCliente(p.mid(1).join(QLatin1Char(' ')));
        QStringList nomes;
        for (const QSqlRecord& r : dm.Qry_Clientes->todasAsLinhas())
            nomes << r.value(QStringLiteral("NOME")).toString();
        return nomes.join(QLatin1Char('|'));
    } else {
        throw EErroBanco("comando desconhecido: " + cmd.toStdString());
    }
    return QString();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s <pasta do programa> <nome da estação>\n", argv[0]);
        return 2;
    }
    TDialogosSemTela dialogos;
    InstalarDialogos(&dialogos);
    FixarPastaAplicacao(QString::fromLocal8Bit(argv[1]));
    TModuloDados dm;
    QTextStream saida(stdout);
    if (!dm.ok()) {
        saida << "ERRO " << dialogos.ultima.replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
        return 1;
    }
    dm.DefinirNomeDaEstacao(QString::fromLocal8Bit(argv[2]));
    saida << "PRONTO " << dm.PegaONomedoComputador() << Qt::endl;

    QTextStream entrada(stdin);
    QString linha;
    while (entrada.readLineInto(&linha)) {
        const QStringList p = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (p.isEmpty())
            continue;
        if (p[0] == QLatin1String("sair"))
            break;
        int feitos = 0;
        try {
            const QString valor = executar(dm, p, feitos);
            saida << (valor.isEmpty() ? QStringLiteral("OK") : QStringLiteral("OK ") + valor) << Qt::endl;
        } catch (const EConexaoPerdida& erro) {
            saida << "PERDIDA " << feitos << ' ' << umaLinha(erro.what()) << Qt::endl;
        } catch (const std::exception& erro) {
            saida << "ERRO " << feitos << ' ' << umaLinha(erro.what()) << Qt::endl;
        }
    }
    return 0;
}
