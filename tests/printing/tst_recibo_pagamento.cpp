// Recibo de pagamento: o que sai no papel, o extenso, a impressora de vendas e Preview_na_Venda.
#include <QTest>

#include "core/u_ArquivoIni.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "support/ambiente_teste.h"
#include "support/suporte.h"
#include "util/u_alicerce_com.h"

namespace
{
// Conta de 'devido' com 'pago' recebido, de um cliente novo chamado 'nome'.
int CriarConta(AmbienteTeste& amb, const QString& nome, double devido, double pago)
{
    // The new client's key is read back as MAX(CDCONTROLE), so this relies on the row just
    // inserted having the largest key in CLIENTES.
    amb.exec("INSERT INTO CLIENTES (NOME) VALUES (:N)", {{"N", nome}});
    const int cliente = amb.valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
    amb.exec("INSERT INTO RECEBER (CDCLIENTE, DATA_DA_DIVIDA, VALOR_DEVIDO, VALOR_PAGO) "
             "VALUES (:C, '2026-03-01', :D, :P)",
             {{"C", cliente}, {"D", devido}, {"P", pago}});
    // The same MAX lookup returns the key of the new RECEBER row, which is the number that
    // ImprimirRecibo takes.
    return amb.valor("SELECT MAX(CDCONTROLE) FROM RECEBER").toInt();
}

// O primeiro texto impresso igual a 'texto' (ou nulo).
const TItemImpresso* Achar(const QVector<TItemImpresso>& itens, const QString& texto)
{
    // Returns the address of an element inside the caller's vector, so the pointer is valid only
    // while that vector lives. When the same text repeats, the first one in print order wins.
    for (const TItemImpresso& i : itens)
        if (i.tipo() == TTipoElemento::Texto && i.texto() == texto)
            return &i;
    return nullptr;
}

// Collects every non-empty text in print order. Callers use it for membership and count checks, so
// positions are lost here.
QStringList Textos(const QVector<TItemImpresso>& itens)
{
    QStringList r;
    for (const TItemImpresso& i : itens)
        if (i.tipo() == TTipoElemento::Texto && !i.texto().isEmpty())
            r << i.texto();
    return r;
}
} // namespace

class TesteReciboPagamento : public QObject
{
    Q_OBJECT

    TDestinoEmArquivos m_destino;

private slots:
    // Each test starts with an empty file-backed destination offering two printers, with PDF_A4 as
    // the default. The clock is fixed at 05/03/2026 14:30, so the printed date is predictable.
    void init()
    {
        m_destino.limpar();
        m_destino.instaladas = {"PDF_A4", "PDF_TERMICA"};
        m_destino.padrao = "PDF_A4";
        InstalarDestinoImpressao(&m_destino);
        FixarRelogio(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    }
    // Removes the destination and passes a null QDateTime to release the fixed clock, so neither
    // leaks into later tests.
    void cleanup()
    {
        InstalarDestinoImpressao(nullptr);
        FixarRelogio(QDateTime());
    }

    // Each row holds the Preview_na_Venda value, the sales printer written to the ini, whether the
    // job must be a preview, and the printer it must land on.
    void destino_data()
    {
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("configurada");
        QTest::addColumn<bool>("visualiza");
        QTest::addColumn<QString>("usada");
        QTest::newRow("SIM visualiza") << "SIM" << "PDF_TERMICA" << true << "PDF_TERMICA";
        // Only the exact "SIM" turns on preview; lowercase "sim" prints, so the comparison is
        // case-sensitive.
        QTest::newRow("sim imprime") << "sim" << "PDF_TERMICA" << false << "PDF_TERMICA";
        QTest::newRow("vazio imprime") << "" << "PDF_TERMICA" << false << "PDF_TERMICA";
        // A configured sales printer that is not in the installed list falls back to the
        // destination's default, PDF_A4.
        QTest::newRow("impressora que não existe: a padrão") << "" << "EPSON_SUMIU" << false << "PDF_A4";
    }
    void destino()
    {
        QFETCH(QString, preview);
        QFETCH(QString, configurada);
        QFETCH(bool, visualiza);
        QFETCH(QString, usada);
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        // The sales printer is written to the printers ini before printing, so ImprimirRecibo
        // reads this row's value.
        TArquivoIni(ArquivoImpressoras()).gravar("IMPRESSORA_VENDAS", "NOME", configurada);
        TArquivoIni(ArquivoImpressoras()).gravar("IMPRESSORA_OS_PADRAO", "NOME", "PDF_A4");
        amb.modulo()->vp_Preview_Venda = preview;
        const int conta = CriarConta(amb, "JOSE DA SILVA", 2000, 1234.5);

        amb.modulo()->ImprimirRecibo(conta);

        QCOMPARE(m_destino.trabalhos().size(), 1);
        const TTrabalhoImpressao& t = m_destino.trabalhos().first();
        QCOMPARE(t.visualizacao, visualiza);
        QCOMPARE(t.impressora, usada);
        // Every row expects one page of 79.9 x 131.5 mm and no dialog message.
        QCOMPARE(t.paginas.size(), 1);
        QCOMPARE(t.paginas.first().papel, QSizeF(79.9, 131.5));
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }

    void conteudo()
    {
        AmbienteTeste amb(OpcoesAmbiente{.demo = true});
        // The company name comes from the demo data. It must be non-empty, or the count of two
        // below would prove nothing.
        const QString empresa = amb.modulo()->FEmpresa().var_NOEMPRESA;
        QVERIFY(!empresa.isEmpty());
        const int conta = CriarConta(amb, "JOSE DA SILVA", 2000, 1234.5);
        amb.modulo()->ImprimirRecibo(conta);
        QCOMPARE(m_destino.trabalhos().size(), 1);
        const QVector<TItemImpresso> itens = m_destino.trabalhos().first().itens();
        const QStringList textos = Textos(itens);

        for (const char* fixo : {"Data : ", "05/03/2026", "R E C I B O", "Recebemos de ", "a importância de ",
                                 "Obrigado. VOLTE SEMPRE !", "reconheço o valor acima especificado"})
            QVERIFY2(textos.contains(QString::fromUtf8(fixo)), fixo);
        QCOMPARE(textos.count(empresa), 2); // no bloco da empresa e debaixo da assinatura

        const TItemImpresso* nome = Achar(itens, "JOSE DA SILVA");
        QVERIFY(nome);
        QVERIFY(nome->elemento.fonte.negrito);
        QVERIFY(nome->elemento.alinhamento & Qt::AlignHCenter);
        // The amount is formatted with dot thousands and a comma decimal, it is bold, and its top
        // lies below the client name.
        const TItemImpresso* valor = Achar(itens, "1.234,50");
        QVERIFY(valor);
        QVERIFY(valor->elemento.fonte.negrito);
        QVERIFY(valor->ret().top() > nome->ret().top());

        // as palavras do extenso, debaixo do valor (a quebra de linha do papel troca um espaço)
        const QString palavras = extenso(1234.5);
        // The expected words for 1234.5 are pinned here, so a change in extenso fails at this line
        // before the layout checks run.
        QCOMPARE(palavras, QStringLiteral("Um mil, Duzentos e Trinta e Quatro reais e Cinquenta centavos."));
        // The words may wrap over several lines, and joining an item's lines with a space rebuilds
        // the text. The last matching item is kept.
        const TItemImpresso* porExtenso = nullptr;
        for (const TItemImpresso& i : itens)
            if (i.tipo() == TTipoElemento::Texto && i.linhas.join(' ') == palavras)
                porExtenso = &i;
        QVERIFY2(porExtenso, qPrintable(textos.join('|')));
        // The words must start at or below the bottom of the amount's text box.
        QVERIFY(porExtenso->retTexto.top() >= valor->retTexto.bottom());
        // tudo cabe na folha, dentro das margens
        for (const TItemImpresso& i : itens) {
            // Every item must stay inside a 1 mm side margin on the 79.9 mm sheet and above a 3 mm
            // bottom margin. The 1e-6 allows for floating-point rounding.
            QVERIFY2(i.ret().left() >= 1 - 1e-6 && i.ret().right() <= 79.9 - 1 + 1e-6, qPrintable(i.texto()));
            QVERIFY2(i.ret().bottom() <= 131.5 - 3 + 1e-6, qPrintable(i.texto()));
        }
    }

    // Acima do que o extenso escreve: o aviso dele, e o recibo sai com o valor, sem palavras.
    void valorForaDoExtenso()
    {
        // This uses a non-demo environment. 1,000,000 is beyond what extenso writes, so the
        // receipt carries only the number and exactly one warning is shown.
        AmbienteTeste amb;
        const int conta = CriarConta(amb, "LOJA GRANDE", 1000000, 1000000);
        amb.modulo()->ImprimirRecibo(conta);
        QCOMPARE(m_destino.trabalhos().size(), 1);
        const QStringList textos = Textos(m_destino.trabalhos().first().itens());
        QVERIFY(textos.contains("1.000.000,00"));
        for (const QString& t : textos)
            QVERIFY2(!t.contains("reais") && !t.contains("centavos"), qPrintable(t));
        QCOMPARE(amb.dialogos().mensagens().size(), 1);
        QVERIFY(amb.dialogos().ultimaMensagem().startsWith("O valor está fora do intervalo permitido."));
    }

    void contaInexistente()
    {
        AmbienteTeste amb;
        // Key 999 has no receivable in this fresh environment. No job is produced and exactly one
        // message is shown.
        amb.modulo()->ImprimirRecibo(999);
        QVERIFY(m_destino.trabalhos().isEmpty());
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Conta não encontrada"});
    }
};

REGISTRAR_TESTE(TesteReciboPagamento)
#include "tst_recibo_pagamento.moc"
