// A venda no balcão só pelo teclado, da janela principal ao cupom, com as janelas modais de verdade;
// o Enter no "Ok" da correção; as colunas das grades de vendas; a recusa da base na lista de vendas.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "core/u_ArquivoIni.h"
#include "core/u_Relogio.h"
#include "mainwin/u_Principal.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "sales/u_Alterar_qtde_e_valor_na_venda.h"
#include "sales/u_CadVendas.h"
#include "sales/u_Lista_Vendas.h"
#include "sales/u_RegrasVenda.h"
#include "support/suporte.h"

namespace {

// As janelas modais rodam no exec() de verdade, como no programa; o roteiro de cada uma roda
// dentro do laço dela, com a janela ativa, e só usa o teclado.
class TDialogosModais : public FakeDialogos
{
public:
    void quandoAbrir(std::function<void(QDialog*)> roteiro) { m_roteiros.enqueue(std::move(roteiro)); }
    int executarModal(QDialog* janela) override
    {
        if (m_roteiros.isEmpty())
            return FakeDialogos::executarModal(janela);
        auto roteiro = m_roteiros.dequeue();
        abertas << janela->objectName();
        QTimer::singleShot(0, janela, [janela, roteiro] {
            if (!QTest::qWaitForWindowActive(janela))
                qWarning("janela modal não ficou ativa");
            roteiro(janela);
            if (janela->isVisible())
                janela->reject();
        });
        return janela->exec();
    }
    QStringList abertas;

private:
    QQueue<std::function<void(QDialog*)>> m_roteiros;
};

// Teclas no controle que tem o foco, como o balconista as aperta.
QWidget* foco()
{
    return QApplication::focusWidget();
}
void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(foco(), k, m);
}
void digitar(const QString& texto)
{
    QTest::keyClicks(foco(), texto);
}
QString nomeDoFoco()
{
    return foco() ? foco()->objectName() : QString();
}

int produto(AmbienteTeste& amb, const QString& nome, double valor, const QString& barras)
{
    amb.exec("INSERT INTO ESTOQUE (PRODUTO, UN, QTDE_ATUAL, VALOR_VENDA, CODBARRA) VALUES (:P, 'UN', 10, :V, :C)",
             {{"P", nome}, {"V", valor}, {"C", barras}});
    return amb.valor("SELECT MAX(CDCONTROLE) FROM ESTOQUE").toInt();
}

} // namespace

class TesteVendaPeloTeclado : public QObject
{
    Q_OBJECT
private slots:
    void init() { FixarRelogio(QDateTime(QDate(2026, 12, 11), QTime(10, 0))); }
    void cleanup()
    {
        FixarRelogio(QDateTime());
        InstalarDestinoImpressao(nullptr);
    }

    // F5, bipar, corrigir uma linha, forma de pagamento, valor pago, gravar, cupom; depois uma
    // venda no PIX com "Gravar" apertado pelo Enter.
    void vendaSoPeloTeclado()
    {
        AmbienteTeste amb;
        TDialogosModais dialogos;
        InstalarDialogos(&dialogos);
        TDestinoEmArquivos destino(amb.pastaTemporaria());
        destino.instaladas = {"TERMICA"};
        destino.padrao = "TERMICA";
        InstalarDestinoImpressao(&destino);
        TArquivoIni(ArquivoImpressoras()).gravar("IMPRESSORA_VENDAS", "NOME", "TERMICA");
        amb.modulo()->vp_Preview_Venda = "NAO";
        const int capa = produto(amb, "CAPA", 10, "7891");
        const int cabo = produto(amb, "CABO", 15.5, "7892");

        QStringList caminho;
        dialogos.quandoAbrir([&](QDialog*) {
            caminho << nomeDoFoco();
            digitar("7891");
            tecla(Qt::Key_Return);
            digitar("7892");
            tecla(Qt::Key_Return);
            caminho << nomeDoFoco();
            // da entrada do produto à grade; a seta escolhe a linha do cabo e o Enter a corrige
            tecla(Qt::Key_Down);
            caminho << nomeDoFoco();
            tecla(Qt::Key_Down);
            QCOMPARE(ModuloDados->Qry_Itens_Venda->campo("PRODUTO").toString(), QStringLiteral("CABO"));
            tecla(Qt::Key_Return);
            caminho << nomeDoFoco();
            // fechamento: Ctrl+S, Enter no cliente, forma pela seta, valor pago, Enter no troco
            tecla(Qt::Key_S, Qt::ControlModifier);
            caminho << nomeDoFoco();
            tecla(Qt::Key_Return);
            caminho << nomeDoFoco();
            tecla(Qt::Key_Down); // DINHEIRO: o troco aparece e o foco vai ao valor pago
            caminho << nomeDoFoco();
            digitar("50");
            tecla(Qt::Key_Return);
            caminho << nomeDoFoco();
            tecla(Qt::Key_Return);
            caminho << nomeDoFoco();

            // segunda venda, no PIX, com Enter no "Gravar"
            digitar("7891");
            tecla(Qt::Key_Return);
            tecla(Qt::Key_S, Qt::ControlModifier);
            tecla(Qt::Key_Return);
            digitar("PIX");
            tecla(Qt::Key_Return);
            caminho << nomeDoFoco();
            tecla(Qt::Key_Return);
            caminho << nomeDoFoco();
            tecla(Qt::Key_Escape);
        });
        // a correção da linha: Qtde, Enter, valor, Enter, Enter no "Ok"
        dialogos.quandoAbrir([&](QDialog*) {
            caminho << nomeDoFoco();
            tecla(Qt::Key_A, Qt::ControlModifier);
            digitar("2");
            tecla(Qt::Key_Return);
            caminho << nomeDoFoco();
            tecla(Qt::Key_Return);
            caminho << nomeDoFoco();
            tecla(Qt::Key_Return);
        });

        Tfrm_Principal principal;
        principal.show();
        QApplication::setActiveWindow(&principal);
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QTest::keyClick(&principal, Qt::Key_F5);

        QCOMPARE(caminho, (QStringList{"edt_Produto", "edt_Produto", "dbg_Itens", "edt_QTD", "edt_ValorUnitario",
                                       "btnOK", "dbg_Itens", "edt_Cliente", "cb_FormaPagamento", "edt_pago",
                                       "edt_troco", "edt_Produto", "btn_GravarVenda", "edt_Produto"}));
        QVERIFY2(dialogos.mensagens().isEmpty(), qPrintable(dialogos.mensagens().join('|')));

        const auto vendas = amb.registros("SELECT * FROM VENDA ORDER BY NRVENDA");
        QCOMPARE(vendas.size(), 2);
        QCOMPARE(vendas[0].value("FORMA_PAGAMENTO").toString(), QStringLiteral("DINHEIRO"));
        QCOMPARE(vendas[0].value("CLIENTE").toString(), kConsumidorPadrao);
        QCOMPARE(vendas[1].value("FORMA_PAGAMENTO").toString(), QStringLiteral("PIX"));
        const auto linhas = amb.registros("SELECT * FROM ITENS_VENDA ORDER BY NRVENDA, CDCONTROLE");
        QCOMPARE(linhas.size(), 3);
        QCOMPARE(linhas[0].value("CDPRODUTO").toInt(), capa);
        QCOMPARE(linhas[0].value("QTDE").toDouble(), 1.0);
        QCOMPARE(linhas[1].value("CDPRODUTO").toInt(), cabo);
        QCOMPARE(linhas[1].value("QTDE").toDouble(), 2.0); // a correção
        QCOMPARE(linhas[1].value("VALOR_TOTAL").toDouble(), 31.0);
        QCOMPARE(linhas[2].value("NRVENDA").toInt(), 2);
        // um cupom por venda, na impressora das vendas
        QCOMPARE(destino.trabalhos().size(), 2);
        QCOMPARE(destino.trabalhos()[0].impressora, QStringLiteral("TERMICA"));
        QVERIFY(!destino.trabalhos()[0].visualizacao);
        QStringList textos;
        for (const TItemImpresso& i : destino.trabalhos()[0].itens())
            textos << i.texto();
        QVERIFY2(textos.contains("41,00"), qPrintable(textos.join('|')));
        InstalarDestinoImpressao(nullptr);
        InstalarDialogos(&amb.dialogos());
    }

    // A cadeia da correção termina no "Ok", que o Enter aperta.
    void enterNoOkDaCorrecao()
    {
        AmbienteTeste amb;
        Tfrm_Alterar_qtde_e_valor dlg;
        dlg.preencher(1, 10);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        QCOMPARE(nomeDoFoco(), QStringLiteral("btnOK"));
        tecla(Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(ModuloDados->vQtdeAlteradanaVenda, 1.0);
    }

    // "Valor do produto" e as outras colunas com o título inteiro, sem rolar de lado.
    void colunasDaGradeDeItens()
    {
        AmbienteTeste amb;
        produto(amb, "CAPA PARA CELULAR COM NOME BEM COMPRIDO DE VERDADE", 1234.5, "1");
        Tfrm_CadVendas frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        auto* edt = frm.findChild<QLineEdit*>("edt_Produto");
        QTest::keyClicks(edt, "1");
        QTest::keyClick(edt, Qt::Key_Return);
        auto* grade = frm.findChild<QTableView*>("dbg_Itens");
        QHeaderView* cab = grade->horizontalHeader();
        for (const char* campo : {"CDPRODUTO", "UN", "VALOR_PRODUTO", "QTDE", "VALOR_TOTAL"}) {
            const int c = ModuloDados->Qry_Itens_Venda->colunaDe(campo);
            QVERIFY2(cab->sectionSize(c) >= cab->sectionSizeHint(c), campo);
        }
        QTRY_COMPARE(grade->horizontalScrollBar()->maximum(), 0);
    }

    void situacaoCabeNaListaDeVendas()
    {
        AmbienteTeste amb;
        const int p = produto(amb, "CAPA", 10, "1");
        ModuloDados->Gravar_Itens_da_Venda(1, p, 10, 1);
        ModuloDados->Gravar_Venda(1, QDate(2026, 12, 11), kConsumidorPadrao, 0, "DINHEIRO", 0);
        Tfrm_Lista_Vendas frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        auto* numero = frm.findChild<QLineEdit*>("edt_NrVenda");
        QTest::keyClicks(numero, "1");
        QTest::mouseClick(frm.findChild<QPushButton*>("btnBuscar"), Qt::LeftButton);
        auto* grade = frm.findChild<QTableView*>("dbg_Lista_Vendas");
        const int c = frm.Qry_Vendas()->colunaDe("SITUACAO");
        QCOMPARE(frm.Qry_Vendas()->valor(0, "SITUACAO").toString(), QStringLiteral("Venda quitada"));
        const int texto = grade->fontMetrics().horizontalAdvance(QStringLiteral("Venda quitada"));
        QVERIFY(grade->columnWidth(c) >= texto + 8);
        QVERIFY(grade->columnWidth(c) >= grade->horizontalHeader()->sectionSizeHint(c));
    }

    // Excluir uma venda a prazo já paga: só a frase da recusa, sem o texto do motor.
    void exclusaoRecusadaMostraAFrase()
    {
        AmbienteTeste amb;
        const int p = produto(amb, "CAPA", 10, "1");
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('JOAO')");
        const int c = amb.valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
        ModuloDados->Gravar_Itens_da_Venda(1, p, 10, 1);
        ModuloDados->Gravar_Venda(1, QDate(2026, 12, 11), "JOAO", c, "PRAZO", 0);
        amb.exec("UPDATE RECEBER SET VALOR_PAGO = 5 WHERE NRVENDA = 1");
        Tfrm_Lista_Vendas frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QTest::keyClicks(frm.findChild<QLineEdit*>("edt_NrVenda"), "1");
        QTest::mouseClick(frm.findChild<QPushButton*>("btnBuscar"), Qt::LeftButton);
        amb.dialogos().responder(true);
        QTest::mouseClick(frm.findChild<QPushButton*>("btnExcluir"), Qt::LeftButton);
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Venda com pagamento recebido não pode ser excluída"});
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM VENDA").toInt(), 1);
    }
};

REGISTRAR_TESTE(TesteVendaPeloTeclado)
#include "tst_venda_teclado.moc"
