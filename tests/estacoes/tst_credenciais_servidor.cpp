// Servidor preparado por tools/preparar_servidor.sh: o programa conecta com o usuário e o papel
// da loja (lidos do Config.ini, senha cifrada), todas as operações funcionam, e DDL, outra base e o
// desligamento pelos serviços são recusados. Usa o servidor de teste da porta 3051; sem root, pula.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <unistd.h>

#include "core/u_Backup.h"
#include "core/u_ContagemLinhas.h"
#include "core/u_Relogio.h"
#include "core/u_Dataset.h"
#include "core/u_ModuloDados.h"
#include "support/suporte.h"
#include "util/u_alicerce_com.h"

namespace {
const QString kServidor = QStringLiteral("127.0.0.1/3051");
const QString kSenhaSysdba = QStringLiteral("tulipvane"); // a do servidor de teste (firebird.sh)

QProcessEnvironment ambienteSysdba()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), kSenhaSysdba);
    return ambiente;
}

// Valor de uma chave nas linhas que o preparo mostrou, dentro da seção
QString chave(const QStringList& linhas, const QString& secao, const QString& nome)
{
    bool dentro = false;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1Char('[')))
            dentro = l == QLatin1Char('[') + secao + QLatin1Char(']');
        else if (dentro && l.startsWith(nome + QLatin1Char('=')))
            return l.mid(nome.size() + 1);
    }
    return QString();
}
} // namespace

class TesteCredenciaisServidor : public QObject
{
    Q_OBJECT
    QString m_pararServidor;
    std::unique_ptr<QTemporaryDir> m_pasta;
    QString m_base;       // caminho no servidor
    QStringList m_linhas; // o que preparar_servidor.sh mostrou
    QString m_conf;

    // Roda o preparo (sem reiniciar o servidor de teste; o firebird.conf é uma cópia)
    int preparar(QString* saida, const QStringList& opcoes = {})
    {
        QProcess p;
        QProcessEnvironment ambiente = ambienteSysdba();
        ambiente.insert(QStringLiteral("OSV_FB_CONF"), m_conf);
        ambiente.insert(QStringLiteral("OSV_FB_SERVIDOR"), kServidor);
        ambiente.insert(QStringLiteral("OSV_FB_REINICIAR"), QStringLiteral("nao"));
        ambiente.insert(QStringLiteral("OSV_BUILD"), QStringLiteral(OSV_PASTA_COMPILACAO));
        p.setProcessEnvironment(ambiente);
        p.start(AmbienteTeste::pastaFontes() + QStringLiteral("/tools/preparar_servidor.sh"),
                QStringList{m_base, kServidor} + opcoes);
        p.waitForFinished(180000);
        *saida = QString::fromUtf8(p.readAllStandardOutput());
        const QString erros = QString::fromUtf8(p.readAllStandardError());
        if (p.exitCode() != 0)
            qWarning("%s", qPrintable(erros));
        return p.exitCode();
    }
    // O módulo de dados com o Config.ini que o preparo mostrou
    std::unique_ptr<AmbienteTeste> estacao()
    {
        OpcoesAmbiente op;
        op.criarModulo = false;
        auto amb = std::make_unique<AmbienteTeste>(op);
        QStringList config{QStringLiteral("[CONEXAO]")};
        for (const QString& c :
             {QStringLiteral("StrCon"), QStringLiteral("Usuario"), QStringLiteral("Senha"), QStringLiteral("Papel")})
            config << c + QLatin1Char('=') + chave(m_linhas, QStringLiteral("CONEXAO"), c);
        config << QStringLiteral("Modulo=C0M_ORDEM_DE_SERVICO");
        amb->escreverConfig(config);
        if (!amb->criarModulo())
            qFatal("a estação não conectou: %s", qPrintable(amb->dialogos().ultimaMensagem()));
        return amb;
    }
    TOrigemBackup origem(const QString& secao, const QString& papel)
    {
        TOrigemBackup o;
        o.local = kServidor + QLatin1Char(':') + m_base;
        o.usuario = chave(m_linhas, secao, QStringLiteral("Usuario"));
        o.senha = Crypt(QStringLiteral("D"), chave(m_linhas, secao, QStringLiteral("Senha")));
        o.papel = papel;
        return o;
    }

private slots:
    void initTestCase()
    {
        if (getuid() != 0)
            QSKIP("o servidor Firebird de teste só sobe como root (tools/servicos_teste/firebird.sh)");
        QProcess script;
        script.start(AmbienteTeste::pastaFontes() + QStringLiteral("/tools/servicos_teste/firebird.sh"),
                     {QStringLiteral("iniciar")});
        script.waitForFinished(60000);
        m_pararServidor = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
        m_pasta = std::make_unique<QTemporaryDir>();
        m_base = m_pasta->filePath(QStringLiteral("loja/BASE.FDB"));
        QDir().mkpath(m_pasta->filePath(QStringLiteral("loja")));
        m_conf = m_pasta->filePath(QStringLiteral("firebird.conf"));
        QFile conf(m_conf);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("RemoteBindAddress = localhost\n#WireCrypt = Enabled\n");
        conf.close();
        // os usuários são do servidor inteiro: um teste anterior pode tê-los deixado
        QString saida;
        QCOMPARE(preparar(&saida, {QStringLiteral("--nova-senha")}), 0);
        m_linhas = saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(chave(m_linhas, QStringLiteral("CONEXAO"), QStringLiteral("Usuario")), QStringLiteral("OSVENDAS"));
        QVERIFY(!chave(m_linhas, QStringLiteral("BACKUP"), QStringLiteral("Senha")).isEmpty());
    }
    void cleanupTestCase()
    {
        if (!m_pararServidor.isEmpty() && m_pararServidor != QLatin1String("true"))
            QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), m_pararServidor});
    }

    // O preparo: base do usuário firebird só para o dono, conexão criptografada no endereço dado,
    // senha no Config.ini só cifrada.
    void preparoDoServidor()
    {
        QCOMPARE(QFileInfo(m_base).permissions() &
                     ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFileDevice::Permissions());
        QFile conf(m_conf);
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(conf.readAll());
        QVERIFY(texto.contains(QStringLiteral("\nWireCrypt = Required\n")));
        QVERIFY(texto.startsWith(QStringLiteral("RemoteBindAddress = 127.0.0.1\n")));
        const QString cifrada = chave(m_linhas, QStringLiteral("CONEXAO"), QStringLiteral("Senha"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{34,}$")).match(cifrada).hasMatch());
        QVERIFY(Crypt(QStringLiteral("D"), cifrada).size() >= 16);
    }

    // Com o usuário da loja, as operações do programa funcionam (gatilhos, geradores, visões).
    void operacoesDoProgramaFuncionam()
    {
        auto amb = estacao();
        auto* dm = amb->modulo();
        QVERIFY(!dm->vp_senha_padrao);
        QCOMPARE(amb->valor("SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE").toString(), QStringLiteral("OSVENDAS"));
        QCOMPARE(amb->valor("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE").toString(),
                 QStringLiteral("OSVENDAS_PROGRAMA"));
        // dos usuários do servidor, só enxerga a si mesmo
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM SEC$USERS").toInt(), 1);

        dm->GravarCliente("ANA SOUZA", "RUA A", "10", "CENTRO", 0, "(11)99999-0000", "", "", "", "");
        const int cliente = amb->valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
        const int os = dm->NumeroNovaOS();
        dm->GravarServicodaOS("TELA", "TROCA DE TELA", 150, "ANA", os);
        dm->GravarOS(os, cliente, Hoje().toString("dd/MM/yyyy"), "Aberta", "C", "MARCA", "MODELO", "", "", "N", "N",
                     "N", "N", "N", "N", "N", "N", "N", "N", 0, "", "", "", "", "", "ANA", "", QByteArray());
        dm->GravarEstoque("CAPA", "UN", 5, 20, "", "789000000001", 0);
        const int produto = amb->valor("SELECT MAX(CDCONTROLE) FROM ESTOQUE").toInt();
        dm->LancarEntradaEstoque(produto, 8, 3, Hoje());
        const int venda = dm->GerarNrodaVenda();
        dm->Gravar_Itens_da_Venda(venda, produto, 20, 2);
        dm->Gravar_Venda(venda, Hoje(), "ANA SOUZA", cliente, "PRAZO", 0);
        const int conta = amb->valor("SELECT MAX(CDCONTROLE) FROM RECEBER").toInt();
        QVERIFY(conta > 0);
        dm->QuitartotalReceber(conta);
        dm->CadastrarFornecedor("PECAS LTDA", "", "", "", "", "", "", "", "");
        dm->GravarPedidodeCompra(cliente, Hoje().toString("dd/MM/yyyy"), "MARCA", "MODELO", "", "N", "PENDENTE");
        dm->GravarServico("BATERIA", 80);
        dm->InserirItemCheckList("TELA RISCADA");
        dm->GerarCheckList_para_OS(os);
        dm->Relatorio_fechamento(Hoje(), Hoje());
        QCOMPARE(amb->valor("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = :C", {{"C", produto}}).toDouble(), 6.0);
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM V_IMPRESSAO_OS WHERE NROS = :N", {{"N", os}}).toInt(), 1);

        // cada tabela: ler, alterar e apagar são permitidos ao papel (nada é tocado: WHERE 1 = 0)
        QString erro;
        const auto tabelas = ContarLinhasDasTabelas(dm->OrigemDoBackup(), &erro);
        QCOMPARE(erro, QString());
        QVERIFY(tabelas.size() > 10);
        for (auto it = tabelas.cbegin(); it != tabelas.cend(); ++it) {
            const QString t = it.key();
            amb->exec(QStringLiteral("DELETE FROM \"%1\" WHERE 1 = 0").arg(t));
        }
    }

    // DDL, usuários e direitos: recusados ao programa.
    void recusados_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("criar tabela") << "CREATE TABLE INTRUSA (A INTEGER)";
        QTest::newRow("apagar tabela") << "DROP TABLE CIDADES";
        QTest::newRow("alterar tabela") << "ALTER TABLE CLIENTES ADD INTRUSA INTEGER";
        QTest::newRow("apagar gatilho") << "DROP TRIGGER TRG_NAO_EXISTE_MAS_SERIA_DDL";
        QTest::newRow("criar usuário") << "CREATE USER INTRUSO PASSWORD 'x1234567'";
        QTest::newRow("dar direitos") << "GRANT RDB$ADMIN TO USER OSVENDAS";
    }
    void recusados()
    {
        QFETCH(QString, comando);
        auto amb = estacao();
        QVERIFY_THROWS_EXCEPTION(EErroBanco, amb->exec(comando));
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'INTRUSA'").toInt(), 0);
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'INTRUSA'").toInt(), 0);
    }

    // Outra base do mesmo servidor: o usuário da loja não lê nada dela.
    void outraBaseRecusada()
    {
        const QString outra = m_pasta->filePath(QStringLiteral("outra/OUTRA.FDB"));
        QDir().mkpath(m_pasta->filePath(QStringLiteral("outra")));
        QProcess criar;
        criar.setProcessEnvironment(ambienteSysdba());
        criar.start(AmbienteTeste::pastaFontes() + QStringLiteral("/tools/criar_base.sh"),
                    {kServidor + QLatin1Char(':') + outra});
        criar.waitForFinished(120000);
        QCOMPARE(criar.exitCode(), 0);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("outra"));
            const TOrigemBackup o = origem(QStringLiteral("CONEXAO"), QStringLiteral("OSVENDAS_PROGRAMA"));
            db.setDatabaseName(kServidor + QLatin1Char(':') + outra);
            db.setUserName(o.usuario);
            db.setPassword(o.senha);
            db.setConnectOptions(QStringLiteral("ISC_DPB_SQL_ROLE_NAME=OSVENDAS_PROGRAMA"));
            if (db.open()) {
                QSqlQuery q(db);
                QVERIFY(!q.exec(QStringLiteral("SELECT COUNT(*) FROM CIDADES")));
                QVERIFY2(q.lastError().text().contains(QStringLiteral("no permission")),
                         qPrintable(q.lastError().text()));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outra"));
    }

    // Desligar a base pelos serviços: recusado ao usuário da loja; a base segue no ar.
    void desligarPelosServicosRecusado()
    {
        const TOrigemBackup o = origem(QStringLiteral("CONEXAO"), QString());
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("ISC_USER"), o.usuario);
        ambiente.insert(QStringLiteral("ISC_PASSWORD"), o.senha);
        p.setProcessEnvironment(ambiente);
        for (const QString& papel : {QString(), QStringLiteral("OSVENDAS_PROGRAMA"), QStringLiteral("RDB$ADMIN")}) {
            QStringList args{kServidor + QStringLiteral(":service_mgr")};
            if (!papel.isEmpty())
                args << QStringLiteral("-role") << papel;
            args << QStringLiteral("action_properties") << QStringLiteral("dbname") << m_base
                 << QStringLiteral("prp_shutdown_mode") << QStringLiteral("prp_sm_full")
                 << QStringLiteral("prp_force_shutdown") << QStringLiteral("0");
            p.start(QStringLiteral("fbsvcmgr"), args);
            p.waitForFinished(60000);
            const QString saida = QString::fromUtf8(p.readAll());
            QVERIFY2(p.exitCode() != 0, qPrintable(papel + QLatin1Char(' ') + saida));
        }
        auto amb = estacao();
        QVERIFY(amb->valor("SELECT COUNT(*) FROM CIDADES").toInt() > 0);
    }

    // O backup no servidor: com o usuário do backup sai verificado; com o do programa é recusado.
    void backupNoServidor()
    {
        const QString pasta = m_pasta->filePath(QStringLiteral("backups"));
        auto amb = estacao(); // com a base aberta por uma estação
        const TResultadoBackup r =
            FazerBackupVerificado(pasta, origem(QStringLiteral("BACKUP"), QStringLiteral("RDB$ADMIN")));
        QVERIFY2(r.verificado, qPrintable(r.erro));
        QVERIFY(r.linhas.value("CIDADES") > 0);
        const TResultadoBackup negado =
            FazerBackupVerificado(pasta, origem(QStringLiteral("CONEXAO"), QStringLiteral("OSVENDAS_PROGRAMA")));
        QVERIFY(!negado.verificado);
        QVERIFY2(negado.erro.startsWith(QStringLiteral("O backup falhou: ")), qPrintable(negado.erro));
        QCOMPARE(CopiasVerificadas(pasta), QStringList{r.arquivo});
    }

    // SQL como o dono da base (o isql do servidor); devolve o que o isql escreveu.
    QString comoDono(const QByteArray& sql)
    {
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                    QStringLiteral("-password"), kSenhaSysdba, kServidor + QLatin1Char(':') + m_base});
        isql.write(sql);
        isql.closeWriteChannel();
        isql.waitForFinished(120000);
        return QString::fromUtf8(isql.readAll());
    }

    // A fila da busca e a lista de vendas pelo nome vêm de migrações: depois de uma atualização o
    // papel do programa já grava clientes e vendas (os gatilhos escrevem na fila) e usa os
    // procedimentos novos, sem esperar alguém rodar o preparo de novo.
    void migracoesDaBuscaDaoDireitosAoPapel()
    {
        // a base como logo depois das mudanças de 0010 a 0012, sem os direitos do papel
        comoDono("REVOKE ALL ON BUSCA_PENDENTES FROM ROLE OSVENDAS_PROGRAMA;\n"
                 "REVOKE EXECUTE ON PROCEDURE BUSCA_PENDENTES_GRAVAR FROM ROLE OSVENDAS_PROGRAMA;\n"
                 "REVOKE EXECUTE ON PROCEDURE VENDAS_POR_CLIENTE FROM ROLE OSVENDAS_PROGRAMA;\nCOMMIT;\n");
        {
            auto amb = estacao();
            QVERIFY_THROWS_EXCEPTION(EErroBanco, amb->modulo()->GravarCliente("SEM DIREITO", "", "", "", 0, "", "",
                                                                              "", "", ""));
        }
        // as migrações de novo, como o programa as aplicaria (cada uma pode rodar de novo)
        for (const char* m : {"0010_busca_fila", "0011_vendas_por_nome", "0012_direitos_vendas_por_nome"}) {
            QFile f(AmbienteTeste::pastaFontes() + QStringLiteral("/db/migracoes/%1.sql").arg(QLatin1String(m)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            comoDono(f.readAll() + "\nCOMMIT;\n");
        }
        auto amb = estacao();
        auto* dm = amb->modulo();
        dm->GravarCliente("BEATRIZ NOVAES", "", "", "", 0, "", "", "", "", "");
        const int venda = dm->GerarNrodaVenda();
        dm->Gravar_Venda(venda, Hoje(), "BEATRIZ NOVAES", 0, "DINHEIRO", 0);
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM VENDAS_POR_CLIENTE('NOVAES', NULL, NULL)").toInt(), 1);
        QVERIFY(amb->passarFilaDaBusca() >= 2);
        dm->BuscarCliente(QStringLiteral("NOVAES"));
        QCOMPARE(dm->Qry_Clientes->registros(), 1);
    }

    // Objeto novo de uma migração: rodar o preparo de novo dá os direitos e mantém as senhas.
    void preparoDeNovoDaDireitosAosObjetosNovos()
    {
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                    QStringLiteral("-password"), kSenhaSysdba, kServidor + QLatin1Char(':') + m_base});
        isql.write("CREATE TABLE TABELA_NOVA (A INTEGER); COMMIT;\n");
        isql.closeWriteChannel();
        isql.waitForFinished(60000);
        {
            auto amb = estacao();
            QVERIFY_THROWS_EXCEPTION(EErroBanco, amb->exec("INSERT INTO TABELA_NOVA (A) VALUES (1)"));
        }
        QString saida;
        QCOMPARE(preparar(&saida), 0);
        QVERIFY2(saida.contains(QStringLiteral("Direitos atualizados")), qPrintable(saida));
        auto amb = estacao(); // a senha de antes continua valendo
        amb->exec("INSERT INTO TABELA_NOVA (A) VALUES (1)");
        QCOMPARE(amb->valor("SELECT COUNT(*) FROM TABELA_NOVA").toInt(), 1);
    }

    // Config.ini sem usuário num servidor antigo: conecta com a senha de fábrica e avisa.
    void semUsuarioUsaASenhaAntiga()
    {
        OpcoesAmbiente op;
        op.criarModulo = false;
        AmbienteTeste amb(op);
        amb.escreverConfig({"[CONEXAO]", "StrCon=" + kServidor + ":" + m_base});
        QVERIFY2(amb.criarModulo(), qPrintable(amb.dialogos().ultimaMensagem()));
        QVERIFY(amb.modulo()->vp_senha_padrao);
        QCOMPARE(amb.valor("SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE").toString(), QStringLiteral("SYSDBA"));
    }
};
REGISTRAR_TESTE(TesteCredenciaisServidor)
#include "tst_credenciais_servidor.moc"
