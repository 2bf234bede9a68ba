// PIX: a chave conferida pelo tipo, o texto do QR campo a campo (BR Code) com o CRC, e o QR
// impresso lido de volta pelo zbarimg.
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QSqlField>
#include <QStandardPaths>
#include <QTest>

#include "core/u_ModuloDados.h"
#include "printing/u_BlocoPix.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_QRCode.h"
#include "printing/urel_Impressao_OS.h"
#include "printing/urel_Impressao_OS_Compacta.h"
#include "printing/urel_Impressao_Venda.h"
#include "sales/u_CobrancaPix.h"
#include "support/suporte.h"
#include "util/u_Pix.h"

namespace {
// Campos EMV (id de dois algarismos, tamanho de dois, valor) na ordem em que vêm.
QVector<QPair<QString, QString>> Campos(const QString& texto, bool* ok)
{
    QVector<QPair<QString, QString>> r;
    // 'i' walks the text field by field, and each field takes 4 + length characters. For example,
    // "000201" gives id 00, length 02 and value 01, and moves 'i' by 6.
    int i = 0;
    *ok = true;
    while (i < texto.size()) {
        bool n = false;
        const int tamanho = texto.mid(i + 2, 2).toInt(&n);
        // A non-numeric length, or one that runs past the end, stops the walk with 'ok' false,
        // though the fields read so far are still returned. A tail too short to hold an id and a
        // length also ends up here, because its length text is short or empty.
        if (!n || i + 4 + tamanho > texto.size()) {
            *ok = false;
            return r;
        }
        r << qMakePair(texto.mid(i, 2), texto.mid(i + 4, tamanho));
        i += 4 + tamanho;
    }
    return r;
}

// Turns the field list into an id → value map. A repeated id keeps its last value, since
// QMap::insert replaces.
QMap<QString, QString> Mapa(const QVector<QPair<QString, QString>>& campos)
{
    QMap<QString, QString> m;
    for (const auto& c : campos)
        m.insert(c.first, c.second);
    return m;
}
} // namespace

class TestePix : public QObject
{
    Q_OBJECT

private slots:
    // O valor de conferência do CRC-16/CCITT-FALSE: "123456789" dá 29B1.
    void crcDeReferencia() { QCOMPARE(Crc16Pix("123456789"), quint16(0x29B1)); }

    void chavePorTipo_data()
    {
        // 'tipo' is the key type as an int so it can travel as a test column. An empty 'esperada'
        // means the key must be refused with a non-empty error text.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<QString>("esperada"); // vazia: recusada
        const int cpf = int(TTipoChavePix::CPF), cnpj = int(TTipoChavePix::CNPJ), email = int(TTipoChavePix::Email),
                  fone = int(TTipoChavePix::Telefone), aleatoria = int(TTipoChavePix::Aleatoria);
        QTest::newRow("cpf com pontuação") << cpf << "123.456.789-09"
                                           << "12345678909";
        // The check digits are verified: only the last two differ from the valid 123.456.789-09.
        QTest::newRow("cpf dígito errado") << cpf << "123.456.789-00"
                                           << "";
        // A CPF made of one repeated digit is refused even though its format is right.
        QTest::newRow("cpf repetido") << cpf << "111.111.111-11"
                                      << "";
        QTest::newRow("cpf curto") << cpf << "1234567890"
                                   << "";
        QTest::newRow("cnpj com pontuação") << cnpj << "11.222.333/0001-81"
                                            << "11222333000181";
        QTest::newRow("cnpj dígito errado") << cnpj << "11.222.333/0001-80"
                                            << "";
        // E-mail keys are trimmed and lower-cased. One missing the domain or holding an inner
        // space is refused.
        QTest::newRow("email em maiúsculas") << email << " Loja@Exemplo.COM.br "
                                             << "loja@exemplo.com.br";
        QTest::newRow("email sem domínio") << email << "loja@"
                                           << "";
        QTest::newRow("email com espaço") << email << "lo ja@exemplo.com"
                                          << "";
        // Phone keys keep digits only and get +55 in front. A number without an area code, or with
        // another country code, is refused.
        QTest::newRow("celular com máscara") << fone << "(11)98765-4321"
                                             << "+5511987654321";
        QTest::newRow("celular com +55") << fone << "+55 11 98765-4321"
                                         << "+5511987654321";
        QTest::newRow("fixo") << fone << "(19) 3232-4545"
                              << "+551932324545";
        QTest::newRow("sem DDD") << fone << "98765-4321"
                                 << "";
        QTest::newRow("outro país") << fone << "+1 415 555 0100"
                                    << "";
        // Random keys are lower-cased but must keep their hyphens.
        QTest::newRow("aleatória") << aleatoria << "123E4567-E89B-12D3-A456-426614174000"
                                   << "123e4567-e89b-12d3-a456-426614174000";
        QTest::newRow("aleatória sem hífens") << aleatoria << "123e4567e89b12d3a456426614174000"
                                              << "";
    }
    void chavePorTipo()
    {
        QFETCH(int, tipo);
        QFETCH(QString, digitada);
        QFETCH(QString, esperada);
        QString erro;
        // NormalizarChavePix returns the stored form of the key, or an empty optional with the
        // reason written to 'erro'.
        const std::optional<QString> chave = NormalizarChavePix(TTipoChavePix(tipo), digitada, &erro);
        if (esperada.isEmpty()) {
            QVERIFY(!chave);
            QVERIFY(!erro.isEmpty());
            return;
        }
        QVERIFY2(chave, qPrintable(erro));
        QCOMPARE(*chave, esperada);
        // a chave gravada diz o seu tipo (a tela da empresa volta com o tipo certo)
        QCOMPARE(int(*TipoDaChavePix(*chave)), tipo);
    }

    // O texto do QR, campo a campo, para chaves de cada tipo e valores.
    void payload_data()
    {
        // Each row gives the inputs and the values expected in field 54 (the amount), field 59
        // (the name), field 60 (the city) and subfield 05 inside field 62 (the id).
        QTest::addColumn<QString>("chave");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("campo54"); // vazio: sem o campo
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("nome59");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QString>("cidade60");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("id05");
        QTest::newRow("cpf 150") << "12345678909" << 150.0 << "150.00"
                                 << "Loja do Zé"
                                 << "Loja do Ze"
                                 << "Campinas"
                                 << "Campinas"
                                 << "OS123"
                                 << "OS123";
        // Name and city lose their accents and are cut to 25 and 15 characters. "ASSISTÊNCIA
        // TÉCNICA SÃO JOSÉ LTDA" keeps "ASSISTENCIA TECNICA SAO J", and 0.5 prints as "0.50" with
        // a dot.
        QTest::newRow("cnpj centavos") << "11222333000181" << 0.5 << "0.50"
                                       << "ASSISTÊNCIA TÉCNICA SÃO JOSÉ LTDA"
                                       << "ASSISTENCIA TECNICA SAO J"
                                       << "São José dos Campos"
                                       << "Sao Jose dos Ca"
                                       << "VENDA45"
                                       << "VENDA45";
        QTest::newRow("email milhar") << "loja@exemplo.com.br" << 1234.56 << "1234.56"
                                      << "Loja"
                                      << "Loja"
                                      << "Sorocaba"
                                      << "Sorocaba"
                                      << "CONTA7"
                                      << "CONTA7";
        // A zero amount leaves field 54 out, and an empty id becomes "***".
        QTest::newRow("telefone sem valor") << "+5511987654321" << 0.0 << ""
                                            << "Loja"
                                            << "Loja"
                                            << "Santos"
                                            << "Santos"
                                            << ""
                                            << "***";
        // Symbols are dropped from the id, so "OS-12/3" becomes "OS123", and 99.9 prints as
        // "99.90".
        QTest::newRow("aleatória, id com símbolos") << "123e4567-e89b-12d3-a456-426614174000" << 99.9 << "99.90"
                                                    << "Loja"
                                                    << "Loja"
                                                    << "Santos"
                                                    << "Santos"
                                                    << "OS-12/3"
                                                    << "OS123";
    }
    void payload()
    {
        QFETCH(QString, chave);
        QFETCH(double, valor);
        QFETCH(QString, campo54);
        QFETCH(QString, nome);
        QFETCH(QString, nome59);
        QFETCH(QString, cidade);
        QFETCH(QString, cidade60);
        QFETCH(QString, id);
        QFETCH(QString, id05);
        // PayloadPix takes key, name, city, amount and id, in that order.
        const QString p = PayloadPix({chave, nome, cidade, valor, id});
        bool ok = false;
        // The whole text must parse as back-to-back fields with no leftover characters.
        const auto campos = Campos(p, &ok);
        QVERIFY2(ok, qPrintable(p));
        QStringList ids;
        for (const auto& c : campos)
            ids << c.first;
        // The top-level ids must come in exactly this order, with 63 last. Field 54 is removed
        // from the list when the row has no amount.
        QStringList esperados{"00", "26", "52", "53", "54", "58", "59", "60", "62", "63"};
        if (campo54.isEmpty())
            esperados.removeAll("54");
        QCOMPARE(ids, esperados); // em ordem crescente e o CRC por último
        const QMap<QString, QString> m = Mapa(campos);
        QCOMPARE(m.value("00"), QStringLiteral("01"));
        bool okConta = false;
        // Field 26 nests its own fields: 00 must be "br.gov.bcb.pix" and 01 the key as given.
        const QMap<QString, QString> conta = Mapa(Campos(m.value("26"), &okConta));
        QVERIFY(okConta);
        QCOMPARE(conta.value("00"), QStringLiteral("br.gov.bcb.pix"));
        QCOMPARE(conta.value("01"), chave);
        QCOMPARE(m.value("52"), QStringLiteral("0000"));
        // 986 is the ISO 4217 number of the Brazilian real.
        QCOMPARE(m.value("53"), QStringLiteral("986"));
        QCOMPARE(m.value("54"), campo54);
        QCOMPARE(m.value("58"), QStringLiteral("BR"));
        QCOMPARE(m.value("59"), nome59);
        QVERIFY(m.value("59").size() <= 25);
        QCOMPARE(m.value("60"), cidade60);
        QVERIFY(m.value("60").size() <= 15);
        bool okAdicional = false;
        // Field 62 also nests fields, and its subfield 05 carries the cleaned id.
        QCOMPARE(Mapa(Campos(m.value("62"), &okAdicional)).value("05"), id05);
        QVERIFY(okAdicional);
        // o CRC cobre tudo até "6304", inclusive, e vem em quatro algarismos hexadecimais maiúsculos
        QVERIFY(p.endsWith(
            QStringLiteral("%1").arg(Crc16Pix(p.left(p.size() - 4).toLatin1()), 4, 16, QLatin1Char('0')).toUpper()));
        // "6304", which is id 63 with length 04, must sit right before the four CRC characters.
        QCOMPARE(p.mid(p.size() - 8, 4), QStringLiteral("6304"));
        // só ASCII: o leitor do banco não recebe acentos
        for (const QChar c : p)
            QVERIFY(c.unicode() >= 0x20 && c.unicode() < 0x7F);
    }

    // Sem chave, chave inválida, sem nome ou cidade: nada de QR.
    void payloadVazio_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cidade");
        // Each row must make PayloadPix return an empty string.
        QTest::newRow("sem chave") << ""
                                   << "Loja"
                                   << "Santos";
        // This CPF fails its check digits.
        QTest::newRow("chave inválida") << "12345678900"
                                        << "Loja"
                                        << "Santos";
        QTest::newRow("sem nome") << "12345678909"
                                  << ""
                                  << "Santos";
        // The city is a lone accent, which leaves nothing once accents are removed.
        QTest::newRow("cidade só com acento") << "12345678909"
                                              << "Loja"
                                              << "´";
    }
    void payloadVazio()
    {
        QFETCH(QString, chave);
        QFETCH(QString, nome);
        QFETCH(QString, cidade);
        // Amount 10 and id "OS1" are valid, so only the row's own inputs can empty the result.
        QVERIFY(PayloadPix({chave, nome, cidade, 10, "OS1"}).isEmpty());
    }

    // O QR impresso (PDF em 300 dpi, lido pelo zbarimg) é o texto do PIX da impressão.
    void qrImpressoLidoDeVolta_data()
    {
        QTest::addColumn<QString>("impressao");
        QTest::newRow("os completa") << "completa";
        QTest::newRow("os compacta") << "compacta";
        QTest::newRow("cupom da venda") << "venda";
        QTest::newRow("papel do pix") << "cobranca";
    }
    void qrImpressoLidoDeVolta()
    {
        QFETCH(QString, impressao);
        // Both tools are looked up on PATH, and the test is skipped, not failed, when either one
        // is missing.
        const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (zbarimg.isEmpty() || pdftoppm.isEmpty())
            QSKIP("zbarimg (zbar-tools) ou pdftoppm (poppler-utils) não instalado");
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        // The company gets 30 warranty days plus an e-mail key, a name and a city, so every
        // printout has what a QR needs.
        amb.modulo()->SalvarGarantiaEPix(30, "loja@exemplo.com.br", "Loja do Ze", "Campinas");
        const TEmpresa empresa = amb.modulo()->FEmpresa();
        const int cliente = amb.valor("SELECT MIN(CDCONTROLE) FROM CLIENTES").toInt();
        amb.exec("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR) VALUES (77, 'TELA', "
                 "'TROCA DA TELA', 350.5)");
        amb.exec("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, TPAPARELHO, MARCA, MODELO, IMEI, "
                 "VALOR_PAGO) VALUES (77, :C, '2025-03-10', 'Finalizada', 'C', 'MOTOROLA', 'G20', '35-1', 100)",
                 {{"C", cliente}});
        const QVector<QSqlRecord> os = amb.registros("SELECT * FROM V_IMPRESSAO_OS WHERE NROS = 77");
        QString esperado = PayloadPixDaOS(os.first(), empresa);
        TRelatorio rel;
        if (impressao == "completa") {
            rel = RelatorioOS(os, empresa);
        } else if (impressao == "compacta") {
            rel = RelatorioOSCompacta(os, empresa);
        } else if (impressao == "venda") {
            // The sale is two items at 12.5 each, so the expected QR is the company's for 25 with
            // reference "VENDA45".
            const int produto = amb.valor("SELECT MIN(CDCONTROLE) FROM ESTOQUE").toInt();
            amb.exec("INSERT INTO ITENS_VENDA (NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE) VALUES (45, :P, 12.5, 2)",
                     {{"P", produto}});
            amb.exec("INSERT INTO VENDA (NRVENDA, DATA_VENDA, CLIENTE, CDCLIENTE, FORMA_PAGAMENTO) VALUES (45, "
                     "'2025-03-10', 'CLIENTE', :C, 'PIX')",
                     {{"C", cliente}});
            const QVector<QSqlRecord> venda = amb.registros("SELECT * FROM V_IMPRESSAO_VENDA WHERE NRVENDA = 45");
            rel = RelatorioVenda(venda, empresa, "PIX", QString());
            esperado = PayloadPixDaEmpresa(empresa, 25, "VENDA45");
        } else {
            // For the standalone PIX sheet, the payload is built first and handed to the report,
            // so the printed QR must decode to that same text.
            esperado = PayloadPixDaEmpresa(empresa, 80, "CONTA3");
            rel = RelatorioCobrancaPix(esperado, 80, "Conta nº 3", empresa.var_NOEMPRESA);
        }
        QVERIFY(!esperado.isEmpty());
        const QString pdf = amb.pastaTemporaria() + "/qr.pdf";
        QVERIFY(ImprimirEmPdf({rel}, pdf));
        // pdftoppm renders each page at 300 dpi into PNG files named from the 'pagina' prefix. A
        // failed render leaves no PNG, so no QR is read and the final comparison fails.
        QProcess::execute(pdftoppm, {"-r", "300", "-png", pdf, amb.pastaTemporaria() + "/pagina"});
        QStringList lidos;
        for (const QString& png : QDir(amb.pastaTemporaria()).entryList({"pagina*.png"})) {
            QProcess leitor;
            // --raw prints only the decoded data and -q drops the summary. -Sdisable followed by
            // -Sqrcode.enable limits decoding to QR codes, so each output line is one QR's text.
            leitor.start(zbarimg, {"--raw", "-q", "-Sdisable", "-Sqrcode.enable", amb.pastaTemporaria() + "/" + png});
            // Each page gets up to 30 seconds to decode.
            QVERIFY(leitor.waitForFinished(30000));
            for (const QString& l : QString::fromUtf8(leitor.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
                lidos << l;
        }
        // um QR só por impressão (a via da loja da OS completa não tem) e é o do valor devido
        QCOMPARE(lidos, QStringList{esperado});
    }

    // A loja sem chave PIX: nenhuma figura nas impressões, nenhuma janela.
    void semChaveSemQR()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        const TEmpresa empresa = amb.modulo()->FEmpresa();
        // The demo base has no PIX key, which is the case under test.
        QVERIFY(empresa.var_PIX_CHAVE.isEmpty());
        const int cliente = amb.valor("SELECT MIN(CDCONTROLE) FROM CLIENTES").toInt();
        amb.exec("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR) VALUES (78, 'A', 'B', 90)");
        amb.exec("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS) VALUES (78, :C, '2025-03-10', 'Aberta')",
                 {{"C", cliente}});
        const QVector<QSqlRecord> os = amb.registros("SELECT * FROM V_IMPRESSAO_OS WHERE NROS = 78");
        // Both OS printouts must hold no text mentioning PIX and no figure at all.
        for (const TRelatorio& rel : {RelatorioOS(os, empresa), RelatorioOSCompacta(os, empresa)}) {
            int figuras = 0;
            for (const TItemImpresso& i : ItensDe(rel.paginar())) {
                QVERIFY(!i.texto().contains("PIX"));
                figuras += i.tipo() == TTipoElemento::Figura;
            }
            QCOMPARE(figuras, 0); // a base de demonstração não tem logo: nenhuma figura
        }
        // Without a key no payload is built. MostrarCobrancaPix with no parent must return false
        // without opening a window or showing a message.
        QVERIFY(PayloadPixDaOS(os.first(), empresa).isEmpty());
        QVERIFY(!MostrarCobrancaPix(nullptr, 90, "OS78", "OS"));
        QVERIFY(amb.dialogos().janelasAbertas().isEmpty());
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }

    // O que a OS ainda deve: total menos o pago; quitada ou sem reparo, nada.
    void valorDevidoDaOS_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("pago");
        QTest::addColumn<double>("devido");
        QTest::newRow("nada pago") << "Aberta" << 0.0 << 150.0;
        QTest::newRow("parte paga") << "Finalizada" << 49.9 << 100.1;
        QTest::newRow("quitada") << "Retirado" << 150.0 << 0.0;
        QTest::newRow("sem reparo") << "SEM REPARO" << 0.0 << 0.0;
    }
    void valorDevidoDaOS()
    {
        QFETCH(QString, status);
        QFETCH(double, pago);
        QFETCH(double, devido);
        // The record is built in memory with just STATUS, VALOR_TOTAL and VALOR_PAGO; no database
        // is involved.
        QSqlRecord r;
        r.append(QSqlField("STATUS", QMetaType(QMetaType::QString)));
        r.append(QSqlField("VALOR_TOTAL", QMetaType(QMetaType::Double)));
        r.append(QSqlField("VALOR_PAGO", QMetaType(QMetaType::Double)));
        r.setValue("STATUS", status);
        r.setValue("VALOR_TOTAL", 150.0);
        r.setValue("VALOR_PAGO", pago);
        // QCOMPARE on doubles compares fuzzily, so 150 − 49.9 matches 100.1 despite binary
        // rounding. "SEM REPARO" must give 0 even with nothing paid.
        QCOMPARE(ValorDevidoDaOS(r), devido);
    }
};

REGISTRAR_TESTE(TestePix)
#include "tst_pix.moc"
