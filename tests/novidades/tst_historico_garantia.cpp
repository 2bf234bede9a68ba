// Histórico do aparelho pelo IMEI (a busca, o painel, a OS só para leitura) e a garantia: a
// marca vermelha na entrada e o "Garantia até" das impressões.
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "printing/urel_Impressao_OS.h"
#include "printing/urel_Impressao_OS_Compacta.h"
#include "printing/urel_Impressao_Retorno_OS.h"
#include "serviceorders/u_Garantia.h"
#include "serviceorders/u_HistoricoIMEI.h"
#include "support/suporte.h"

namespace {
// Uma OS com uma linha de serviço; 'retirada' vazia: não retirada.
void CriarOS(AmbienteTeste& amb, int nros, const QString& imei, const QString& data, const QString& retirada,
             const QString& status = QStringLiteral("Retirado"), double pago = 0)
{
    // Every OS goes to the lowest-numbered client, so the demo base must already hold at least one
    // client. The tests never look at which client it is.
    const int cliente = amb.valor("SELECT MIN(CDCONTROLE) FROM CLIENTES").toInt();
    // Each OS gets one service line of 80, with its own number in the defect and service text.
    // That is what lets later checks expect "DEFEITO 11: SERVIÇO 11" and a value of 80.
    amb.exec(
        "INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR) VALUES (:N, :D, :S, 80)",
        {{"N", nros}, {"D", QStringLiteral("DEFEITO %1").arg(nros)}, {"S", QStringLiteral("SERVIÇO %1").arg(nros)}});
    // Dates arrive as dd/MM/yyyy text and are stored as QDate. An empty 'retirada' is bound as a
    // typed null date, and that NULL DATA_RETIRADA is what marks the OS as not picked up.
    amb.exec("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, TPAPARELHO, MARCA, MODELO, IMEI, "
             "DATA_RETIRADA, VALOR_PAGO) VALUES (:N, :C, :DT, :ST, 'C', 'APPLE', 'IPHONE 11', :I, :R, :P)",
             {{"N", nros},
              {"C", cliente},
              {"DT", QDate::fromString(data, "dd/MM/yyyy")},
              {"ST", status},
              {"I", imei},
              {"R", retirada.isEmpty() ? Nulo<QDate>() : QVariant(QDate::fromString(retirada, "dd/MM/yyyy"))},
              {"P", pago}});
}

// Paginates the report and keeps only the text elements, in the order ItensDe returns them.
// Figures and other element types are dropped, so callers can count printed phrases such as
// "Garantia até".
QStringList Textos(const TRelatorio& rel)
{
    QStringList r;
    for (const TItemImpresso& i : ItensDe(rel.paginar()))
        if (i.tipo() == TTipoElemento::Texto)
            r << i.elemento.texto;
    return r;
}
} // namespace

class TesteHistoricoGarantia : public QObject
{
    Q_OBJECT

private slots:
    // Os algarismos decidem, qualquer que seja a pontuação (a base compara SO_ALGARISMOS(IMEI)).
    void historicoPeloIMEI_data()
    {
        // 'digitado' is the IMEI as typed. 'atual' is the OS number passed as the one being
        // edited, and 0 matches none of the OS created below. 'achadas' lists the OS numbers
        // expected, in the order returned.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("atual");
        QTest::addColumn<QList<int>>("achadas");
        QTest::newRow("só algarismos") << "356789012345678" << 0 << QList<int>{12, 11};
        QTest::newRow("com pontuação e espaços") << " 35-678901/234567.8 " << 0 << QList<int>{12, 11};
        // Leaving out OS 12 keeps only OS 11, which has the same digits.
        QTest::newRow("a OS em edição fica fora") << "356789012345678" << 12 << QList<int>{11};
        QTest::newRow("o outro aparelho") << "356789012345679" << 0 << QList<int>{10};
        QTest::newRow("aparelho que nunca veio") << "490154203237518" << 0 << QList<int>{};
        // Fourteen of the fifteen digits find nothing, so the match is on the whole digit string
        // and not on a prefix.
        QTest::newRow("parte do IMEI não basta") << "35678901234567" << 0 << QList<int>{};
        // A typed value with no digits must not match OS 13, whose IMEI is empty, so an empty
        // digit string finds nothing.
        QTest::newRow("sem algarismos") << " -- " << 0 << QList<int>{};
    }
    void historicoPeloIMEI()
    {
        QFETCH(QString, digitado);
        QFETCH(int, atual);
        QFETCH(QList<int>, achadas);
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        // OS 10 and OS 11 differ only in the last digit. OS 12 is open and the newest, and OS 13
        // has no IMEI at all.
        CriarOS(amb, 10, "35 678901 234567 9", "01/02/2024", "");
        CriarOS(amb, 11, "35-678901-234567-8", "05/03/2024", "10/03/2024");
        CriarOS(amb, 12, "356789012345678", "07/08/2024", "", "Aberta");
        CriarOS(amb, 13, "", "07/08/2024", "");
        // o IMEI alterado vale pelo que tem agora
        amb.exec("UPDATE ORDEM_SERVICO SET IMEI = '35.678901.234567.9' WHERE NROS = 10");
        // The new value keeps the same digits, with dots instead of spaces. The query confirms
        // that SO_ALGARISMOS in the database strips them, leaving the digit string that the "o
        // outro aparelho" row types.
        QCOMPARE(amb.valor("SELECT SO_ALGARISMOS(IMEI) FROM ORDEM_SERVICO WHERE NROS = 10").toString(),
                 QStringLiteral("356789012345679"));
        // HistoricoIMEI receives the raw typed text and the OS number to leave out, and returns
        // one TOSAnterior per matching OS.
        const QVector<TOSAnterior> h = amb.modulo()->HistoricoIMEI(digitado, atual);
        QList<int> numeros;
        for (const TOSAnterior& os : h)
            numeros << os.nros;
        QCOMPARE(numeros, achadas); // mais nova primeiro
        // Only the rows whose list ends with OS 11 check its fields. The date is DATAOS,
        // 'servicos' joins defect and service as "defect: service", the value is the single line's
        // 80, and 'retirada' is DATA_RETIRADA.
        if (!h.isEmpty() && h.last().nros == 11) {
            const TOSAnterior& ultima = h.last();
            QCOMPARE(ultima.data, QDate(2024, 3, 5));
            QCOMPARE(ultima.status, QStringLiteral("Retirado"));
            QCOMPARE(ultima.servicos, QStringLiteral("DEFEITO 11: SERVIÇO 11"));
            QCOMPARE(ultima.valor, 80.0);
            QCOMPARE(ultima.retirada, QDate(2024, 3, 10));
        }
    }

    // A garantia vale até a retirada + os dias, inclusive; depois, não. Conta a última retirada.
    void garantiaNoLimite_data()
    {
        // 'hoje' is the date passed as today and 'dias' is the warranty length. For the history
        // below: 10/03/2024 + 30 days = 09/04/2024 and 10/03/2024 + 90 days = 08/06/2024, and both
        // are still covered on that exact day.
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("marca"); // vazia: sem garantia
        QTest::newRow("no dia da retirada") << QDate(2024, 3, 10) << 30 << "Em garantia até 09/04/2024 (OS nº 11)";
        QTest::newRow("último dia") << QDate(2024, 4, 9) << 30 << "Em garantia até 09/04/2024 (OS nº 11)";
        // This is one day past the limit: 10/04/2024 is after 09/04/2024, so there is no mark.
        QTest::newRow("dia seguinte") << QDate(2024, 4, 10) << 30 << "";
        QTest::newRow("garantia de 90 dias") << QDate(2024, 6, 8) << 90 << "Em garantia até 08/06/2024 (OS nº 11)";
        // With 0 days the limit would be the pick-up day itself, 10/03/2024, and 11/03/2024 is
        // already past it.
        QTest::newRow("sem garantia") << QDate(2024, 3, 11) << 0 << "";
    }
    void garantiaNoLimite()
    {
        QFETCH(QDate, hoje);
        QFETCH(int, dias);
        QFETCH(QString, marca);
        // The history is built by hand, newest first as HistoricoIMEI returns it. OS 12 has no
        // pick-up date and is skipped. OS 11 holds the latest pick-up and wins over OS 9, whose 30
        // or 90 days from 01/12/2023 end before any of these dates.
        QVector<TOSAnterior> h(3);
        h[0].nros = 12; // aberta depois, ainda não retirada
        h[1].nros = 11;
        h[1].retirada = QDate(2024, 3, 10);
        h[2].nros = 9;
        h[2].retirada = QDate(2023, 12, 1);
        const auto g = GarantiaVigente(h, dias, hoje);
        // GarantiaVigente returns an empty optional when nothing is covered. It is mapped to an
        // empty string here so it matches the rows with an empty 'marca'.
        QCOMPARE(g ? TextoGarantiaVigente(*g) : QString(), marca);
    }

    // O painel: título, grade com as OS e a garantia em vermelho; nenhuma caixa modal.
    void painel()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        // The clock is fixed on 09/04/2024. That is the last covered day for a pick-up on
        // 10/03/2024 with the demo base's 30 days, so the red mark must still show.
        FixarRelogio(QDateTime(QDate(2024, 4, 9), QTime(10, 0)));
        CriarOS(amb, 11, "35-678901-234567-8", "05/03/2024", "10/03/2024");
        TPainelHistoricoIMEI painel;
        painel.show();
        // The typed digits match OS 11's hyphenated IMEI, and 0 leaves no OS out.
        painel.consultar("356789012345678", 0);
        QVERIFY(painel.findChild<QLabel*>("lbl_JaEsteveNaLoja")->isVisible());
        QCOMPARE(painel.findChild<QLabel*>("lbl_JaEsteveNaLoja")->text(),
                 QStringLiteral("Este aparelho já esteve na loja"));
        auto* garantia = painel.findChild<QLabel*>("lbl_EmGarantia");
        QVERIFY(garantia->isVisible());
        QCOMPARE(garantia->text(), QStringLiteral("Em garantia até 09/04/2024 (OS nº 11)"));
        // The red colour is only checked as a word inside the label's style sheet.
        QVERIFY(garantia->styleSheet().contains("red"));
        auto* grade = painel.findChild<QTableWidget*>("dbg_HistoricoIMEI");
        // OS 11 is the only OS with this IMEI, so the grid has exactly one row.
        QCOMPARE(grade->rowCount(), 1);
        QStringList linha;
        for (int c = 0; c < grade->columnCount(); ++c)
            linha << grade->item(0, c)->text();
        // The columns are number, opening date, status, services and value. The value is shown
        // with a comma decimal and two places.
        QCOMPARE(linha, (QStringList{"11", "05/03/2024", "Retirado", "DEFEITO 11: SERVIÇO 11", "80,00"}));
        // The lookup must not raise any dialog through the test's dialog hook.
        QVERIFY(amb.dialogos().mostrados().isEmpty());

        // Enter na linha: a OS só para leitura, numa janela própria
        QString titulo;
        QString servico;
        // The hook answers the read-only window in place of a user. It records the title and the
        // service cell (column 1 of the first row of dbg_ServicosConsulta), then returns Accepted
        // so the key press can return.
        amb.dialogos().aoAbrirJanela([&](QDialog* janela) {
            titulo = janela->windowTitle();
            servico = janela->findChild<QTableWidget*>("dbg_ServicosConsulta")->item(0, 1)->text();
            return int(QDialog::Accepted);
        });
        // The grid needs focus for Return to reach it, and one press must open exactly one
        // frm_ConsultaOS window.
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(amb.dialogos().janelasAbertas(), QStringList{"frm_ConsultaOS"});
        QCOMPARE(titulo, QStringLiteral("Ordem de Serviço nº 11 (só leitura)"));
        QCOMPARE(servico, QStringLiteral("SERVIÇO 11"));

        // outro IMEI: o painel esvazia
        painel.consultar("111", 0);
        QVERIFY(!painel.findChild<QLabel*>("lbl_JaEsteveNaLoja")->isVisible());
        QVERIFY(!grade->isVisible());
        // An empty QDateTime undoes the fixed clock, so 09/04/2024 does not carry into other
        // tests.
        FixarRelogio(QDateTime());
    }

    // Ligado ao campo IMEI do formulário: consulta ao sair do campo, só em edição, sem a OS da tela.
    void saidaDoCampoIMEI()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        CriarOS(amb, 11, "35-678901-234567-8", "05/03/2024", "10/03/2024");
        CriarOS(amb, 12, "356789012345678", "07/08/2024", "", "Aberta");
        QWidget tela;
        auto* layout = new QVBoxLayout(&tela);
        auto* imei = new QLineEdit(&tela);
        auto* proximo = new QLineEdit(&tela);
        auto* quadro = new QFrame(&tela);
        layout->addWidget(imei);
        layout->addWidget(proximo);
        layout->addWidget(quadro);
        bool emEdicao = false;
        // The panel takes the frame as parent and reads the IMEI field. It asks the first lambda
        // for the OS on screen (12) and the second whether the form is editing. The test flips
        // 'emEdicao' between lookups through the captured reference.
        TPainelHistoricoIMEI* painel = InstalarHistoricoIMEI(
            quadro, imei, [] { return 12; }, [&emEdicao] { return emEdicao; });
        QCOMPARE(painel->parentWidget(), quadro);
        tela.show();
        // Focus changes only produce focus-out events in an active window, so the test waits for
        // activation before moving focus.
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        imei->setFocus();
        QTest::keyClicks(imei, "35 678901 234567 8");
        // Leaving the field with Tab triggers the lookup. While the form is not editing, the
        // history must stay empty.
        proximo->setFocus(Qt::TabFocusReason);
        QVERIFY(painel->historico().isEmpty()); // só mostrando a OS: nada
        emEdicao = true;
        // Focus goes back to the IMEI field and out again, which triggers a second lookup, now in
        // edit mode.
        imei->setFocus();
        proximo->setFocus(Qt::TabFocusReason);
        QCOMPARE(painel->historico().size(), 1);
        QCOMPARE(painel->historico().first().nros, 11); // a 12 é a da tela
        QVERIFY(amb.dialogos().mostrados().isEmpty());
    }

    // A OS aberta para leitura não mexe nas linhas da OS que está sendo digitada.
    void consultaNaoMexeNaOSDigitada()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        // OS 11 exists so the read-only window has something to load.
        CriarOS(amb, 11, "1", "05/03/2024", "10/03/2024");
        // A service line is recorded for OS 50, and the shared Qry_Servicos_OS is opened on it, as
        // the OS being typed on the main form.
        amb.modulo()->GravarServicodaOS("TELA", "TROCA", 10, "ADMIN", 50);
        amb.modulo()->AbreServicosOS(50);
        // Building the read-only window for OS 11 must leave the shared query alone: it still
        // holds one record, from OS 50.
        Tfrm_ConsultaOS consulta(11);
        QCOMPARE(amb.modulo()->Qry_Servicos_OS->registros(), 1);
        QCOMPARE(amb.modulo()->Qry_Servicos_OS->campo("NROS").toInt(), 50);
    }

    // "Garantia até" nas três impressões da OS, só depois da retirada, com os dias da empresa.
    void garantiaNasImpressoes_data()
    {
        // 'vezes' is how many times "Garantia até" must print. The full print has two copies and
        // the others one, and a missing pick-up date means none.
        QTest::addColumn<QString>("impressao");
        QTest::addColumn<QString>("retirada");
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("vezes"); // a completa tem as duas vias
        QTest::addColumn<QString>("texto");
        // Each printout gets three rows: picked up with 30 days, picked up with 90 days, and not
        // picked up.
        for (const char* i : {"completa", "compacta", "retorno"}) {
            const int vias = QByteArray(i) == "completa" ? 2 : 1;
            QTest::addRow("%s retirada", i) << i << "10/03/2024" << 30 << vias << "Garantia até 09/04/2024";
            QTest::addRow("%s 90 dias", i) << i << "10/03/2024" << 90 << vias << "Garantia até 08/06/2024";
            // 'texto' goes unused when 'vezes' is 0, because the exact-text count is skipped then.
            QTest::addRow("%s não retirada", i) << i << "" << 30 << 0 << "Garantia até";
        }
    }
    void garantiaNasImpressoes()
    {
        QFETCH(QString, impressao);
        QFETCH(QString, retirada);
        QFETCH(int, dias);
        QFETCH(int, vezes);
        QFETCH(QString, texto);
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        // Only the warranty days are stored here; the three PIX fields are saved empty.
        amb.modulo()->SalvarGarantiaEPix(dias, QString(), QString(), QString());
        CriarOS(amb, 11, "1", "05/03/2024", retirada);
        // The three report builders take the view's rows for OS 11 and the company record, which
        // now carries 'dias'.
        const QVector<QSqlRecord> linhas = amb.registros("SELECT * FROM V_IMPRESSAO_OS WHERE NROS = 11");
        const TEmpresa empresa = amb.modulo()->FEmpresa();
        const TRelatorio rel = impressao == "completa"   ? RelatorioOS(linhas, empresa)
                               : impressao == "compacta" ? RelatorioOSCompacta(linhas, empresa)
                                                         : RelatorioRetornoOS(linhas, empresa);
        const QStringList textos = Textos(rel);
        int achados = 0;
        for (const QString& t : textos)
            achados += t.startsWith("Garantia até");
        QCOMPARE(achados, vezes);
        if (vezes)
            QCOMPARE(textos.count(texto), vezes);
        // o termo da completa diz os mesmos dias
        if (impressao == "completa")
            QVERIFY(textos.join('\n').contains(QStringLiteral("GARANTIA DE MANUTENÇÃO de %1 dias.").arg(dias)));
    }

    // Empresa sem a coluna gravada (base migrada antes de salvar os dados): 30 dias.
    void garantiaPadrao()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        // The demo base stores 30. After DIAS_GARANTIA is set to NULL, FEmpresa must still return
        // 30 and not 0.
        QCOMPARE(amb.modulo()->FEmpresa().var_DIAS_GARANTIA, 30);
        amb.exec("UPDATE EMPRESA SET DIAS_GARANTIA = NULL");
        QCOMPARE(amb.modulo()->FEmpresa().var_DIAS_GARANTIA, 30);
    }
};

REGISTRAR_TESTE(TesteHistoricoGarantia)
#include "tst_historico_garantia.moc"
