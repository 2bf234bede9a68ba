// Fechamento do dia: o que entra em cada um dos três relatórios, os totais, o desenho comum
// (título, período, cabeçalho, linhas alternadas, total), o filtro do período e a entrada do menu.
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/u_ArquivoIni.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "mainwin/u_Principal.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_Filtro_Relatorios.h"
#include "printing/u_ListaImpressoras.h"
#include "printing/urel_Fechamento_de_Ordens_de_Servico.h"
#include "support/ambiente_teste.h"
#include "support/suporte.h"

namespace {
// Inclusive period used by every query test, 15/01/2026 to 02/02/2026. The data rows probe its
// edges with kInicio.addDays(-1) and kFim.addDays(1).
const QDate kInicio(2026, 1, 15);
const QDate kFim(2026, 2, 2);
// Report titles indexed by position in the composite: 0 closed orders, 1 returned orders, 2 sales.
// Each is compared exactly, including the trailing space of the sales title.
const QStringList kTitulos{"Relatório de ORDENS FECHADAS Conferência para fechamento de caixa",
                           "Relatório de ORDENS DEVOLVIDAS Conferência para fechamento de caixa",
                           "Relatório de Vendas "};
// Header texts of each report in left-to-right order. They are compared as a whole list against
// the header band, so adding or reordering a column breaks periodoSemMovimento.
const QVector<QStringList> kColunas{{"Cliente", "OS", "Valor da OS", "Recebido"},
                                    {"Cliente", "OS", "Valor da OS Devolvido"},
                                    {"Cliente", "Nro Venda", "Data da Venda", "Valor da Venda"}};

// Turns an invalid QDate, the default in CriarOS, into a typed null so the column is bound as NULL
// rather than as an invalid date value.
QVariant Data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : Nulo<QDate>();
}
// An invalid QVariant means "no value" and becomes a double-typed null, while QVariant(0.0) stays
// a real zero. The inclusao rows rely on this difference between zero and null.
QVariant Dinheiro(const QVariant& v)
{
    return v.isValid() ? v : Nulo<double>();
}

// Customer used by CriarOS when no explicit one is passed. Each test sets it from ClienteDeTeste
// after creating its AmbienteTeste, so it points at a row of the current database.
int g_cliente = 0;
// Inserts one customer and returns its key as the highest CDCONTROLE, which is the row just
// inserted.
int ClienteDeTeste(AmbienteTeste& amb)
{
    amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('JOAO DA SILVA')");
    return amb.valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
}

// OS com duas linhas de serviço (60 + 40: VALOR_TOTAL 100), para ver que sai uma linha por OS.
void CriarOS(AmbienteTeste& amb, int nros, const QString& status, const QDate& pagto, const QVariant& pago,
             const QDate& devolucao = QDate(), const QVariant& devolvido = QVariant(), int cliente = 0)
{
    // Two service lines per order, 60 + 40, so an order that came out once per line would show
    // twice. The reports expect a single row with "100,00" as the order value.
    for (double valor : {60.0, 40.0})
        amb.exec("INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR) "
                 "VALUES (:N, 'NAO LIGA', 'TROCA', :V)",
                 {{"N", nros}, {"V", valor}});
    // DATAOS is 10/01/2026, before kInicio. An order therefore reaches a report only through its
    // payment or return date. A cliente of 0 falls back to g_cliente.
    amb.exec("INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, DATA_PAGTO, VALOR_PAGO, DATA_DEVOLUCAO, "
             "VALOR_DEVOLVIDO) VALUES (:N, :C, '2026-01-10', :S, :DP, :VP, :DD, :VD)",
             {{"N", nros},
              {"C", cliente ? cliente : g_cliente},
              {"S", status},
              {"DP", Data(pagto)},
              {"VP", Dinheiro(pago)},
              {"DD", Data(devolucao)},
              {"VD", Dinheiro(devolvido)}});
}

// Venda gravada com as linhas (quantidade, preço) dadas.
void CriarVenda(AmbienteTeste& amb, int nr, const QDate& data, const QString& cliente,
                const QVector<QPair<double, double>>& linhas)
{
    // Each sale gets a new product row, so CriarVenda can be called several times. The product's
    // own price of 10 is not what the sale prints; the line prices below are.
    amb.exec("INSERT INTO ESTOQUE (PRODUTO, UN, QTDE_ATUAL, VALOR_VENDA) VALUES ('CAPA', 'UN', 100, 10)");
    const int produto = amb.valor("SELECT MAX(CDCONTROLE) FROM ESTOQUE").toInt();
    // Item lines go in before the VENDA header. The sales report shows one row per sale with the
    // sum of price × quantity: {2,10},{1,5.5},{3,1} gives 20 + 5.5 + 3 = 28,50.
    for (const auto& [qtde, preco] : linhas)
        amb.exec("INSERT INTO ITENS_VENDA (NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE) VALUES (:N, :P, :V, :Q)",
                 {{"N", nr}, {"P", produto}, {"V", preco}, {"Q", qtde}});
    amb.exec("INSERT INTO VENDA (NRVENDA, DATA_VENDA, CLIENTE, FORMA_PAGAMENTO) VALUES (:N, :D, :C, 'DINHEIRO')",
             {{"N", nr}, {"D", data}, {"C", cliente}});
}

// Reads one field of every record of an already opened dataset as text, in dataset order, so the
// comparisons also check row ordering.
QStringList Coluna(TDataset* consulta, const char* campo)
{
    QStringList r;
    for (int i = 0; i < consulta->registros(); ++i)
        r << consulta->valor(i, campo).toString();
    return r;
}

// O composto das três consultas como a entrada do menu monta.
QVector<TRelatorio> Composto(const QDate& inicio, const QDate& fim)
{
    // Runs the three queries for the period on the global data module; their rows are read only
    // after this call.
    ModuloDados->Relatorio_fechamento(inicio, fim);
    // Uses the menu entry's argument order (closed, returned, sales) plus the period text, which
    // becomes the "Período : ..." title line.
    return RelatorioFechamento(ModuloDados->Qry_Fechamento_de_Ordem_de_Servico->todasAsLinhas(),
                               ModuloDados->Qry_Fechamento_de_Ordem_de_Servico_DEVOLVIDAS->todasAsLinhas(),
                               ModuloDados->Qry_Relatorio_Vendas->todasAsLinhas(), TextoDoPeriodo(inicio, fim));
}

// Collects the texts of one report and band in paint order. linha -2 means any line; any other
// value restricts the result to that detail line index.
QStringList Textos(const QVector<TItemImpresso>& itens, int relatorio, TTipoBanda banda, int linha = -2)
{
    QStringList r;
    for (const TItemImpresso& i : itens)
        if (i.relatorio == relatorio && i.banda == banda && i.tipo() == TTipoElemento::Texto &&
            (linha == -2 || i.linha == linha))
            r << i.texto();
    return r;
}

// Counts detail rows as the highest line index plus one. Rows 0 and 1 give 2; with no rows, maior
// stays -1 and the result is 0. Rows are assumed to be numbered from 0 without gaps.
int LinhasDeDetalhe(const QVector<TItemImpresso>& itens, int relatorio)
{
    int maior = -1;
    for (const TItemImpresso& i : itens)
        if (i.relatorio == relatorio && i.banda == TTipoBanda::Detalhe)
            maior = std::max(maior, i.linha);
    return maior + 1;
}

// Reads a detail row's background colour from its band-background item. A row without one yields
// an invalid QColor, which fails the comparison with CorPrata or white.
QColor FundoDaLinha(const QVector<TItemImpresso>& itens, int relatorio, int linha)
{
    for (const TItemImpresso& i : itens)
        if (i.relatorio == relatorio && i.banda == TTipoBanda::Detalhe && i.linha == linha && i.fundoDeBanda)
            return i.elemento.corFundo;
    return QColor();
}

// O total é o último texto do sumário.
QString Total(const QVector<TItemImpresso>& itens, int relatorio)
{
    // With no movement the summary is {"Total", "0,00"}, so the last entry is the value and the
    // label is skipped.
    const QStringList t = Textos(itens, relatorio, TTipoBanda::Sumario);
    return t.isEmpty() ? QString() : t.last();
}

// Destino de teste com a impressora de relatórios do Impressora.ini.
struct TImpressoras
{
    TImpressoras(const QString& pasta, const QString& relatorios) : destino(pasta)
    {
        // PDF_A4 is both installed and the default, so a configured name missing from this list
        // shows up as a job on PDF_A4.
        destino.instaladas = {"PDF_A4", "PDF_RELATORIOS"};
        destino.padrao = "PDF_A4";
        InstalarDestinoImpressao(&destino);
        // The report printer is written after the destination is installed. The name may be one
        // that is not installed, which is the fallback row of pelaJanelaPrincipal.
        TArquivoIni(ArquivoImpressoras()).gravar("IMPRESSORA_RELATORIOS", "NOME", relatorios);
    }
    // Uninstalls in the destructor body, before the destino member is destroyed, so later tests do
    // not print into a dead object.
    ~TImpressoras() { InstalarDestinoImpressao(nullptr); }
    TDestinoEmArquivos destino;
};

// Preenche o filtro como o usuário e confirma.
int ConfirmarPeriodo(QDialog* janela, const QString& inicio, const QString& fim)
{
    // The fields are looked up by object name, so renaming them in the filter form breaks every
    // menu test.
    auto* ini = janela->findChild<QLineEdit*>("edt_DtInicial");
    auto* final_ = janela->findChild<QLineEdit*>("edt_DtFinal");
    // Focus and select-all first, so the typed digits replace the date the filter opens with.
    ini->setFocus();
    ini->selectAll();
    QTest::keyClicks(ini, inicio);
    // Return on the initial date moves focus to the final date without confirming, as abertura
    // checks; the final date is then typed there.
    QTest::keyClick(ini, Qt::Key_Return);
    QTest::keyClicks(final_, fim);
    QTest::mouseClick(janela->findChild<QPushButton*>("btn_Ok"), Qt::LeftButton);
    // Returns the dialog's result after the Ok click, so the caller sees Accepted only when the
    // filter took the dates.
    return janela->result();
}
} // namespace

// Checks which orders and sales enter each of the three reports, their totals and the shared
// layout. The clock is frozen at 02/02/2026 18:45:10, and that timestamp is printed in every
// title.
class TesteFechamento : public QObject
{
    Q_OBJECT

private slots:
    // Freezing the clock makes the printed date and time predictable. cleanup passes a null
    // QDateTime to release it.
    void init() { FixarRelogio(QDateTime(QDate(2026, 2, 2), QTime(18, 45, 10))); }
    void cleanup() { FixarRelogio(QDateTime()); }

    // Each row places one order relative to the period and says whether it belongs in closed
    // orders (fechada) and/or returned orders (devolvida).
    void inclusao_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("pagto");
        QTest::addColumn<QVariant>("pago");
        QTest::addColumn<QDate>("devolucao");
        QTest::addColumn<QVariant>("devolvido");
        QTest::addColumn<bool>("fechada");
        QTest::addColumn<bool>("devolvida");
        const QVariant nulo;
        // Payment dates on kFim and on kInicio are both included, so the period is closed at both
        // ends.
        QTest::newRow("retirada paga no último dia")
            << "Retirado" << kFim << QVariant(80.0) << QDate() << nulo << true << false;
        QTest::newRow("retirada paga no primeiro dia")
            << "Retirado" << kInicio << QVariant(80.0) << QDate() << nulo << true << false;
        // One day past either edge is excluded.
        QTest::newRow("retirada paga no dia seguinte")
            << "Retirado" << kFim.addDays(1) << QVariant(80.0) << QDate() << nulo << false << false;
        QTest::newRow("retirada paga na véspera")
            << "Retirado" << kInicio.addDays(-1) << QVariant(80.0) << QDate() << nulo << false << false;
        // A withdrawn order with VALOR_PAGO 0 is not a closed order, even with a payment date
        // inside the period.
        QTest::newRow("retirada sem valor pago")
            << "Retirado" << kFim << QVariant(0.0) << QDate() << nulo << false << false;
        // Status matters: among the statuses tried, only "Retirado" with payment in the period is
        // listed as closed.
        QTest::newRow("finalizada e paga")
            << "Finalizada" << kFim << QVariant(80.0) << QDate() << nulo << false << false;
        // For returned orders, a zero VALOR_DEVOLVIDO still counts, while a NULL one (the "sem
        // valor devolvido" row) does not.
        QTest::newRow("sem reparo, devolvido zero")
            << "SEM REPARO" << QDate() << nulo << kFim << QVariant(0.0) << false << true;
        QTest::newRow("sem reparo, devolvido no primeiro dia")
            << "SEM REPARO" << QDate() << nulo << kInicio << QVariant(30.0) << false << true;
        QTest::newRow("sem reparo, devolvido no dia seguinte")
            << "SEM REPARO" << QDate() << nulo << kFim.addDays(1) << QVariant(30.0) << false << false;
        QTest::newRow("sem reparo, sem valor devolvido")
            << "SEM REPARO" << QDate() << nulo << kFim << nulo << false << false;
        // A withdrawn order with its return date in the period, but paid after it, appears in
        // neither report. The returned list does not pick up Retirado orders by return date alone.
        QTest::newRow("retirada com devolução no período")
            << "Retirado" << kFim.addDays(5) << QVariant(80.0) << kFim << QVariant(30.0) << false << false;
    }
    void inclusao()
    {
        QFETCH(QString, status);
        QFETCH(QDate, pagto);
        QFETCH(QVariant, pago);
        QFETCH(QDate, devolucao);
        QFETCH(QVariant, devolvido);
        QFETCH(bool, fechada);
        QFETCH(bool, devolvida);
        AmbienteTeste amb;
        // The customer must exist first, since CriarOS falls back to g_cliente.
        g_cliente = ClienteDeTeste(amb);
        CriarOS(amb, 501, status, pagto, pago, devolucao, devolvido);

        // Runs the queries on this environment's module. The checks read the query datasets
        // directly, not printed items.
        amb.modulo()->Relatorio_fechamento(kInicio, kFim);

        // uma linha por OS, por mais linhas de serviço que ela tenha
        QCOMPARE(Coluna(amb.modulo()->Qry_Fechamento_de_Ordem_de_Servico, "NROS"),
                 fechada ? QStringList{"501"} : QStringList{});
        QCOMPARE(Coluna(amb.modulo()->Qry_Fechamento_de_Ordem_de_Servico_DEVOLVIDAS, "NROS"),
                 devolvida ? QStringList{"501"} : QStringList{});
        // Only returned orders get a printed-value check: the last detail text of report 1 is the
        // value column, which must read "0,00" for a zero rather than being blank.
        if (devolvida) // o devolvido zero aparece com 0,00
            QCOMPARE(Textos(ItensDe(Paginar(Composto(kInicio, kFim))), 1, TTipoBanda::Detalhe).last(),
                     FormatarValor(devolvido.toDouble()));
    }

    void relatoriosComMovimento()
    {
        AmbienteTeste amb;
        g_cliente = ClienteDeTeste(amb);
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('ANA PAULA')");
        const int ana = amb.valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
        // VALOR_DEVOLVIDO is empty, so received equals paid: 100,00.
        CriarOS(amb, 7, "Retirado", kInicio, 100.0);                   // devolvido vazio: recebe 100
        // 1.234,50 paid minus 34,50 returned gives 1.200,00 received.
        CriarOS(amb, 3, "Retirado", kFim, 1234.5, QDate(), 34.5, ana); // recebe 1.200,00
        // Two SEM REPARO returns of 25,00 and 0,00. Both print, OS 8 before OS 9, and the total is
        // 25,00.
        CriarOS(amb, 9, "SEM REPARO", QDate(), QVariant(), kFim, 25.0);
        CriarOS(amb, 8, "SEM REPARO", QDate(), QVariant(), kInicio, 0.0);
        // Sale 1 on kFim has three lines summing 28,50; sale 2 on kInicio is 1.000,00. The report
        // lists sale 2 first, by date, even though its number is higher.
        CriarVenda(amb, 1, kFim, "MARIA", {{2, 10.0}, {1, 5.5}, {3, 1.0}}); // 28,50 em três linhas
        CriarVenda(amb, 2, kInicio, "CONSUMIDOR", {{1, 1000.0}});

        const QVector<TRelatorio> composto = Composto(kInicio, kFim);
        QCOMPARE(composto.size(), 3);
        const QVector<TPagina> paginas = Paginar(composto);
        const QVector<TItemImpresso> itens = ItensDe(paginas);

        // ordens fechadas, por número: cliente, OS, valor da OS e o recebido (pago - devolvido)
        QCOMPARE(LinhasDeDetalhe(itens, 0), 2);
        QCOMPARE(Textos(itens, 0, TTipoBanda::Detalhe, 0), (QStringList{"ANA PAULA", "3", "100,00", "1.200,00"}));
        QCOMPARE(Textos(itens, 0, TTipoBanda::Detalhe, 1), (QStringList{"JOAO DA SILVA", "7", "100,00", "100,00"}));
        // This is the sum of the received column (1.200,00 + 100,00), not of the order values,
        // which would be 200,00.
        QCOMPARE(Total(itens, 0), QStringLiteral("1.300,00"));
        // devolvidas: o valor devolvido, zero inclusive
        QCOMPARE(LinhasDeDetalhe(itens, 1), 2);
        QCOMPARE(Textos(itens, 1, TTipoBanda::Detalhe, 0), (QStringList{"JOAO DA SILVA", "8", "0,00"}));
        QCOMPARE(Textos(itens, 1, TTipoBanda::Detalhe, 1), (QStringList{"JOAO DA SILVA", "9", "25,00"}));
        // The zero return adds nothing: 0,00 + 25,00.
        QCOMPARE(Total(itens, 1), QStringLiteral("25,00"));
        // vendas por data, a de três linhas uma vez só com a soma
        QCOMPARE(LinhasDeDetalhe(itens, 2), 2);
        QCOMPARE(Textos(itens, 2, TTipoBanda::Detalhe, 0), (QStringList{"CONSUMIDOR", "2", "15/01/2026", "1.000,00"}));
        QCOMPARE(Textos(itens, 2, TTipoBanda::Detalhe, 1), (QStringList{"MARIA", "1", "02/02/2026", "28,50"}));
        // 1.000,00 + 28,50.
        QCOMPARE(Total(itens, 2), QStringLiteral("1.028,50"));

        // Row backgrounds alternate starting with silver on row 0 and white on row 1, in all three
        // reports.
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(FundoDaLinha(itens, r, 0), CorPrata());
            QCOMPARE(FundoDaLinha(itens, r, 1), QColor(Qt::white));
        }
    }

    // Sem movimento: cada relatório sai com título, período, cabeçalho e total zero, cada um na sua folha A4.
    void periodoSemMovimento()
    {
        // Empty database: no customers, orders or sales are created.
        AmbienteTeste amb;
        const QVector<TRelatorio> composto = Composto(kInicio, kFim);
        const QVector<TPagina> paginas = Paginar(composto);
        // Each report gets one A4 portrait page even with no rows, and pages come in report order.
        QCOMPARE(paginas.size(), 3);
        const QVector<TItemImpresso> itens = ItensDe(paginas);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(paginas[r].relatorio, r);
            QCOMPARE(paginas[r].papel, PapelA4);
            QVERIFY(!paginas[r].paisagem);
            QCOMPARE(composto[r].margens, QMarginsF(10, 10, 10, 10));
            // Title band texts in paint order: the print timestamp from the frozen clock, the
            // report title, then the period line.
            QCOMPARE(Textos(itens, r, TTipoBanda::Titulo),
                     (QStringList{"02/02/2026 18:45:10", kTitulos[r], "Período : 15/01/2026 à 02/02/2026"}));
            QCOMPARE(Textos(itens, r, TTipoBanda::Cabecalho), kColunas[r]);
            QCOMPARE(LinhasDeDetalhe(itens, r), 0);
            QCOMPARE(Textos(itens, r, TTipoBanda::Sumario), (QStringList{"Total", "0,00"}));
            // data e hora da impressão no alto, à direita da folha
            for (const TItemImpresso& i : paginas[r].itens)
                if (i.texto() == "02/02/2026 18:45:10") {
                    // The right edge is at 200 mm: A4 is 210 mm wide and the right margin is 10
                    // mm, so the timestamp is right-aligned to the margin. A top under 15 mm keeps
                    // it at the head of the page.
                    QVERIFY(qAbs(i.retTexto.right() - 200) < 0.5);
                    QVERIFY(i.retTexto.top() < 15);
                }
        }
        // The names are checked in order, tying each position of the composite to its report.
        QCOMPARE(QStringList({composto[0].nome, composto[1].nome, composto[2].nome}),
                 (QStringList{"qrp_fechamento_de_Ordens_de_Servico", "qrp_Ordens_Devolvidas", "qrp_vendas"}));
    }
};

//==================================================================================================

class TesteFiltroRelatorio : public QObject
{
    Q_OBJECT

    struct Tela
    {
        // Shows the filter and waits until it is the active window, because the tests check
        // hasFocus. A failed wait only warns, leaving the focus checks to report it.
        Tela()
        {
            frm.show();
            frm.activateWindow();
            if (!QTest::qWaitForWindowActive(&frm))
                qWarning("filtro não ficou ativo");
        }
        QLineEdit* ini() { return frm.findChild<QLineEdit*>("edt_DtInicial"); }
        QLineEdit* fim() { return frm.findChild<QLineEdit*>("edt_DtFinal"); }
        QPushButton* ok() { return frm.findChild<QPushButton*>("btn_Ok"); }
        Tfrm_Filtro_para_relatorio frm;
    };

private slots:
    // The clock is set to 10/03/2026, so the filter's default dates (today) differ from every date
    // typed in these tests.
    void init() { FixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0))); }
    void cleanup() { FixarRelogio(QDateTime()); }

    void abertura()
    {
        AmbienteTeste amb;
        Tela t;
        QCOMPARE(t.frm.windowTitle(), QStringLiteral("Filtro"));
        QStringList grupos;
        for (QGroupBox* g : t.frm.findChildren<QGroupBox*>())
            grupos << g->title();
        // Group boxes in child order: initial date first, final date second.
        QCOMPARE(grupos, (QStringList{"Data inicial", "Data final"}));
        QCOMPARE(t.ok()->text(), QStringLiteral("Ok"));
        QCOMPARE(t.ini()->text(), QStringLiteral("10/03/2026"));
        QCOMPARE(t.fim()->text(), QStringLiteral("10/03/2026"));
        QVERIFY(t.ini()->hasFocus());
        QVERIFY(t.ini()->font().bold());
        QVERIFY(t.ini()->alignment() & Qt::AlignHCenter);
        // Enter na data inicial leva à final, sem confirmar nada
        QTest::keyClick(t.ini(), Qt::Key_Return);
        // A second Return, on the final date, also does not confirm: the window stays visible and
        // no message is shown.
        QVERIFY(t.fim()->hasFocus());
        QTest::keyClick(t.fim(), Qt::Key_Return);
        QVERIFY(t.frm.isVisible());
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }

    // Each row types a start and end date. An empty mensagem expects acceptance; otherwise exactly
    // one warning with that text.
    void confirmar_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("15/01 a 02/02") << "15/01/2026"
                                       << "02/02/2026"
                                       << "";
        QTest::newRow("um dia só") << "02/02/2026"
                                   << "02/02/2026"
                                   << "";
        // A start after the end gets its own message, distinct from the invalid-date one.
        QTest::newRow("ao contrário") << "02/02/2026"
                                      << "15/01/2026"
                                      << "A data inicial não pode ser maior que a data final";
        // 31/02 is not a real date.
        QTest::newRow("data inicial impossível") << "31/02/2026"
                                                 << "02/02/2026"
                                                 << "Data inválida!";
        // An empty final date counts as invalid.
        QTest::newRow("data final vazia") << "15/01/2026"
                                          << ""
                                          << "Data inválida!";
    }
    void confirmar()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, mensagem);
        AmbienteTeste amb;
        // The module period is set to December 2025 before the filter opens. The rejecting rows
        // can then prove that a failed Ok leaves the previous period untouched.
        amb.modulo()->vp_Data_inicio = QDate(2025, 12, 1); // período de uma confirmação anterior
        amb.modulo()->vp_Data_Fim = QDate(2025, 12, 31);
        Tela t;
        // The final date is set directly; only the initial date goes through typing and the
        // focus-out check.
        t.fim()->setText(fim);
        t.ini()->selectAll();
        // Digits only, with slashes removed: "15/01/2026" is typed as "15012026".
        QTest::keyClicks(t.ini(), QString(inicio).remove('/'));
        // o clique no Ok tira o foco da data inicial: data ruim é avisada uma vez só
        QTest::mouseClick(t.ok(), Qt::LeftButton);
        // Lets queued events run (focus-out, closing) before the checks.
        QCoreApplication::processEvents();

        if (mensagem.isEmpty()) {
            QVERIFY(amb.dialogos().mensagens().isEmpty());
            QCOMPARE(t.frm.result(), int(QDialog::Accepted));
            QVERIFY(!t.frm.isVisible());
            QCOMPARE(amb.modulo()->vp_Data_inicio, QDate::fromString(inicio, "dd/MM/yyyy"));
            QCOMPARE(amb.modulo()->vp_Data_Fim, QDate::fromString(fim, "dd/MM/yyyy"));
        } else {
            // Exactly one message: the focus-out check and the Ok check must not both warn about
            // the same bad date.
            QCOMPARE(amb.dialogos().mensagens(), QStringList{mensagem});
            QVERIFY(t.frm.isVisible());
            QCOMPARE(amb.modulo()->vp_Data_inicio, QDate(2025, 12, 1));
            QCOMPARE(amb.modulo()->vp_Data_Fim, QDate(2025, 12, 31));
        }
    }

    // Bad entries for either field: a day that does not exist, month 13, a partial date, an empty
    // final date and all zeros.
    void saidaComDataInvalida_data()
    {
        QTest::addColumn<bool>("inicial");
        QTest::addColumn<QString>("texto");
        QTest::newRow("inicial: 31/02") << true << "31022026";
        QTest::newRow("inicial: mês 13") << true << "01132026";
        QTest::newRow("inicial: incompleta") << true << "1501";
        QTest::newRow("final: vazia") << false << "";
        QTest::newRow("final: 00/00/0000") << false << "00000000";
    }
    void saidaComDataInvalida()
    {
        QFETCH(bool, inicial);
        QFETCH(QString, texto);
        AmbienteTeste amb;
        Tela t;
        QLineEdit* campo = inicial ? t.ini() : t.fim();
        QLineEdit* outro = inicial ? t.fim() : t.ini();
        // Select-all plus Delete clears the field, so its text is only what the row types.
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
        // Tab tries to leave the field, and an invalid date keeps focus there. QTRY_VERIFY waits
        // for focus in case it returns only after pending events.
        QTest::keyClick(campo, Qt::Key_Tab);
        QTRY_VERIFY(campo->hasFocus());
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Data inválida!"});
        // de volta ao campo, uma data boa deixa sair sem mensagem
        campo->selectAll();
        QTest::keyClicks(campo, "15012026");
        // Moving focus with TabFocusReason goes through the same leave check as Tab. With 15012026
        // focus may go, and no second message is added.
        outro->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(outro->hasFocus());
        QCOMPARE(amb.dialogos().mensagens().size(), 1);
    }
};

//==================================================================================================

class TesteMenuRelatorios : public QObject
{
    Q_OBJECT

private slots:
    // The clock sits on kFim, so the filter opens on the last day of the period.
    void init() { FixarRelogio(QDateTime(QDate(2026, 2, 2), QTime(18, 45, 10))); }
    void cleanup() { FixarRelogio(QDateTime()); }

    // Janela principal -> "Relatórios" / "Fechamento do dia" -> filtro -> visualização com a impressora de relatórios.
    void pelaJanelaPrincipal_data()
    {
        // configurada is written as the report printer; usada is where the job must land: the
        // configured printer if installed, otherwise the default PDF_A4.
        QTest::addColumn<QString>("configurada");
        QTest::addColumn<QString>("usada");
        QTest::newRow("impressora de relatórios instalada") << "PDF_RELATORIOS"
                                                            << "PDF_RELATORIOS";
        QTest::newRow("não instalada: a padrão") << "IMPRESSORA_QUE_SAIU"
                                                 << "PDF_A4";
    }
    void pelaJanelaPrincipal()
    {
        QFETCH(QString, configurada);
        QFETCH(QString, usada);
        AmbienteTeste amb;
        // Installed before the menu action fires, so its job is recorded in destino; it is
        // uninstalled when impressoras leaves scope.
        TImpressoras impressoras(amb.pastaTemporaria(), configurada);
        g_cliente = ClienteDeTeste(amb);
        // OS 12, paid 150,00 on kFim, and sale 4 on kInicio fall in the period. There are no
        // returned orders, hence the 0,00 total of report 1.
        CriarOS(amb, 12, "Retirado", kFim, 150.0);
        CriarVenda(amb, 4, kInicio, "MARIA", {{1, 20.0}});

        Tfrm_Principal principal;
        // The menu action is found by object name and must be enabled before it is triggered.
        auto* entrada = principal.findChild<QAction*>("FechamentododiaOrdensdeServico1");
        QVERIFY(entrada->isEnabled());
        QString dataAoAbrir;
        // Runs when the filter opens: it first records the initial date shown, then fills
        // 15/01–02/02, confirms and returns the dialog result.
        amb.dialogos().aoAbrirJanela([&dataAoAbrir](QDialog* janela) {
            dataAoAbrir = janela->findChild<QLineEdit*>("edt_DtInicial")->text();
            return ConfirmarPeriodo(janela, "15012026", "02022026");
        });
        // The whole flow (filter, queries, preview) has finished when trigger() returns, as the
        // checks below show.
        entrada->trigger();
        QCOMPARE(dataAoAbrir, QStringLiteral("02/02/2026")); // o filtro abre com hoje

        // Every expected dialog was consumed; on failure the leftover entries are printed joined
        // by '|'.
        QVERIFY2(amb.dialogos().pendencias().isEmpty(), qPrintable(amb.dialogos().pendencias().join('|')));
        QCOMPARE(amb.dialogos().janelasAbertas(), QStringList{"frm_Filtro_para_relatorio"});
        QVERIFY(amb.dialogos().mensagens().isEmpty());
        // Exactly one preview job, holding the three reports as three pages.
        QCOMPARE(impressoras.destino.trabalhos().size(), 1);
        const TTrabalhoImpressao& t = impressoras.destino.trabalhos().first();
        QVERIFY(t.visualizacao);
        QCOMPARE(t.impressora, usada);
        QCOMPARE(t.titulo, kTituloFechamento);
        QVERIFY(!t.pdf.isEmpty());
        const QVector<TItemImpresso> itens = t.itens();
        QCOMPARE(t.paginas.size(), 3);
        for (int r = 0; r < 3; ++r)
            QVERIFY(Textos(itens, r, TTipoBanda::Titulo).contains("Período : 15/01/2026 à 02/02/2026"));
        // Whole detail band of report 0: one row, order value 100,00 (60 + 40) and received
        // 150,00.
        QCOMPARE(Textos(itens, 0, TTipoBanda::Detalhe), (QStringList{"JOAO DA SILVA", "12", "100,00", "150,00"}));
        QCOMPARE(Total(itens, 1), QStringLiteral("0,00"));
        QCOMPARE(Textos(itens, 2, TTipoBanda::Detalhe), (QStringList{"MARIA", "4", "15/01/2026", "20,00"}));
    }

    // Fechar o filtro sem "Ok": no primeiro uso não há período (relatórios vazios); depois vale o último confirmado.
    void filtroFechadoSemOk()
    {
        AmbienteTeste amb;
        // An empty folder for destino; the test only inspects the recorded jobs.
        TImpressoras impressoras(QString(), "PDF_RELATORIOS");
        g_cliente = ClienteDeTeste(amb);
        CriarOS(amb, 12, "Retirado", kFim, 150.0);

        // Closes the filter with reject, the same as closing it without Ok.
        amb.dialogos().aoAbrirJanela([](QDialog* janela) {
            janela->reject();
            return janela->result();
        });
        // With no period ever confirmed, vp_Data_inicio stays null. The reports still print, empty
        // and with zero totals.
        QVERIFY(AbrirTela("Relatorios"));
        QVERIFY(amb.modulo()->vp_Data_inicio.isNull());
        QCOMPARE(impressoras.destino.trabalhos().size(), 1);
        QVector<TItemImpresso> itens = impressoras.destino.trabalhos().last().itens();
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(LinhasDeDetalhe(itens, r), 0);
            QCOMPARE(Total(itens, r), QStringLiteral("0,00"));
        }

        // Confirms February, then reopens and rejects; the third job must reuse the February
        // period.
        amb.dialogos().aoAbrirJanela([](QDialog* janela) { return ConfirmarPeriodo(janela, "01022026", "28022026"); });
        QVERIFY(AbrirTela("Relatorios"));
        amb.dialogos().aoAbrirJanela([](QDialog* janela) {
            janela->reject();
            return janela->result();
        });
        QVERIFY(AbrirTela("Relatorios"));

        // Three jobs: every opening prints, whether the filter was confirmed or not.
        QCOMPARE(impressoras.destino.trabalhos().size(), 3);
        itens = impressoras.destino.trabalhos().last().itens();
        QVERIFY(Textos(itens, 0, TTipoBanda::Titulo).contains("Período : 01/02/2026 à 28/02/2026"));
        // OS 12, paid on 02/02/2026, lies inside 01/02–28/02, so the reused period brings one row
        // with total 150,00.
        QCOMPARE(LinhasDeDetalhe(itens, 0), 1);
        QCOMPARE(Total(itens, 0), QStringLiteral("150,00"));
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }
};

REGISTRAR_TESTE(TesteFechamento)
REGISTRAR_TESTE(TesteFiltroRelatorio)
REGISTRAR_TESTE(TesteMenuRelatorios)
#include "tst_fechamento.moc"
