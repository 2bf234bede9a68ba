// Num computador em inglês (este programa de teste roda com LANG=en_US.UTF-8) o programa continua
// lendo e mostrando dinheiro, quantidades e datas do jeito brasileiro.
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "core/u_Idioma.h"
#include "core/u_Valores.h"
#include "sales/u_Alterar_qtde_e_valor_na_venda.h"
#include "support/suporte.h"

// Checks that under an English LANG, money, quantities and dates are still formatted and parsed
// the Brazilian way, both through the helpers and through a real sale-line window.
class TesteFormatoBrasileiro : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other slots and fails the whole run when LANG is not English.
    void initTestCase()
    {
        // sem isto o teste não prova nada: o computador tem de estar em outro idioma
        QVERIFY2(qgetenv("LANG").startsWith("en_US"), "rode com LANG=en_US.UTF-8 (ctest -R plataforma)");
    }

    void localeDoPrograma()
    {
        // The default locale must be pt_BR even though LANG names en_US.
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
        // o do sistema também: a escolha de arquivo mostra datas e tamanhos por ele
        QCOMPARE(QLocale::system().name(), QStringLiteral("pt_BR"));
        // The Qt dialogs' Portuguese texts depend on these translations being loaded.
        QVERIFY2(!TraducoesDoQtCarregadas().isEmpty(), "traduções do Qt não carregadas (qt6-translations-l10n)");
    }

    void mostrar_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        // Output always has two decimals, dots between thousands, a comma before the decimals, and
        // a leading minus sign when negative.
        QTest::newRow("milhar") << 1234.5 << "1.234,50";
        QTest::newRow("milhões") << 1234567.891 << "1.234.567,89";
        QTest::newRow("negativo") << -3.5 << "-3,50";
    }
    void mostrar()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(FormatarValor(valor), texto);
    }

    void ler_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("valor");
        QTest::newRow("vírgula decimal") << "2,5" << true << 2.5;
        QTest::newRow("milhar com ponto") << "1.234,50" << true << 1234.5;
        // English forms must be refused, not read another way; for refused rows the value column
        // is not compared.
        QTest::newRow("ponto decimal do inglês") << "2.5" << false << 0.0;
        QTest::newRow("milhar do inglês") << "1,234.50" << false << 0.0;
    }
    void ler()
    {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(double, valor);
        double lido = 0;
        // lido is compared only when the read is expected to succeed.
        QCOMPARE(LerValor(texto, lido), ok);
        if (ok)
            QCOMPARE(lido, valor);
    }

    void datas()
    {
        QCOMPARE(TextoDeData(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
        QCOMPARE(DataDeTexto(QStringLiteral("31/12/2024")), QDate(2024, 12, 31));
        // The default locale's short date format must also give day/month/four-digit year.
        QCOMPARE(QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat), QStringLiteral("05/03/2024"));
    }

    // Uma tela de verdade: a correção da linha da venda mostra e lê os números como no balcão.
    void correcaoDaLinhaDaVenda_data()
    {
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<double>("qtdeLida");
        QTest::addColumn<double>("valorLido");
        // Empty strings leave the prefilled fields as they are, so this row reads back exactly
        // what preencher showed.
        QTest::newRow("como mostrado") << ""
                                       << "" << true << 2.5 << 1234.5;
        QTest::newRow("digitado com milhar") << "3"
                                             << "1.500,75" << true << 3.0 << 1500.75;
        QTest::newRow("ponto decimal recusado") << "2.5"
                                                << "10" << false << 0.0 << 0.0;
    }
    void correcaoDaLinhaDaVenda()
    {
        QFETCH(QString, qtde);
        QFETCH(QString, valor);
        QFETCH(bool, aceito);
        QFETCH(double, qtdeLida);
        QFETCH(double, valorLido);
        AmbienteTeste amb;
        Tfrm_Alterar_qtde_e_valor janela;
        janela.preencher(2.5, 1234.5);
        auto* edtQtde = janela.findChild<QLineEdit*>("edt_QTD");
        auto* edtValor = janela.findChild<QLineEdit*>("edt_ValorUnitario");
        // The fields show 2.5 as "2,5" and 1234.5 as "1234,5": no thousands dot and no padding to
        // two decimals, unlike FormatarValor's "1.234,50".
        QCOMPARE(edtQtde->text(), QStringLiteral("2,5"));
        QCOMPARE(edtValor->text(), QStringLiteral("1234,5"));
        if (!qtde.isEmpty())
            edtQtde->setText(qtde);
        if (!valor.isEmpty())
            edtValor->setText(valor);
        janela.show();
        // The click accepts or refuses the window. When accepted, the read numbers land in the
        // module fields checked below.
        QTest::mouseClick(janela.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        QCOMPARE(janela.result() == QDialog::Accepted, aceito);
        if (aceito) {
            QCOMPARE(amb.modulo()->vQtdeAlteradanaVenda, qtdeLida);
            QCOMPARE(amb.modulo()->vValoralteradonaVenda, valorLido);
        } else {
            // The refusal message quotes the quantity text exactly as typed.
            QCOMPARE(amb.dialogos().ultimaMensagem(), QStringLiteral("'2.5' não é um valor válido"));
        }
    }
};

REGISTRAR_TESTE(TesteFormatoBrasileiro)
#include "tst_formato_brasileiro.moc"
