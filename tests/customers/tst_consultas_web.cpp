// Consultas de CEP e CNPJ contra um servidor HTTP local.
#include "customers/u_ConsultasWeb.h"
#include "support/servidor_http_teste.h"
#include "support/suporte.h"

namespace {

// Config.ini do ambiente com os serviços apontando para as bases dadas.
void apontarServicos(AmbienteTeste& amb, const QString& baseCep, const QString& baseCnpj)
{
    // Writes a config whose [CONEXAO] section points at the test environment's database and whose
    // [WEBSERVICES] entries are the base URLs the CEP and CNPJ lookups build their requests from.
    // Each test calls it before any lookup, so requests reach the local server or the chosen port.
    amb.escreverConfig({"[CONEXAO]", "StrCon=" + amb.caminhoBase(), "Modulo=C0M_ORDEM_DE_SERVICO",
                        "Preview_na_Venda=SIM", "[WEBSERVICES]", "CEP=" + baseCep, "CNPJ=" + baseCnpj});
}

// A full successful CEP reply with no member named "erro". Its "logradouro" and "complemento" are
// the two parts joined into the expected "Praça da Sé - lado ímpar".
const QByteArray kCepSe = R"({"cep": "01001-000", "logradouro": "Praça da Sé", "complemento": "lado ímpar",
    "bairro": "Sé", "localidade": "São Paulo", "uf": "SP", "ibge": "3550308", "gia": "1004", "ddd": "11",
    "siafi": "7107"})";

} // namespace

// Registering these two types lets them serve as QTest data columns in julgamentoDaResposta_data.
Q_DECLARE_METATYPE(TSituacaoConsulta)
Q_DECLARE_METATYPE(TServidorHttpTeste::Resposta)

class TesteConsultasWeb : public QObject
{
    Q_OBJECT
private slots:
    // Every test starts with a 2000 ms lookup limit.
    void init() { DefinirTempoLimiteConsultas(2000); }
    // The limit goes back to 10000 ms afterwards, so a shorter limit set inside one test does not
    // carry into the tests that follow.
    void cleanup() { DefinirTempoLimiteConsultas(10000); }

    void julgamentoDaResposta_data()
    {
        // Each row pairs one canned server reply with the situation ConsultarCEP must report and
        // the single dialog text AvisarResultadoConsulta must show.
        QTest::addColumn<TServidorHttpTeste::Resposta>("resposta");
        QTest::addColumn<TSituacaoConsulta>("situacao");
        QTest::addColumn<QString>("mensagem"); // vazio: nenhuma mensagem
        // atraso is how many milliseconds the server waits before it answers. fechar makes it drop
        // the connection without sending anything.
        auto r = [](int status, const QByteArray& corpo, int atraso = 0, bool fechar = false) {
            TServidorHttpTeste::Resposta x;
            x.status = status;
            x.corpo = corpo;
            x.atrasoMs = atraso;
            x.fechar = fechar;
            return x;
        };
        QTest::newRow("200 com endereço") << r(200, kCepSe) << TSituacaoConsulta::Encontrado << QString();
        // The "erro" flag is honoured whether it comes as a JSON boolean or as the string "true".
        QTest::newRow("200 com erro") << r(200, R"({"erro": true})") << TSituacaoConsulta::NaoEncontrado
                                      << "CEP não encontrado";
        QTest::newRow("200 com erro em texto")
            << r(200, R"({"erro": "true"})") << TSituacaoConsulta::NaoEncontrado << "CEP não encontrado";
        // The flag is matched by its exact lowercase key. An uppercase "ERRO" still counts as a
        // found address, even though r.membro looks keys up without regard to case.
        QTest::newRow("ERRO maiúsculo não conta")
            << r(200, R"({"ERRO": true, "logradouro": "Rua X"})") << TSituacaoConsulta::Encontrado << QString();
        // "Serro" e "Ferro" contêm "erro": são endereços, não a falta deles
        QTest::newRow("cidade Serro") << r(200, R"({"logradouro": "Rua do Ferro", "localidade": "Serro", "uf": "MG"})")
                                      << TSituacaoConsulta::Encontrado << QString();
        // A status other than 200 gives SemResposta and no dialog at all, even when the body
        // carries "erro".
        QTest::newRow("400") << r(400, R"({"erro": true})") << TSituacaoConsulta::SemResposta << QString();
        QTest::newRow("404") << r(404, "Not Found") << TSituacaoConsulta::SemResposta << QString();
        QTest::newRow("500") << r(500, "falhou") << TSituacaoConsulta::SemResposta << QString();
        // A 200 reply whose body is not JSON is Falhou, and the message says the reply could not
        // be read.
        QTest::newRow("resposta que não é json")
            << r(200, "<html>manutenção</html>") << TSituacaoConsulta::Falhou
            << "Atenção\nNão foi possível consultar o CEP: a resposta do serviço não pôde ser lida.";
        QTest::newRow("fecha sem responder")
            << r(200, "", 0, true) << TSituacaoConsulta::Falhou
            << "Atenção\nNão foi possível consultar o CEP: o servidor fechou a conexão sem responder.";
        // resposta sem fim: a leitura para em 1 MB, anunciado ou não no cabeçalho
        const QByteArray enorme = "{\"logradouro\": \"" + QByteArray(5 * 1024 * 1024, 'x') + "\"}";
        // The same text is expected whether or not Content-Length announces the 5 MB body. The 1
        // MB limit must therefore hold while the body is being read, not only when the header is
        // checked.
        const QString invalida = QStringLiteral(
            "Atenção\nNão foi possível consultar o CEP: a resposta do serviço é inválida (passou de 1 MB).");
        QTest::newRow("5 MB") << r(200, enorme) << TSituacaoConsulta::Falhou << invalida;
        TServidorHttpTeste::Resposta semTamanho = r(200, enorme);
        // semTamanho makes the server leave out the Content-Length header.
        semTamanho.semTamanho = true;
        QTest::newRow("5 MB sem Content-Length") << semTamanho << TSituacaoConsulta::Falhou << invalida;
        // The server waits 1500 ms, but the test body lowers the limit to 300 ms. The lookup gives
        // up first, and the message quotes the limit in force (300), not the 2000 ms set by init.
        QTest::newRow("tempo esgotado")
            << r(200, kCepSe, 1500) << TSituacaoConsulta::Falhou
            << "Atenção\nNão foi possível consultar o CEP: o serviço não respondeu em 300 ms.";
    }
    void julgamentoDaResposta()
    {
        QFETCH(TServidorHttpTeste::Resposta, resposta);
        QFETCH(TSituacaoConsulta, situacao);
        QFETCH(QString, mensagem);
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        // A fresh environment and server are built for each row, so requests and messages from one
        // row never reach the next.
        apontarServicos(amb, servidor.endereco("/ws/"), servidor.endereco("/v1/cnpj/"));
        servidor.responder("/ws/01001-000/json", resposta);
        // This is set after init, so it overrides the 2000 ms for this row only.
        DefinirTempoLimiteConsultas(300);

        const TRespostaConsulta r = ConsultarCEP("01001-000");
        QCOMPARE(r.situacao, situacao);
        // AvisarResultadoConsulta returns true only for Encontrado, so a caller can use its result
        // to decide whether to go on.
        QCOMPARE(AvisarResultadoConsulta(r), situacao == TSituacaoConsulta::Encontrado);
        // Encontrado and SemResposta show nothing; the other situations show exactly one message.
        QCOMPARE(amb.dialogos().mensagens(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // Every path, including failures and timeouts, must remove the wait cursor it set.
        QCOMPARE(QApplication::overrideCursor(), nullptr); // o cursor de espera não fica
    }

    void conexaoRecusada()
    {
        AmbienteTeste amb;
        // portaSemServidor yields a port with nothing listening, so the connection is refused
        // instead of timing out. The message names CNPJ because ConsultarCNPJ made the request.
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(TServidorHttpTeste::portaSemServidor());
        apontarServicos(amb, base + "/ws/", base + "/v1/cnpj/");
        const TRespostaConsulta r = ConsultarCNPJ("12345678000190");
        QCOMPARE(r.situacao, TSituacaoConsulta::Falhou);
        // Its return value is not needed here; only the message it shows is checked.
        AvisarResultadoConsulta(r);
        QCOMPARE(amb.dialogos().mensagens(),
                 QStringList{"Atenção\nNão foi possível consultar o CNPJ: a conexão foi recusada pelo servidor."});
    }

    void pedidoDoCep()
    {
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        // a base sem a barra final também serve
        apontarServicos(amb, servidor.endereco("/ws"), servidor.endereco("/v1/cnpj/"));
        servidor.responder("/ws/01001-000/json", 200, kCepSe);
        const TRespostaConsulta r = ConsultarCEP("01001-000");
        QVERIFY(r.encontrado());
        // Exactly one request per lookup: no retry and no second attempt.
        QCOMPARE(servidor.pedidos().size(), 1);
        const auto& pedido = servidor.pedidos().first();
        QCOMPARE(pedido.metodo, QByteArray("GET"));
        QCOMPARE(pedido.caminho, QStringLiteral("/ws/01001-000/json"));
        // The Accept and Accept-Charset headers are compared byte for byte, spacing and trailing
        // comma included.
        QCOMPARE(pedido.cabecalhos.value("accept"),
                 QByteArray("application/json, text/plain; q=0.9, text/html;q=0.8,"));
        QCOMPARE(pedido.cabecalhos.value("accept-charset"), QByteArray("utf-8, *;q=0.8"));

        // membros sem diferenciar a caixa; o que falta vem vazio
        QCOMPARE(r.membro("LOGRADOURO"), QStringLiteral("Praça da Sé"));
        QCOMPARE(r.membro("Bairro"), QStringLiteral("Sé"));
        QCOMPARE(r.membro("ibge"), QStringLiteral("3550308"));
        QCOMPARE(r.membro("NAOEXISTE"), QString());
        // EnderecoDoCEP joins "logradouro" and "complemento" with " - ".
        QCOMPARE(EnderecoDoCEP(r), QStringLiteral("Praça da Sé - lado ímpar"));
    }

    void complementoVazioOuAusente_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        // An empty string, a missing key and a JSON null must all read as an empty complemento.
        QTest::newRow("vazio") << QByteArray(R"({"logradouro": "Rua Augusta", "complemento": ""})");
        QTest::newRow("ausente") << QByteArray(R"({"logradouro": "Rua Augusta"})");
        QTest::newRow("nulo") << QByteArray(R"({"logradouro": "Rua Augusta", "complemento": null})");
    }
    void complementoVazioOuAusente()
    {
        QFETCH(QByteArray, corpo);
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor.endereco("/ws/"), servidor.endereco("/v1/cnpj/"));
        servidor.responder("/ws/01412-100/json", 200, corpo);
        // The " - " separator stays even with no complemento, so the expected text ends in "Rua
        // Augusta - ".
        QCOMPARE(EnderecoDoCEP(ConsultarCEP("01412-100")), QStringLiteral("Rua Augusta - "));
    }

    void numeroDoCnpj_data()
    {
        // "digitado" is what the user typed; "caminho" is the path the server must receive.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("caminho");
        QTest::newRow("com pontuação") << "12.345.678/0001-90"
                                       << "/v1/cnpj/12345678000190";
        QTest::newRow("só dígitos") << "12345678000190"
                                    << "/v1/cnpj/12345678000190";
        // Only punctuation is removed. Spaces are kept and go out percent-encoded, so "12 345"
        // becomes "12%20345".
        QTest::newRow("brancos vão como estão") << "12 345 678/0001-90"
                                                << "/v1/cnpj/12%20345%20678000190";
    }
    void numeroDoCnpj()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, caminho);
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor.endereco("/ws/"), servidor.endereco("/v1/cnpj/"));
        // No reply is registered for the path. Only the request is checked, not the lookup's
        // result.
        ConsultarCNPJ(digitado);
        QCOMPARE(servidor.pedidos().size(), 1);
        QCOMPARE(servidor.pedidos().first().caminho, caminho);
    }

    void respostaDoCnpj()
    {
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor.endereco("/ws/"), servidor.endereco("/v1/cnpj/"));
        // The first reply is a found company. Its "cep" and "telefone" are formatted, which tests
        // how the helper functions reduce them.
        servidor.responder("/v1/cnpj/12345678000190", 200,
                           R"({"status": "OK", "nome": "ACME PECAS LTDA", "logradouro": "AV BRASIL", "numero": "1500",
                               "uf": "SP", "cep": "13.045-610", "municipio": "CAMPINAS",
                               "telefone": "(19) 3232-4545 / (19) 99876-5432", "qsa": [{"nome": "FULANO"}]})");
        // The second path gives status "ERROR" inside a 200 reply.
        servidor.responder("/v1/cnpj/11111111111111", 200, R"({"status": "ERROR", "message": "CNPJ inválido"})");

        const TRespostaConsulta r = ConsultarCNPJ("12.345.678/0001-90");
        QVERIFY(r.encontrado());
        QCOMPARE(r.membro("NOME"), QStringLiteral("ACME PECAS LTDA"));
        // EnderecoDoCNPJ joins "logradouro" and "numero" with " , ".
        QCOMPARE(EnderecoDoCNPJ(r), QStringLiteral("AV BRASIL , 1500"));
        // CEPDoCNPJ keeps only digits, so "13.045-610" becomes "13045610".
        QCOMPARE(CEPDoCNPJ(r), QStringLiteral("13045610"));
        QCOMPARE(r.membro("MUNICIPIO"), QStringLiteral("CAMPINAS"));
        // From "(19) 3232-4545 / (19) 99876-5432" only the first number is kept, as digits:
        // "1932324545".
        QCOMPARE(TelefoneDoCNPJ(r), QStringLiteral("1932324545"));

        // o serviço responde 200 com status ERROR para o número que não existe
        const TRespostaConsulta falta = ConsultarCNPJ("11111111111111");
        // status "ERROR" maps to NaoEncontrado, which AvisarResultadoConsulta reports as "CNPJ não
        // encontrado".
        QCOMPARE(falta.situacao, TSituacaoConsulta::NaoEncontrado);
        QVERIFY(!AvisarResultadoConsulta(falta));
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"CNPJ não encontrado"});
    }

    void limparCnpj()
    {
        // LimparCNPJ removes ".", "/" and "-".
        QCOMPARE(LimparCNPJ("12.345.678/0001-90"), QStringLiteral("12345678000190"));
        // Spaces survive the cleaning: " 12.345" gives " 12345". This matches the path in the
        // numeroDoCnpj row that keeps spaces.
        QCOMPARE(LimparCNPJ(" 12.345"), QStringLiteral(" 12345"));
    }
};

REGISTRAR_TESTE(TesteConsultasWeb)
#include "tst_consultas_web.moc"
