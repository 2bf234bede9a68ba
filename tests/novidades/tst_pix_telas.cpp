// O QR do PIX nas telas: a venda ao escolher "PIX" e a ficha do cliente ("Cobrar no PIX").
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/u_Dataset.h"
#include "core/u_ModuloDados.h"
#include "customers/u_Ficha_do_Cliente.h"
#include "sales/u_CadVendas.h"
#include "support/suporte.h"

namespace {
// Holds what the PIX dialog showed. The callback registered by AnotarJanelaPix fills it.
struct TJanelaPix
{
    QString valor;
    QString descricao;
    QString copiaECola;
};

// Anota o que a janela do PIX mostrou quando abrir.
void AnotarJanelaPix(AmbienteTeste& amb, TJanelaPix& anotada)
{
    // The lambda captures 'anotada' by reference, so the struct must still exist when the dialog
    // opens. Each findChild expects those widget names to exist, and returning Accepted ends the
    // dialog without any user.
    amb.dialogos().aoAbrirJanela([&anotada](QDialog* janela) {
        anotada.valor = janela->findChild<QLabel*>("lbl_Valor")->text();
        anotada.descricao = janela->findChild<QLabel*>("lbl_Descricao")->text();
        anotada.copiaECola = janela->findChild<QLineEdit*>("edt_CopiaECola")->text();
        return int(QDialog::Accepted);
    });
}
} // namespace

class TestePixNasTelas : public QObject
{
    Q_OBJECT

private slots:
    // Venda: "PIX" abre o QR do total; sem chave na empresa, nada abre.
    void vendaNoPix_data()
    {
        QTest::addColumn<bool>("comChave");
        QTest::newRow("com chave") << true;
        QTest::newRow("sem chave") << false;
    }
    void vendaNoPix()
    {
        QFETCH(bool, comChave);
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        if (comChave)
            amb.modulo()->SalvarGarantiaEPix(30, "+5511987654321", "Loja", "Campinas");
        const int nr = amb.modulo()->GerarNrodaVenda();
        const int produto = amb.valor("SELECT MIN(CDCONTROLE) FROM ESTOQUE").toInt();
        // Two items at 19.95 give the 39.90 total checked below.
        amb.modulo()->Gravar_Itens_da_Venda(nr, produto, 19.95, 2);
        Tfrm_CadVendas tela;
        tela.show();
        TJanelaPix janela;
        // The callback is registered only when a window is expected. Without a key, the checks
        // below require that no window and no message appeared.
        if (comChave)
            AnotarJanelaPix(amb, janela);
        // Choosing "PIX" in the combo is the trigger. No button is clicked.
        tela.findChild<QComboBox*>("cb_FormaPagamento")->setCurrentText("PIX");
        if (!comChave) {
            QVERIFY(amb.dialogos().janelasAbertas().isEmpty());
            QVERIFY(amb.dialogos().mensagens().isEmpty());
            return;
        }
        QCOMPARE(amb.dialogos().janelasAbertas(), QStringList{"frm_CobrancaPix"});
        QCOMPARE(janela.valor, QStringLiteral("R$ 39,90"));
        QCOMPARE(janela.descricao, QStringLiteral("Venda nº %1").arg(nr));
        // The payload carries the amount with a dot, "39.90", unlike the "R$ 39,90" label, and the
        // sale number as "VENDA<nr>".
        QVERIFY(janela.copiaECola.contains(QStringLiteral("540539.90")));
        QVERIFY(janela.copiaECola.contains(QStringLiteral("VENDA%1").arg(nr)));
    }

    // Ficha do cliente: o QR do que falta pagar da conta escolhida; conta quitada avisa.
    void fichaDoCliente()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        amb.modulo()->SalvarGarantiaEPix(30, "11222333000181", "Loja", "Campinas");
        const int cliente = amb.valor("SELECT MIN(CDCONTROLE) FROM CLIENTES").toInt();
        // Account 31 owes 200 and has 50.5 paid, so 149.50 remains, which is the amount shown
        // below.
        amb.exec("INSERT INTO RECEBER (CDCLIENTE, NRVENDA, DATA_DA_DIVIDA, VALOR_DEVIDO, VALOR_PAGO) "
                 "VALUES (:C, 31, '2025-01-10', 200, 50.5)",
                 {{"C", cliente}});
        // Account 32 has 80 of 80 paid, which is the settled case.
        amb.exec("INSERT INTO RECEBER (CDCLIENTE, NRVENDA, DATA_DA_DIVIDA, VALOR_DEVIDO, VALOR_PAGO) "
                 "VALUES (:C, 32, '2025-01-11', 80, 80)",
                 {{"C", cliente}});
        Tfrm_Ficha_Do_Cliente ficha;
        ficha.CarregarCliente(cliente);
        ficha.show();
        auto* botao = ficha.findChild<QPushButton*>("btn_CobrarPix");
        QVERIFY(botao->isVisible());
        TDataset* contas = amb.modulo()->qry_Contas;
        // The button acts on the current row of qry_Contas, so the row is positioned by NRVENDA
        // before each click.
        QVERIFY(contas->localizar("NRVENDA", 31));
        TJanelaPix janela;
        AnotarJanelaPix(amb, janela);
        botao->click();
        QCOMPARE(janela.valor, QStringLiteral("R$ 149,50"));
        QCOMPARE(janela.descricao, QStringLiteral("Conta da venda nº 31"));
        QVERIFY(janela.copiaECola.contains(QStringLiteral("5406149.50")));

        QVERIFY(contas->localizar("NRVENDA", 32));
        botao->click();
        // For the settled account the window count stays at the one from account 31, and only the
        // warning appears.
        QCOMPARE(amb.dialogos().janelasAbertas().size(), 1);
        QCOMPARE(amb.dialogos().ultimaMensagem(), QStringLiteral("Esta conta já foi paga!"));
    }

    // Sem chave PIX o botão da ficha nem aparece.
    void fichaSemChave()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        Tfrm_Ficha_Do_Cliente ficha;
        ficha.show();
        // SalvarGarantiaEPix is not called here, so there is no key and the button stays hidden.
        QVERIFY(!ficha.findChild<QPushButton*>("btn_CobrarPix")->isVisible());
    }
};

REGISTRAR_TESTE(TestePixNasTelas)
#include "tst_pix_telas.moc"
