// Ficha do cliente: contas a receber, quitação toda ou em parte, recibo, cores e os dois caminhos
// que a abrem (o menu do cadastro de clientes e o "Quitar" da lista de vendas).
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include "core/u_ArquivoIni.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "customers/u_CadCliente.h"
#include "customers/u_Ficha_do_Cliente.h"
#include "mainwin/u_GerenciadorEstilos.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_ListaImpressoras.h"
#include "sales/u_Lista_Vendas.h"
#include "support/suporte.h"

namespace {

// The exact refusal shown when someone tries to quit an account that already has a receipt date
// and a partial payment.
const QString kParcial = QStringLiteral("Esta conta já foi paga parcialmente, você deve quitar a conta cujo valor "
                                        "ainda não teve nenhum recebimento !");

// Returns the new client's code as the largest CDCONTROLE. This relies on each insert getting a
// higher code than the rows before it.
int inserirCliente(AmbienteTeste& amb, const QString& nome)
{
    amb.exec("INSERT INTO CLIENTES (NOME) VALUES (:N)", {{"N", nome}});
    return amb.valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
}

// Uma conta sem venda (o gatilho do PAGO da venda não entra); pago pode ser nulo.
int inserirConta(AmbienteTeste& amb, int cliente, double devido, const QVariant& pago, bool comRecebimento = false)
{
    // The debt date is fixed. DATA_RECEBIMENTO gets a date only when comRecebimento is set, and
    // stays a typed null otherwise. The new account's code comes back through MAX(CDCONTROLE), as
    // with clients.
    amb.exec("INSERT INTO RECEBER (CDCLIENTE, DATA_DA_DIVIDA, DATA_RECEBIMENTO, VALOR_DEVIDO, VALOR_PAGO) "
             "VALUES (:C, '2026-03-02', :R, :D, :P)",
             {{"C", cliente},
              {"R", comRecebimento ? QVariant(QDate(2026, 3, 4)) : Nulo<QDate>()},
              {"D", devido},
              {"P", pago}});
    return amb.valor("SELECT MAX(CDCONTROLE) FROM RECEBER").toInt();
}

// Venda a prazo de um produto de 'valor' gravada pelo módulo: a base cria a conta dela.
void venderAPrazo(AmbienteTeste& amb, int nrVenda, const QString& nome, int cliente, double valor)
{
    // Each call adds its own stock product at the given price, so two sales in one test never
    // share an item.
    amb.exec("INSERT INTO ESTOQUE (PRODUTO, UN, QTDE_ATUAL, VALOR_VENDA) VALUES ('CAPA', 'UN', 10, :V)",
             {{"V", valor}});
    const int produto = amb.valor("SELECT MAX(CDCONTROLE) FROM ESTOQUE").toInt();
    // The item is written before the sale itself. With "PRAZO" the account appears in RECEBER
    // under NRVENDA, and the tests find it by that number.
    ModuloDados->Gravar_Itens_da_Venda(nrVenda, produto, valor, 1);
    ModuloDados->Gravar_Venda(nrVenda, QDate(2026, 3, 2), nome, cliente, QStringLiteral("PRAZO"), 0);
}

QVariant pagoDa(AmbienteTeste& amb, int conta)
{
    return amb.valor("SELECT VALOR_PAGO FROM RECEBER WHERE CDCONTROLE = :C", {{"C", conta}});
}

// Collects only the text elements of a print job, in order, so tests can look for the client's
// name and the formatted amount on the receipt.
QStringList textosImpressos(const TTrabalhoImpressao& t)
{
    QStringList r;
    for (const TItemImpresso& i : t.itens())
        if (i.tipo() == TTipoElemento::Texto)
            r << i.texto();
    return r;
}

// Looks up a child widget by object name. A missing widget calls qFatal, which stops the whole run
// instead of failing just the current test.
template <typename T> T* controle(QWidget* janela, const char* nome)
{
    T* achado = janela->findChild<T*>(QString::fromLatin1(nome));
    if (!achado)
        qFatal("controle %s não encontrado", nome);
    return achado;
}

// Clica na linha da conta e depois em "Quitar ".
void quitar(QWidget* ficha, int conta)
{
    // Looks the account up in qry_Contas by a full scan, clicks its row in the grid, checks that
    // the dataset's current record moved there, and then clicks the label that acts as the "Quitar
    // " button.
    auto* grade = controle<QTableView>(ficha, "dbg_Contas");
    TDataset* contas = ModuloDados->qry_Contas;
    int linha = -1;
    // The scan does not stop at the first match, so a duplicate code would pick the last row.
    for (int i = 0; i < contas->registros(); ++i)
        if (contas->valor(i, "CDCONTROLE").toInt() == conta)
            linha = i;
    // A failing QVERIFY here marks the test as failed but returns only from this helper.
    QVERIFY(linha >= 0);
    // The click lands in the middle of column 1 of that row, inside the grid's viewport.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(contas->index(linha, 1)).center());
    // The quitting acts on the current record, so this confirms the click selected the right
    // account before the button is pressed.
    QCOMPARE(contas->campo("CDCONTROLE").toInt(), conta);
    QTest::mouseClick(controle<QLabel>(ficha, "pn_baixar_venda"), Qt::LeftButton);
}

// Na próxima ficha que abrir, 'acao' age nela; a ficha fecha depois.
void naFicha(AmbienteTeste& amb, std::function<void(QDialog*)> acao)
{
    // The handler runs the action while the next modal window is open. Its return value, Rejected,
    // becomes the window's result, so the window closes as soon as the action ends.
    amb.dialogos().aoAbrirJanela([acao](QDialog* ficha) {
        acao(ficha);
        return int(QDialog::Rejected);
    });
}

// Lists account codes in grid order. The list is empty when qry_Contas is closed, because ativo()
// is checked in the loop condition.
QStringList codigosListados()
{
    QStringList r;
    TDataset* contas = ModuloDados->qry_Contas;
    for (int i = 0; contas->ativo() && i < contas->registros(); ++i)
        r << contas->valor(i, "CDCONTROLE").toString();
    return r;
}

} // namespace

// Each test gets its own AmbienteTeste. The fixture's print destination catches receipts as print
// jobs instead of sending them to a printer.
class TesteFichaCliente : public QObject
{
    Q_OBJECT

    TDestinoEmArquivos m_destino;

private slots:
    void init()
    {
        // Clears earlier jobs and offers two printers, with PDF_A4 as the default. A test that
        // sets PDF_TERMICA for sales can then tell the configured printer apart from the default.
        m_destino.limpar();
        m_destino.instaladas = {"PDF_A4", "PDF_TERMICA"};
        m_destino.padrao = "PDF_A4";
        InstalarDestinoImpressao(&m_destino);
    }
    // Uninstalling the destination after each test keeps it from outliving m_destino's use in that
    // test.
    void cleanup() { InstalarDestinoImpressao(nullptr); }

    void semContasSoAvisa()
    {
        AmbienteTeste amb;
        const int ana = inserirCliente(amb, "ANA");
        // An account belonging to another client must not stop the "no open accounts" message for
        // ANA.
        inserirConta(amb, inserirCliente(amb, "BIA"), 10, 0); // conta de outro cliente não conta
        ModuloDados->vCDCONTROLE_CLIENTE = ana;
        QVERIFY(AbrirTela("FichaCliente"));
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Este cliente não tem contas abertas!"});
        QVERIFY(amb.dialogos().janelasAbertas().isEmpty());
        // No window opened, so the account list must never have been left open.
        QVERIFY(!ModuloDados->qry_Contas->ativo());
    }

    void aberturaMostraTodasAsContasDoCliente()
    {
        AmbienteTeste amb;
        const int ana = inserirCliente(amb, "ANA MARIA");
        // 1234.5 owed and 30 paid should show as "1.234,50" and "30,00". The null receipt date
        // shows as an empty cell.
        const int aberta = inserirConta(amb, ana, 1234.5, 30);
        // A fully paid account is still listed: the grid shows every account of the client, not
        // only the open ones.
        const int quitada = inserirConta(amb, ana, 20, 20);
        inserirConta(amb, inserirCliente(amb, "BIA"), 10, 0);
        ModuloDados->vCDCONTROLE_CLIENTE = ana;
        QString titulo, nome, grupo, botao;
        QStringList colunas, valores, contas;
        naFicha(amb, [&](QDialog* ficha) {
            titulo = ficha->windowTitle();
            nome = controle<QLabel>(ficha, "pn_cliente")->text();
            botao = controle<QLabel>(ficha, "pn_baixar_venda")->text();
            grupo = controle<QGroupBox>(ficha, "gb_Contas")->title();
            auto* grade = controle<QTableView>(ficha, "dbg_Contas");
            QCOMPARE(grade->model(), ModuloDados->qry_Contas);
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                colunas << grade->model()->headerData(c, Qt::Horizontal).toString();
            for (const char* campo : {"VALOR_DEVIDO", "VALOR_PAGO", "DATA_DA_DIVIDA", "DATA_RECEBIMENTO"})
                valores << grade->model()->index(0, ModuloDados->qry_Contas->colunaDe(campo)).data().toString();
            contas = codigosListados();
        });
        QVERIFY(AbrirTela("FichaCliente"));
        QCOMPARE(titulo, QStringLiteral("FICHA DO CLIENTE"));
        QCOMPARE(nome, QStringLiteral("ANA MARIA"));
        QCOMPARE(grupo, QStringLiteral("Conta(s) em aberta(s) do cliente "));
        QCOMPARE(botao, QStringLiteral("Quitar "));
        QCOMPARE(colunas, (QStringList{"Cont.", "Cód.cliente", "Nro. da Venda", "Data da conta", "Data do recebimento",
                                       "R$ devido", "R$ Pago"}));
        QCOMPARE(valores, (QStringList{"1.234,50", "30,00", "02/03/2026", ""}));
        // Only ANA's two accounts are listed, in the order they were inserted; BIA's is left out.
        QCOMPARE(contas, (QStringList{QString::number(aberta), QString::number(quitada)}));
        // This is checked after the window has closed, which shows that closing the ficha also
        // closes qry_Contas.
        QVERIFY(!ModuloDados->qry_Contas->ativo()); // fechar a ficha fecha a lista
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void quitacao_data()
    {
        // Each row describes one press of Quitar on the account under test. "Sim" sets VALOR_PAGO
        // to VALOR_DEVIDO and prints a receipt. "Não" asks for an amount, and that amount replaces
        // VALOR_PAGO.
        QTest::addColumn<double>("devido");
        QTest::addColumn<QVariant>("pago");
        QTest::addColumn<bool>("comRecebimento");
        QTest::addColumn<QString>("resposta");  // "sim", "nao" ou vazio (pergunta não esperada)
        QTest::addColumn<QVariant>("digitado"); // texto da caixa; nulo: cancelada; inválido: não esperada
        QTest::addColumn<double>("pagoDepois");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("recibo");
        const QVariant nada;
        // A null QString variant is valid but null, which stands for cancelling the input box.
        // "nada" is invalid, which stands for a box that must not appear.
        const QVariant cancelada = QVariant(QMetaType::fromType<QString>());
        QTest::newRow("parcial, Sim quita com recibo")
            << 100.0 << QVariant(30.0) << false << "sim" << nada << 100.0 << QStringList{} << true;
        // 50 replaces the 30 already paid instead of being added to it.
        QTest::newRow("parcial, Não com 50 substitui")
            << 100.0 << QVariant(30.0) << false << "nao" << QVariant("50") << 50.0 << QStringList{} << false;
        QTest::newRow("pago vazio, Não com 30,5")
            << 100.0 << Nulo<double>() << false << "nao" << QVariant("30,5") << 30.5 << QStringList{} << false;
        // Typing the whole debt also settles the account, but only the "Sim" path prints a
        // receipt.
        QTest::newRow("Não com o valor inteiro quita sem recibo")
            << 100.0 << QVariant(0.0) << false << "nao" << QVariant("100,00") << 100.0 << QStringList{} << false;
        // With a receipt date and a partial payment, the account is refused with kParcial before
        // any question is asked.
        QTest::newRow("parcial com recebimento")
            << 100.0 << QVariant(30.0) << true << "" << nada << 30.0 << QStringList{kParcial} << false;
        // A fully paid account only shows a message, without asking anything.
        QTest::newRow("quitada") << 100.0 << QVariant(100.0) << false << "" << nada << 100.0
                                 << QStringList{"Esta conta já foi paga!"} << false;
        // An overpayment of 120 answered with "Sim" goes back to the 100 owed and prints a
        // receipt.
        QTest::newRow("paga a mais, Sim volta ao devido")
            << 100.0 << QVariant(120.0) << false << "sim" << nada << 100.0 << QStringList{} << true;
        // Unparseable text gives a message and leaves 0 stored.
        QTest::newRow("abc") << 100.0 << QVariant(0.0) << false << "nao" << QVariant("abc") << 0.0
                             << QStringList{"Erro ao digitar o valor, parece ter sido digitado incorretamente! "
                                            "'abc' não é um valor válido"}
                             << false;
        // Negative and zero amounts are dropped without any message, and nothing is stored.
        QTest::newRow("-5") << 100.0 << QVariant(0.0) << false << "nao" << QVariant("-5") << 0.0 << QStringList{}
                            << false;
        QTest::newRow("0") << 100.0 << QVariant(0.0) << false << "nao" << QVariant("0") << 0.0 << QStringList{}
                           << false;
        // centavos de centavo não cabem na coluna: recusado com o nome do campo, nada gravado
        QTest::newRow("0,001 recusado")
            << 100.0 << QVariant(0.0) << false << "nao" << QVariant("0,001") << 0.0
            << QStringList{QStringLiteral("Atenção\nValor pago: \"0,001\" tem mais de duas casas decimais. Digite o "
                                          "valor com no máximo duas casas (centavos).")}
            << false;
        // Cancelling the box leaves the 30 already paid untouched.
        QTest::newRow("caixa cancelada") << 100.0 << QVariant(30.0) << false << "nao" << cancelada << 30.0
                                         << QStringList{} << false;
        // 100,01 is more than the 100 owed. It is refused with a message that points the user to
        // "Sim".
        QTest::newRow("acima do devido")
            << 100.0 << QVariant(30.0) << false << "nao" << QVariant("100,01") << 30.0
            << QStringList{"Atenção\nO valor pago (100,01) é maior que o valor devido (100,00). "
                           "Para quitar a conta inteira, responda Sim à pergunta."}
            << false;
    }
    void quitacao()
    {
        QFETCH(double, devido);
        QFETCH(QVariant, pago);
        QFETCH(bool, comRecebimento);
        QFETCH(QString, resposta);
        QFETCH(QVariant, digitado);
        QFETCH(double, pagoDepois);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, recibo);
        AmbienteTeste amb;
        // Receipts must go to the printer named for sales, PDF_TERMICA, and not to the default
        // PDF_A4.
        TArquivoIni(ArquivoImpressoras()).gravar("IMPRESSORA_VENDAS", "NOME", "PDF_TERMICA");
        const int ana = inserirCliente(amb, "ANA");
        // This account is inserted first, so it is the current row when the ficha opens. quitar
        // must move the selection, and this account must end with nothing paid.
        const int outra = inserirConta(amb, ana, 10, 0); // a primeira da lista; não é a quitada
        const int conta = inserirConta(amb, ana, devido, pago, comRecebimento);
        // Answers are queued before the ficha opens. pendencias must be empty at the end, so a
        // queued answer that was never used, such as a question that never appeared, fails the
        // row.
        if (!resposta.isEmpty())
            amb.dialogos().responder(resposta == "sim");
        if (digitado.isValid()) {
            if (digitado.isNull())
                amb.dialogos().cancelarEntrada();
            else
                amb.dialogos().digitar(digitado.toString());
        }
        ModuloDados->vCDCONTROLE_CLIENTE = ana;
        QString pagoNaGrade;
        int atual = 0;
        naFicha(amb, [&](QDialog* ficha) {
            quitar(ficha, conta);
            // a lista reaberta mostra o valor gravado, com a mesma conta selecionada
            TDataset* contas = ModuloDados->qry_Contas;
            // The values are read inside the ficha, after the list has been reopened by the
            // quitting.
            atual = contas->campo("CDCONTROLE").toInt();
            pagoNaGrade = contas->index(contas->linhaAtual(), contas->colunaDe("VALOR_PAGO")).data().toString();
        });
        QVERIFY(AbrirTela("FichaCliente"));

        QCOMPARE(pagoDa(amb, conta).toDouble(), pagoDepois);
        QCOMPARE(pagoDa(amb, outra).toDouble(), 0.0);
        QCOMPARE(amb.dialogos().mensagens(), mensagens);
        QVERIFY2(amb.dialogos().pendencias().isEmpty(), qPrintable(amb.dialogos().pendencias().join('|')));
        QCOMPARE(atual, conta);
        // An account that was null and stays unpaid must show a blank cell, not "0,00".
        if (pago.isNull() && pagoDepois == 0)
            QCOMPARE(pagoNaGrade, QString());
        else
            QCOMPARE(pagoNaGrade, FormatarValor(pagoDepois));
        // pergunta e caixa exatamente como combinadas
        for (const TDialogoMostrado& d : amb.dialogos().mostrados()) {
            if (d.tipo == "pergunta") {
                QCOMPARE(d.texto, QStringLiteral("Cliente vai pagar todo o valor?"));
                QCOMPARE(d.titulo, QStringLiteral("Atenção"));
            } else if (d.tipo == "entrada") {
                QCOMPARE(d.titulo, QStringLiteral("Informe o valor pago"));
                QCOMPARE(d.texto, QStringLiteral("Valor pago"));
            }
        }
        // Either exactly one receipt or none. A row with recibo true must print on PDF_TERMICA
        // with the client's name and the new amount.
        QCOMPARE(m_destino.trabalhos().size(), recibo ? 1 : 0);
        if (recibo) {
            const TTrabalhoImpressao& t = m_destino.trabalhos().first();
            QCOMPARE(t.impressora, QStringLiteral("PDF_TERMICA"));
            const QStringList textos = textosImpressos(t);
            QVERIFY(textos.contains("ANA"));
            QVERIFY(textos.contains(FormatarValor(pagoDepois)));
        }
    }

    // A gravação falha depois de a conta e a venda mudarem (um gatilho de teste recusa): nada fica.
    void falhaNaGravacao_data()
    {
        QTest::addColumn<bool>("todo");
        QTest::newRow("Sim") << true;
        QTest::newRow("Não, 50") << false;
    }
    void falhaNaGravacao()
    {
        QFETCH(bool, todo);
        AmbienteTeste amb;
        const int ana = inserirCliente(amb, "ANA");
        venderAPrazo(amb, 1, "ANA", ana, 100);
        // The sale made by venderAPrazo already has its account. Its code is taken by NRVENDA.
        const int conta = amb.valor("SELECT CDCONTROLE FROM RECEBER WHERE NRVENDA = 1").toInt();
        QVERIFY(conta > 0);
        // The trigger raises this exception on every update of RECEBER. Saving the payment
        // therefore fails after the row has changed, and the test expects neither VALOR_PAGO nor
        // the sale's PAGO to stay changed.
        amb.exec("CREATE EXCEPTION E_FALHA_TESTE 'disco cheio'");
        amb.exec("CREATE TRIGGER TG_FALHA_TESTE FOR RECEBER ACTIVE AFTER UPDATE POSITION 20 AS "
                 "BEGIN EXCEPTION E_FALHA_TESTE; END");
        // Both paths ("Sim", and "Não" with 50) must hit the same failure.
        amb.dialogos().responder(todo);
        if (!todo)
            amb.dialogos().digitar("50");
        ModuloDados->vCDCONTROLE_CLIENTE = ana;
        naFicha(amb, [&](QDialog* ficha) { quitar(ficha, conta); });
        QVERIFY(AbrirTela("FichaCliente"));

        // The value is still 0 and the sale still "N", so both changes were undone together.
        QCOMPARE(pagoDa(amb, conta).toDouble(), 0.0);
        QCOMPARE(amb.valor("SELECT PAGO FROM VENDA WHERE NRVENDA = 1").toString(), QStringLiteral("N"));
        QCOMPARE(amb.dialogos().mensagens().size(), 1);
        const QString mensagem = amb.dialogos().ultimaMensagem();
        // The message names the account's code and carries the database's own error text, and it
        // is shown with the error icon.
        QVERIFY2(mensagem.startsWith(QStringLiteral("Atenção\nO pagamento da conta %1 não foi gravado.").arg(conta)),
                 qPrintable(mensagem));
        QVERIFY2(mensagem.contains("disco cheio"), qPrintable(mensagem));
        QCOMPARE(amb.dialogos().icones(), QStringList{"erro"});
        QVERIFY(m_destino.trabalhos().isEmpty()); // sem pagamento gravado, sem recibo
    }

    // Quitar pela venda a prazo mantém o PAGO da venda em dia.
    void quitarTudoMarcaAVendaComoPaga()
    {
        AmbienteTeste amb;
        const int ana = inserirCliente(amb, "ANA");
        venderAPrazo(amb, 1, "ANA", ana, 80);
        const int conta = amb.valor("SELECT CDCONTROLE FROM RECEBER WHERE NRVENDA = 1").toInt();
        // Answers are used in order. The first Quitar gets "Não" and 30; the second gets "Sim".
        amb.dialogos().responder(false);
        amb.dialogos().digitar("30");
        amb.dialogos().responder(true);
        ModuloDados->vCDCONTROLE_CLIENTE = ana;
        naFicha(amb, [&](QDialog* ficha) {
            quitar(ficha, conta);
            // After the partial 30 the sale must still be unpaid.
            QCOMPARE(amb.valor("SELECT PAGO FROM VENDA WHERE NRVENDA = 1").toString(), QStringLiteral("N"));
            quitar(ficha, conta);
        });
        QVERIFY(AbrirTela("FichaCliente"));
        // "Sim" raises the account to the full 80 and marks the sale as paid. Only that second
        // step prints a receipt.
        QCOMPARE(pagoDa(amb, conta).toDouble(), 80.0);
        QCOMPARE(amb.valor("SELECT PAGO FROM VENDA WHERE NRVENDA = 1").toString(), QStringLiteral("S"));
        QCOMPARE(m_destino.trabalhos().size(), 1);
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void coresDasLinhas()
    {
        AmbienteTeste amb;
        const int ana = inserirCliente(amb, "ANA");
        const QColor oliva(0x80, 0x80, 0x00);
        struct Caso
        {
            const char* nome;
            double devido;
            QVariant pago;
            QColor cor; // inválida: a cor normal do texto da grade
        };
        // The colour rule checked here: nothing paid (0 or null) is red, paid exactly is blue,
        // paid in part is olive, and overpaid uses the grid's normal text colour.
        const QVector<Caso> casos{{"nada pago", 100, 0.0, Qt::red},
                                  {"pago vazio", 100, Nulo<double>(), Qt::red},
                                  {"quitada", 100, 100.0, Qt::blue},
                                  {"paga em parte", 100, 99.99, oliva},
                                  {"paga a mais", 100, 100.01, QColor()}};
        for (const Caso& c : casos)
            inserirConta(amb, ana, c.devido, c.pago);
        ModuloDados->vCDCONTROLE_CLIENTE = ana;
        naFicha(amb, [&](QDialog* ficha) {
            auto* grade = controle<QTableView>(ficha, "dbg_Contas");
            const QColor normal = grade->palette().color(QPalette::Text);
            const QVector<QColor> todas{Qt::red, Qt::blue, oliva, normal};
            // With the selection cleared and the Selected and HasFocus states removed, the
            // delegate paints the unselected colours.
            grade->clearSelection();
            for (int i = 0; i < casos.size(); ++i) {
                const QColor esperada = casos[i].cor.isValid() ? casos[i].cor : normal;
                // todas as colunas da linha, não só as de valor
                for (int coluna : {0, 3, 5}) {
                    const QModelIndex item = grade->model()->index(i, coluna);
                    QStyleOptionViewItem opcao;
                    opcao.initFrom(grade);
                    opcao.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
                    opcao.font = grade->font();
                    // Each cell is painted on its own 160×28 white image, so the only non-white
                    // pixels come from the text.
                    opcao.rect = QRect(0, 0, 160, 28);
                    QImage imagem(opcao.rect.size(), QImage::Format_RGB32);
                    imagem.fill(Qt::white);
                    QPainter pintor(&imagem);
                    grade->itemDelegateForIndex(item)->paint(&pintor, opcao, item);
                    pintor.end();
                    // o ponto mais coberto do texto (o mais longe do branco) tem a cor dele; as
                    // bordas suavizadas são misturas com o fundo
                    QColor maisForte = Qt::white;
                    // The squared distance between two colours over their RGB channels; there is
                    // no need for the square root.
                    auto distancia = [](const QColor& a, const QColor& b) {
                        return (a.red() - b.red()) * (a.red() - b.red()) +
                               (a.green() - b.green()) * (a.green() - b.green()) +
                               (a.blue() - b.blue()) * (a.blue() - b.blue());
                    };
                    // Keeps the pixel farthest from white. Pixels at the softened edges of the
                    // glyphs are mixes with the background and lie closer to white.
                    for (int y = 0; y < imagem.height(); ++y)
                        for (int x = 0; x < imagem.width(); ++x)
                            if (distancia(imagem.pixelColor(x, y), Qt::white) > distancia(maisForte, Qt::white))
                                maisForte = imagem.pixelColor(x, y);
                    // The darkest pixel is matched against the four possible colours, not just the
                    // expected one, so a colour that merely lies close still fails.
                    QColor maisPerto;
                    for (const QColor& cor : todas)
                        if (!maisPerto.isValid() || distancia(maisForte, cor) < distancia(maisForte, maisPerto))
                            maisPerto = cor;
                    // It must also lie within 3·40·40 = 4800 of the expected colour, which is 40
                    // per channel if the difference is spread evenly.
                    QVERIFY2(
                        maisPerto == esperada && distancia(maisForte, esperada) < 3 * 40 * 40,
                        qPrintable(
                            QStringLiteral("%1, coluna %2: %3").arg(casos[i].nome).arg(coluna).arg(maisForte.name())));
                }
            }
        });
        QVERIFY(AbrirTela("FichaCliente"));
    }

    void cordoBotaoAoPassarOMouse()
    {
        AmbienteTeste amb;
        const int ana = inserirCliente(amb, "ANA");
        inserirConta(amb, ana, 10, 0);
        ModuloDados->vCDCONTROLE_CLIENTE = ana;
        naFicha(amb, [&](QDialog* ficha) {
            auto* botao = controle<QLabel>(ficha, "pn_baixar_venda");
            auto fundo = [botao] { return botao->palette().color(QPalette::Window); };
            // At rest the label's background is the ficha's Button colour.
            QCOMPARE(fundo(), ficha->palette().color(QPalette::Button));
            QEvent entrar(QEvent::Enter);
            // Enter and Leave are sent directly, so the hover colour can be checked without moving
            // the real mouse.
            QApplication::sendEvent(botao, &entrar);
            QCOMPARE(fundo(), ficha->palette().color(QPalette::Highlight));
            QEvent sair(QEvent::Leave);
            QApplication::sendEvent(botao, &sair);
            QCOMPARE(fundo(), ficha->palette().color(QPalette::Button));
        });
        QVERIFY(AbrirTela("FichaCliente"));
    }

    // O menu da lista de clientes abre a ficha da linha atual, mesmo que o último cliente achado
    // (pela conferência do nome, por exemplo) seja outro.
    void menuDoCadastroAbreAFichaDaLinhaAtual()
    {
        AmbienteTeste amb;
        const int ana = inserirCliente(amb, "ANA");
        const int bia = inserirCliente(amb, "BIA");
        inserirConta(amb, ana, 10, 0);
        const int contaBia = inserirConta(amb, bia, 100, 30);
        Tfrm_CadCliente cadastro;
        cadastro.show();
        QVERIFY(QTest::qWaitForWindowActive(&cadastro));
        // The client list's current row is BIA, while vCDCONTROLE_CLIENTE holds ANA. The ficha
        // must follow the row.
        ModuloDados->AbreClientes();
        QVERIFY(ModuloDados->Qry_Clientes->localizar("NOME", "BIA"));
        ModuloDados->vCDCONTROLE_CLIENTE = ana; // como a conferência do nome deixa

        QString nome;
        QStringList contas;
        naFicha(amb, [&](QDialog* ficha) {
            nome = controle<QLabel>(ficha, "pn_cliente")->text();
            contas = codigosListados();
        });
        // The context menu runs its own loop, so the click waits for a zero timer that runs once
        // the menu is showing. The entry is found by object name and chosen with Return.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* entrada = menu->findChild<QAction*>("Checarcontadocliente1");
            QVERIFY(entrada && entrada->isEnabled());
            QCOMPARE(entrada->text(), QStringLiteral("Checar ficha do cliente"));
            menu->setActiveAction(entrada);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        auto* grade = cadastro.findChild<QTableView*>("dbg_ListaDeClientes");
        // Emitting the signal directly opens the menu without depending on where the mouse is.
        emit grade->customContextMenuRequested(QPoint(5, 5));
        // QTRY_COMPARE waits, because the ficha opens from inside the menu's event handling.
        QTRY_COMPARE(nome, QStringLiteral("BIA"));
        // Only BIA's account is listed, so the ficha queried by the current row's client.
        QCOMPARE(contas, QStringList{QString::number(contaBia)});
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    // "Quitar" da lista de vendas abre a ficha do cliente da venda, não o da linha atual da lista
    // de clientes, e a quitação vale para a venda.
    void quitarDaListaDeVendas()
    {
        AmbienteTeste amb;
        TArquivoIni(ArquivoImpressoras()).gravar("IMPRESSORA_VENDAS", "NOME", "PDF_TERMICA");
        const int ana = inserirCliente(amb, "ANA");
        const int bia = inserirCliente(amb, "BIA");
        venderAPrazo(amb, 1, "ANA", ana, 10);
        venderAPrazo(amb, 2, "BIA", bia, 1234.5);
        const int contaBia = amb.valor("SELECT CDCONTROLE FROM RECEBER WHERE NRVENDA = 2").toInt();
        ModuloDados->AbreClientes();
        // The client list sits on ANA, while sale 2 belongs to BIA.
        QVERIFY(ModuloDados->Qry_Clientes->localizar("NOME", "ANA"));

        Tfrm_Lista_Vendas lista;
        lista.show();
        QVERIFY(QTest::qWaitForWindowActive(&lista));
        auto* numero = lista.findChild<QLineEdit*>("edt_NrVenda");
        numero->setFocus();
        QTest::keyClicks(numero, "2");
        // Sale 2 is searched by number. Its situation must be open before the quitting.
        QTest::mouseClick(lista.findChild<QPushButton*>("btnBuscar"), Qt::LeftButton);
        QCOMPARE(lista.Qry_Vendas()->campo("SITUACAO").toString(), QStringLiteral("Venda aberta"));

        QString nome;
        QStringList contas;
        // "Sim" is queued so the ficha settles BIA's whole account.
        amb.dialogos().responder(true);
        naFicha(amb, [&](QDialog* ficha) {
            nome = controle<QLabel>(ficha, "pn_cliente")->text();
            contas = codigosListados();
            quitar(ficha, contaBia);
        });
        auto* botao = lista.findChild<QPushButton*>("btnQuitar");
        QVERIFY(botao->isEnabled());
        QTest::mouseClick(botao, Qt::LeftButton);

        QCOMPARE(nome, QStringLiteral("BIA"));
        QCOMPARE(contas, QStringList{QString::number(contaBia)});
        QCOMPARE(pagoDa(amb, contaBia).toDouble(), 1234.5);
        // ANA's account from sale 1 must stay unpaid.
        QCOMPARE(amb.valor("SELECT VALOR_PAGO FROM RECEBER WHERE NRVENDA = 1").toDouble(), 0.0);
        // The sales list must show the new situation once the ficha closes.
        QCOMPARE(lista.Qry_Vendas()->campo("SITUACAO").toString(), QStringLiteral("Venda quitada"));
        QCOMPARE(m_destino.trabalhos().size(), 1);
        const QStringList textos = textosImpressos(m_destino.trabalhos().first());
        QVERIFY(textos.contains("BIA"));
        // The receipt carries BIA's name and the amount formatted as "1.234,50".
        QVERIFY(textos.contains("1.234,50"));
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }
};

//==================================================================================================

// As cores das contas se leem em todos os estilos, também na linha selecionada (a oliva sobre a
// barra laranja do Amakrits sumia).
class TesteCoresDasContas : public QObject
{
    Q_OBJECT
private slots:
    // One row per style and per situation: open, paid and paid in part.
    void legiveisNaSelecao_data()
    {
        QTest::addColumn<QString>("estilo");
        QTest::addColumn<double>("pago");
        for (const QString& estilo : TGerenciadorEstilos::NomesDosEstilos()) {
            QTest::newRow(qPrintable(estilo + ", aberta")) << estilo << 0.0;
            QTest::newRow(qPrintable(estilo + ", quitada")) << estilo << 100.0;
            QTest::newRow(qPrintable(estilo + ", paga em parte")) << estilo << 30.0;
        }
    }
    void legiveisNaSelecao()
    {
        QFETCH(QString, estilo);
        QFETCH(double, pago);
        const QPalette paleta = TGerenciadorEstilos::Paleta(estilo);
        // The two calls differ only in the selected flag, so the unselected and the selected
        // colour are worked out from the same account values.
        const QColor normal = CorDoTextoDaConta(pago, 100.0, paleta, false);
        const QColor selecionada = CorDoTextoDaConta(pago, 100.0, paleta, true);
        QVERIFY(normal.isValid());
        const double contraste = ContrasteEntre(selecionada, paleta.color(QPalette::Highlight));
        // The selected text must reach a contrast of at least 4.5, as ContrasteEntre computes it,
        // against the style's Highlight colour.
        QVERIFY2(contraste >= 4.5, qPrintable(QString::number(contraste)));
        // o tom da situação continua (não vira a cor comum da seleção), salvo o preto e o branco de último caso
        if (selecionada != QColor(Qt::black) && selecionada != QColor(Qt::white))
            QVERIFY(qAbs(selecionada.hsvHue() - CorDaConta(pago, 100.0).hsvHue()) <= 10);
    }

    void pagaAMaisFicaComACorDaGrade()
    {
        // An overpaid account gets an invalid colour even when selected, which leaves the grid's
        // own text colour in place.
        QVERIFY(!CorDoTextoDaConta(120.0, 100.0, TGerenciadorEstilos::Paleta("Amakrits"), true).isValid());
    }
};

REGISTRAR_TESTE(TesteFichaCliente)
REGISTRAR_TESTE(TesteCoresDasContas)
#include "tst_ficha_cliente.moc"
