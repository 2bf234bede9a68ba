// Busca por trecho do nome (índice dos trechos): as mesmas linhas, na mesma ordem, do LIKE.
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QTcpServer>
#include <thread>

#include "core/u_CaixaPesquisa.h"
#include "core/u_Dataset.h"
#include "customers/u_BuscaClientes.h"
#include "customers/u_FilaDaBusca.h"
#include "support/suporte.h"

namespace {
// Nomes como os de um cadastro: prenome, um ou dois sobrenomes, sem repetição. Alguns trechos
// ficam raros, outros comuns, para a busca passar pelos caminhos todos.
const char* const kPrenomes[] = {"MARIA", "JOSÉ",  "ANA",   "JOÃO",    "ANTÔNIO", "FRANCISCA", "CARLOS",
                                 "PAULO", "LUCAS", "LUIZ",  "MARCO",   "MARCOS",  "RAFAELA",   "WAGNER",
                                 "YARA",  "ÍTALO", "KÉZIA", "EDUARDA", "BRUNO",   "CÉLIA"};
const char* const kSobrenomes[] = {"SILVA",   "SANTOS",  "OLIVEIRA", "SOUZA",  "RODRIGUES", "FERREIRA", "ALVES",
                                   "PEREIRA", "LIMA",    "GOMES",    "COSTA",  "RIBEIRO",   "MARTINS",  "CARVALHO",
                                   "XAVIER",  "D'ÁVILA", "QUEIROZ",  "BARROS", "FREITAS",   "AZEVEDO",  "WOLFF"};

// Preenche a base com 'quantos' clientes e 40 fornecedores.
void gerarNomes(AmbienteTeste& amb, int quantos)
{
    const int np = int(std::size(kPrenomes));
    const int ns = int(std::size(kSobrenomes));
    QSet<QString> usados;
    for (int k = 0; usados.size() < quantos; ++k) {
        QString nome = QString::fromUtf8(kPrenomes[(k * 7) % np]) + ' ' + QString::fromUtf8(kSobrenomes[(k * 3) % ns]);
        if (k % 2)
            nome += ' ' + QString::fromUtf8(kSobrenomes[(k * 11 + k / 13) % ns]);
        if (usados.contains(nome))
            nome += ' ' + QString::number(k); // o balconista distingue com um número
        usados.insert(nome);
    }
    QStringList nomes(usados.begin(), usados.end());
    nomes.sort();
    // a ordem de inclusão fica embaralhada (a chave não segue o nome)
    for (int i = 0; i < nomes.size(); ++i)
        std::swap(nomes[i], nomes[(i * 7919) % nomes.size()]);
    for (int i = 0; i < 40; ++i)
        nomes << QStringLiteral("F:%1 %2 LTDA").arg(QString::fromUtf8(kSobrenomes[i % ns])).arg(i);
    // blocos de 200 inclusões por comando (o texto de um comando tem limite)
    for (int de = 0; de < nomes.size(); de += 200) {
        QString bloco = QStringLiteral("EXECUTE BLOCK AS BEGIN\n");
        for (int i = de; i < std::min(de + 200, int(nomes.size())); ++i) {
            QString n = nomes.at(i);
            const bool fornecedor = n.startsWith(QLatin1String("F:"));
            n = n.mid(fornecedor ? 2 : 0).replace('\'', QLatin1String("''"));
            bloco += fornecedor ? QStringLiteral("INSERT INTO FORNECEDOR (RAZAOSOCIAL) VALUES ('%1');\n").arg(n)
                                : QStringLiteral("INSERT INTO CLIENTES (NOME) VALUES ('%1');\n").arg(n);
        }
        amb.exec(bloco + QStringLiteral("END"));
    }
}

QVector<int> chaves(TDataset* d)
{
    QVector<int> c;
    for (const QSqlRecord& r : d->todasAsLinhas())
        c << r.value(QStringLiteral("CDCONTROLE")).toInt();
    return c;
}

QVector<int> chavesDoLike(AmbienteTeste& amb, const QString& tabela, const QString& campo, const QString& texto)
{
    QVector<int> c;
    const QString sql = QStringLiteral("SELECT CDCONTROLE FROM %1 WHERE %2 LIKE :T ORDER BY %2").arg(tabela, campo);
    for (const QSqlRecord& r : amb.registros(sql, {{QStringLiteral("T"), '%' + texto + '%'}}))
        c << r.value(0).toInt();
    return c;
}
// Uma conexão à parte, como a da linha que passa a fila numa estação.
class ConexaoDaFila
{
public:
    ConexaoDaFila(const TOrigemBackup& origem, const QString& nome) : m_nome(nome)
    {
        QString erro;
        m_db = AbrirConexaoAParte(nome, origem, &erro);
        if (!m_db.isOpen())
            qFatal("conexão da fila: %s", qPrintable(erro));
    }
    ~ConexaoDaFila()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
    }
    QSqlDatabase& db() { return m_db; }
    int passar(int bloco = 200)
    {
        QString erro;
        const int feitos = PassarFilaDaBusca(m_db, &erro, bloco);
        if (feitos < 0)
            qWarning("fila: %s", qPrintable(erro));
        return feitos;
    }

private:
    QString m_nome;
    QSqlDatabase m_db;
};

// O índice dos restos tem exatamente um resto por letra (não espaço) de cada nome atual.
void conferirIndiceCompleto(AmbienteTeste& amb)
{
    QCOMPARE(amb.valor("SELECT COUNT(*) FROM BUSCA_PENDENTES").toInt(), 0);
    QCOMPARE(amb.valor("SELECT COUNT(*) FROM BUSCA_SUFIXOS WHERE TABELA = 'C'").toInt(),
             amb.valor("SELECT COALESCE(SUM(CHAR_LENGTH(REPLACE(NOME, ' ', ''))), 0) FROM CLIENTES").toInt());
    QCOMPARE(amb.valor("SELECT COUNT(*) FROM BUSCA_SUFIXOS WHERE TABELA = 'F'").toInt(),
             amb.valor("SELECT COALESCE(SUM(CHAR_LENGTH(REPLACE(RAZAOSOCIAL, ' ', ''))), 0) FROM FORNECEDOR").toInt());
    QCOMPARE(amb.valor("SELECT COUNT(*) FROM BUSCA_SUFIXOS T WHERE NOT EXISTS (SELECT 1 FROM CLIENTES C "
                       "WHERE C.CDCONTROLE = T.CHAVE AND C.NOME = T.NOME) AND T.TABELA = 'C'")
                 .toInt(),
             0);
}

const char* const kTextos[][2] = {{"vazio: todos", ""},
                                  {"uma letra comum", "A"},
                                  {"uma letra rara", "Y"},
                                  {"duas letras comuns", "MA"},
                                  {"duas letras raras", "WO"},
                                  {"duas letras no fim do nome", "FF"},
                                  {"duas letras que não existem", "XQ"},
                                  {"trecho comum", "SOUZA"},
                                  {"trecho raro", "ARCO "},
                                  {"nome pouco comum", "MARCO"},
                                  {"com espaço no meio", "A S"},
                                  {"espaço no fim", "A "},
                                  {"só espaço", " "},
                                  {"acento", "ÍTA"},
                                  {"apóstrofo", "D'Á"},
                                  {"minúsculas não acham", "silva"},
                                  {"não existe", "XQZW"},
                                  {"trechos comuns, nome que não existe", "MARIA SILVA SOUZA"},
                                  {"nome inteiro", "JOSÉ SILVA"},
                                  {"nome trocado, ainda na fila", "TROCADO"},
                                  {"número", "1"},
                                  {"curinga %", "MAR%SOUZA"},
                                  {"curinga _", "M_RIA"},
                                  {"só curinga", "%"}};
} // namespace

// Uma base gerada, a mesma para todos os textos. Os nomes passam pela fila para o índice dos
// restos; depois uns são trocados, outros excluídos e outros incluídos, e ficam na fila: a busca
// junta o índice (com os restos velhos dos trocados e excluídos) e a fila. No fim a fila passa e
// os mesmos textos dão as mesmas linhas só pelo índice.
class TesteBuscaTrechoComoLike : public QObject
{
    Q_OBJECT
    std::unique_ptr<AmbienteTeste> amb;

    void compararComLimitesPequenos(const QString& texto)
    {
        for (const auto& limites : {std::pair{5, 40}, std::pair{50, 150}, std::pair{400, 120}}) {
            for (const auto& [tabela, campo, letra] :
                 {std::tuple{"CLIENTES", "NOME", "C"}, std::tuple{"FORNECEDOR", "RAZAOSOCIAL", "F"}}) {
                QVector<int> achadas;
                for (const QSqlRecord& r :
                     amb->registros(QStringLiteral("SELECT CHAVE FROM BUSCA_TRECHO('%1', :T, %2, %3)")
                                        .arg(QLatin1String(letra))
                                        .arg(limites.first)
                                        .arg(limites.second),
                                    {{QStringLiteral("T"), texto}}))
                    achadas << r.value(0).toInt();
                QVERIFY2(achadas == chavesDoLike(*amb, tabela, campo, texto),
                         qPrintable(QStringLiteral("%1 \"%2\", limites %3/%4")
                                        .arg(tabela, texto)
                                        .arg(limites.first)
                                        .arg(limites.second)));
            }
        }
    }

private slots:
    void initTestCase()
    {
        amb = std::make_unique<AmbienteTeste>();
        gerarNomes(*amb, 3000);
        QVERIFY(amb->passarFilaDaBusca() >= 3040);
        conferirIndiceCompleto(*amb);
        amb->exec("UPDATE CLIENTES SET NOME = 'TROCADO ' || NOME WHERE MOD(CDCONTROLE, 20) = 0");
        amb->exec("UPDATE CLIENTES SET NOME = TRIM(NOME) || ' ' WHERE MOD(CDCONTROLE, 20) = 7");
        amb->exec("DELETE FROM CLIENTES WHERE MOD(CDCONTROLE, 50) = 3");
        amb->exec("UPDATE FORNECEDOR SET RAZAOSOCIAL = 'TROCADO ' || RAZAOSOCIAL WHERE MOD(CDCONTROLE, 4) = 0");
        amb->exec("INSERT INTO CLIENTES (NOME) SELECT 'NOVO ' || NOME FROM CLIENTES WHERE MOD(CDCONTROLE, 30) = 1");
        QVERIFY(amb->valor("SELECT COUNT(*) FROM BUSCA_PENDENTES").toInt() > 300);
    }
    void cleanupTestCase() { amb.reset(); }

    void mesmasLinhasDoLike_data()
    {
        QTest::addColumn<QString>("texto");
        for (const auto& [caso, texto] : kTextos)
            QTest::newRow(caso) << QString::fromUtf8(texto);
        QTest::newRow("maior que o nome") << QString(81, 'A');
    }
    void mesmasLinhasDoLike()
    {
        QFETCH(QString, texto);
        amb->modulo()->BuscarCliente(texto);
        QCOMPARE(chaves(amb->modulo()->Qry_Clientes), chavesDoLike(*amb, "CLIENTES", "NOME", texto));
        amb->modulo()->BuscarFornecedor(texto);
        QCOMPARE(chaves(amb->modulo()->Qry_fornecedores), chavesDoLike(*amb, "FORNECEDOR", "RAZAOSOCIAL", texto));
    }

    // Os mesmos textos com limites pequenos: "poucos" nomes ordenados, o índice do nome que segue
    // até o fim, e o que troca no meio para os restos ordenados depois do último nome lido (os
    // nomes de um prenome ficam juntos, como numa base grande); com a fila vazia, também a lista
    // do começo do texto na ordem do nome.
    void mesmasLinhasComLimitesPequenos_data() { mesmasLinhasDoLike_data(); }
    void mesmasLinhasComLimitesPequenos()
    {
        QFETCH(QString, texto);
        compararComLimitesPequenos(texto);
    }

    // Com a fila passada, os restos velhos saem e os mesmos textos dão as mesmas linhas.
    void depoisDaFilaPassada()
    {
        QVERIFY(amb->passarFilaDaBusca() > 300);
        conferirIndiceCompleto(*amb);
        for (const auto& [caso, texto] : kTextos) {
            const QString t = QString::fromUtf8(texto);
            amb->modulo()->BuscarCliente(t);
            QVERIFY2(chaves(amb->modulo()->Qry_Clientes) == chavesDoLike(*amb, "CLIENTES", "NOME", t), caso);
            amb->modulo()->BuscarFornecedor(t);
            QVERIFY2(chaves(amb->modulo()->Qry_fornecedores) == chavesDoLike(*amb, "FORNECEDOR", "RAZAOSOCIAL", t),
                     caso);
            compararComLimitesPequenos(t);
        }
    }
};

class TesteBuscaTrecho : public QObject
{
    Q_OBJECT
private slots:
    // O índice acompanha inclusão, troca de nome e exclusão feitas por qualquer conexão (outra
    // estação grava direto na tabela), e a busca não repete um nome que tem o trecho duas vezes.
    void acompanhaAsGravacoes()
    {
        AmbienteTeste amb;
        auto* dm = amb.modulo();
        auto buscar = [&](const QString& texto) {
            dm->BuscarCliente(texto);
            QStringList n;
            for (const QSqlRecord& r : dm->Qry_Clientes->todasAsLinhas())
                n << r.value(QStringLiteral("NOME")).toString();
            return n;
        };
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('ANA ANA BANANA')");
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('BRUNO')");
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES (NULL)");
        QCOMPARE(buscar("ANA"), QStringList{"ANA ANA BANANA"});
        QCOMPARE(buscar("NA"), QStringList{"ANA ANA BANANA"});

        amb.exec("UPDATE CLIENTES SET NOME = 'BRUNA' WHERE NOME = 'BRUNO'");
        QCOMPARE(buscar("UNO"), QStringList());
        QCOMPARE(buscar("UNA"), QStringList{"BRUNA"});
        QCOMPARE(buscar("UNA "), QStringList());
        // só o espaço do fim mudou: o LIKE o distingue, a busca também
        amb.exec("UPDATE CLIENTES SET NOME = 'BRUNA ' WHERE NOME = 'BRUNA'");
        QCOMPARE(buscar("UNA "), QStringList{"BRUNA "});
        QCOMPARE(buscar("NA "), (QStringList{"ANA ANA BANANA", "BRUNA "}));
        // mudar outra coluna não mexe nos trechos
        amb.exec("UPDATE CLIENTES SET ENDERECO = 'RUA' WHERE NOME = 'ANA ANA BANANA'");
        QCOMPARE(buscar("BAN"), QStringList{"ANA ANA BANANA"});
        amb.exec("DELETE FROM CLIENTES WHERE NOME = 'ANA ANA BANANA'");
        QCOMPARE(buscar("ANA"), QStringList());
        // tudo isso ainda na fila (o mesmo cliente quatro vezes): passada, sobra só um resto por
        // letra do nome que ficou
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM BUSCA_SUFIXOS").toInt(), 0);
        QCOMPARE(amb.passarFilaDaBusca(), 6);
        conferirIndiceCompleto(amb);
        QCOMPARE(buscar("UNA"), QStringList{"BRUNA "});
    }

    // A linha que o programa inicia no login passa a fila sozinha, na sua conexão.
    void aLinhaDoProgramaPassaAFila()
    {
        AmbienteTeste amb;
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('GERALDO NUNES')");
        amb.exec("INSERT INTO FORNECEDOR (RAZAOSOCIAL) VALUES ('PEÇAS NUNES LTDA')");
        TFilaDaBusca fila(amb.modulo()->OrigemDoBackup(), std::chrono::milliseconds(50));
        fila.iniciar();
        QTRY_COMPARE_WITH_TIMEOUT(amb.valor("SELECT COUNT(*) FROM BUSCA_PENDENTES").toInt(), 0, 10000);
        conferirIndiceCompleto(amb);
        amb.exec("UPDATE CLIENTES SET NOME = 'GERALDO NUNES FILHO'");
        fila.acordar();
        QTRY_COMPARE_WITH_TIMEOUT(amb.valor("SELECT COUNT(*) FROM BUSCA_PENDENTES").toInt(), 0, 10000);
        conferirIndiceCompleto(amb);
    }

    // O servidor aceita a conexão e não responde (a rede caiu no meio): fechar o programa não
    // espera a linha presa no cliente do Firebird.
    void fecharComOServidorMudo()
    {
        QTcpServer mudo;
        QVERIFY(mudo.listen(QHostAddress::LocalHost));
        TOrigemBackup origem;
        origem.local = QStringLiteral("127.0.0.1/%1:/nao/existe/BASE.FDB").arg(mudo.serverPort());
        origem.usuario = QStringLiteral("SYSDBA");
        origem.senha = QStringLiteral("qualquer");
        QElapsedTimer relogio;
        {
            TFilaDaBusca fila(origem, std::chrono::milliseconds(50));
            fila.iniciar();
            QTest::qWait(300); // a linha abriu a conexão e espera a resposta
            relogio.start();
        }
        QVERIFY2(relogio.elapsed() < 10000, qPrintable(QString::number(relogio.elapsed())));
    }

    // Duas estações passam a fila ao mesmo tempo: a segunda para na linha que a primeira tirou
    // (e ainda não confirmou) e nenhum resto fica em dobro.
    void duasEstacoesPassandoAFila()
    {
        AmbienteTeste amb;
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('CARLA DUARTE')");
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('DENISE PRADO')");
        const TOrigemBackup origem = amb.modulo()->OrigemDoBackup();
        ConexaoDaFila primeira(origem, QStringLiteral("fila_1"));
        QVERIFY(primeira.db().transaction());
        {
            QSqlQuery q(primeira.db());
            QVERIFY(q.exec("SELECT FEITOS FROM BUSCA_PENDENTES_GRAVAR(10)") && q.next());
            QCOMPARE(q.value(0).toInt(), 2);
        }
        int daSegunda = 99;
        std::thread outra([&] {
            ConexaoDaFila segunda(origem, QStringLiteral("fila_2"));
            daSegunda = segunda.passar();
        });
        QTest::qWait(300); // a segunda espera pela primeira
        QVERIFY(primeira.db().commit());
        outra.join();
        QVERIFY2(daSegunda <= 0, qPrintable(QString::number(daSegunda)));
        conferirIndiceCompleto(amb);
    }
};

// A caixa de cliente (ordem de serviço, pedido de compra) enquanto se digita: as teclas não esperam
// a busca; ela roda uma vez, com o último texto, e completa o nome achado. Um pedido que ficou velho
// (o texto da caixa foi trocado antes de a busca rodar) não roda nem troca o texto.
class TesteCaixaDeClienteDigitando : public QObject
{
    Q_OBJECT
private slots:
    void umaBuscaComOUltimoTexto()
    {
        AmbienteTeste amb;
        for (const char* nome : {"ANA LUCIA", "MARCIO DIAS", "MARCOS PAULO", "MARIA JOSE"})
            amb.exec("INSERT INTO CLIENTES (NOME) VALUES (:N)", {{"N", QString::fromLatin1(nome)}});
        QWidget janela;
        auto* caixa = new TCaixaPesquisa(&janela);
        LigarBuscaDeClientes(caixa);
        janela.show();
        caixa->editor()->setFocus();
        QStringList buscados;
        TDataset* lista = ModuloDados->Qry_Clientes;
        QObject::connect(lista, &QAbstractItemModel::modelReset, &janela, [&] {
            if (lista->ativo())
                buscados << caixa->texto();
        });

        QTest::keyClicks(caixa->editor(), "MARC");
        QVERIFY(buscados.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(buscados, QStringList{"MARC"});
        // completa com o primeiro nome achado, o resto selecionado para seguir digitando
        QCOMPARE(caixa->texto(), QStringLiteral("MARCIO DIAS"));
        QCOMPARE(caixa->editor()->selectedText(), QStringLiteral("IO DIAS"));
        QCOMPARE(lista->campo("NOME").toString(), QStringLiteral("MARCIO DIAS"));

        buscados.clear();
        QTest::keyClicks(caixa->editor(), "OS");
        QCoreApplication::processEvents();
        QCOMPARE(buscados, QStringList{"MARCOS"});
        QCOMPARE(caixa->texto(), QStringLiteral("MARCOS PAULO"));

        // a tela troca o texto antes de a busca pendente rodar: ela não roda
        buscados.clear();
        caixa->editor()->selectAll();
        QTest::keyClicks(caixa->editor(), "ANA");
        caixa->setTexto(QStringLiteral("MARIA JOSE"));
        QCoreApplication::processEvents();
        QVERIFY(buscados.isEmpty());
        QCOMPARE(caixa->texto(), QStringLiteral("MARIA JOSE"));
    }
};

REGISTRAR_TESTE(TesteBuscaTrechoComoLike)
REGISTRAR_TESTE(TesteBuscaTrecho)
REGISTRAR_TESTE(TesteCaixaDeClienteDigitando)
#include "tst_busca_trecho.moc"
