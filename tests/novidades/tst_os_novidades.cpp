// O formulário da OS com o histórico do aparelho (no quadro reservado) e o botão do WhatsApp.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include "core/u_AbrirEndereco.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "serviceorders/u_CadOrdemdeServico.h"
#include "support/suporte.h"

namespace {
// Records each URL it is asked to open instead of opening it, and reports success. The constructor
// installs it as the global opener and the destructor removes it with nullptr, so the object must
// outlive every click that opens a link.
struct TAbridorAnotado : IAbrirEndereco
{
    QList<QUrl> abertos;
    bool abrir(const QUrl& endereco) override
    {
        abertos << endereco;
        return true;
    }
    TAbridorAnotado() { InstalarAbrirEndereco(this); }
    ~TAbridorAnotado() override { InstalarAbrirEndereco(nullptr); }
};
} // namespace

class TesteOSNovidades : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, even when a check fails early, releasing any
    // clock that test fixed.
    void cleanup() { FixarRelogio(QDateTime()); }

    // Nova OS: o IMEI de um aparelho já atendido mostra o histórico e a garantia no quadro, sem caixa.
    void historicoNaNovaOS()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        // The clock is on 01/04/2024 and the pick-up was on 05/03/2024. The demo base's 30 days
        // reach 04/04/2024, so the warranty is still on.
        FixarRelogio(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
        amb.modulo()->vp_usuario_conectado = "ADMIN";
        const int cliente = amb.valor("SELECT MIN(CDCONTROLE) FROM CLIENTES").toInt();
        amb.exec("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR) VALUES (7, 'TELA', "
                 "'TROCA', 300)");
        // OS 7 is stored with a plain-digit IMEI while the form is typed with hyphens, so only the
        // digits can make them match.
        amb.exec("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, IMEI, DATA_RETIRADA) VALUES (7, :C, "
                 "'2024-03-01', 'Retirado', '356789012345678', '2024-03-05')",
                 {{"C", cliente}});
        Tfrm_CadOrdemdeServico tela;
        tela.show();
        // The window has to be active for the focus change below to fire the IMEI field's
        // focus-out lookup.
        QApplication::setActiveWindow(&tela);
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        // Starting a new OS puts the form in edit mode, so leaving the IMEI field runs the lookup.
        tela.btn_NovaOSClick();
        auto* imei = tela.findChild<QLineEdit*>("edt_IMEI");
        imei->setFocus();
        QTest::keyClicks(imei, "35-678901-234567-8");
        tela.findChild<QLineEdit*>("edt_Observacao")->setFocus(Qt::TabFocusReason);
        auto* quadro = tela.findChild<QFrame*>("pnl_HistoricoIMEI");
        auto* titulo = quadro->findChild<QLabel*>("lbl_JaEsteveNaLoja");
        QVERIFY(titulo && titulo->isVisible());
        QCOMPARE(quadro->findChild<QLabel*>("lbl_EmGarantia")->text(),
                 QStringLiteral("Em garantia até 04/04/2024 (OS nº 7)"));
        QCOMPARE(quadro->findChild<QTableWidget*>("dbg_HistoricoIMEI")->rowCount(), 1);
        // The history must show in the reserved frame without any dialog.
        QVERIFY(amb.dialogos().mostrados().isEmpty());
        // cancelar a OS nova limpa o quadro
        amb.dialogos().responder(true);
        tela.btn_CancelarOSClick();
        QVERIFY(!titulo->isVisible());
    }

    // OS carregada: o botão abre a conversa do cliente com a mensagem da situação.
    void botaoWhatsAppDaOS()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        TAbridorAnotado abridor;
        // The mobile number is stored with a mask. The opened path must be digits only with 55 in
        // front, so (11)91111-1111 becomes /5511911111111.
        amb.exec("INSERT INTO CLIENTES (NOME, CELULAR) VALUES ('ANA SOUZA', '(11)91111-1111')");
        const int ana = amb.valor("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = 'ANA SOUZA'").toInt();
        amb.exec("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR) VALUES (8, 'TELA', "
                 "'TROCA', 300)");
        // The status is Finalizada and brand and model are set. The message must name the device
        // and the OS number and say it is ready to pick up.
        amb.exec("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, MARCA, MODELO, DATA_FINALIZADO) VALUES "
                 "(8, :C, '2024-03-01', 'Finalizada', 'MOTOROLA', 'G20', '2024-03-04')",
                 {{"C", ana}});
        Tfrm_CadOrdemdeServico tela;
        tela.show();
        // The button is checked only after the OS is loaded into the form.
        QVERIFY(tela.CarregarOS(8));
        auto* botao = tela.findChild<QToolButton*>("btn_AvisarWhatsApp");
        QVERIFY(botao->isVisible() && botao->isEnabled());
        // One click must open exactly one URL through the recording opener.
        QTest::mouseClick(botao, Qt::LeftButton);
        QCOMPARE(abridor.abertos.size(), 1);
        QCOMPARE(abridor.abertos.first().path(), QStringLiteral("/5511911111111"));
        // The message is read fully decoded from the 'text' query item, so accents and spaces
        // compare as plain text.
        QVERIFY(QUrlQuery(abridor.abertos.first())
                    .queryItemValue("text", QUrl::FullyDecoded)
                    .contains(QStringLiteral("MOTOROLA G20 (OS nº 8) está pronto para retirar")));
    }
};

REGISTRAR_TESTE(TesteOSNovidades)
#include "tst_os_novidades.moc"
