// Impressão do pedido de compra: cabeçalho, uma linha do quadro por material (cada uma com o seu
// "#"), sempre na tela e na impressora padrão, e o aviso do número sem pedido.
#include <QTest>

#include "core/u_ArquivoIni.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "support/ambiente_teste.h"
#include "support/suporte.h"

namespace {
// Um pedido de MARIA DA SILVA em 05/03/2026 com o material dado; devolve o número.
int CriarPedido(AmbienteTeste& amb, const QString& material, const QString& status = "Em andamento")
{
    // Every call inserts a new client and takes MAX(CDCONTROLE) as its id. Repeated calls
    // therefore never reuse an earlier client.
    amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('MARIA DA SILVA')");
    const int cliente = amb.valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
    // The material text is stored raw, CRLFs and '#' included. How it is split into lines is what
    // the pedido rows check.
    amb.exec("INSERT INTO PEDIDO_DE_COMPRA (CDCLIENTE, DATA_PEDIDO, MARCA, MODELO, MATERIAL_PEDIDO, PEDIDOCOMPRADO, "
             "STATUS) VALUES (:C, '2026-03-05', 'SAMSUNG', 'GALAXY A10', :M, 'N', :S)",
             {{"C", cliente}, {"M", material}, {"S", status}});
    // The order number is the highest CDCONTROLE after the insert, which relies on nothing else
    // inserting orders in between.
    return amb.valor("SELECT MAX(CDCONTROLE) FROM PEDIDO_DE_COMPRA").toInt();
}

// Destino com três impressoras; Impressora.ini manda todas as finalidades para outra que não a padrão.
struct TImpressoras
{
    // With the default empty folder the destination is still installed, as pedidoNaoEncontrado
    // does when it expects no output.
    explicit TImpressoras(const QString& pasta = QString()) : destino(pasta)
    {
        destino.instaladas = {"PDF_RELATORIOS", "PDF_A4", "PDF_TERMICA"};
        destino.padrao = "PDF_A4";
        InstalarDestinoImpressao(&destino);
        TArquivoIni ini(ArquivoImpressoras());
        // All four purposes point to PDF_TERMICA. A job landing on PDF_A4 therefore shows the
        // order print uses the default printer rather than any configured one.
        for (const char* secao :
             {"IMPRESSORA_OS_PADRAO", "IMPRESSORA_VENDAS", "IMPRESSORA_OS_TERMICA", "IMPRESSORA_RELATORIOS"})
            ini.gravar(secao, "NOME", "PDF_TERMICA");
    }
    // Uninstalls on scope exit, so the global destination never outlives destino, even when a
    // QVERIFY returns early from the test.
    ~TImpressoras() { InstalarDestinoImpressao(nullptr); }
    TDestinoEmArquivos destino;
};

void Imprimir(int numero)
{
    // The screen reads the order number from this module field, so it must be set before
    // AbrirTela. A failing QVERIFY below returns only from Imprimir, not from the calling test.
    ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA = numero;
    QVERIFY(AbrirTela("ImprimePedidoCompra"));
}

// Same filter as a text list, but limited to one band, so title and summary texts can be compared
// separately.
QStringList Textos(const QVector<TItemImpresso>& itens, TTipoBanda banda)
{
    QStringList r;
    for (const TItemImpresso& i : itens)
        if (i.tipo() == TTipoElemento::Texto && i.banda == banda)
            r << i.texto();
    return r;
}
} // namespace

class TesteImpressaoPedidoCompra : public QObject
{
    Q_OBJECT

private slots:
    void pedido_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QStringList>("linhas");
        // Each material line ends at a '#', which is kept while CRLF is dropped. "CABO #2#" yields
        // "CABO #" and "2#", text after the last '#' is discarded, and empty material yields no
        // lines.
        QTest::newRow("dois materiais") << "TELA#\r\nBATERIA#\r\n" << QStringList{"TELA#", "BATERIA#"};
        QTest::newRow("# dentro do material") << "CABO #2#\r\n" << QStringList{"CABO #", "2#"};
        QTest::newRow("sobra depois do último #") << "TELA#\r\nFONE" << QStringList{"TELA#"};
        QTest::newRow("sem material") << "" << QStringList{};
    }
    void pedido()
    {
        QFETCH(QString, material);
        QFETCH(QStringList, linhas);
        AmbienteTeste amb;
        TImpressoras impressoras(amb.pastaTemporaria());
        const int numero = CriarPedido(amb, material);

        Imprimir(numero);

        QCOMPARE(impressoras.destino.trabalhos().size(), 1);
        const TTrabalhoImpressao& t = impressoras.destino.trabalhos().first();
        QVERIFY(t.visualizacao);
        // Visualization on the default printer is expected even though Impressora.ini names
        // PDF_TERMICA for every purpose.
        QCOMPARE(t.impressora, QStringLiteral("PDF_A4")); // a padrão, não a do Impressora.ini
        QCOMPARE(t.paginas.size(), 1);
        QCOMPARE(t.paginas.first().papel, QSizeF(80, 100));
        QVERIFY(!t.pdf.isEmpty());

        const QVector<TItemImpresso> itens = t.itens();
        // Title texts must appear in exactly this order: heading, label, number, date, status
        // label, then the status passed to CriarPedido.
        QCOMPARE(Textos(itens, TTipoBanda::Titulo),
                 (QStringList{"Pedido de Compra", "Pedido nº:", QString::number(numero), "05/03/2026",
                              "STATUS DO PEDIDO", "Em andamento"}));
        const QStringList sumario = Textos(itens, TTipoBanda::Sumario);
        // The first two summary texts are the client label and name. Everything after them must be
        // exactly the material lines.
        QCOMPARE(sumario.mid(0, 2), (QStringList{"Cliente:", "MARIA DA SILVA"}));
        QCOMPARE(sumario.mid(2), linhas);

        // o quadro: uma linha em cima e outra embaixo, cada material numa altura, todos dentro
        QVector<double> linhasDoQuadro;
        QVector<QRectF> materiais;
        // Zero-height lines in the summary band that are not band backgrounds count as frame
        // borders. Texts equal to an expected material are collected with their text rectangles.
        for (const TItemImpresso& i : itens) {
            if (i.banda != TTipoBanda::Sumario)
                continue;
            if (i.tipo() == TTipoElemento::Linha && i.ret().height() == 0 && !i.fundoDeBanda)
                linhasDoQuadro << i.ret().top();
            else if (i.tipo() == TTipoElemento::Texto && linhas.contains(i.texto()))
                materiais << i.retTexto;
        }
        // Holds even with no material, so the frame is drawn for an empty order too.
        QVERIFY(linhasDoQuadro.size() >= 2);
        for (int k = 0; k < materiais.size(); ++k) {
            // Each material must lie strictly between the first and second border lines.
            QVERIFY(materiais[k].top() > linhasDoQuadro[0]);
            QVERIFY(materiais[k].bottom() < linhasDoQuadro[1]);
            // From the second material on, each starts at or below the previous one's bottom. The
            // 0.01 tolerance absorbs rounding, so materials never overlap.
            if (k > 0)
                QVERIFY(materiais[k].top() >= materiais[k - 1].bottom() - 0.01);
        }
    }

    void pedidoNaoEncontrado_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("número sem pedido") << "inexistente";
        QTest::newRow("zero da caixa de entrada") << "zero";
        QTest::newRow("cliente excluído") << "sem cliente";
    }
    void pedidoNaoEncontrado()
    {
        QFETCH(QString, caso);
        AmbienteTeste amb;
        TImpressoras impressoras;
        // A real order is created, then made unreachable: its number is shifted by 100, replaced
        // by 0, or its client is deleted.
        int numero = CriarPedido(amb, "TELA#\r\n");
        if (caso == "inexistente")
            numero += 100;
        else if (caso == "zero")
            numero = 0;
        else
            amb.exec("DELETE FROM CLIENTES");

        Imprimir(numero);

        QVERIFY(impressoras.destino.trabalhos().isEmpty()); // nada de folha vazia datada de 1899
        // Exactly one message is expected, with no extra dialog before or after it.
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Pedido de compra não encontrado"});
    }
};

REGISTRAR_TESTE(TesteImpressaoPedidoCompra)
#include "tst_pedido_compra_impressao.moc"
