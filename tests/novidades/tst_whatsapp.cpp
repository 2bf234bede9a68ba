// Aviso pelo WhatsApp: o número do celular gravado, a mensagem de cada situação da OS, o link
// wa.me aberto pelo ponto único de abrir endereços (aqui, um que só anota) e a janela dos modelos.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include "company/u_MensagensWhatsApp.h"
#include "core/u_AbrirEndereco.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "customers/u_CadCliente.h"
#include "serviceorders/u_AvisoOS.h"
#include "support/suporte.h"
#include "util/u_WhatsApp.h"

namespace {
// Records each address instead of opening it. Constructing it installs it as the global opener and
// destroying it uninstalls it, so it must outlive the click in each test.
struct TAbridorAnotado : IAbrirEndereco
{
    QList<QUrl> abertos;
    bool abrir(const QUrl& endereco) override
    {
        abertos << endereco;
        // Reports success, so the caller proceeds as if the address had opened.
        return true;
    }
    TAbridorAnotado() { InstalarAbrirEndereco(this); }
    ~TAbridorAnotado() override { InstalarAbrirEndereco(nullptr); }
};

// O texto do link, decodificado.
QString TextoDoLink(const QUrl& url)
{
    // FullyDecoded returns the message as written, with its spaces, '&' and '+' restored.
    return QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded);
}

// OS 500 da cliente de celular 'celular', SAMSUNG GALAXY A12, total 150 (pago 'pago'), com o status e o
// retorno dados; finalizada em 10/03/2025, retirada em 12/03/2025, retorno em 20/03/2025.
void CriarOS(AmbienteTeste& amb, const QString& celular, const QString& status, const QString& retorno, double pago)
{
    amb.exec("INSERT INTO CLIENTES (NOME, CELULAR) VALUES ('JOANA DARC SILVA', :F)", {{"F", celular}});
    // The new client's id is read as the highest CDCONTROLE right after the insert.
    const int cliente = amb.valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
    // This single item of 150 is the OS total. VALOR_PAGO is subtracted from it in the amount
    // shown.
    amb.exec("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR) VALUES (500, 'TELA', 'TROCA', "
             "150)");
    amb.exec("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, MARCA, MODELO, RETORNO, VALOR_PAGO, "
             "DATA_FINALIZADO, DATA_RETIRADA, DATA_RETORNO, DATA_DEVOLUCAO) VALUES (500, :C, '2025-03-01', :S, "
             "'SAMSUNG', 'GALAXY A12', :R, :P, '2025-03-10', '2025-03-12', '2025-03-20', '2025-03-11')",
             {{"C", cliente}, {"S", status}, {"R", retorno}, {"P", pago}});
}
} // namespace

class TesteWhatsApp : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a stored phone with the expected international number, or with empty text
    // when NumeroWhatsApp gives no value.
    void numero_data()
    {
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("numero"); // vazio: não é celular
        QTest::newRow("máscara do cadastro") << "(11)98765-4321"
                                             << "5511987654321";
        QTest::newRow("com espaços") << "(19) 99876 5432"
                                     << "5519998765432";
        // A mobile missing its ninth digit gets it added, so (11)8765-4321 becomes 55 + 11 + 98765
        // 4321.
        QTest::newRow("sem o nono dígito") << "(11)8765-4321"
                                           << "5511987654321";
        QTest::newRow("com +55") << "+55 (21) 99999-0000"
                                 << "5521999990000";
        // The leading trunk zero is dropped, so 011 becomes DDD 11.
        QTest::newRow("zero do interurbano") << "011 98765-4321"
                                             << "5511987654321";
        // A number starting with 3 after the DDD counts as a landline and yields no value.
        QTest::newRow("fixo") << "(11)3333-4444"
                              << "";
        QTest::newRow("sem DDD") << "98765-4321"
                                 << "";
        // DDD 10 is rejected even though the number itself looks like a mobile.
        QTest::newRow("DDD com zero") << "(10)98765-4321"
                                      << "";
        QTest::newRow("vazio") << ""
                               << "";
        // The empty input mask, holding only spaces and punctuation, behaves like an empty field.
        QTest::newRow("máscara vazia") << "(  )     -    "
                                       << "";
    }
    void numero()
    {
        QFETCH(QString, gravado);
        QFETCH(QString, numero);
        const std::optional<QString> n = NumeroWhatsApp(gravado);
        // value_or turns "no number" into empty text, so both cases compare against the same
        // column.
        QCOMPARE(n.value_or(QString()), numero);
    }

    // Campos trocados numa passada; chave desconhecida fica.
    void montarMensagem()
    {
        // The client field itself contains "{os}". Because replacement is done in one pass, that
        // text is not replaced again, and the unknown key "{outro}" stays as written.
        TCamposAviso c{"ANA {os}", "12", "MOTO G", "1.234,50", "01/02/2025", "LOJA & CIA"};
        QCOMPARE(MontarMensagem("{cliente}, OS {os}: {aparelho} R$ {valor} até {data}. {loja} {outro}", c),
                 QStringLiteral("ANA {os}, OS 12: MOTO G R$ 1.234,50 até 01/02/2025. LOJA & CIA {outro}"));
    }

    // O botão da OS: o link para o celular do cliente com o modelo da situação da OS.
    void avisoDaOS_data()
    {
        QTest::addColumn<QString>("celular");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QString>("numero"); // vazio: nada abre
        QTest::addColumn<QString>("texto");
        // An open OS uses the received template with a pickup deadline. 30/05/2025 is 90 days
        // after the 2025-03-01 order date set in CriarOS.
        QTest::newRow("aberta, 9º dígito")
            << "(11)98765-4321"
            << "Aberta"
            << ""
            << "5511987654321"
            << "Olá, JOANA DARC SILVA! Recebemos o seu SAMSUNG GALAXY A12 na CELULAR E CIA "
               "ASSISTÊNCIA. Ordem de serviço nº 500. Prazo para retirar: 30/05/2025.";
        // The amount due is the 150 total minus the 40 paid that avisoDaOS passes, which gives
        // 110,00. The stored number also gains its ninth digit.
        QTest::newRow("finalizada, sem 9º dígito")
            << "(11)8765-4321"
            << "Finalizada"
            << ""
            << "5511987654321"
            << "Olá, JOANA DARC SILVA! O seu SAMSUNG GALAXY A12 (OS nº 500) está "
               "pronto para retirar na CELULAR E CIA ASSISTÊNCIA. Valor a pagar: "
               "R$ 110,00.";
        QTest::newRow("sem reparo") << "(21)99999-0000"
                                    << "SEM REPARO"
                                    << ""
                                    << "5521999990000"
                                    << "Olá, JOANA DARC SILVA! Infelizmente o seu SAMSUNG GALAXY A12 (OS nº 500) não "
                                       "tem reparo. Ele está à sua disposição na CELULAR E CIA ASSISTÊNCIA.";
        // RETORNO 'S' selects the return template even with status Retirado, and the message shows
        // DATA_RETORNO.
        QTest::newRow("retorno") << "(21)99999-0000"
                                 << "Retirado"
                                 << "S"
                                 << "5521999990000"
                                 << "Olá, JOANA DARC SILVA! Recebemos de volta o seu SAMSUNG GALAXY A12 (OS nº 500) em "
                                    "20/03/2025 e vamos verificá-lo na garantia. CELULAR E CIA ASSISTÊNCIA.";
        QTest::newRow("retirado") << "(21)99999-0000"
                                  << "Retirado"
                                  << ""
                                  << "5521999990000"
                                  << "Olá, JOANA DARC SILVA! Obrigado pela preferência. O serviço da OS nº 500 tem "
                                     "garantia até 11/04/2025. CELULAR E CIA ASSISTÊNCIA.";
        // For an invalid phone the warning quotes the stored text. The empty row leaves that part
        // out.
        QTest::newRow("fixo") << "(11)3333-4444"
                              << "Finalizada"
                              << ""
                              << ""
                              << "Atenção\nO cliente não tem um celular válido para o WhatsApp (DDD e número; gravado: "
                                 "(11)3333-4444).";
        QTest::newRow("vazio") << ""
                               << "Finalizada"
                               << ""
                               << ""
                               << "Atenção\nO cliente não tem um celular válido para o WhatsApp (DDD e número).";
    }
    void avisoDaOS()
    {
        QFETCH(QString, celular);
        QFETCH(QString, status);
        QFETCH(QString, retorno);
        QFETCH(QString, numero);
        QFETCH(QString, texto);
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        TAbridorAnotado abridor;
        CriarOS(amb, celular, status, retorno, 40);
        // The button takes a function that yields the OS number, called when the button is
        // clicked.
        TBotaoAvisarWhatsApp botao([] { return 500; });
        QCOMPARE(botao.text(), QStringLiteral("Avisar pelo WhatsApp"));
        QTest::mouseClick(&botao, Qt::LeftButton);
        if (numero.isEmpty()) {
            QVERIFY(abridor.abertos.isEmpty());
            // No link opens, and exactly one warning appears, with title and text joined by a
            // newline.
            QCOMPARE(amb.dialogos().mensagens(), QStringList{texto});
            return;
        }
        QCOMPARE(abridor.abertos.size(), 1);
        const QUrl url = abridor.abertos.first();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("wa.me"));
        QCOMPARE(url.path(), "/" + numero);
        QCOMPARE(TextoDoLink(url), texto);
        // codificado por inteiro: o '&' e o '+' não quebram o parâmetro
        QVERIFY(!url.toString(QUrl::FullyEncoded).contains(' '));
        // The success path shows no message at all.
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }

    // O modelo gravado pela loja vale no lugar do padrão; OS ainda não gravada não avisa.
    void modeloDaLojaEOsNaoGravada()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        TAbridorAnotado abridor;
        // VALOR_PAGO is 0, so {valor} becomes the full 150,00.
        CriarOS(amb, "(11)98765-4321", "Finalizada", "", 0);
        // The stored FINALIZADA template replaces the default. Its '+' and '&' check that they
        // survive encoding.
        amb.modulo()->GravarMensagemWhatsApp("FINALIZADA", "Pronto! {aparelho} + R$ {valor} & {loja}?");
        TBotaoAvisarWhatsApp(([] { return 500; })).click();
        QCOMPARE(abridor.abertos.size(), 1);
        QCOMPARE(TextoDoLink(abridor.abertos.first()),
                 QStringLiteral("Pronto! SAMSUNG GALAXY A12 + R$ 150,00 & CELULAR E CIA ASSISTÊNCIA?"));

        // OS 0 and OS 9999, which is not in the table, both give the "save first" warning and open
        // nothing. Hence two equal messages, and still only one address.
        TBotaoAvisarWhatsApp([] { return 0; }).click();
        TBotaoAvisarWhatsApp([] { return 9999; }).click();
        QCOMPARE(abridor.abertos.size(), 1);
        QCOMPARE(amb.dialogos().mensagens(),
                 QStringList(2, QStringLiteral("Atenção\nSalve a Ordem de Serviço antes de avisar o cliente.")));
    }

    // O cadastro de clientes: mensagem livre; celular inválido avisa antes de pedir o texto.
    void botaoDoCliente_data()
    {
        QTest::addColumn<QString>("celular");
        QTest::addColumn<bool>("abre");
        QTest::newRow("celular") << "11987654321" << true;
        QTest::newRow("fixo") << "1133334444" << false;
    }
    void botaoDoCliente()
    {
        QFETCH(QString, celular);
        QFETCH(bool, abre);
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        TAbridorAnotado abridor;
        Tfrm_CadCliente tela;
        tela.show();
        tela.findChild<QLineEdit*>("edt_Nome")->setText("PEDRO ALVES");
        auto* fone = tela.findChild<QLineEdit*>("edt_Celular");
        fone->setEnabled(true);
        fone->setText(celular);
        // A typed answer is queued only for a valid mobile. For the landline no input dialog may
        // be asked, and the empty pendencias check at the end confirms this.
        if (abre)
            amb.dialogos().digitar("Olá, PEDRO! Seu orçamento: R$ 80,00 & frete");
        QTest::mouseClick(tela.findChild<QToolButton*>("btn_AvisarWhatsApp"), Qt::LeftButton);
        QCOMPARE(abridor.abertos.size(), abre ? 1 : 0);
        if (abre) {
            QCOMPARE(abridor.abertos.first().path(), QStringLiteral("/5511987654321"));
            QCOMPARE(TextoDoLink(abridor.abertos.first()),
                     QStringLiteral("Olá, PEDRO! Seu orçamento: R$ 80,00 & frete"));
            // The first dialog shown must be the text input.
            QCOMPARE(amb.dialogos().mostrados().first().tipo, QStringLiteral("entrada"));
        } else {
            QVERIFY(amb.dialogos().ultimaMensagem().startsWith("Atenção\nO cliente não tem um celular válido"));
        }
        // No queued answer or expected dialog is left unused.
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    // A janela dos modelos: mostra o gravado (ou o padrão), grava o editado, volta ao padrão.
    void janelaDosModelos()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        amb.modulo()->GravarMensagemWhatsApp("SEM_REPARO", "Sem conserto, {cliente}.");
        Tfrm_MensagensWhatsApp janela;
        janela.show();
        auto* lista = janela.findChild<QListWidget*>("lst_Situacoes");
        auto* texto = janela.findChild<QPlainTextEdit*>("mem_Modelo");
        // Five situations are listed. Row 0 starts out showing the Recebida default because
        // nothing was saved for it.
        QCOMPARE(lista->count(), 5);
        QCOMPARE(texto->toPlainText(), ModeloAviso(TSituacaoAviso::Recebida).padrao);
        // Row 2 is SEM_REPARO and shows the stored template. The example label fills {cliente}
        // with MARIA.
        lista->setCurrentRow(2);
        QCOMPARE(texto->toPlainText(), QStringLiteral("Sem conserto, {cliente}."));
        QVERIFY(janela.findChild<QLabel*>("lbl_Exemplo")->text().contains("Sem conserto, MARIA."));
        // Edited text is kept when the row changes, so a single Salvar stores both SEM_REPARO and
        // FINALIZADA.
        texto->setPlainText("Não tem jeito, {cliente}.");
        lista->setCurrentRow(1);
        texto->setPlainText("Pronto: {os}");
        janela.findChild<QPushButton*>("btn_Salvar")->click();
        QCOMPARE(amb.modulo()->MensagemWhatsApp("SEM_REPARO"), QStringLiteral("Não tem jeito, {cliente}."));
        QCOMPARE(amb.modulo()->MensagemWhatsApp("FINALIZADA"), QStringLiteral("Pronto: {os}"));
        // Padrao resets the current row, FINALIZADA, to its default, and saving writes that
        // default back.
        janela.findChild<QPushButton*>("btn_Padrao")->click();
        janela.findChild<QPushButton*>("btn_Salvar")->click();
        QCOMPARE(amb.modulo()->MensagemWhatsApp("FINALIZADA"), ModeloAviso(TSituacaoAviso::Finalizada).padrao);
        // texto fora do WIN1252 não vai para a base
        texto->setPlainText("Pronto ✔");
        janela.findChild<QPushButton*>("btn_Salvar")->click();
        // After saving text outside WIN1252, the stored value is still the default.
        QCOMPARE(amb.modulo()->MensagemWhatsApp("FINALIZADA"), ModeloAviso(TSituacaoAviso::Finalizada).padrao);
    }
};

REGISTRAR_TESTE(TesteWhatsApp)
#include "tst_whatsapp.moc"
