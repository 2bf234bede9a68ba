/*
 * Table-driven QtTest checks for the u_Valores conversions. They cover money formatting and cents,
 * text parsing with its rejection reasons and the column limits, dd/MM/yyyy dates, and the Win1252
 * and length checks behind ProblemaNoTexto. Each slot ending in _data fills rows, and the slot of
 * the same name without the suffix reads them with QFETCH. The expected strings assume a default
 * locale with dot grouping and a decimal comma. Two tests switch the default locale through
 * LocaleTemporario, which puts the previous one back when the test returns.
 */
#include <QLocale>
#include <cmath>
#include <limits>

#include "core/u_Valores.h"
#include "support/suporte.h"

// Troca o locale padrão só durante um teste.
struct LocaleTemporario
{
    // The member is initialised before the constructor body runs, so it captures the default
    // locale before setDefault replaces it.
    QLocale anterior;
    explicit LocaleTemporario(const QLocale& novo) { QLocale::setDefault(novo); }
    // Runs on any return from the test, including an early return from a failed QCOMPARE, so the
    // next test gets the previous locale back.
    ~LocaleTemporario() { QLocale::setDefault(anterior); }
};

class TesteValores : public QObject
{
    Q_OBJECT

private slots:
    void formatar_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("menos zero") << -0.0 << "0,00";
        // A negative value that rounds to zero, like minus zero, must print without a sign.
        QTest::newRow("negativo que arredonda a zero") << -0.004 << "0,00";
        QTest::newRow("centavos") << 0.5 << "0,50";
        QTest::newRow("milhar") << 1234.5 << "1.234,50";
        QTest::newRow("milhoes") << 1234567.891 << "1.234.567,89";
        QTest::newRow("negativo") << -3.5 << "-3,50";
        QTest::newRow("negativo com milhar") << -1234.5 << "-1.234,50";
        // In binary, 2.675 is stored just below 2.675, so plain rounding would give 2,67. The
        // expected 2,68 means the half-cent case rounds up.
        QTest::newRow("metade sobe 2,675") << 2.675 << "2,68";
        QTest::newRow("metade sobe 1,005") << 1.005 << "1,01";
        QTest::newRow("metade negativa") << -1.005 << "-1,01";
        // Rounding up carries into a new thousands group.
        QTest::newRow("vira o milhar") << 999.999 << "1.000,00";
        QTest::newRow("soma binaria") << 0.1 + 0.2 << "0,30";
        QTest::newRow("cem mil") << 100000.0 << "100.000,00";
    }
    void formatar()
    {
        QFETCH(double, valor);
        QFETCH(QString, esperado);
        QCOMPARE(FormatarValor(valor), esperado);
    }

    void emCentavos_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("esperado");
        // Cents round half away from zero in both signs: 2.675 gives 268 and -2.675 gives -268.
        QTest::newRow("2,675") << 2.675 << qint64(268);
        QTest::newRow("-2,675") << -2.675 << qint64(-268);
        QTest::newRow("0,004") << 0.004 << qint64(0);
        QTest::newRow("999999,99") << 999999.99 << qint64(99999999);
        // NaN maps to zero cents, and a value beyond the qint64 range saturates at its maximum.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("enorme") << 1e300 << std::numeric_limits<qint64>::max();
    }
    void emCentavos()
    {
        QFETCH(double, valor);
        QFETCH(qint64, esperado);
        QCOMPARE(EmCentavos(valor), esperado);
    }

    void lerValor_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("valor");
        // Grouping is strict: one to three digits, then groups of exactly three. So "1.2345" and
        // "1234.567" below are refused.
        QTest::newRow("com milhar") << "1.234,50" << true << 1234.5;
        QTest::newRow("dois milhares") << "1.234.567,8" << true << 1234567.8;
        QTest::newRow("milhar sem decimais") << "1.234" << true << 1234.0;
        QTest::newRow("sem milhar") << "1234,50" << true << 1234.5;
        QTest::newRow("uma decimal") << "2,5" << true << 2.5;
        QTest::newRow("inteiro") << "10" << true << 10.0;
        QTest::newRow("negativo") << "-3,5" << true << -3.5;
        QTest::newRow("negativo com milhar") << "-1.234,50" << true << -1234.5;
        // Blanks around the text are ignored; a blank inside it, as in "1 234", is refused.
        QTest::newRow("brancos em volta") << "  10,25 " << true << 10.25;
        QTest::newRow("so decimais") << ",5" << true << 0.5;
        QTest::newRow("zero negativo") << "-0,00" << true << 0.0;
        // The output of FormatarValor must always read back as the same value.
        QTest::newRow("o que FormatarValor mostra") << FormatarValor(98765.43) << true << 98765.43;
        QTest::newRow("ponto decimal") << "2.5" << false << 0.0;
        QTest::newRow("milhar mal agrupado") << "1.23,4" << false << 0.0;
        QTest::newRow("grupo longo") << "1.2345" << false << 0.0;
        QTest::newRow("primeiro grupo longo") << "1234.567" << false << 0.0;
        QTest::newRow("milhar na fracao") << "1,234.5" << false << 0.0;
        QTest::newRow("duas virgulas") << "1,2,3" << false << 0.0;
        QTest::newRow("letras") << "abc" << false << 0.0;
        QTest::newRow("letra no fim") << "12a" << false << 0.0;
        QTest::newRow("expoente") << "1e3" << false << 0.0;
        QTest::newRow("vazio") << "" << false << 0.0;
        QTest::newRow("brancos") << "   " << false << 0.0;
        QTest::newRow("so virgula") << "," << false << 0.0;
        QTest::newRow("so sinal") << "-" << false << 0.0;
        QTest::newRow("dois sinais") << "--3" << false << 0.0;
        QTest::newRow("branco no meio") << "1 234" << false << 0.0;
        QTest::newRow("moeda") << "R$ 10,00" << false << 0.0;
    }
    void lerValor()
    {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(double, valor);
        // -99 is a sentinel that shows a refused text leaves the output argument untouched.
        double lido = -99;
        QCOMPARE(LerValor(texto, lido), ok);
        if (ok) {
            QCOMPARE(lido, valor);
            // ValorDeTexto must agree with LerValor on every accepted text.
            QCOMPARE(ValorDeTexto(texto), valor);
        } else {
            QCOMPARE(lido, -99.0); // recusado não mexe no valor
            try {
                ValorDeTexto(texto);
                QFAIL("devia lançar EConversao");
            } catch (const EConversao& e) {
                // The exception message quotes the text exactly as received, including surrounding
                // blanks.
                QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("'%1' não é um valor válido").arg(texto));
            }
        }
    }

    // Valores que a coluna NUMERIC(18,2) (e o double com centavos exatos) não guarda: recusados
    // com o motivo e o nome do campo, nunca cortados nem trocados por outros dígitos.
    void limitesDaColuna_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("problema");
        QTest::addColumn<double>("valor");
        // The enum values are cast to int so they can go into a QTest column.
        const int ok = int(TProblemaValor::Nenhum);
        const int invalido = int(TProblemaValor::Invalido);
        const int casas = int(TProblemaValor::MaisDeDuasCasas);
        const int grande = int(TProblemaValor::GrandeDemais);
        QTest::newRow("vinte noves") << "99999999999999999999" << grande << 0.0;
        QTest::newRow("45 dígitos") << QString(45, QLatin1Char('7')) << grande << 0.0;
        // The largest accepted value has 13 integer digits, so 14 digits or more are refused as
        // too large.
        QTest::newRow("18 dígitos") << "123456789012345678" << grande << 0.0;
        QTest::newRow("14 dígitos") << "12345678901234" << grande << 0.0;
        QTest::newRow("13 dígitos com milhar") << "10.000.000.000.000" << grande << 0.0;
        QTest::newRow("o maior") << "9.999.999.999.999,99" << ok << 9999999999999.99;
        QTest::newRow("o menor") << "-9999999999999,99" << ok << -9999999999999.99;
        // Seventeen digits before the comma, but the value is only 12, so the limit counts
        // significant digits.
        QTest::newRow("zeros à esquerda não contam") << "00000000000000012,50" << ok << 12.5;
        QTest::newRow("nove casas") << "1,123456789" << casas << 0.0;
        QTest::newRow("meio centavo") << "0,005" << casas << 0.0;
        // Decimal places are counted as typed: "1,500" is refused even though its value has one
        // significant decimal.
        QTest::newRow("três casas com zero") << "1,500" << casas << 0.0;
        QTest::newRow("milhar e vírgula") << "1.234,56" << ok << 1234.56;
        QTest::newRow("menos zero") << "-0" << ok << 0.0;
        QTest::newRow("expoente") << "1e5" << invalido << 0.0;
    }
    void limitesDaColuna()
    {
        QFETCH(QString, texto);
        QFETCH(int, problema);
        QFETCH(double, valor);
        double lido = -99;
        // ConferirValor gives the reason, and LerValor must succeed exactly when that reason is
        // Nenhum.
        QCOMPARE(int(ConferirValor(texto, lido)), problema);
        QCOMPARE(LerValor(texto, lido), problema == int(TProblemaValor::Nenhum));
        if (problema == int(TProblemaValor::Nenhum)) {
            QCOMPARE(lido, valor);
            if (valor == 0)
                QVERIFY(!std::signbit(lido)); // "-0" não vira -0,00 na tela
            // o que se mostra de volta é o que foi digitado, sem dígitos inventados
            double relido = 0;
            // Round trip: the formatted accepted value must parse back to the same double.
            QVERIFY(LerValor(FormatarValor(lido), relido));
            QCOMPARE(relido, lido);
            return;
        }
        QCOMPARE(lido, -99.0);
        // For every refused case, the message must name the field and repeat the typed text.
        const QString mensagem = MensagemDoValor(TProblemaValor(problema), texto, QStringLiteral("Valor de custo"));
        QVERIFY2(mensagem.contains(QLatin1String("Valor de custo")), qPrintable(mensagem));
        QVERIFY2(mensagem.contains(texto), qPrintable(mensagem));
        QVERIFY_THROWS_EXCEPTION(EConversao, ValorDeTexto(texto));
    }

    // A tela mostra a mensagem com o nome do campo e o foco volta para ele; texto que não é
    // número fica com a mensagem de cada tela.
    void valorAceitoNaTela()
    {
        FakeDialogos dialogos;
        InstalarDialogos(&dialogos);
        // ValorAceito lets text that is not a number, such as "abc", pass without a message. Only
        // the limit problems are its concern here.
        QVERIFY(ValorAceito(QStringLiteral("12,50"), QStringLiteral("Quantidade")));
        QVERIFY(ValorAceito(QStringLiteral("abc"), QStringLiteral("Quantidade")));
        QVERIFY(dialogos.mensagens().isEmpty());
        QVERIFY(!ValorAceito(QStringLiteral("0,005"), QStringLiteral("Quantidade")));
        QCOMPARE(dialogos.mensagens().size(), 1);
        // The message starts with the title "Atenção", a newline, the field name and the quoted
        // text.
        QVERIFY(dialogos.ultimaMensagem().startsWith(QStringLiteral("Atenção\nQuantidade: \"0,005\"")));
        // Removes the fake, so later tests use the real dialogs again.
        InstalarDialogos(nullptr);
    }

    void localeDePontoDecimal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("valor");
        // Under en_US the roles swap: the comma groups thousands and the dot marks decimals. The
        // grouping rules stay just as strict.
        QTest::newRow("com milhar") << "1,234.50" << true << 1234.5;
        QTest::newRow("ponto decimal") << "2.5" << true << 2.5;
        QTest::newRow("negativo") << "-3.5" << true << -3.5;
        QTest::newRow("virgula decimal") << "2,5" << false << 0.0;
        QTest::newRow("milhar mal agrupado") << "1,23.4" << false << 0.0;
    }
    void localeDePontoDecimal()
    {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(double, valor);
        LocaleTemporario locale(QLocale(QLocale::English, QLocale::UnitedStates));
        double lido = 0;
        QCOMPARE(LerValor(texto, lido), ok);
        if (ok)
            QCOMPARE(lido, valor);
        // FormatarValor also follows the current default locale.
        QCOMPARE(FormatarValor(-1234.5), QStringLiteral("-1,234.50"));
    }

    // O locale C não agrupa milhares por padrão; o padrão "#,#0.00" agrupa.
    void localeC()
    {
        LocaleTemporario locale(QLocale::c());
        QCOMPARE(FormatarValor(1234567.5), QStringLiteral("1,234,567.50"));
        // The grouped text that FormatarValor writes under the C locale must parse back.
        QCOMPARE(ValorDeTexto(QStringLiteral("1,234,567.50")), 1234567.5);
    }

    void datas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("data"); // nula: inválida
        // Only dd/MM/yyyy with two-digit day and month and a four-digit year is accepted, and the
        // date must exist in the calendar.
        QTest::newRow("comum") << "05/03/2024" << QDate(2024, 3, 5);
        QTest::newRow("bissexto") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("fim do ano") << "31/12/1999" << QDate(1999, 12, 31);
        // Blanks around the date are trimmed; a blank inside a field, as in " 5/03/2024", is
        // refused.
        QTest::newRow("brancos em volta") << " 01/01/2025 " << QDate(2025, 1, 1);
        QTest::newRow("31 de fevereiro") << "31/02/2024" << QDate();
        QTest::newRow("29 de fevereiro sem bissexto") << "29/02/2023" << QDate();
        QTest::newRow("mes 13") << "01/13/2024" << QDate();
        QTest::newRow("dia zero") << "00/01/2024" << QDate();
        QTest::newRow("ano zero") << "01/01/0000" << QDate();
        // An empty input mask is refused like any other text that is not a date.
        QTest::newRow("mascara vazia") << "  /  /    " << QDate();
        QTest::newRow("mascara pela metade") << "05/03/    " << QDate();
        QTest::newRow("dia com branco") << " 5/03/2024" << QDate();
        QTest::newRow("sem zeros") << "5/3/2024" << QDate();
        QTest::newRow("ano com dois digitos") << "05/03/24" << QDate();
        QTest::newRow("formato iso") << "2024-03-05" << QDate();
        QTest::newRow("vazio") << "" << QDate();
    }
    void datas()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, data);
        QCOMPARE(DataValida(texto), data.isValid());
        if (data.isValid()) {
            QCOMPARE(DataDeTexto(texto), data);
            // TextoDeData writes back the trimmed input, so accepted dates round-trip exactly.
            QCOMPARE(TextoDeData(data), texto.trimmed());
            return;
        }
        try {
            DataDeTexto(texto);
            QFAIL("devia lançar EConversao");
        } catch (const EConversao& e) {
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("'%1' não é uma data válida").arg(texto));
        }
    }

    // A null date becomes an empty string rather than a formatted placeholder.
    void textoDeDataNula() { QCOMPARE(TextoDeData(QDate()), QString()); }

    void win1252_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("cabe");
        QTest::newRow("vazio") << "" << true;
        QTest::newRow("acentos") << QStringLiteral("João Ávila, Conceição Ñ ÿ ª º ½") << true;
        // The printable characters that Windows-1252 places in 0x80-0x9F are accepted, even though
        // their Unicode code points are higher.
        QTest::newRow("os 27 de 0x80-0x9F") << QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ") << true;
        QTest::newRow("tab e quebras") << "a\tb\r\nc" << true;
        QTest::newRow("espaco rigido") << QStringLiteral("a\u00A0b") << true;
        QTest::newRow("sorriso") << QStringLiteral("ok ☺") << false;
        QTest::newRow("emoji") << QStringLiteral("ok 😀") << false;
        // The C1 control U+0081, DEL and U+0001 are refused, while tab, CR and LF are accepted.
        QTest::newRow("controle 0x81") << QStringLiteral("a\u0081") << false;
        QTest::newRow("DEL") << QStringLiteral("a\u007F") << false;
        QTest::newRow("controle 0x01") << QStringLiteral("a\u0001") << false;
        QTest::newRow("cirilico") << QStringLiteral("Ж") << false;
        // A similar quote mark outside the Windows-1252 set must still be refused.
        QTest::newRow("aspas de 0x80-0x9F mas outras") << QStringLiteral("‛") << false;
    }
    void win1252()
    {
        QFETCH(QString, texto);
        QFETCH(bool, cabe);
        QCOMPARE(CabeEmWin1252(texto), cabe);
        // With a maximum of 0, ProblemaNoTexto checks only the characters, so it must agree with
        // CabeEmWin1252.
        QCOMPARE(ProblemaNoTexto(texto, 0, QStringLiteral("Nome")).isEmpty(), cabe);
    }

    void problemaNoTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("tudo certo") << "Maria da Silva" << 80 << "";
        // The limit is inclusive: exactly 80 characters pass and 81 fail.
        QTest::newRow("no limite") << QString(80, QLatin1Char('x')) << 80 << "";
        QTest::newRow("longo") << QString(81, QLatin1Char('x')) << 80 << "O campo Nome aceita no máximo 80 caracteres";
        // A "ç" counts as a single character toward the limit.
        QTest::newRow("acentos contam um") << QString(80, QChar(u'ç')) << 80 << "";
        QTest::newRow("sem limite") << QString(500, QLatin1Char('x')) << 0 << "";
        QTest::newRow("caractere ruim") << QStringLiteral("Olá ☺") << 80
                                        << QStringLiteral(
                                               "O campo Nome contém caracteres que não podem ser gravados: ☺");
        // Each bad character is listed once, in order of first appearance, separated by spaces.
        QTest::newRow("varios, sem repetir")
            << QStringLiteral("a☺b☺c😀") << 80
            << QStringLiteral("O campo Nome contém caracteres que não podem ser gravados: ☺ 😀");
        // A control character is shown by its code as U+XXXX rather than by the character itself.
        QTest::newRow("controle pelo codigo")
            << QStringLiteral("a\u0001") << 80 << "O campo Nome contém caracteres que não podem ser gravados: U+0001";
        // When the text has a bad character and is also too long, only the character message is
        // returned.
        QTest::newRow("ruim e longo") << QStringLiteral("☺") + QString(90, QLatin1Char('x')) << 80
                                      << QStringLiteral("O campo Nome contém caracteres que não podem ser gravados: ☺");
    }
    void problemaNoTexto()
    {
        QFETCH(QString, texto);
        QFETCH(int, maximo);
        QFETCH(QString, esperado);
        QCOMPARE(ProblemaNoTexto(texto, maximo, QStringLiteral("Nome")), esperado);
    }
};

REGISTRAR_TESTE(TesteValores)
#include "tst_valores.moc"
