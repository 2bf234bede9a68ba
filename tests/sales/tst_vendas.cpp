// Vendas: a venda aberta e as operações do módulo de dados, a regra do troco, a tela de vendas
// dirigida como no caixa, a lista de vendas e a correção de uma linha.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/u_Relogio.h"
#include "core/u_Valores.h"
#include "sales/u_Alterar_qtde_e_valor_na_venda.h"
#include "sales/u_CadVendas.h"
#include "sales/u_Lista_Vendas.h"
#include "sales/u_RegrasVenda.h"
#include "support/suporte.h"

namespace {

// Inserts a stock row with unit 'UN' and returns its key. The quantity defaults to 10. An empty
// barcode is bound as Nulo<QString>() instead of as text, so products made without a code get no
// CODBARRA value.
int inserirProduto(AmbienteTeste& amb, const QString& nome, double valor, const QString& codBarra = QString(),
                   double qtde = 10)
{
    amb.exec("INSERT INTO ESTOQUE (PRODUTO, UN, QTDE_ATUAL, VALOR_VENDA, CODBARRA) VALUES (:P, 'UN', :Q, :V, :C)",
             {{"P", nome}, {"Q", qtde}, {"V", valor}, {"C", codBarra.isEmpty() ? Nulo<QString>() : QVariant(codBarra)}});
    // Taking MAX(CDCONTROLE) as the new row's key holds only while each test has its own
    // AmbienteTeste and nothing else inserts between the two statements.
    return amb.valor("SELECT MAX(CDCONTROLE) FROM ESTOQUE").toInt();
}

// Same pattern as inserirProduto: insert by name, then read back the highest CDCONTROLE as the new
// customer's key.
int inserirCliente(AmbienteTeste& amb, const QString& nome)
{
    amb.exec("INSERT INTO CLIENTES (NOME) VALUES (:N)", {{"N", nome}});
    return amb.valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
}

// Uma venda já gravada, direto pelo módulo (uma linha por produto, quantidade 1).
void venderDireto(int nr, const QVector<int>& produtos, const QString& cliente = kConsumidorPadrao, int cdCliente = 0,
                  const QString& forma = QStringLiteral("DINHEIRO"), const QDate& data = QDate(2026, 12, 11))
{
    // Writes one line per entry at quantity 1, priced at the product's current VALOR_VENDA read
    // through FEstoque. A product listed twice, as in {p, p} or {b, b}, gives two separate lines
    // rather than one line of quantity 2.
    for (int p : produtos)
        ModuloDados->Gravar_Itens_da_Venda(nr, p, ModuloDados->FEstoque(p).var_VALOR_VENDA, 1);
    // The sale header is written after its lines, with discount 0. The tests in this file that
    // check stock and RECEBER rely on this call to apply those effects.
    ModuloDados->Gravar_Venda(nr, data, cliente, cdCliente, forma, 0);
}

// Reads QTDE_ATUAL straight from the base, so the checks see what the database triggers did and
// not any cached value in the data module.
double estoque(AmbienteTeste& amb, int produto)
{
    return amb.valor("SELECT QTDE_ATUAL FROM ESTOQUE WHERE CDCONTROLE = :C", {{"C", produto}}).toDouble();
}

} // namespace

//==================================================================================================

class TesteDadosVendas : public QObject
{
    Q_OBJECT
private slots:
    // GerarNrodaVenda returns one past the highest recorded sale. With sales 1, 2 and 3 it gives
    // 4. Deleting 3 brings it back to 3, and deleting 1 leaves the gap, so it stays 3.
    void numeroDaVendaAberta()
    {
        AmbienteTeste amb;
        const int p = inserirProduto(amb, "CAPA", 10);
        QCOMPARE(ModuloDados->GerarNrodaVenda(), 1);
        venderDireto(1, {p});
        venderDireto(2, {p});
        venderDireto(3, {p});
        QCOMPARE(ModuloDados->GerarNrodaVenda(), 4);
        // excluir a maior devolve o número; excluir outra deixa um buraco
        ModuloDados->ExcluirVenda(3);
        QCOMPARE(ModuloDados->GerarNrodaVenda(), 3);
        ModuloDados->ExcluirVenda(1);
        QCOMPARE(ModuloDados->GerarNrodaVenda(), 3);
        // ExcluirVenda also removes the lines of the deleted sale, not just its header.
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = 1").toInt(), 0);
    }

    // O bipe numa chamada só: o número da venda segue as regras da reserva por estação, e a grade
    // fica com as mesmas linhas e colunas que AbrirItensVenda lê.
    void bipeNumeroDaVenda_data()
    {
        // preparo is "STATION NUMBER [linha]". Before each row, sales 1 and 2 are recorded, so the
        // plain next number is 3. ESTA is replaced by this machine's name, and a third word puts
        // one CHIP line on the reserved number.
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<int>("numero");
        QTest::newRow("sem reserva: o seguinte ao maior") << "" << 3;
        // Number 3 is held by another station, so this station skips it and opens 4.
        QTest::newRow("o seguinte é de outra estação") << "OUTRA 3" << 4;
        // This station's own reservation already has a line, so the scan continues that open sale
        // on 7.
        QTest::newRow("a reserva desta já com linhas") << "ESTA 7 linha" << 7;
        // An empty reservation of this station that sits above the next number is not used; the
        // scan still opens 3.
        QTest::newRow("a reserva desta, vazia, acima do seguinte") << "ESTA 9" << 3;
        // A reservation on a number that is already a recorded sale is ignored, and the scan opens
        // 3.
        QTest::newRow("a reserva desta já gravada") << "ESTA 2" << 3;
    }
    void bipeNumeroDaVenda()
    {
        QFETCH(QString, preparo);
        QFETCH(int, numero);
        AmbienteTeste amb;
        const int capa = inserirProduto(amb, "CAPA", 10.50, "789100");
        const int chip = inserirProduto(amb, "CHIP", 4.25, "789200");
        venderDireto(1, {chip});
        venderDireto(2, {chip});
        // Splitting the empty preparo gives a single empty element, so the size check below skips
        // the reservation entirely for the first row.
        const QStringList p = preparo.split(' ');
        if (p.size() >= 2) {
            const QString estacao = p[0] == "ESTA" ? ModuloDados->PegaONomedoComputador() : p[0];
            amb.exec("INSERT INTO NUMEROS_RESERVADOS (TIPO, NUMERO, COMPUTADOR) VALUES ('VD', :N, :E)",
                     {{"N", p[1].toInt()}, {"E", estacao}});
            // The extra CHIP line turns the reservation into an open sale that already has lines,
            // which is what the "ESTA 7 linha" row needs.
            if (p.size() == 3)
                ModuloDados->Gravar_Itens_da_Venda(p[1].toInt(), chip, 4.25, 1);
        }
        // antes is the number of lines already on the expected sale. It is 1 only for "ESTA 7
        // linha" and 0 for every other row.
        const int antes = amb.valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = :N", {{"N", numero}}).toInt();

        TBipe bipe;
        // An exception from BiparCodigoDeBarras is turned into QFAIL with its message, so the row
        // fails with the reason instead of aborting the run.
        try {
            bipe = ModuloDados->BiparCodigoDeBarras("789100");
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QVERIFY(bipe.achado);
        QCOMPARE(bipe.nrVenda, numero);
        QCOMPARE(bipe.cdProduto, capa);
        // The total includes any earlier lines. For "ESTA 7 linha" it is 10.50 + 4.25 × 1 = 14.75;
        // for the other rows it is 10.50.
        QCOMPARE(bipe.total, 10.50 + 4.25 * antes);
        // Once the scan has written a line, the number counts as the open sale, so asking again
        // returns the same number instead of the next one.
        QCOMPARE(ModuloDados->GerarNrodaVenda(), numero);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = :N", {{"N", numero}}).toInt(), antes + 1);

        TDataset* itens = ModuloDados->Qry_Itens_Venda;
        QCOMPARE(itens->registros(), antes + 1);
        // Snapshot of the rows the scan left in Qry_Itens_Venda. It is then compared with a fresh
        // AbrirItensVenda on the same number, field name and value in every column, so both paths
        // must build identical grids.
        const QVector<QSqlRecord> bipadas = itens->todasAsLinhas();
        ModuloDados->AbrirItensVenda(numero);
        const QVector<QSqlRecord> lidas = itens->todasAsLinhas();
        QCOMPARE(bipadas.size(), lidas.size());
        for (int i = 0; i < lidas.size(); ++i) {
            QCOMPARE(bipadas[i].count(), lidas[i].count());
            for (int c = 0; c < lidas[i].count(); ++c) {
                QCOMPARE(bipadas[i].fieldName(c), lidas[i].fieldName(c));
                QCOMPARE(bipadas[i].value(c), lidas[i].value(c));
            }
        }
    }

    void bipeDeCodigoQueNaoExisteNaoGrava_data()
    {
        QTest::addColumn<QString>("codigo");
        // A code with no matching product.
        QTest::newRow("desconhecido") << "123";
        // A code longer than the CODBARRA column. It must simply not be found, not raise a
        // database error.
        QTest::newRow("maior que a coluna") << "789100789100789100";
    }
    void bipeDeCodigoQueNaoExisteNaoGrava()
    {
        QFETCH(QString, codigo);
        AmbienteTeste amb;
        inserirProduto(amb, "CAPA", 10.50, "789100");
        // A failed scan must leave no trace: no item line and no number reservation.
        QVERIFY(!ModuloDados->BiparCodigoDeBarras(codigo).achado);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA").toInt(), 0);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM NUMEROS_RESERVADOS").toInt(), 0);
    }

    void totalComCentavos()
    {
        AmbienteTeste amb;
        const int a = inserirProduto(amb, "CABO", 10.50);
        const int b = inserirProduto(amb, "CHIP", 4.25);
        // A sale with no lines totals 0.0 rather than failing.
        QCOMPARE(ModuloDados->TotaldaVenda(1), 0.0);
        ModuloDados->Gravar_Itens_da_Venda(1, a, 10.50, 1);
        ModuloDados->Gravar_Itens_da_Venda(1, b, 4.25, 2);
        // 10.50 × 1 + 4.25 × 2 = 19.00.
        QCOMPARE(ModuloDados->TotaldaVenda(1), 19.0);
        ModuloDados->Gravar_Itens_da_Venda(1, b, 0.33, 0.5); // 0,165: dinheiro com dois decimais
        // The extra line is worth 0.165, and the formatted total must come out as "19,17".
        QCOMPARE(FormatarValor(ModuloDados->TotaldaVenda(1)), QStringLiteral("19,17"));
        // o total da linha vem da base
        QCOMPARE(amb.valor("SELECT VALOR_TOTAL FROM ITENS_VENDA WHERE CDPRODUTO = :P AND QTDE = 2", {{"P", b}}).toDouble(),
                 8.5);
    }

    // Sale 1 is recorded with two lines. Lines on 2 and on 7 have no VENDA row. After
    // LimpaItenssemVENDA the counts require that only sale 1's two lines remain, so the lines on 2
    // are removed as well as those on 7.
    void limpaSoAsSobras()
    {
        AmbienteTeste amb;
        const int p = inserirProduto(amb, "CAPA", 10);
        venderDireto(1, {p, p});
        ModuloDados->Gravar_Itens_da_Venda(2, p, 10, 1); // venda aberta
        ModuloDados->Gravar_Itens_da_Venda(7, p, 10, 1); // sobra antiga
        ModuloDados->LimpaItenssemVENDA();
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA").toInt(), 2);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = 1").toInt(), 2);
    }

    void linhaDeProdutoExcluido()
    {
        AmbienteTeste amb;
        const int a = inserirProduto(amb, "CAPA", 10);
        const int b = inserirProduto(amb, "CABO", 5);
        ModuloDados->Gravar_Itens_da_Venda(1, a, 10, 1);
        ModuloDados->Gravar_Itens_da_Venda(1, b, 5, 1);
        // Deletes the product while one of its lines is still on open sale 1.
        ModuloDados->ExcluirProduto(b);
        ModuloDados->AbrirItensVenda(1);
        // The grid drops the line whose product is gone, leaving only CAPA.
        QCOMPARE(ModuloDados->Qry_Itens_Venda->registros(), 1);
        QCOMPARE(ModuloDados->Qry_Itens_Venda->campo("PRODUTO").toString(), QStringLiteral("CAPA"));
        // The total still counts the orphan line: 10 + 5 = 15. So TotaldaVenda sums the lines
        // without needing the product to exist.
        QCOMPARE(ModuloDados->TotaldaVenda(1), 15.0);
    }

    void correcaoEExclusaoDeLinha()
    {
        AmbienteTeste amb;
        const int p = inserirProduto(amb, "CAPA", 10);
        ModuloDados->Gravar_Itens_da_Venda(1, p, 10, 1);
        ModuloDados->Gravar_Itens_da_Venda(1, p, 10, 1);
        // Both lines are identical, so whichever row AbrirItensVenda leaves current serves for the
        // correction.
        ModuloDados->AbrirItensVenda(1);
        const int linha = ModuloDados->Qry_Itens_Venda->campo("CDCONTROLE").toInt();
        QVERIFY(linha > 0);
        // The line becomes 2.5 × 8 = 20, and the other line stays at 10, for 30.
        ModuloDados->AlterarQtdeeValorVENDA(linha, 2.5, 8);
        QCOMPARE(ModuloDados->TotaldaVenda(1), 30.0);
        // Deleting the corrected line leaves only the untouched 10.
        ModuloDados->ExcluirItemDaVenda(linha);
        QCOMPARE(ModuloDados->TotaldaVenda(1), 10.0);
    }

    void fVenda()
    {
        AmbienteTeste amb;
        const int p = inserirProduto(amb, "CAPA", 10);
        const int c = inserirCliente(amb, "JOAO DA SILVA");
        venderDireto(1, {p}, "JOAO DA SILVA", c, "PRAZO", QDate(2026, 3, 5));
        const int chave = amb.valor("SELECT CDCONTROLE FROM VENDA WHERE NRVENDA = 1").toInt();
        // FVenda looks the sale up by its CDCONTROLE key, not by NRVENDA.
        const TVenda v = ModuloDados->FVenda(chave);
        QCOMPARE(v.var_CDCONTROLE, chave);
        // The date comes back as dd/MM/yyyy text. NRVENDA also comes back as text, and a PRAZO
        // sale is recorded with PAGO "N".
        QCOMPARE(v.var_DATA_VENDA, QStringLiteral("05/03/2026"));
        QCOMPARE(v.var_CLIENTE, QStringLiteral("JOAO DA SILVA"));
        QCOMPARE(v.var_CDCLIENTE, c);
        QCOMPARE(v.var_FORMA_PAGAMENTO, QStringLiteral("PRAZO"));
        QCOMPARE(v.var_VALOR_DESCONTO, 0.0);
        QCOMPARE(v.var_NRVENDA, QStringLiteral("1"));
        QCOMPARE(v.var_PAGO, QStringLiteral("N"));
        // An unknown key gives a record with key 0 and empty texts, not an exception.
        const TVenda nada = ModuloDados->FVenda(chave + 100);
        QCOMPARE(nada.var_CDCONTROLE, 0);
        QVERIFY(nada.var_CLIENTE.isEmpty() && nada.var_NRVENDA.isEmpty() && nada.var_DATA_VENDA.isEmpty());
    }

    // o estoque e a conta a receber seguem as vendas gravadas (gatilhos da base)
    void estoqueEContaAReceber()
    {
        AmbienteTeste amb;
        const int p = inserirProduto(amb, "CAPA", 10, QString(), 10);
        const int c = inserirCliente(amb, "JOAO DA SILVA");
        ModuloDados->Gravar_Itens_da_Venda(1, p, 10, 1);
        // Lines on an open sale leave stock alone; only Gravar_Venda takes the 1 out, going from
        // 10 to 9.
        QCOMPARE(estoque(amb, p), 10.0); // venda aberta não mexe no estoque
        ModuloDados->Gravar_Venda(1, QDate(2026, 12, 11), "JOAO DA SILVA", c, "PRAZO", 0);
        QCOMPARE(estoque(amb, p), 9.0);
        // A PRAZO sale creates a receivable for the customer with the sale's full total of 10 due.
        QCOMPARE(amb.valor("SELECT VALOR_DEVIDO FROM RECEBER WHERE NRVENDA = 1 AND CDCLIENTE = :C", {{"C", c}})
                     .toDouble(),
                 10.0);
        // Deleting the sale puts the stock back to 10 and removes both the receivable and the
        // header.
        ModuloDados->ExcluirVenda(1);
        QCOMPARE(estoque(amb, p), 10.0);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM RECEBER").toInt(), 0);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM VENDA").toInt(), 0);
    }

    // venda com pagamento recebido: a base recusa e nada é apagado (as duas exclusões juntas)
    void exclusaoRecusadaNaoApagaPelaMetade()
    {
        AmbienteTeste amb;
        const int p = inserirProduto(amb, "CAPA", 10);
        const int c = inserirCliente(amb, "JOAO DA SILVA");
        venderDireto(1, {p}, "JOAO DA SILVA", c, "PRAZO");
        // A partial payment of 5 is enough to make the database refuse the deletion.
        amb.exec("UPDATE RECEBER SET VALOR_PAGO = 5 WHERE NRVENDA = 1");
        // The refusal reaches the caller as EErroBanco.
        QVERIFY_THROWS_EXCEPTION(EErroBanco, ModuloDados->ExcluirVenda(1));
        // The surviving line shows the item deletion was undone together with the refused header
        // deletion.
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = 1").toInt(), 1);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM VENDA").toInt(), 1);
    }
};

//==================================================================================================

class TesteRegrasVenda : public QObject
{
    Q_OBJECT
private slots:
    void troco_data()
    {
        // pago is typed in Brazilian form: comma for decimals, dot for thousands. The total is
        // fixed at 19.0 in troco().
        QTest::addColumn<QString>("pago");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QString>("troco");
        QTest::newRow("20 de 19") << "20" << int(TTroco::Ok) << "1,00";
        QTest::newRow("exato") << "19" << int(TTroco::Ok) << "0,00";
        // 18,99 against 19 is short by one cent, which must be reported as short and not rounded
        // away.
        QTest::newRow("um centavo a menos") << "18,99" << int(TTroco::PagoMenorQueTotal) << "";
        // The thousands dot is accepted: 1000 − 19 = 981.
        QTest::newRow("com milhar") << "1.000,00" << int(TTroco::Ok) << "981,00";
        QTest::newRow("centavos") << "19,01" << int(TTroco::Ok) << "0,01";
        QTest::newRow("letras") << "vinte" << int(TTroco::ValorErrado) << "";
        QTest::newRow("vazio") << "" << int(TTroco::ValorErrado) << "";
        // A dot used as the decimal mark is rejected; it is not read as 20.5.
        QTest::newRow("ponto decimal") << "20.5" << int(TTroco::ValorErrado) << "";
    }
    void troco()
    {
        QFETCH(QString, pago);
        QFETCH(int, situacao);
        QFETCH(QString, troco);
        const TTroco r = CalcularTroco(pago, 19.0);
        QCOMPARE(int(r.situacao), situacao);
        // The troco column is compared only when the result is Ok. For the other outcomes the
        // empty string in the data row is never read.
        if (r.situacao == TTroco::Ok)
            QCOMPARE(FormatarValor(r.troco), troco);
    }

    void conferencia_data()
    {
        // itens is the line count handed to ConferirVenda. Zero is the only value that fails.
        QTest::addColumn<int>("itens");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<int>("falha");
        QTest::newRow("ok") << 1 << kConsumidorPadrao << "DINHEIRO" << int(TFalhaVenda::Nenhuma);
        QTest::newRow("sem itens") << 0 << kConsumidorPadrao << "DINHEIRO" << int(TFalhaVenda::SemItens);
        // Customer and form are both empty, yet SemCliente is returned, so the customer is checked
        // before the form of payment.
        QTest::newRow("sem cliente") << 1 << "" << "" << int(TFalhaVenda::SemCliente);
        QTest::newRow("sem forma") << 1 << kConsumidorPadrao << "" << int(TFalhaVenda::SemFormaPagamento);
        // PRAZO for the default customer is refused because there is no one to charge.
        QTest::newRow("prazo consumidor") << 1 << kConsumidorPadrao << "PRAZO" << int(TFalhaVenda::PrazoSemCliente);
        QTest::newRow("prazo cliente") << 1 << "JOAO DA SILVA" << "PRAZO" << int(TFalhaVenda::Nenhuma);
        // A typed form such as VALE passes the check.
        QTest::newRow("forma digitada") << 1 << kConsumidorPadrao << "VALE" << int(TFalhaVenda::Nenhuma);
    }
    void conferencia()
    {
        QFETCH(int, itens);
        QFETCH(QString, cliente);
        QFETCH(QString, forma);
        QFETCH(int, falha);
        QCOMPARE(int(ConferirVenda(itens, cliente, forma)), falha);
    }
};

//==================================================================================================

namespace {

// A tela de vendas aberta e ativa.
struct TelaVenda
{
    // Opens the sales screen and waits for it to become active. If activation fails, it only logs
    // a warning; the focus checks in the test then fail instead.
    explicit TelaVenda() : frm(std::make_unique<Tfrm_CadVendas>())
    {
        frm->show();
        if (!QTest::qWaitForWindowActive(frm.get()))
            qWarning("tela de vendas não ficou ativa");
    }
    // Finds a child by objectName and type, defaulting to QLineEdit. It returns null when either
    // the name or the type does not match.
    template <typename T = QLineEdit> T* w(const char* nome) const { return frm->findChild<T*>(QLatin1String(nome)); }
    QLineEdit* produto() const { return w("edt_Produto"); }
    QWidget* pn3() const { return w<QWidget>("pn_3"); }
    QWidget* pnTroco() const { return w<QWidget>("pn_troco"); }
    QComboBox* forma() const { return w<QComboBox>("cb_FormaPagamento"); }
    QTableView* grade() const { return w<QTableView>("dbg_Itens"); }
    // Types the code into the product field and presses Enter, as a barcode scanner does. Focusing
    // first lets the sequence work after another field had the focus.
    void bipar(const QString& codigo) const
    {
        produto()->setFocus();
        QTest::keyClicks(produto(), codigo);
        QTest::keyClick(produto(), Qt::Key_Return);
    }
    void abrirFechamento() const { QTest::mouseClick(w<QPushButton>("btnFechar"), Qt::LeftButton); }
    // Only the combo's edit text is set; no Enter is sent. The screen must react to the text
    // alone, as vendaEmDinheiroComTroco shows when DINHEIRO brings up the change panel.
    void escolherForma(const QString& texto) const
    {
        forma()->setFocus();
        forma()->setEditText(texto);
    }
    // Clearing first makes each call replace the previous value instead of appending to it.
    void pagar(const QString& valor) const
    {
        w("edt_pago")->setFocus();
        w("edt_pago")->clear();
        QTest::keyClicks(w("edt_pago"), valor);
        QTest::keyClick(w("edt_pago"), Qt::Key_Return);
    }
    void gravar() const { QTest::mouseClick(w<QPushButton>("btn_GravarVenda"), Qt::LeftButton); }
    // Reports 0 when Qry_Itens_Venda is closed, which happens after the screen finishes a sale or
    // is closed with Esc.
    int linhas() const
    {
        return ModuloDados->Qry_Itens_Venda->ativo() ? ModuloDados->Qry_Itens_Venda->registros() : 0;
    }
    std::unique_ptr<Tfrm_CadVendas> frm;
};

// Roteiro da lista de produtos: escolhe o produto pelo nome com Enter na grade.
std::function<int(QDialog*)> escolherProduto(const QString& nome)
{
    // A script for aoAbrirJanela. It positions Qry_Estoque on the product and presses Enter on the
    // list grid, returning the dialog's result. If the name is missing, it returns Rejected
    // without touching the window.
    return [nome](QDialog* janela) {
        auto* grade = janela->findChild<QTableView*>(QStringLiteral("dbg_ListaEstoque"));
        if (!ModuloDados->Qry_Estoque->localizar(QStringLiteral("PRODUTO"), nome))
            return int(QDialog::Rejected);
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Return);
        return janela->result();
    };
}

std::function<int(QDialog*)> escolherCliente(const QString& nome)
{
    // Ignores the window and just leaves Qry_Clientes on the named row, opening the query first if
    // it is closed. The sales screen then takes the customer from that row, as the client-field
    // checks later in this file confirm.
    return [nome](QDialog*) {
        if (!ModuloDados->Qry_Clientes->ativo())
            ModuloDados->AbreClientes();
        return ModuloDados->Qry_Clientes->localizar(QStringLiteral("NOME"), nome) ? int(QDialog::Accepted)
                                                                                  : int(QDialog::Rejected);
    };
}

} // namespace

class TesteTelaVendas : public QObject
{
    Q_OBJECT
private slots:
    void init() { FixarRelogio(QDateTime(QDate(2026, 12, 11), QTime(10, 0))); }
    void cleanup() { FixarRelogio(QDateTime()); }

    void abertura()
    {
        AmbienteTeste amb;
        TelaVenda t;
        // The screen opens ready for scanning: focus on the product field, the closing and change
        // panels hidden, Salvar1 disabled and the default customer filled in.
        QCOMPARE(t.frm->windowTitle(), QStringLiteral("VENDAS - [Pressione a tecla ESC para sair desta tela]"));
        QVERIFY(t.produto()->hasFocus());
        QVERIFY(!t.pn3()->isVisible());
        QVERIFY(!t.pnTroco()->isVisible());
        QVERIFY(t.w<QPushButton>("btnFechar")->isVisible());
        QVERIFY(!t.frm->Salvar1->isEnabled());
        QCOMPARE(t.w("edt_Cliente")->text(), kConsumidorPadrao);
        // sem Impressora.ini: o padrão da leitura
        QCOMPARE(t.w<QLabel>("Barrastatus_Painel1")->text(), QStringLiteral("Impressora definida : Erro ao ler o valor"));
    }

    void impressoraDasVendasNaBarra()
    {
        AmbienteTeste amb;
        // Impressora.ini is written in the application folder before the screen is built, because
        // the status bar is filled when the screen opens.
        QFile ini(amb.pastaAplicacao() + "Impressora.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[IMPRESSORA_VENDAS]\r\nNOME=TERMICA BALCAO\r\n");
        ini.close();
        TelaVenda t;
        QCOMPARE(t.w<QLabel>("Barrastatus_Painel1")->text(), QStringLiteral("Impressora definida : TERMICA BALCAO"));
    }

    void produtoPorCodigoDeBarras()
    {
        AmbienteTeste amb;
        const int capa = inserirProduto(amb, "CAPA", 10.50, "789100");
        // Two products share 789100. The scan must pick CAPA, the one inserted first.
        inserirProduto(amb, "CAPA AZUL", 12, "789100"); // código repetido: vale o primeiro
        const int chip = inserirProduto(amb, "CHIP", 4.25, "789200");
        TelaVenda t;
        t.bipar("789100");
        t.bipar("789200");
        // A repeated scan adds a new line of quantity 1 instead of raising the existing line's
        // quantity.
        t.bipar("789200"); // duas vezes: duas linhas de 1
        QCOMPARE(t.linhas(), 3);
        QVERIFY(t.produto()->text().isEmpty());
        QVERIFY(t.produto()->hasFocus());
        QVERIFY(t.frm->Salvar1->isEnabled());
        const auto linhas = amb.registros("SELECT * FROM ITENS_VENDA ORDER BY CDCONTROLE");
        QCOMPARE(linhas.size(), 3);
        QCOMPARE(linhas[0].value("CDPRODUTO").toInt(), capa);
        QCOMPARE(linhas[0].value("VALOR_PRODUTO").toDouble(), 10.50);
        for (const auto& l : linhas) {
            QCOMPARE(l.value("NRVENDA").toInt(), 1);
            QCOMPARE(l.value("QTDE").toDouble(), 1.0);
        }
        QCOMPARE(linhas[2].value("CDPRODUTO").toInt(), chip);
        // 10.50 + 4.25 + 4.25 = 19.00.
        QCOMPARE(ModuloDados->TotaldaVenda(1), 19.0);
    }

    void textoQueNaoEhCodigo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("nome") << "CAPA";
        QTest::newRow("código desconhecido") << "123";
        // A numeric code with a letter added must not match the product coded 789100.
        QTest::newRow("letras e números") << "789100A";
    }
    void textoQueNaoEhCodigo()
    {
        QFETCH(QString, texto);
        AmbienteTeste amb;
        inserirProduto(amb, "CAPA", 10, "789100");
        TelaVenda t;
        t.bipar(texto);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA").toInt(), 0);
        // Text that is not a known code stays in the field untouched: no line is added and no
        // dialog is shown.
        QCOMPARE(t.produto()->text(), texto);
        QVERIFY(amb.dialogos().mostrados().isEmpty());
    }

    void produtoPelaLista()
    {
        AmbienteTeste amb;
        inserirProduto(amb, "CAPA", 10);
        const int cabo = inserirProduto(amb, "CABO", 24.90);
        TelaVenda t;
        amb.dialogos().aoAbrirJanela(escolherProduto("CABO"));
        // Enter on an empty product field opens the product list, where the script picks CABO.
        t.bipar(QString());
        QCOMPARE(amb.dialogos().janelasAbertas(), QStringList{"Tfrm_CadProdutos"});
        QCOMPARE(amb.valor("SELECT CDPRODUTO FROM ITENS_VENDA").toInt(), cabo);
        QCOMPARE(t.linhas(), 1);
        QVERIFY(t.produto()->text().isEmpty());
        // fechada sem escolher: nada entra
        t.bipar(QString());
        QCOMPARE(t.linhas(), 1);
        QVERIFY(t.produto()->text().isEmpty());
        // No queued script is left unused, which proves each opening consumed exactly what it was
        // given.
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void salvarSemItens()
    {
        AmbienteTeste amb;
        TelaVenda t;
        // Asking to close a sale with no lines shows the SemItens message and keeps the closing
        // panel hidden.
        t.abrirFechamento();
        QCOMPARE(amb.dialogos().ultimaMensagem(), MensagemDaFalha(TFalhaVenda::SemItens));
        QVERIFY(!t.pn3()->isVisible());
        // Ctrl+S no produto com o menu desabilitado faz o mesmo
        amb.dialogos().limpar();
        QTest::keyClick(t.produto(), Qt::Key_S, Qt::ControlModifier);
        // Exactly one message for the single key press.
        QCOMPARE(amb.dialogos().mensagens(), QStringList{MensagemDaFalha(TFalhaVenda::SemItens)});
        QVERIFY(!t.pn3()->isVisible());
    }

    void ctrlSAbreOFechamento()
    {
        AmbienteTeste amb;
        inserirProduto(amb, "CAPA", 10, "1");
        TelaVenda t;
        t.bipar("1");
        QTest::keyClick(t.produto(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(t.pn3()->isVisible());
        QVERIFY(t.w("edt_Cliente")->hasFocus());
        // The customer text is selected when the panel opens, so typing a name replaces the
        // default instead of appending to it.
        QCOMPARE(t.w("edt_Cliente")->selectedText(), kConsumidorPadrao);
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }

    void vendaEmDinheiroComTroco()
    {
        AmbienteTeste amb;
        // Both products start with 5 in stock so the stock drop can be checked after recording.
        const int a = inserirProduto(amb, "CABO", 10.50, "1", 5);
        const int b = inserirProduto(amb, "CHIP", 4.25, "2", 5);
        TelaVenda t;
        t.bipar("1");
        t.bipar("2");
        t.bipar("2");
        t.abrirFechamento();
        // The close button is hidden while the closing panel is open.
        QVERIFY(!t.w<QPushButton>("btnFechar")->isVisible());
        t.escolherForma("DINHEIRO");
        QVERIFY(t.pnTroco()->isVisible());
        QCOMPARE(t.w("edt_total_da_venda")->text(), QStringLiteral("19,00"));
        QVERIFY(t.w("edt_pago")->hasFocus());

        t.pagar("18,99");
        // A short payment produces two messages, in this order, and the focus stays on the paid
        // field for a new attempt.
        QCOMPARE(amb.dialogos().mensagens(), (QStringList{"Foi informado um valor pago menor que o valor total!",
                                                          "O Valor digitado está errado!"}));
        QVERIFY(t.w("edt_pago")->hasFocus());
        t.pagar("20");
        // An accepted value is rewritten in money format, and the focus moves on to the change
        // field.
        QCOMPARE(t.w("edt_pago")->text(), QStringLiteral("20,00"));
        QCOMPARE(t.w("edt_troco")->text(), QStringLiteral("1,00"));
        QVERIFY(t.w("edt_troco")->hasFocus());
        // pagar puts the focus back on the paid field, so several values can be tried in turn.
        t.pagar("19");
        QCOMPARE(t.w("edt_troco")->text(), QStringLiteral("0,00"));
        t.pagar("1.000,00");
        QCOMPARE(t.w("edt_troco")->text(), QStringLiteral("981,00"));
        // segundo Enter sobre o valor já mostrado com milhar
        QTest::keyClick(t.w("edt_pago"), Qt::Key_Return);
        QCOMPARE(t.w("edt_pago")->text(), QStringLiteral("1.000,00"));
        QCOMPARE(t.w("edt_troco")->text(), QStringLiteral("981,00"));

        amb.dialogos().limpar();
        // With the change field focused, Enter is what records the sale.
        QTest::keyClick(t.w("edt_troco"), Qt::Key_Return); // Enter no troco grava
        const auto venda = amb.registros("SELECT * FROM VENDA");
        QCOMPARE(venda.size(), 1);
        QCOMPARE(venda[0].value("NRVENDA").toInt(), 1);
        QCOMPARE(venda[0].value("CLIENTE").toString(), kConsumidorPadrao);
        QCOMPARE(venda[0].value("CDCLIENTE").toInt(), 0);
        QCOMPARE(venda[0].value("FORMA_PAGAMENTO").toString(), QStringLiteral("DINHEIRO"));
        QCOMPARE(venda[0].value("DATA_VENDA").toDate(), QDate(2026, 12, 11));
        QCOMPARE(venda[0].value("VALOR_DESCONTO").toDouble(), 0.0);
        QCOMPARE(venda[0].value("PAGO").toString(), QStringLiteral("S"));
        // Stock was 5 each: one CABO and two CHIP were sold, leaving 4 and 3.
        QCOMPARE(estoque(amb, a), 4.0);
        QCOMPARE(estoque(amb, b), 3.0);
        // A cash sale creates no receivable.
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM RECEBER").toInt(), 0);
        // de volta à entrada, pronta para a próxima venda
        QVERIFY(!t.pn3()->isVisible());
        QVERIFY(!t.pnTroco()->isVisible());
        QVERIFY(t.w<QPushButton>("btnFechar")->isVisible());
        QVERIFY(t.produto()->hasFocus());
        QCOMPARE(t.linhas(), 0);
        QVERIFY(t.forma()->currentText().isEmpty());
        // The screen is reset for the next sale, but it keeps sale 1 as the last recorded one so
        // it can be reprinted.
        QCOMPARE(ModuloDados->GerarNrodaVenda(), 2);
        QCOMPARE(t.frm->ultimaVendaGravada(), 1);
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }

    void dinheiroSemValorPagoGrava()
    {
        AmbienteTeste amb;
        inserirProduto(amb, "CAPA", 10, "1");
        TelaVenda t;
        t.bipar("1");
        t.abrirFechamento();
        t.escolherForma("DINHEIRO");
        // DINHEIRO can be recorded without any paid value typed.
        t.gravar();
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM VENDA").toInt(), 1);
    }

    void conferenciasDoGravar()
    {
        AmbienteTeste amb;
        inserirProduto(amb, "CAPA", 10, "1");
        TelaVenda t;
        t.bipar("1");
        t.abrirFechamento();
        // sem forma de pagamento
        t.gravar();
        // Each refusal moves the focus to the field that must be corrected, here the
        // form-of-payment combo.
        QCOMPARE(amb.dialogos().ultimaMensagem(), MensagemDaFalha(TFalhaVenda::SemFormaPagamento));
        QVERIFY(t.forma()->hasFocus());
        // a prazo para o consumidor padrão
        t.escolherForma("PRAZO");
        t.gravar();
        QCOMPARE(amb.dialogos().ultimaMensagem(), MensagemDaFalha(TFalhaVenda::PrazoSemCliente));
        QVERIFY(t.forma()->hasFocus());
        // cliente vazio: a busca fechada sem cliente (código 0 não existe)
        amb.dialogos().aoAbrirJanela([](QDialog*) { return int(QDialog::Rejected); });
        // Closing the customer search without a choice empties the customer field.
        QTest::mouseClick(t.w<QPushButton>("btnBuscarCliente"), Qt::LeftButton);
        QVERIFY(t.w("edt_Cliente")->text().isEmpty());
        t.frm->activateWindow(); // a janela roteirizada não devolve a ativação sozinha
        QVERIFY(QTest::qWaitForWindowActive(t.frm.get()));
        t.gravar();
        QCOMPARE(amb.dialogos().ultimaMensagem(), MensagemDaFalha(TFalhaVenda::SemCliente));
        // With no customer, the refusal lands on the customer field and nothing is recorded.
        QVERIFY(t.w("edt_Cliente")->hasFocus());
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM VENDA").toInt(), 0);
        // F2 volta ao consumidor padrão
        QTest::keyClick(t.w("edt_Cliente"), Qt::Key_F2);
        QCOMPARE(t.w("edt_Cliente")->text(), kConsumidorPadrao);
        // F2 restores the default customer while the closing panel stays open.
        QVERIFY(t.pn3()->isVisible());
    }

    void gravarSemLinhasRecusa()
    {
        AmbienteTeste amb;
        inserirProduto(amb, "CAPA", 10, "1");
        TelaVenda t;
        t.bipar("1");
        t.abrirFechamento();
        t.grade()->setFocus();
        // Delete on the grid removes the current line, which is the only one, while the closing
        // panel is open.
        QTest::keyClick(t.grade(), Qt::Key_Delete); // a última linha sai com o fechamento aberto
        t.escolherForma("PIX");
        t.gravar();
        // Recording checks the lines as they are now, not as they were when the panel opened.
        QCOMPARE(amb.dialogos().ultimaMensagem(), MensagemDaFalha(TFalhaVenda::SemItens));
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM VENDA").toInt(), 0);
    }

    void prazoComClienteEDuasVendasSeguidas()
    {
        AmbienteTeste amb;
        inserirProduto(amb, "CAPA", 10, "1");
        const int joao = inserirCliente(amb, "JOAO DA SILVA");
        inserirCliente(amb, "MARIA");
        TelaVenda t;
        t.bipar("1");
        t.abrirFechamento();
        amb.dialogos().aoAbrirJanela(escolherCliente("JOAO DA SILVA"));
        // The search button opens the customer window, and the script leaves JOAO DA SILVA
        // selected.
        QTest::mouseClick(t.w<QPushButton>("btnBuscarCliente"), Qt::LeftButton);
        QCOMPARE(t.w("edt_Cliente")->text(), QStringLiteral("JOAO DA SILVA"));
        t.escolherForma("PRAZO");
        t.gravar();
        // segunda venda sem mexer no cliente
        t.bipar("1");
        t.bipar("1");
        t.abrirFechamento();
        // After a recorded sale the chosen customer is kept for the next one.
        QCOMPARE(t.w("edt_Cliente")->text(), QStringLiteral("JOAO DA SILVA"));
        t.escolherForma("CARTAO DEBITO");
        t.gravar();
        const auto vendas = amb.registros("SELECT * FROM VENDA ORDER BY NRVENDA");
        QCOMPARE(vendas.size(), 2);
        for (const auto& v : vendas) {
            QCOMPARE(v.value("CLIENTE").toString(), QStringLiteral("JOAO DA SILVA"));
            QCOMPARE(v.value("CDCLIENTE").toInt(), joao);
        }
        // The PRAZO sale is recorded unpaid. Only that sale gets a receivable, for its full 10;
        // the debit-card sale gets none.
        QCOMPARE(vendas[0].value("PAGO").toString(), QStringLiteral("N"));
        const auto contas = amb.registros("SELECT * FROM RECEBER");
        QCOMPARE(contas.size(), 1);
        QCOMPARE(contas[0].value("CDCLIENTE").toInt(), joao);
        QCOMPARE(contas[0].value("NRVENDA").toInt(), 1);
        QCOMPARE(contas[0].value("VALOR_DEVIDO").toDouble(), 10.0);
        // The second sale holds the two lines scanned after the first was recorded.
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = 2").toInt(), 2);
    }

    // F2 volta ao consumidor padrão também no código: a venda não fica com o cliente de antes
    void f2ZeraOCliente()
    {
        // F2 must reset the customer key as well as the name. Otherwise the sale would carry the
        // default customer's name with JOAO's key.
        AmbienteTeste amb;
        inserirProduto(amb, "CAPA", 10, "1");
        inserirCliente(amb, "JOAO DA SILVA");
        TelaVenda t;
        t.bipar("1");
        t.abrirFechamento();
        amb.dialogos().aoAbrirJanela(escolherCliente("JOAO DA SILVA"));
        QTest::mouseClick(t.w<QPushButton>("btnBuscarCliente"), Qt::LeftButton);
        QTest::keyClick(t.w("edt_Cliente"), Qt::Key_F2);
        t.escolherForma("DINHEIRO");
        t.gravar();
        QCOMPARE(amb.valor("SELECT CDCLIENTE FROM VENDA").toInt(), 0);
        QCOMPARE(amb.valor("SELECT CLIENTE FROM VENDA").toString(), kConsumidorPadrao);
    }

    void delECorrecaoNaGrade()
    {
        AmbienteTeste amb;
        inserirProduto(amb, "CAPA", 10, "1");
        inserirProduto(amb, "CABO", 20, "2");
        TelaVenda t;
        t.bipar("1");
        t.bipar("2");
        // The current grid row decides which line Enter corrects or Delete removes, so each action
        // is preceded by a localizar.
        QVERIFY(ModuloDados->Qry_Itens_Venda->localizar("PRODUTO", "CAPA"));
        t.grade()->setFocus();
        // a grade não edita
        QCOMPARE(t.grade()->editTriggers(), QAbstractItemView::NoEditTriggers);

        // correção fechada sem "Ok": a linha fica como estava
        amb.dialogos().aoAbrirJanela([](QDialog* j) {
            j->findChild<QLineEdit*>("edt_QTD")->setText("7");
            return int(QDialog::Rejected);
        });
        QTest::keyClick(t.grade(), Qt::Key_Return);
        QCOMPARE(ModuloDados->TotaldaVenda(1), 30.0);

        QString qtdeMostrada;
        QString valorMostrado;
        // Records what the correction window shows for the CAPA line before changing it to 2,5 ×
        // 10.
        amb.dialogos().aoAbrirJanela([&](QDialog* j) {
            auto* qtd = j->findChild<QLineEdit*>("edt_QTD");
            auto* valor = j->findChild<QLineEdit*>("edt_ValorUnitario");
            qtdeMostrada = qtd->text();
            valorMostrado = valor->text();
            qtd->setText("2,5");
            valor->setText("10");
            QTest::mouseClick(j->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
            return j->result();
        });
        QVERIFY(ModuloDados->Qry_Itens_Venda->localizar("PRODUTO", "CAPA"));
        QTest::keyClick(t.grade(), Qt::Key_Return);
        // A whole quantity is shown without decimals, as "1".
        QCOMPARE(qtdeMostrada, QStringLiteral("1"));
        QCOMPARE(valorMostrado, QStringLiteral("10"));
        const auto capa = amb.registros("SELECT I.* FROM ITENS_VENDA I JOIN ESTOQUE E ON E.CDCONTROLE = I.CDPRODUTO "
                                        "WHERE E.PRODUTO = 'CAPA'");
        QCOMPARE(capa[0].value("QTDE").toDouble(), 2.5);
        QCOMPARE(capa[0].value("VALOR_PRODUTO").toDouble(), 10.0);
        // The corrected line is 2.5 × 10 = 25.
        QCOMPARE(capa[0].value("VALOR_TOTAL").toDouble(), 25.0);

        QVERIFY(ModuloDados->Qry_Itens_Venda->localizar("PRODUTO", "CABO"));
        QTest::keyClick(t.grade(), Qt::Key_Delete);
        QCOMPARE(t.linhas(), 1);
        // After deleting CABO, the remaining CAPA line is the current row.
        QCOMPARE(ModuloDados->Qry_Itens_Venda->campo("PRODUTO").toString(), QStringLiteral("CAPA"));
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void escApagaAsLinhasAbertas()
    {
        AmbienteTeste amb;
        const int p = inserirProduto(amb, "CAPA", 10, "1");
        // Sale 1 is recorded, so the two scans go on open sale 2.
        venderDireto(1, {p});
        TelaVenda t;
        t.bipar("1");
        t.bipar("1");
        t.abrirFechamento();
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = 2").toInt(), 2);
        // Esc in the customer field closes the whole screen. It deletes only the open sale's lines
        // and closes the items query; recorded sale 1 keeps its line.
        QTest::keyClick(t.w("edt_Cliente"), Qt::Key_Escape);
        QVERIFY(!t.frm->isVisible());
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = 2").toInt(), 0);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = 1").toInt(), 1);
        QVERIFY(!ModuloDados->Qry_Itens_Venda->ativo());
    }

    void imprimirSemVendaGravada()
    {
        AmbienteTeste amb;
        TelaVenda t;
        // Imprimir1 is enabled by hand to reach its handler. Without a sale recorded in this
        // screen, the handler answers with the warning.
        t.frm->Imprimir1->setEnabled(true);
        t.frm->Imprimir1->trigger();
        QCOMPARE(amb.dialogos().ultimaMensagem(),
                 QStringLiteral("Atenção\nNenhuma venda foi gravada nesta tela para reimprimir"));
    }

    void gerenciarVendasAbreALista()
    {
        AmbienteTeste amb;
        TelaVenda t;
        QVERIFY(t.frm->GerenciarVendas1->isEnabled());
        // Ctrl+G in the product field opens the sales list window.
        QTest::keyClick(t.produto(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(amb.dialogos().janelasAbertas(), QStringList{"Tfrm_Lista_Vendas"});
    }
};

//==================================================================================================

namespace {
struct TelaLista
{
    // Opens the sales list and waits for it to become active. A failure is only logged, as in
    // TelaVenda.
    TelaLista() : frm(std::make_unique<Tfrm_Lista_Vendas>())
    {
        frm->show();
        if (!QTest::qWaitForWindowActive(frm.get()))
            qWarning("lista de vendas não ficou ativa");
    }
    template <typename T = QLineEdit> T* w(const char* nome) const { return frm->findChild<T*>(QLatin1String(nome)); }
    // Selects the field's contents so the typed text replaces them, and clears the field when the
    // text is empty. Dates are typed as bare digits, day first.
    void preencher(const char* campo, const QString& texto) const
    {
        w(campo)->setFocus();
        w(campo)->selectAll();
        if (texto.isEmpty())
            w(campo)->clear();
        else
            QTest::keyClicks(w(campo), texto);
    }
    void ok() const { QTest::mouseClick(w<QPushButton>("btnBuscar"), Qt::LeftButton); }
    // The NRVENDA values of the listed rows, in grid order. Empty when the query is closed.
    QStringList numeros() const
    {
        QStringList r;
        TDataset* ds = frm->Qry_Vendas();
        for (int i = 0; ds->ativo() && i < ds->registros(); ++i)
            r << ds->valor(i, "NRVENDA").toString();
        return r;
    }
    // Only btnExcluir is read as the sign that the row buttons are enabled.
    bool botoes() const
    {
        return w<QPushButton>("btnExcluir")->isEnabled();
    }
    std::unique_ptr<Tfrm_Lista_Vendas> frm;
};

// Vendas da lista: 1 e 3 da JOAO DA SILVA (a 3 quitada), 2 e 4 do consumidor, 5 da SILVA MOVEIS.
void prepararVendas(AmbienteTeste& amb)
{
    // CAPA costs 10 and CABO 4.25, so sale 1 totals 14.25 and sale 4, with two CABO lines, totals
    // 8.50.
    const int a = inserirProduto(amb, "CAPA", 10);
    const int b = inserirProduto(amb, "CABO", 4.25);
    const int joao = inserirCliente(amb, "JOAO DA SILVA");
    const int moveis = inserirCliente(amb, "SILVA MOVEIS");
    venderDireto(1, {a, b}, "JOAO DA SILVA", joao, "PRAZO", QDate(2026, 12, 1));
    venderDireto(2, {a}, kConsumidorPadrao, 0, "DINHEIRO", QDate(2026, 12, 2));
    venderDireto(3, {b}, "JOAO DA SILVA", joao, "PRAZO", QDate(2026, 12, 3));
    // Sale 3 is a PRAZO sale whose receivable is fully paid.
    amb.exec("UPDATE RECEBER SET VALOR_PAGO = VALOR_DEVIDO WHERE NRVENDA = 3");
    venderDireto(4, {b, b}, kConsumidorPadrao, 0, "PIX", QDate(2026, 12, 5));
    venderDireto(5, {a}, "SILVA MOVEIS", moveis, "CHEQUE", QDate(2026, 12, 7));
    // Sale 5 has a null PAGO, which totalESituacao expects to be listed as an open sale.
    amb.exec("UPDATE VENDA SET PAGO = NULL WHERE NRVENDA = 5");
}
} // namespace

class TesteListaVendas : public QObject
{
    Q_OBJECT
private slots:
    void abertura()
    {
        AmbienteTeste amb;
        prepararVendas(amb);
        TelaLista t;
        QCOMPARE(t.frm->windowTitle(), QStringLiteral("Lista de Vendas"));
        QVERIFY(!t.frm->Qry_Vendas()->ativo());
        for (const char* b : {"btnImprimirVenda", "btnExcluir", "btnQuitar"})
            QVERIFY(!t.w<QPushButton>(b)->isEnabled());
        // With every filter empty, the search does nothing and the query stays closed.
        t.ok(); // nada preenchido: nada muda
        QVERIFY(!t.frm->Qry_Vendas()->ativo());
    }

    void buscas_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("vendas");
        QTest::newRow("número") << "" << "" << "3" << "" << QStringList{"3"};
        // The name matches anywhere in the text: SILVA finds JOAO DA SILVA and SILVA MOVEIS.
        QTest::newRow("nome no meio") << "" << "" << "" << "SILVA" << QStringList{"1", "3", "5"};
        QTest::newRow("consumidor") << "" << "" << "" << "CONSUMIDOR" << QStringList{"2", "4"};
        // When both a number and a name are given, the name decides: MOVEIS finds 5 and the 2 is
        // ignored.
        QTest::newRow("nome decide sobre o número") << "" << "" << "2" << "MOVEIS" << QStringList{"5"};
        // Both dates are inclusive: 2, 3 and 4 fall from 02/12 to 05/12.
        QTest::newRow("período com as pontas") << "02122026" << "05122026" << "" << "" << QStringList{"2", "3", "4"};
        QTest::newRow("período e nome") << "01122026" << "05122026" << "" << "SILVA" << QStringList{"1", "3"};
        // A number is still limited by the period: sale 1, on 01/12, falls outside 04/12–31/12.
        QTest::newRow("número fora do período") << "04122026" << "31122026" << "1" << "" << QStringList{};
        QTest::newRow("número inexistente") << "" << "" << "99" << "" << QStringList{};
    }
    void buscas()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, numero);
        QFETCH(QString, nome);
        QFETCH(QStringList, vendas);
        AmbienteTeste amb;
        prepararVendas(amb);
        TelaLista t;
        t.preencher("edt_DtInicial", inicio);
        t.preencher("edt_Dtfinal", fim);
        t.preencher("edt_NrVenda", numero);
        t.preencher("edt_cliente", nome);
        t.ok();
        QCOMPARE(t.numeros(), vendas);
        // The row buttons are enabled exactly when the search found something.
        QCOMPARE(t.botoes(), !vendas.isEmpty());
    }

    void totalESituacao()
    {
        AmbienteTeste amb;
        prepararVendas(amb);
        TelaLista t;
        // The name "A" matches all five sales here.
        t.preencher("edt_cliente", "A");
        t.ok();
        TDataset* ds = t.frm->Qry_Vendas();
        QCOMPARE(t.numeros(), (QStringList{"1", "2", "3", "4", "5"}));
        // Sale 1 is PRAZO and unpaid, so it is open. Sale 3 is quitada because its receivable was
        // paid. Sale 5 is open because of its null PAGO.
        const QStringList situacoes{"Venda aberta", "Venda quitada", "Venda quitada", "Venda quitada", "Venda aberta"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ds->valor(i, "SITUACAO").toString(), situacoes[i]);
        QCOMPARE(FormatarValor(ds->valor(0, "TOTAL_DA_VENDA").toDouble()), QStringLiteral("14,25"));
        QCOMPARE(FormatarValor(ds->valor(3, "TOTAL_DA_VENDA").toDouble()), QStringLiteral("8,50"));
        // os títulos da grade
        QCOMPARE(ds->headerData(ds->colunaDe("SITUACAO"), Qt::Horizontal).toString(), QStringLiteral("Situação"));
        QCOMPARE(ds->headerData(ds->colunaDe("TOTAL_DA_VENDA"), Qt::Horizontal).toString(),
                 QStringLiteral("Total da venda"));
        // PAGO is read to work out the situation but is hidden in the grid.
        QVERIFY(t.w<QTableView>("dbg_Lista_Vendas")->isColumnHidden(ds->colunaDe("PAGO")));
    }

    void enterNaDataFinalRepeteABuscaNoPeriodo()
    {
        AmbienteTeste amb;
        prepararVendas(amb);
        TelaLista t;
        t.preencher("edt_cliente", "SILVA");
        t.ok();
        t.preencher("edt_DtInicial", "02122026");
        // Enter on the start date moves the focus to the end date without searching.
        QTest::keyClick(t.w("edt_DtInicial"), Qt::Key_Return);
        QVERIFY(t.w("edt_Dtfinal")->hasFocus());
        QTest::keyClicks(t.w("edt_Dtfinal"), "31122026");
        QTest::keyClick(t.w("edt_Dtfinal"), Qt::Key_Return);
        // Enter on the end date searches again with the period and the name still typed: SILVA
        // from 02/12 onward gives 3 and 5.
        QCOMPARE(t.numeros(), (QStringList{"3", "5"}));
    }

    void excluir()
    {
        AmbienteTeste amb;
        prepararVendas(amb);
        TelaLista t;
        t.preencher("edt_NrVenda", "2");
        t.ok();
        // Answering no to the confirmation keeps the sale.
        amb.dialogos().responder(false);
        QTest::mouseClick(t.w<QPushButton>("btnExcluir"), Qt::LeftButton);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM VENDA WHERE NRVENDA = 2").toInt(), 1);
        amb.dialogos().responder(true);
        QTest::mouseClick(t.w<QPushButton>("btnExcluir"), Qt::LeftButton);
        const auto perguntas = amb.dialogos().mostrados();
        QCOMPARE(perguntas.last().texto, QStringLiteral("Confirma excluir esta venda?"));
        QCOMPARE(perguntas.last().titulo, QStringLiteral("ATENÇÃO"));
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM VENDA WHERE NRVENDA = 2").toInt(), 0);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA WHERE NRVENDA = 2").toInt(), 0);
        // a única venda listada saiu: grade vazia, botões desabilitados
        QVERIFY(t.numeros().isEmpty());
        for (const char* b : {"btnImprimirVenda", "btnExcluir", "btnQuitar"})
            QVERIFY(!t.w<QPushButton>(b)->isEnabled());
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void escFechaALista()
    {
        AmbienteTeste amb;
        prepararVendas(amb);
        TelaLista t;
        t.preencher("edt_NrVenda", "1");
        t.ok();
        QTest::keyClick(t.w("edt_NrVenda"), Qt::Key_Escape);
        QVERIFY(!t.frm->isVisible());
        // Esc closes the list and its query.
        QVERIFY(!t.frm->Qry_Vendas()->ativo());
    }
};

//==================================================================================================

class TesteAlterarQtde : public QObject
{
    Q_OBJECT
private slots:
    void mensagensEOk_data()
    {
        // Each row types the quantity and unit value into the correction window. The message texts
        // are compared exactly as the window shows them.
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("certo") << "2,5" << "10" << QStringList{};
        // A dot in the quantity is rejected, as it is for money values.
        QTest::newRow("qtde errada") << "2.5" << "10" << QStringList{"Qtde foi digitada errada!"};
        QTest::newRow("valor errado") << "2" << "dez" << QStringList{"Valor foi digitada errado!"};
    }
    void mensagensEOk()
    {
        QFETCH(QString, qtde);
        QFETCH(QString, valor);
        QFETCH(QStringList, mensagens);
        AmbienteTeste amb;
        // -1 marks the shared values, so the test can tell whether Ok wrote them.
        ModuloDados->vQtdeAlteradanaVenda = -1;
        ModuloDados->vValoralteradonaVenda = -1;
        Tfrm_Alterar_qtde_e_valor dlg;
        dlg.preencher(1, 9.9);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        auto* qtd = dlg.findChild<QLineEdit*>("edt_QTD");
        auto* unit = dlg.findChild<QLineEdit*>("edt_ValorUnitario");
        QVERIFY(qtd->hasFocus());
        // The window shows 1 and 9.9 in Brazilian form, without padding the decimals.
        QCOMPARE(qtd->text(), QStringLiteral("1"));
        QCOMPARE(unit->text(), QStringLiteral("9,9"));
        qtd->clear();
        QTest::keyClicks(qtd, qtde);
        QTest::keyClick(qtd, Qt::Key_Return);
        // A bad quantity stops there: the message appears and the focus stays on the quantity
        // field.
        if (!mensagens.isEmpty() && mensagens[0].startsWith("Qtde")) {
            QCOMPARE(amb.dialogos().mensagens(), mensagens);
            QVERIFY(qtd->hasFocus());
            return;
        }
        QVERIFY(unit->hasFocus());
        unit->clear();
        QTest::keyClicks(unit, valor);
        QTest::keyClick(unit, Qt::Key_Return);
        QCOMPARE(amb.dialogos().mensagens(), mensagens);
        // A bad value keeps the focus on the value field.
        if (!mensagens.isEmpty()) {
            QVERIFY(unit->hasFocus());
            // "Ok" com o valor errado: o erro da conversão aparece e nada muda
            amb.dialogos().limpar();
            // Pressing Ok with the bad value shows one conversion message, keeps the window open
            // and leaves the shared values untouched.
            QTest::mouseClick(dlg.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
            QCOMPARE(amb.dialogos().mensagens().size(), 1);
            QVERIFY(dlg.isVisible());
            QCOMPARE(ModuloDados->vQtdeAlteradanaVenda, -1.0);
            return;
        }
        // After a valid value, Enter moves the focus to Ok.
        QVERIFY(dlg.findChild<QPushButton*>("btnOK")->hasFocus());
        QTest::mouseClick(dlg.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Ok writes the typed quantity and value into the data module, where the sales screen
        // reads them.
        QCOMPARE(ModuloDados->vQtdeAlteradanaVenda, 2.5);
        QCOMPARE(ModuloDados->vValoralteradonaVenda, 10.0);
    }
};

// All five test classes in this file are registered.
REGISTRAR_TESTE(TesteDadosVendas)
REGISTRAR_TESTE(TesteRegrasVenda)
REGISTRAR_TESTE(TesteTelaVendas)
REGISTRAR_TESTE(TesteListaVendas)
REGISTRAR_TESTE(TesteAlterarQtde)
#include "tst_vendas.moc"
