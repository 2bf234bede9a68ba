// Várias estações num servidor Firebird de verdade: duas estações em processos próprios
// (osv_estacao_teste) trabalhando intercaladas, a disputa pelo mesmo número, o conflito no estoque
// e o servidor derrubado com SIGKILL no meio do trabalho. O servidor é só deste teste, numa porta
// livre (tools/servicos_teste/firebird.sh); sem root o teste se pula, como root ele tem de subir.
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>

#include "support/suporte.h"

namespace {
const QString kSenha = QStringLiteral("tulipvane"); // a do programa (core/u_ModuloDados.cpp)

int portaLivre()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    return servidor.serverPort();
}

bool processoVivo(qint64 pid)
{
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> campos = estado.readAll().split(' ');
    return campos.size() > 2 && campos[2] != "Z";
}

// Servidor Firebird deste teste, subido e parado pelo script dos serviços de teste.
class ServidorFirebird
{
public:
    ServidorFirebird() : m_porta(portaLivre()) {}
    ~ServidorFirebird() { parar(); }

    // false com o motivo em erro
    bool iniciar(QString& erro)
    {
        QProcess script;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("OSV_FB_PORTA"), QString::number(m_porta));
        ambiente.insert(QStringLiteral("OSV_FB_PASTA"), m_pasta.path());
        script.setProcessEnvironment(ambiente);
        script.start(AmbienteTeste::pastaFontes() + QStringLiteral("/tools/servicos_teste/firebird.sh"),
                     {QStringLiteral("iniciar")});
        script.waitForFinished(60000);
        m_parar = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
        QFile falhou(m_pasta.filePath(QStringLiteral("falhou")));
        if (m_parar == QLatin1String("true") || m_parar.isEmpty()) {
            erro = falhou.open(QIODevice::ReadOnly) ? QString::fromUtf8(falhou.readAll())
                                                    : QString::fromUtf8(script.readAllStandardError());
            m_parar.clear();
            return false;
        }
        QFile pid(m_pasta.filePath(QStringLiteral("firebird.pid")));
        pid.open(QIODevice::ReadOnly);
        m_pid = pid.readAll().trimmed().toLongLong();
        return m_pid > 0;
    }
    // SIGKILL e espera o processo sumir
    void matar()
    {
        ::kill(static_cast<pid_t>(m_pid), SIGKILL);
        for (int i = 0; i < 100 && processoVivo(m_pid); ++i)
            QThread::msleep(50);
        m_parar.clear();
    }
    void parar()
    {
        if (!m_parar.isEmpty())
            QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), m_parar});
        m_parar.clear();
    }
    QString local(const QString& caminho) const { return QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(caminho); }

private:
    int m_porta;
    QTemporaryDir m_pasta;
    QString m_parar;
    qint64 m_pid = 0;
};

// Uma estação: o programa osv_estacao_teste com a sua pasta e o seu Config.ini.
class Estacao
{
public:
    Estacao(const QString& strCon, const QString& nome)
    {
        QFile config(m_pasta.filePath(QStringLiteral("Config.ini")));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("[CONEXAO]\r\nStrCon=%1\r\nModulo=C0M_ORDEM_DE_SERVICO\r\nPreview_na_Venda=SIM\r\n")
                         .arg(strCon)
                         .toUtf8());
        config.close();
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processo.start(QStringLiteral(OSV_ESTACAO_TESTE), {m_pasta.path(), nome});
        m_pronto = resposta() == QStringLiteral("PRONTO ") + nome;
    }
    ~Estacao()
    {
        enviar(QStringLiteral("sair"));
        if (!m_processo.waitForFinished(10000))
            m_processo.kill();
    }
    bool pronta() const { return m_pronto; }

    // entregue já: o teste pode esperar sem rodar o laço de eventos (derrubar o servidor no meio)
    void enviar(const QString& comando)
    {
        m_processo.write((comando + QLatin1Char('\n')).toUtf8());
        m_processo.waitForBytesWritten(10000);
    }
    QString resposta()
    {
        QElapsedTimer tempo;
        tempo.start();
        while (!m_processo.canReadLine() && tempo.elapsed() < 60000)
            m_processo.waitForReadyRead(100);
        return QString::fromUtf8(m_processo.readLine()).trimmed();
    }
    QString comando(const QString& texto)
    {
        enviar(texto);
        return resposta();
    }
    // valor do "OK n" (-1 se a resposta foi outra)
    int numero(const QString& texto)
    {
        const QString r = comando(texto);
        return r.startsWith(QLatin1String("OK ")) ? r.mid(3).toInt() : -1;
    }

private:
    QTemporaryDir m_pasta;
    QProcess m_processo;
    bool m_pronto = false;
};

// Espera a condição por até 30 s.
bool esperar(const std::function<bool()>& condicao)
{
    QElapsedTimer tempo;
    tempo.start();
    while (!condicao()) {
        if (tempo.elapsed() > 30000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Linhas esperadas de cada cabeça gravada.
using TEsperado = QMap<int, QList<double>>;
} // namespace

class TesteServidorFirebird : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServidorFirebird> m_servidor;
    std::unique_ptr<QTemporaryDir> m_bases;

    // Base nova no servidor, criada com o comando do projeto.
    QString novaBase(const QString& nome)
    {
        const QString caminho = m_bases->filePath(nome);
        QProcess criar;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("ISC_PASSWORD"), kSenha);
        criar.setProcessEnvironment(ambiente);
        criar.setProcessChannelMode(QProcess::MergedChannels);
        criar.start(AmbienteTeste::pastaFontes() + QStringLiteral("/tools/criar_base.sh"),
                    {m_servidor->local(caminho)});
        criar.waitForFinished(120000);
        if (criar.exitCode() != 0)
            qWarning("%s", criar.readAll().constData());
        return criar.exitCode() == 0 ? m_servidor->local(caminho) : QString();
    }
    // Módulo de dados deste processo no servidor, para preparar e conferir.
    std::unique_ptr<AmbienteTeste> conferencia(const QString& strCon)
    {
        OpcoesAmbiente op;
        op.criarModulo = false;
        auto amb = std::make_unique<AmbienteTeste>(op);
        amb->escreverConfig({QStringLiteral("[CONEXAO]"), QStringLiteral("StrCon=") + strCon});
        if (!amb->criarModulo())
            qFatal("conferência não conectou: %s", qPrintable(amb->dialogos().ultimaMensagem()));
        return amb;
    }
    // Cada cabeça tem exatamente as linhas esperadas, o total bate e não sobra linha sem cabeça.
    void conferirGravadas(AmbienteTeste& amb, const QString& cabeca, const QString& linhas, const QString& coluna,
                          const QString& valor, const TEsperado& esperado)
    {
        const QString lista = QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(coluna, cabeca);
        QList<int> gravadas;
        for (const QSqlRecord& r : amb.registros(lista))
            gravadas << r.value(0).toInt();
        QCOMPARE(gravadas, esperado.keys());
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
            QList<double> valores;
            for (const QSqlRecord& r : amb.registros(
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :N ORDER BY CDCONTROLE").arg(valor, linhas, coluna),
                     {{"N", it.key()}}))
                valores << r.value(0).toDouble();
            QCOMPARE(valores, it.value());
        }
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM %1 L WHERE NOT EXISTS(SELECT 1 FROM %2 C WHERE "
                                          "C.%3 = L.%3)")
                               .arg(linhas, cabeca, coluna))
                     .toInt(),
                 0);
    }

private slots:
    void initTestCase()
    {
        if (getuid() != 0)
            QSKIP("o servidor Firebird de teste só sobe como root (tools/servicos_teste/firebird.sh)");
        m_servidor = std::make_unique<ServidorFirebird>();
        QString erro;
        if (!m_servidor->iniciar(erro))
            QFAIL(qPrintable(QStringLiteral("o servidor Firebird de teste não subiu: ") + erro));
        m_bases = std::make_unique<QTemporaryDir>();
    }
    void cleanupTestCase() { m_servidor.reset(); }

    // Duas estações abrindo, preenchendo, gravando e abandonando OS e vendas intercaladas: nada se
    // junta, nada some, números sem buracos, e a limpeza de uma não toca no aberto da outra.
    void duasEstacoesIntercaladas()
    {
        const QString base = novaBase(QStringLiteral("INTERCALADAS.FDB"));
        QVERIFY(!base.isEmpty());
        auto amb = conferencia(base);
        amb->exec("INSERT INTO ESTOQUE (PRODUTO, UN, QTDE_ATUAL, VALOR_VENDA) VALUES ('CAPA', 'UN', 1000, 10)");
        const int produto = amb->valor("SELECT MAX(CDCONTROLE) FROM ESTOQUE").toInt();
        const int pontos = amb->valor("SELECT COUNT(*) FROM CHECKLIST_PADRAO").toInt();
        Estacao a(base, QStringLiteral("BALCAO-1"));
        Estacao b(base, QStringLiteral("BALCAO-2"));
        QVERIFY(a.pronta());
        QVERIFY(b.pronta());

        TEsperado ordens, vendas;
        QMap<int, QString> checklist; // OS com checklist -> estação que o gerou
        double qtdeVendida = 0;
        const QString ok = QStringLiteral("OK");
        for (int volta = 0; volta < 12; ++volta) {
            if (volta % 4 == 3) {
                // A começa uma OS e uma venda e desiste; o número volta para a próxima
                const int os = a.numero("nova_os");
                QCOMPARE(a.comando(QStringLiteral("servico_os %1 1").arg(os)), ok);
                QCOMPARE(a.comando(QStringLiteral("checklist_os %1").arg(os)), ok);
                const int venda = a.numero("nova_venda");
                QCOMPARE(a.comando(QStringLiteral("item_venda %1 %2 1 1").arg(venda).arg(produto)), ok);
                QCOMPARE(a.comando("limpa_os"), ok);
                QCOMPARE(a.comando("limpa_venda"), ok);
                QCOMPARE(a.numero("nova_os"), os);
                QCOMPARE(a.numero("nova_venda"), venda);
            }
            const int osA = a.numero("nova_os");
            const int osB = b.numero("nova_os");
            QVERIFY(osA > 0 && osB > 0 && osA != osB);
            QCOMPARE(a.numero("nova_os"), osA); // "Nova OS" duas vezes: o mesmo número
            const int vA = a.numero("nova_venda");
            const int vB = b.numero("nova_venda");
            QVERIFY(vA > 0 && vB > 0 && vA != vB);

            // linhas intercaladas, valores diferentes por estação e por volta
            const double base1 = 100 + volta, base2 = 200 + volta;
            QCOMPARE(a.comando(QStringLiteral("servico_os %1 %2").arg(osA).arg(base1)), ok);
            QCOMPARE(b.comando(QStringLiteral("servico_os %1 %2").arg(osB).arg(base2)), ok);
            QCOMPARE(a.comando(QStringLiteral("item_venda %1 %2 %3 1").arg(vA).arg(produto).arg(base1)), ok);
            QCOMPARE(b.comando(QStringLiteral("item_venda %1 %2 %3 2").arg(vB).arg(produto).arg(base2)), ok);
            QCOMPARE(b.comando(QStringLiteral("servico_os %1 %2").arg(osB).arg(base2 + 0.5)), ok);
            QCOMPARE(a.comando(QStringLiteral("servico_os %1 %2").arg(osA).arg(base1 + 0.25)), ok);
            QCOMPARE(a.comando(QStringLiteral("item_venda %1 %2 %3 3").arg(vA).arg(produto).arg(base1 + 0.5)), ok);
            Estacao& comChecklist = volta % 2 ? a : b;
            const int osChecklist = volta % 2 ? osA : osB;
            QCOMPARE(comChecklist.comando(QStringLiteral("checklist_os %1").arg(osChecklist)), ok);
            checklist[osChecklist] = volta % 2 ? QStringLiteral("BALCAO-1") : QStringLiteral("BALCAO-2");
            ordens[osA] = {base1, base1 + 0.25};
            ordens[osB] = {base2, base2 + 0.5};
            vendas[vA] = {base1, base1 + 0.5};
            vendas[vB] = {base2};
            qtdeVendida += 1 + 3 + 2;

            // quem grava primeiro alterna; depois de gravar, fecha a tela (limpa) com a outra aberta
            Estacao& primeira = volta % 2 ? b : a;
            Estacao& segunda = volta % 2 ? a : b;
            const int osPrimeira = volta % 2 ? osB : osA, osSegunda = volta % 2 ? osA : osB;
            const int vPrimeira = volta % 2 ? vB : vA, vSegunda = volta % 2 ? vA : vB;
            QCOMPARE(primeira.comando(QStringLiteral("gravar_os %1").arg(osPrimeira)), ok);
            QCOMPARE(primeira.comando("limpa_os"), ok);
            QCOMPARE(primeira.comando(QStringLiteral("gravar_venda %1").arg(vPrimeira)), ok);
            QCOMPARE(primeira.comando("limpa_venda"), ok);
            QCOMPARE(segunda.comando(QStringLiteral("total_venda %1").arg(vSegunda)),
                     QStringLiteral("OK ") +
                         QString::number(vSegunda == vA ? base1 + 3 * (base1 + 0.5) : 2 * base2, 'f', 2));
            QCOMPARE(segunda.comando(QStringLiteral("gravar_os %1").arg(osSegunda)), ok);
            QCOMPARE(segunda.comando(QStringLiteral("gravar_venda %1").arg(vSegunda)), ok);
        }
        QCOMPARE(a.comando("limpa_os"), ok);
        QCOMPARE(b.comando("limpa_venda"), ok);

        // números sem buracos: 1..N
        QCOMPARE(ordens.lastKey(), ordens.size());
        QCOMPARE(vendas.lastKey(), vendas.size());
        conferirGravadas(*amb, "ORDEM_SERVICO", "ITENS_ORDEM_SERVICO", "NROS", "VALOR", ordens);
        conferirGravadas(*amb, "VENDA", "ITENS_VENDA", "NRVENDA", "VALOR_PRODUTO", vendas);
        // o total de cada OS é o das suas linhas; as linhas são da estação que gravou a OS
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM ORDEM_SERVICO OS WHERE OS.VALOR_TOTAL <> "
                            "(SELECT SUM(I.VALOR) FROM ITENS_ORDEM_SERVICO I WHERE I.NROS = OS.NROS)")
                     .toInt(),
                 0);
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO I JOIN ORDEM_SERVICO OS ON OS.NROS = I.NROS "
                            "WHERE I.COMPUTADOR IS DISTINCT FROM OS.COMPUTADOR")
                     .toInt(),
                 0);
        for (auto it = checklist.cbegin(); it != checklist.cend(); ++it)
            QCOMPARE(amb->valor("SELECT COUNT(*) FROM CHECKLIST_ENTRADA_OS WHERE NROS = :N AND COMPUTADOR = :C",
                                {{"N", it.key()}, {"C", it.value()}})
                         .toInt(),
                     pontos);
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM CHECKLIST_ENTRADA_OS").toInt(), pontos * checklist.size());
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM NUMEROS_RESERVADOS").toInt(), 0);
        QCOMPARE(amb->valor("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = :P", {{"P", produto}}).toDouble(),
                 1000 - qtdeVendida);
    }

    // As duas pedem número no mesmo instante, muitas vezes: a base decide, nunca o mesmo número.
    // O cliente gravado numa estação é achado pela busca por trecho da outra assim que a gravação
    // termina (o índice da busca é gravado na mesma transação); a troca de nome também.
    void clienteGravadoNumaEstacaoAchadoNaOutra()
    {
        const QString base = novaBase(QStringLiteral("BUSCA.FDB"));
        QVERIFY(!base.isEmpty());
        Estacao a(base, QStringLiteral("BALCAO-1"));
        Estacao b(base, QStringLiteral("BALCAO-2"));
        QVERIFY(a.pronta());
        QVERIFY(b.pronta());
        QCOMPARE(b.comando(QStringLiteral("buscar_cliente QUIRINO")), QStringLiteral("OK"));
        QCOMPARE(a.comando(QStringLiteral("gravar_cliente ANA QUIRINO DE ABREU")), QStringLiteral("OK"));
        QCOMPARE(b.comando(QStringLiteral("buscar_cliente QUIRINO")), QStringLiteral("OK ANA QUIRINO DE ABREU"));
        QCOMPARE(b.comando(QStringLiteral("gravar_cliente JOSE QUIRINO")), QStringLiteral("OK"));
        QCOMPARE(a.comando(QStringLiteral("buscar_cliente UIRIN")),
                 QStringLiteral("OK ANA QUIRINO DE ABREU|JOSE QUIRINO"));

        auto amb = conferencia(base);
        amb->exec("UPDATE CLIENTES SET NOME = 'JOSE QUEIROZ' WHERE NOME = 'JOSE QUIRINO'");
        QCOMPARE(a.comando(QStringLiteral("buscar_cliente QUIRINO")), QStringLiteral("OK ANA QUIRINO DE ABREU"));
        QCOMPARE(b.comando(QStringLiteral("buscar_cliente QUEIROZ")), QStringLiteral("OK JOSE QUEIROZ"));
    }

    void disputaPeloMesmoNumero()
    {
        const QString base = novaBase(QStringLiteral("DISPUTA.FDB"));
        QVERIFY(!base.isEmpty());
        Estacao a(base, QStringLiteral("BALCAO-1"));
        Estacao b(base, QStringLiteral("BALCAO-2"));
        QVERIFY(a.pronta() && b.pronta());
        for (const QString& tipo : {QStringLiteral("os"), QStringLiteral("venda")}) {
            for (int vez = 0; vez < 25; ++vez) {
                a.enviar("nova_" + tipo);
                b.enviar("nova_" + tipo);
                const QString ra = a.resposta(), rb = b.resposta();
                QVERIFY2(ra != rb, qPrintable(ra));
                if (QSet<QString>({ra, rb}) != QSet<QString>({QStringLiteral("OK 1"), QStringLiteral("OK 2")})) {
                    // o que ficou reservado, lido por inteiro e pelo índice da estação
                    auto amb = conferencia(base);
                    for (const char* sql : {"SELECT TIPO || ' ' || NUMERO || ' ' || COMPUTADOR FROM NUMEROS_RESERVADOS "
                                            "WHERE TIPO || '' <> ''",
                                            "SELECT TIPO || ' ' || NUMERO || ' ' || COMPUTADOR FROM NUMEROS_RESERVADOS "
                                            "WHERE TIPO IN ('OS', 'VD') AND COMPUTADOR STARTING WITH 'BALCAO'"})
                        for (const QSqlRecord& r : amb->registros(QString::fromLatin1(sql)))
                            qWarning("%s, volta %d: %s", qPrintable(tipo), vez, qPrintable(r.value(0).toString()));
                }
                QCOMPARE(QSet<QString>({ra, rb}), QSet<QString>({QStringLiteral("OK 1"), QStringLiteral("OK 2")}));
                const QString limpa = tipo == QLatin1String("os") ? QStringLiteral("limpa_os") : "limpa_venda";
                a.enviar(limpa);
                b.enviar(limpa);
                QCOMPARE(a.resposta(), QStringLiteral("OK"));
                QCOMPARE(b.resposta(), QStringLiteral("OK"));
            }
        }
    }

    // Duas estações baixando o mesmo produto ao mesmo tempo: a que esbarra na outra refaz a gravação.
    void conflitoNoEstoqueERefeito()
    {
        const QString base = novaBase(QStringLiteral("CONFLITO.FDB"));
        QVERIFY(!base.isEmpty());
        auto amb = conferencia(base);
        amb->exec("INSERT INTO ESTOQUE (PRODUTO, UN, QTDE_ATUAL, VALOR_VENDA) VALUES ('CABO', 'UN', 50, 20)");
        const int produto = amb->valor("SELECT MAX(CDCONTROLE) FROM ESTOQUE").toInt();
        Estacao a(base, QStringLiteral("BALCAO-1"));
        QVERIFY(a.pronta());
        const int venda = a.numero("nova_venda");
        QCOMPARE(a.comando(QStringLiteral("item_venda %1 %2 20 2").arg(venda).arg(produto)), QStringLiteral("OK"));

        // outra transação mexe no mesmo produto e ainda não terminou
        QSqlDatabase db = amb->modulo()->ConexaoFD();
        QVERIFY(db.transaction());
        QSqlQuery entrada(db);
        QVERIFY(entrada.exec(
            QStringLiteral("UPDATE ESTOQUE SET QTDE_ATUAL = QTDE_ATUAL + 5 WHERE CDCONTROLE = %1").arg(produto)));
        a.enviar(QStringLiteral("gravar_venda %1").arg(venda));
        // só solta quando a gravação da venda já está parada, esperando pelo produto
        auto vigia = conferencia(base);
        QVERIFY(esperar([&] {
            return vigia
                       ->valor("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                               "MON$SQL_TEXT STARTING WITH 'INSERT INTO VENDA'")
                       .toInt() > 0;
        }));
        QVERIFY(db.commit());
        QCOMPARE(a.resposta(), QStringLiteral("OK"));
        QCOMPARE(amb->valor("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = :P", {{"P", produto}}).toDouble(), 53.0);
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM VENDA").toInt(), 1);
    }

    // Servidor derrubado com SIGKILL no meio do trabalho e religado: o que foi confirmado está lá,
    // a estação avisa em português, a operação que falhou não é repetida e tudo volta depois.
    void servidorDerrubadoNoMeioDoTrabalho()
    {
        const QString base = novaBase(QStringLiteral("QUEDA.FDB"));
        QVERIFY(!base.isEmpty());
        const QString ok = QStringLiteral("OK");
        {
            auto amb = conferencia(base);
            amb->exec("INSERT INTO ESTOQUE (PRODUTO, UN, QTDE_ATUAL, VALOR_VENDA) VALUES ('CAPA', 'UN', 10, 5)");
        }
        Estacao a(base, QStringLiteral("BALCAO-1"));
        Estacao b(base, QStringLiteral("BALCAO-2"));
        QVERIFY(a.pronta() && b.pronta());
        const int gravada = a.numero("nova_os");
        QCOMPARE(a.comando(QStringLiteral("servico_os %1 10").arg(gravada)), ok);
        QCOMPARE(a.comando(QStringLiteral("gravar_os %1").arg(gravada)), ok);
        const int venda = a.numero("nova_venda");
        QCOMPARE(a.comando(QStringLiteral("item_venda %1 1 5 2").arg(venda)), ok);
        QCOMPARE(a.comando(QStringLiteral("gravar_venda %1").arg(venda)), ok);
        const int aberta = a.numero("nova_os");
        QCOMPARE(a.comando(QStringLiteral("servico_os %1 1").arg(aberta)), ok);

        // muitas linhas, uma transação cada; o servidor cai no meio
        a.enviar(QStringLiteral("lote_os %1 1000000").arg(aberta));
        {
            auto vigia = conferencia(base);
            QVERIFY(esperar([&] {
                return vigia->valor("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO WHERE DEFEITO = 'LOTE'").toInt() >= 20;
            }));
            m_servidor->matar();
        }
        const QString queda = a.resposta();
        QVERIFY2(queda.startsWith(QLatin1String("PERDIDA ")), qPrintable(queda));
        QVERIFY2(queda.contains(QStringLiteral("A conexão com o banco de dados foi perdida")), qPrintable(queda));
        const int feitas = queda.section(QLatin1Char(' '), 1, 1).toInt();
        QVERIFY(feitas > 0);

        // com o servidor fora, cada operação avisa e nada é gravado
        const QString semServidor = a.comando(QStringLiteral("servico_os %1 7").arg(aberta));
        QVERIFY2(semServidor.startsWith(QStringLiteral("PERDIDA 0 A conexão com o banco de dados foi perdida")),
                 qPrintable(semServidor));

        QString erro;
        QVERIFY2(m_servidor->iniciar(erro), qPrintable(erro));
        QCOMPARE(a.comando(QStringLiteral("servico_os %1 99").arg(aberta)), ok);
        QCOMPARE(a.comando(QStringLiteral("gravar_os %1").arg(aberta)), ok);
        // a estação parada durante a queda descobre na primeira operação, avisa, e a seguinte funciona
        QVERIFY(b.comando("nova_venda").startsWith(QLatin1String("PERDIDA 0 ")));
        QCOMPARE(b.numero("nova_venda"), venda + 1);

        auto amb = conferencia(base);
        QCOMPARE(amb->valor("SELECT VALOR_TOTAL FROM ORDEM_SERVICO WHERE NROS = :N", {{"N", gravada}}).toDouble(),
                 10.0);
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = :N", {{"N", venda}}).toInt(), 1);
        QCOMPARE(amb->valor("SELECT QTDE_ATUAL FROM ESTOQUE").toDouble(), 8.0);
        // do lote: as confirmadas estão todas lá, em sequência; só a que estava no ar pode ter
        // sido confirmada sem a resposta chegar
        const int lote =
            amb->valor("SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO WHERE NROS = :N AND DEFEITO = 'LOTE'", {{"N", aberta}})
                .toInt();
        QVERIFY2(lote == feitas || lote == feitas + 1, qPrintable(QStringLiteral("%1 de %2").arg(lote).arg(feitas)));
        QCOMPARE(amb->valor("SELECT MAX(VALOR) FROM ITENS_ORDEM_SERVICO WHERE NROS = :N AND DEFEITO = 'LOTE'",
                            {{"N", aberta}})
                     .toInt(),
                 lote);
        QCOMPARE(amb->valor("SELECT LIST(VALOR, ';') FROM (SELECT VALOR FROM ITENS_ORDEM_SERVICO WHERE NROS = :N "
                            "AND DEFEITO <> 'LOTE' ORDER BY CDCONTROLE)",
                            {{"N", aberta}})
                     .toString(),
                 QStringLiteral("1.00;99.00"));
        QCOMPARE(amb->valor("SELECT VALOR_TOTAL FROM ORDEM_SERVICO WHERE NROS = :N", {{"N", aberta}}).toDouble(),
                 1 + 99 + lote * (lote + 1) / 2.0);
    }
};

REGISTRAR_TESTE(TesteServidorFirebird)
#include "tst_servidor_firebird.moc"
