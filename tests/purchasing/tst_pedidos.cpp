// Pedidos de compra: o formato do material, as operações do módulo de dados, a janela do pedido
// dirigida como o usuário a usa e a lista de pedidos com o período e o cliente.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "core/u_CaixaPesquisa.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "purchasing/u_CadPedidodeCompra.h"
#include "purchasing/u_Lista_Pedido_Compras.h"
#include "purchasing/u_MaterialPedido.h"
#include "support/suporte.h"

namespace {

// Números que a janela mandou imprimir (a impressão de verdade é testada com ela).
QVector<int> g_impressos;

// Builds the environment options that most tests use. Those tests look clients up by their full
// stored name and never insert them, while the client-search test builds its environment without
// these options and inserts its own clients.
OpcoesAmbiente comDemo()
{
    OpcoesAmbiente op;
    op.demo = true;
    return op;
}

// The name must match NOME exactly, including accents and the full name, because the query uses
// equality and not a prefix.
int cliente(AmbienteTeste& amb, const QString& nome)
{
    return amb.valor("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = :N", {{"N", nome}}).toInt();
}

// Writes straight to the table without going through ModuloDados, with a fixed brand and model,
// PEDIDOCOMPRADO 'N' and status 'Aberto'. The default material is already in the stored form: each
// line ends in '#' followed by CRLF.
int inserirPedido(AmbienteTeste& amb, int cdCliente, const QDate& data, const QString& material = "TELA#\r\n")
{
    amb.exec("INSERT INTO PEDIDO_DE_COMPRA (CDCLIENTE, DATA_PEDIDO, MARCA, MODELO, MATERIAL_PEDIDO, PEDIDOCOMPRADO, "
             "STATUS) VALUES (:C, :D, 'SAMSUNG', 'GALAXY A01', :M, 'N', 'Aberto')",
             {{"C", cdCliente}, {"D", data}, {"M", material}});
    // The new order's number is read back as the largest CDCONTROLE in the table, not taken from
    // the insert itself.
    return amb.valor("SELECT MAX(CDCONTROLE) FROM PEDIDO_DE_COMPRA").toInt();
}

QSqlRecord pedido(AmbienteTeste& amb, int numero)
{
    // value(0) on an empty result gives a default QSqlRecord, so a missing order yields a record
    // whose fields are all empty.
    return amb.registros("SELECT * FROM PEDIDO_DE_COMPRA WHERE CDCONTROLE = :N", {{"N", numero}}).value(0);
}

int pedidos(AmbienteTeste& amb)
{
    // Counts every order in the table, so the checks built on it work only because each test
    // starts with an empty order table.
    return amb.valor("SELECT COUNT(*) FROM PEDIDO_DE_COMPRA").toInt();
}

// findChild searches the whole widget tree by objectName. qFatal stops the run at once, so a
// renamed control fails with its name in the message instead of a null pointer being dereferenced
// later.
template <typename T> T* filho(const QWidget* janela, const char* nome)
{
    T* achado = janela->findChild<T*>(QString::fromLatin1(nome));
    if (!achado)
        qFatal("controle %s não encontrado", nome);
    return achado;
}

// A janela do pedido aberta e ativa, com atalhos para os controles.
struct Tela
{
    // Tag 1 is the mode for a new order, and loading an order through the list switches the form
    // to tag 2. The window must be active before keystrokes are sent, but an inactive window only
    // logs a warning and does not fail the test.
    Tela() : frm(std::make_unique<Tfrm_CadPedidodeCompra>())
    {
        frm->setTag(1);
        frm->show();
        if (!QTest::qWaitForWindowActive(frm.get()))
            qWarning("janela do pedido não ficou ativa");
    }
    template <typename T> T* w(const char* nome) const { return filho<T>(frm.get(), nome); }
    QLineEdit* edt(const char* nome) const { return w<QLineEdit>(nome); }
    TCaixaPesquisa* caixaCliente() const { return w<TCaixaPesquisa>("LCD_Cliente"); }
    QListWidget* lista() const { return w<QListWidget>("lst_PEDIDO"); }
    QComboBox* marcas() const { return w<QComboBox>("CB_Marcas"); }
    QComboBox* status() const { return w<QComboBox>("CB_Status"); }
    // The label reads "0" whenever no saved order is loaded.
    QString numero() const { return w<QLabel>("lbl_NumerodoPedido")->text(); }
    // isHidden checks the group's own hidden flag, so the answer does not depend on whether the
    // parent window is currently shown.
    bool numeroVisivel() const { return !w<QGroupBox>("gb_NumeroPedido")->isHidden(); }
    // Focus is set first so the keystrokes reach the field. processEvents then lets the search
    // that typing starts finish before the caller checks the result.
    void digitar(QWidget* campo, const QString& texto) const
    {
        campo->setFocus();
        QTest::keyClicks(campo, texto);
        QCoreApplication::processEvents(); // a pausa de quem digita: a busca roda
    }
    // The box is cleared first so the typed text starts a fresh search. The form then fills in the
    // full stored name from that start, so "MARIA" becomes the complete name.
    void escolherCliente(const QString& inicio) const
    {
        caixaCliente()->limpar();
        digitar(caixaCliente()->editor(), inicio);
    }
    // Return is what appends the typed text to the list: it is uppercased, gets a trailing '#',
    // and the field is emptied.
    void material(const QString& texto) const
    {
        digitar(edt("edt_Material"), texto);
        QTest::keyClick(edt("edt_Material"), Qt::Key_Return);
    }
    QStringList linhas() const
    {
        QStringList l;
        for (int i = 0; i < lista()->count(); ++i)
            l << lista()->item(i)->text();
        return l;
    }
    // Looking the control up as QAbstractButton lets the same call click any push or tool button
    // by name.
    void clicar(const char* botao) const { QTest::mouseClick(w<QAbstractButton>(botao), Qt::LeftButton); }
    // Preenche um pedido novo completo.
    void preencher(const QString& inicioCliente, const QStringList& materiais) const
    {
        escolherCliente(inicioCliente);
        digitar(marcas()->lineEdit(), "SAMSUNG");
        digitar(edt("edt_Modelo"), "galaxy a10");
        for (const QString& m : materiais)
            material(m);
    }
    // The form is owned here and destroyed together with the Tela at the end of each test.
    std::unique_ptr<Tfrm_CadPedidodeCompra> frm;
};

// Roteiro da lista de pedidos: lista todos (datas vazias) e escolhe o pedido de número 'numero'.
std::function<int(QDialog*)> escolherNaLista(int numero)
{
    // Runs as the handler passed to aoAbrirJanela when the form opens the order list. The handler
    // receives the open dialog and returns the result it closed with.
    return [numero](QDialog* janela) {
        auto* lista = qobject_cast<Tfrm_Lista_Pedido_Compra*>(janela);
        // With both date fields left empty, Return in the final date lists every order.
        QTest::keyClick(filho<QLineEdit>(janela, "edt_DataFinal"), Qt::Key_Return);
        auto* grade = filho<QTableView>(janela, "dbg_PedidosCompra");
        // localizar moves the dataset to the row with this number. When no such row exists, the
        // handler reports Rejected without choosing anything.
        if (!lista->Qry_Pedidos_de_Compra()->localizar("CDCONTROLE", numero))
            return int(QDialog::Rejected);
        // Return on the grid accepts the current row, so the grid must have focus and the located
        // row must be current before the key is sent.
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Return);
        return janela->result();
    };
}

} // namespace

//==================================================================================================

class TesteMaterialPedido : public QObject
{
    Q_OBJECT
private slots:
    void idaEVolta_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("lidas");
        // A list of lines is written as one text with each line followed by CRLF, and read back
        // into the same lines.
        QTest::newRow("duas linhas") << QStringList{"TELA#", "BATERIA#"} << QString("TELA#\r\nBATERIA#\r\n")
                                     << QStringList{"TELA#", "BATERIA#"};
        // Writing keeps the inner '#' as it is, but reading splits after every '#'. The one line
        // "CABO #2#" therefore comes back as two lines, "CABO #" and "2#".
        QTest::newRow("# dentro do material") << QStringList{"CABO #2#"} << QString("CABO #2#\r\n")
                                              << QStringList{"CABO #", "2#"};
        // An empty list writes a null QString, and reading that gives no lines.
        QTest::newRow("vazio") << QStringList{} << QString() << QStringList{};
        // A line holding only a space and '#' survives the round trip and is not dropped as blank.
        QTest::newRow("material em branco") << QStringList{" #", "X#"} << QString(" #\r\nX#\r\n")
                                            << QStringList{" #", "X#"};
    }
    void idaEVolta()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QString, texto);
        QFETCH(QStringList, lidas);
        QCOMPARE(TextoDoMaterial(linhas), texto);
        QCOMPARE(LinhasDoMaterial(texto), lidas);
        // gravar de novo o que foi lido não cria linhas em branco
        QCOMPARE(LinhasDoMaterial(TextoDoMaterial(lidas)), lidas);
    }

    void leituraDeTextosGravados_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("lidas");
        // Reading does not need a final line break; the last "BATERIA#" is still returned.
        QTest::newRow("sem quebra final") << QString("TELA#\r\nBATERIA#") << QStringList{"TELA#", "BATERIA#"};
        // Any text after the last '#' is dropped, so "SOBRA" does not become a line.
        QTest::newRow("resto depois do último #") << QString("TELA#\r\nSOBRA") << QStringList{"TELA#"};
        // A bare LF is accepted as a line break, just as CRLF is.
        QTest::newRow("só LF") << QString("A#\nB#\n") << QStringList{"A#", "B#"};
        // Text with no '#' at all yields no lines.
        QTest::newRow("sem #") << QString("NADA\r\n") << QStringList{};
    }
    void leituraDeTextosGravados()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, lidas);
        QCOMPARE(LinhasDoMaterial(texto), lidas);
    }
};

//==================================================================================================

class TesteDadosPedidoCompra : public QObject
{
    Q_OBJECT
private slots:
    void gravarAlterarLerExcluir()
    {
        AmbienteTeste amb(comDemo());
        const int maria = cliente(amb, "MARIA APARECIDA SOUZA");
        const int jose = cliente(amb, "JOSÉ CARLOS PEREIRA");
        // On an empty table the last-order query returns 0.
        QCOMPARE(ModuloDados->UltimoPedidoCompra(), 0);

        // The date is given as dd/MM/yyyy text, so "05/03/2026" is stored as QDate(2026, 3, 5).
        ModuloDados->GravarPedidodeCompra(maria, "05/03/2026", "SAMSUNG", "GALAXY A10", "TELA#\r\n", "N", "Aberto");
        const int n = ModuloDados->UltimoPedidoCompra();
        QVERIFY(n > 0);
        TPedidoCompra p = ModuloDados->FPedidoCompra(n);
        QCOMPARE(p.var_CDCONTROLE, n);
        QCOMPARE(p.var_CDCLIENTE, maria);
        QCOMPARE(p.var_DATA_PEDIDO, QDate(2026, 3, 5));
        QCOMPARE(p.var_MARCA, QString("SAMSUNG"));
        QCOMPARE(p.var_MODELO, QString("GALAXY A10"));
        QCOMPARE(p.var_MATERIALPEDIDO, QString("TELA#\r\n"));
        QCOMPARE(p.var_PEDIDOCOMPRADO, QString("N"));
        QCOMPARE(p.var_STATUS, QString("Aberto"));
        // FPedidoCompra also fills in the client's name, taken from the client with var_CDCLIENTE.
        QCOMPARE(p.var_NOMECLIENTE, QString("MARIA APARECIDA SOUZA"));

        // a alteração não mexe em cliente, data nem comprado
        amb.exec("UPDATE PEDIDO_DE_COMPRA SET PEDIDOCOMPRADO = 'S'");
        // Only number, brand, model, material and status are passed, so client, date and the
        // purchased flag keep their stored values.
        ModuloDados->AlterarPedidoCompra(n, "MOTOROLA", "G8", "BATERIA#\r\n", "concluido");
        p = ModuloDados->FPedidoCompra(n);
        QCOMPARE(p.var_CDCLIENTE, maria);
        QCOMPARE(p.var_DATA_PEDIDO, QDate(2026, 3, 5));
        QCOMPARE(p.var_PEDIDOCOMPRADO, QString("S"));
        QCOMPARE(p.var_MARCA + "|" + p.var_MODELO + "|" + p.var_MATERIALPEDIDO + "|" + p.var_STATUS,
                 QString("MOTOROLA|G8|BATERIA#\r\n|concluido"));

        // A second order is added so that, after the first is deleted, the count shows exactly one
        // row was removed. It also shows the last-order query follows the newest insert.
        const int outro = inserirPedido(amb, jose, QDate(2026, 3, 6));
        QCOMPARE(ModuloDados->UltimoPedidoCompra(), outro);
        ModuloDados->ExcluirPedidodeCompra(n);
        // An order that no longer exists comes back with var_CDCONTROLE 0.
        QCOMPARE(ModuloDados->FPedidoCompra(n).var_CDCONTROLE, 0);
        QCOMPARE(pedidos(amb), 1);
    }

    void pedidoSemClienteNaoEAchado()
    {
        AmbienteTeste amb(comDemo());
        // No client has CDCONTROLE 999999. The order's row exists, but FPedidoCompra still returns
        // an empty result for it.
        const int n = inserirPedido(amb, 999999, QDate(2026, 3, 6));
        const TPedidoCompra p = ModuloDados->FPedidoCompra(n);
        QCOMPARE(p.var_CDCONTROLE, 0);
        QCOMPARE(p.var_MARCA, QString());
        QVERIFY(p.var_DATA_PEDIDO.isNull());
    }

    void dataInvalidaNaoGrava()
    {
        AmbienteTeste amb(comDemo());
        // "31/02/2026" is not a real date. The conversion throws EConversao before anything is
        // written, so the count stays 0.
        QVERIFY_THROWS_EXCEPTION(EConversao, ModuloDados->GravarPedidodeCompra(cliente(amb, "JOÃO DA SILVA"),
                                                                                "31/02/2026", "", "", "TELA#\r\n", "N",
                                                                                "Aberto"));
        QCOMPARE(pedidos(amb), 0);
    }
};

//==================================================================================================

class TesteCadPedidodeCompra : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // a impressão registra a sua tela; aqui basta saber que número foi pedido
        RegistrarTela("ImprimePedidoCompra",
                      [](QWidget*) { g_impressos << ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA; });
    }
    void init()
    {
        // The clock is fixed to 10/03/2026 09:30, and that is the date the form shows and saves
        // for new orders.
        g_impressos.clear();
        FixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    }
    // A null QDateTime undoes the fixed clock so later tests see real time.
    void cleanup() { FixarRelogio(QDateTime()); }

    void abertura()
    {
        AmbienteTeste amb(comDemo());
        Tela t;
        QCOMPARE(t.frm->windowTitle(), QString("Pedido de Compra"));
        QCOMPARE(t.frm->tag(), 1);
        QCOMPARE(t.edt("edt_DtAberturaOS")->text(), QString("10/03/2026"));
        QCOMPARE(t.status()->count(), 3);
        QCOMPARE(t.status()->itemText(2), QString("concluido"));
        QCOMPARE(t.status()->currentText(), QString("Aberto"));
        QVERIFY(t.marcas()->findText("SAMSUNG") >= 0);
        // The brand combo is already filled while the brand query is closed again. The client
        // query stays open as long as the form is open.
        QVERIFY(!ModuloDados->Qry_Marcas->ativo());
        QVERIFY(ModuloDados->Qry_Clientes->ativo());
        QVERIFY(!t.numeroVisivel());
        QCOMPARE(t.numero(), QString("0"));
        QCOMPARE(t.edt("edt_Material")->placeholderText(), QString("digite e em seguida pressione ENTER"));
        QCOMPARE(t.edt("edt_Material")->toolTip(), QString("ENTER insere material"));

        // Enter no material vazio não acrescenta; com texto acrescenta com "#" e o foco fica
        QTest::keyClick(t.edt("edt_Material"), Qt::Key_Return);
        QCOMPARE(t.lista()->count(), 0);
        t.material("tela");
        QCOMPARE(t.linhas(), QStringList{"TELA#"});
        QCOMPARE(t.edt("edt_Material")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), t.edt("edt_Material"));

        // Esc fecha e a lista de clientes fecha junto
        QTest::keyClick(t.edt("edt_Material"), Qt::Key_Escape);
        QVERIFY(t.frm->isHidden());
        QVERIFY(!ModuloDados->Qry_Clientes->ativo());
    }

    void salvarRecusado_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QStringList>("materiais");
        QTest::addColumn<QString>("mensagem");
        const QString semCliente = "Necessário informar para qual cliente você está fazendo o pedido";
        QTest::newRow("sem cliente") << QString() << QStringList{"TELA"} << semCliente;
        // A name that matches no client is refused with the same message as an empty client box.
        QTest::newRow("nome que não é de cliente") << QString("ZZZ") << QStringList{"TELA"} << semCliente;
        // The material check runs only after a valid client has been chosen.
        QTest::newRow("sem material") << QString("MARIA") << QStringList{}
                                      << QString("Você não especificou o que irá solicitar!");
    }
    void salvarRecusado()
    {
        QFETCH(QString, cliente);
        QFETCH(QStringList, materiais);
        QFETCH(QString, mensagem);
        AmbienteTeste amb(comDemo());
        Tela t;
        // An empty client row leaves the box untouched instead of clearing and typing nothing.
        if (!cliente.isEmpty())
            t.escolherCliente(cliente);
        for (const QString& m : materiais)
            t.material(m);
        t.clicar("btn_Salvar");
        QCOMPARE(amb.dialogos().mensagens(), QStringList{mensagem});
        QCOMPARE(pedidos(amb), 0);
        QVERIFY(g_impressos.isEmpty());
        // A refused save keeps every material line already entered.
        QCOMPARE(t.linhas().size(), materiais.size()); // nada foi limpo
    }

    void novoPedidoGravadoImpressoECarregado()
    {
        AmbienteTeste amb(comDemo());
        Tela t;
        t.preencher("MARIA", {"TELA", "BATERIA"});
        QCOMPARE(t.caixaCliente()->texto(), QString("MARIA APARECIDA SOUZA"));
        // IMG_Salvar saves just as btn_Salvar does.
        t.clicar("IMG_Salvar");

        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Pedido de Compra salvo!"});
        QCOMPARE(pedidos(amb), 1);
        const int n = amb.valor("SELECT MAX(CDCONTROLE) FROM PEDIDO_DE_COMPRA").toInt();
        const QSqlRecord r = pedido(amb, n);
        QCOMPARE(r.value("CDCLIENTE").toInt(), cliente(amb, "MARIA APARECIDA SOUZA"));
        QCOMPARE(r.value("DATA_PEDIDO").toDate(), QDate(2026, 3, 10));
        QCOMPARE(r.value("MARCA").toString(), QString("SAMSUNG"));
        QCOMPARE(r.value("MODELO").toString(), QString("GALAXY A10"));
        QCOMPARE(r.value("MATERIAL_PEDIDO").toString(), QString("TELA#\r\nBATERIA#\r\n"));
        QCOMPARE(r.value("PEDIDOCOMPRADO").toString(), QString("N"));
        QCOMPARE(r.value("STATUS").toString(), QString("Aberto"));
        // A new order is printed once, with its own number.
        QCOMPARE(g_impressos, QVector<int>{n});
        // The shared number held n while the print screen opened and is 0 again afterwards.
        QCOMPARE(ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA, 0); // a impressão não passa por escolha da lista

        // a janela limpa, ainda para pedido novo
        QCOMPARE(t.frm->tag(), 1);
        QCOMPARE(t.lista()->count(), 0);
        QCOMPARE(t.caixaCliente()->texto(), QString());
        QCOMPARE(t.marcas()->currentText(), QString());
        QCOMPARE(t.edt("edt_Modelo")->text(), QString());
        QCOMPARE(t.edt("edt_DtAberturaOS")->text(), QString("10/03/2026"));

        // Loading through the list switches the form to tag 2, shows the number and fills every
        // field. The chosen number is left in vCDCONTROLE_PEDIDO_DE_COMPRA.
        amb.dialogos().aoAbrirJanela(escolherNaLista(n));
        t.clicar("btn_Buscar");
        QCOMPARE(t.linhas(), (QStringList{"TELA#", "BATERIA#"}));
        QCOMPARE(t.frm->tag(), 2);
        QVERIFY(t.numeroVisivel());
        QCOMPARE(t.numero(), QString::number(n));
        QCOMPARE(t.caixaCliente()->texto(), QString("MARIA APARECIDA SOUZA"));
        QCOMPARE(t.marcas()->currentText(), QString("SAMSUNG"));
        QCOMPARE(t.edt("edt_Modelo")->text(), QString("GALAXY A10"));
        QCOMPARE(t.status()->currentText(), QString("Aberto"));
        QCOMPARE(ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA, n);
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void alterarMantemClienteDataELinhas()
    {
        AmbienteTeste amb(comDemo());
        const int maria = cliente(amb, "MARIA APARECIDA SOUZA");
        const int n = inserirPedido(amb, maria, QDate(2026, 3, 1), "TELA#\r\nBATERIA#\r\n");
        Tela t;
        amb.dialogos().aoAbrirJanela(escolherNaLista(n));
        t.clicar("btn_Buscar");
        QCOMPARE(t.frm->tag(), 2);

        // status, cliente e data mudados na tela: só o status vai para a base
        t.status()->setCurrentIndex(t.status()->findText("concluido"));
        t.escolherCliente("JOS");
        t.edt("edt_DtAberturaOS")->setText("20/03/2026");
        t.clicar("btn_Salvar");
        QCOMPARE(amb.dialogos().ultimaMensagem(), QString("Pedido de Compra salvo!"));
        QSqlRecord r = pedido(amb, n);
        QCOMPARE(r.value("STATUS").toString(), QString("concluido"));
        QCOMPARE(r.value("CDCLIENTE").toInt(), maria);
        QCOMPARE(r.value("DATA_PEDIDO").toDate(), QDate(2026, 3, 1));
        QCOMPARE(r.value("MATERIAL_PEDIDO").toString(), QString("TELA#\r\nBATERIA#\r\n"));
        // Saving an edited order returns the form to new-order mode, with the number hidden and
        // reset to "0".
        QCOMPARE(t.frm->tag(), 1);
        QVERIFY(!t.numeroVisivel());
        QCOMPARE(t.numero(), QString("0"));
        QVERIFY(g_impressos.isEmpty()); // alteração não imprime

        // carregar de novo mostra as mesmas linhas
        amb.dialogos().aoAbrirJanela(escolherNaLista(n));
        t.clicar("btn_Buscar");
        QCOMPARE(t.linhas(), (QStringList{"TELA#", "BATERIA#"}));
        QCOMPARE(t.status()->currentText(), QString("concluido"));

        // depois de salvar a alteração, o próximo pedido é um novo
        t.clicar("btn_Salvar");
        t.preencher("ANA", {"CABO #2"});
        t.clicar("btn_Salvar");
        QCOMPARE(pedidos(amb), 2);
        const int novo = amb.valor("SELECT MAX(CDCONTROLE) FROM PEDIDO_DE_COMPRA").toInt();
        QCOMPARE(pedido(amb, novo).value("CDCLIENTE").toInt(), cliente(amb, "ANA PAULA FERREIRA"));
        QCOMPARE(pedido(amb, n).value("MATERIAL_PEDIDO").toString(), QString("TELA#\r\nBATERIA#\r\n"));

        // "#" dentro do material: volta como duas linhas
        amb.dialogos().aoAbrirJanela(escolherNaLista(novo));
        t.clicar("btn_Buscar");
        QCOMPARE(t.linhas(), (QStringList{"CABO #", "2#"}));
    }

    void buscarSemEscolhaDeixaATelaComoEstava()
    {
        AmbienteTeste amb(comDemo());
        inserirPedido(amb, cliente(amb, "JOÃO DA SILVA"), QDate(2026, 3, 1));
        Tela t;
        t.preencher("MARIA", {"TELA"});
        // na lista, outro cliente é escolhido na caixa e a janela fecha sem escolher pedido
        amb.dialogos().aoAbrirJanela([](QDialog* janela) {
            auto* caixa = filho<TCaixaPesquisa>(janela, "LCD_Cliente");
            caixa->editor()->setFocus();
            QTest::keyClicks(caixa->editor(), "JO");
            QCoreApplication::processEvents(); // a pausa de quem digita: a busca roda
            janela->close();
            return int(QDialog::Rejected);
        });
        t.clicar("btn_Buscar");
        // A list closed with no choice leaves the form exactly as it was: still a new order, with
        // the same lines and client, and the client query still open.
        QCOMPARE(t.frm->tag(), 1);
        QCOMPARE(t.linhas(), QStringList{"TELA#"});
        QCOMPARE(t.caixaCliente()->texto(), QString("MARIA APARECIDA SOUZA"));
        QVERIFY(!t.numeroVisivel());
        QVERIFY(ModuloDados->Qry_Clientes->ativo());

        t.clicar("btn_Salvar");
        // Two orders now exist, the one inserted directly and the new one saved for the client
        // chosen before the search.
        QCOMPARE(pedidos(amb), 2);
        const int novo = amb.valor("SELECT MAX(CDCONTROLE) FROM PEDIDO_DE_COMPRA").toInt();
        QCOMPARE(pedido(amb, novo).value("CDCLIENTE").toInt(), cliente(amb, "MARIA APARECIDA SOUZA"));

        // e depois da busca o pedido novo ainda escolhe o seu cliente
        t.preencher("ANA", {"BATERIA"});
        t.clicar("btn_Salvar");
        const int outro = amb.valor("SELECT MAX(CDCONTROLE) FROM PEDIDO_DE_COMPRA").toInt();
        QCOMPARE(pedido(amb, outro).value("CDCLIENTE").toInt(), cliente(amb, "ANA PAULA FERREIRA"));
    }

    void excluir()
    {
        AmbienteTeste amb(comDemo());
        const int n = inserirPedido(amb, cliente(amb, "JOÃO DA SILVA"), QDate(2026, 3, 1));
        Tela t;
        // sem pedido carregado: pergunta primeiro, depois avisa
        amb.dialogos().responder(false);
        t.clicar("btn_Excluir");
        QCOMPARE(amb.dialogos().textos(), QStringList{"Confirma excluir este pedido?"});
        QCOMPARE(amb.dialogos().mostrados().last().titulo, QString("ATENÇÃO"));
        amb.dialogos().limpar();
        amb.dialogos().responder(true);
        // Answering yes with nothing loaded shows the question first, then the warning.
        t.clicar("btn_Excluir");
        QCOMPARE(amb.dialogos().textos(),
                 (QStringList{"Confirma excluir este pedido?", "Pesquise o pedido para excluir"}));

        amb.dialogos().aoAbrirJanela(escolherNaLista(n));
        t.clicar("btn_Buscar");
        amb.dialogos().limpar();
        amb.dialogos().responder(false);
        // The menu action with Ctrl+E deletes just as the button does. Answering no keeps the
        // order, and the form stays in edit mode.
        QCOMPARE(t.w<QAction>("Excluir1")->shortcut(), QKeySequence("Ctrl+E"));
        t.w<QAction>("Excluir1")->trigger();
        QCOMPARE(pedidos(amb), 1);
        QCOMPARE(t.frm->tag(), 2);

        amb.dialogos().responder(true);
        t.clicar("btn_Excluir");
        // A confirmed delete removes the row and returns the form to new-order mode with an empty
        // material list.
        QCOMPARE(pedidos(amb), 0);
        QCOMPARE(amb.dialogos().ultimaMensagem(), QString("Pedido de Compra excluido!"));
        QCOMPARE(t.frm->tag(), 1);
        QVERIFY(!t.numeroVisivel());
        QCOMPARE(t.numero(), QString("0"));
        QCOMPARE(t.lista()->count(), 0);
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void imprimir()
    {
        AmbienteTeste amb(comDemo());
        const int n = inserirPedido(amb, cliente(amb, "JOÃO DA SILVA"), QDate(2026, 3, 1));
        Tela t;
        // Printing without a loaded order only shows a message.
        t.clicar("btn_Imprimir");
        QCOMPARE(amb.dialogos().ultimaMensagem(), QString("Você deve buscar um pedido para depois imprimir!"));
        QVERIFY(g_impressos.isEmpty());

        amb.dialogos().aoAbrirJanela(escolherNaLista(n));
        t.clicar("btn_Buscar");
        t.clicar("btn_Imprimir");
        QCOMPARE(g_impressos, QVector<int>{n});

        // menu: pede o número; cancelar ou texto que não é número não imprime
        g_impressos.clear();
        // The answer is queued before the action fires. The menu then asks for a number in an
        // input dialog and prints the number entered.
        amb.dialogos().digitar("7");
        QCOMPARE(t.w<QAction>("Imprimir1")->shortcut(), QKeySequence("Ctrl+P"));
        t.w<QAction>("Imprimir1")->trigger();
        QCOMPARE(g_impressos, QVector<int>{7});
        QCOMPARE(amb.dialogos().mostrados().last().titulo, QString("Número do pedido"));
        QCOMPARE(amb.dialogos().mostrados().last().texto, QString("Numero"));
        // A cancelled input and the text "abc" both print nothing, so the list stays as the single
        // 7.
        amb.dialogos().cancelarEntrada();
        t.w<QAction>("Imprimir1")->trigger();
        amb.dialogos().digitar("abc");
        t.w<QAction>("Imprimir1")->trigger();
        QCOMPARE(g_impressos, QVector<int>{7});
        // After printing from the menu, the shared number is back to the number of the loaded
        // order.
        QCOMPARE(ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA, n);
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void ctrlSSalva()
    {
        AmbienteTeste amb(comDemo());
        Tela t;
        t.preencher("MARIA", {"TELA"});
        // Ctrl+S sent to the window saves just as the button does.
        QTest::keyClick(t.frm.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pedidos(amb), 1);
        QCOMPARE(amb.dialogos().ultimaMensagem(), QString("Pedido de Compra salvo!"));
    }

    void materialLongoDemaisAvisaAntes()
    {
        AmbienteTeste amb(comDemo());
        Tela t;
        t.escolherCliente("MARIA");
        // Eleven lines of 30 distinct letters each are stored as 30 + '#' + CRLF = 33 characters
        // per line, which is 363 in all and over the 300 limit. The save is refused before brand
        // or model are even checked.
        for (int i = 0; i < 11; ++i)
            t.material(QString(30, QChar('A' + i)));
        t.clicar("btn_Salvar");
        QCOMPARE(amb.dialogos().ultimaMensagem(),
                 QString("Atenção\nO campo Material solicitado aceita no máximo 300 caracteres"));
        QCOMPARE(pedidos(amb), 0);
        QCOMPARE(t.lista()->count(), 11);
    }
};

//==================================================================================================

class TesteListaPedidoCompra : public QObject
{
    Q_OBJECT

    struct Lista
    {
        // The list is opened on its own here, without a tag, and must be active before keys are
        // sent.
        Lista() : frm(std::make_unique<Tfrm_Lista_Pedido_Compra>())
        {
            frm->show();
            if (!QTest::qWaitForWindowActive(frm.get()))
                qWarning("lista de pedidos não ficou ativa");
        }
        QLineEdit* data(const char* nome) const { return filho<QLineEdit>(frm.get(), nome); }
        TCaixaPesquisa* caixa() const { return filho<TCaixaPesquisa>(frm.get(), "LCD_Cliente"); }
        QTableView* grade() const { return filho<QTableView>(frm.get(), "dbg_PedidosCompra"); }
        // The cursor is placed at the start so the typed text fills the field from its first
        // position.
        void digitarData(const char* nome, const QString& texto) const
        {
            data(nome)->setFocus();
            data(nome)->setCursorPosition(0);
            QTest::keyClicks(data(nome), texto);
        }
        // Return in the final date runs the listing with whatever the date fields and the client
        // box hold.
        void listar() const { QTest::keyClick(data("edt_DataFinal"), Qt::Key_Return); }
        // Reads the order numbers in the row order of the list's own dataset, which is also the
        // order the grid shows.
        QList<int> numeros() const
        {
            QList<int> n;
            TDataset* q = frm->Qry_Pedidos_de_Compra();
            for (int i = 0; i < q->registros(); ++i)
                n << q->valor(i, "CDCONTROLE").toInt();
            return n;
        }
        std::unique_ptr<Tfrm_Lista_Pedido_Compra> frm;
    };

private slots:
    void combinacoes_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("cliente");
        // Orders 0 to 3 are dated the 1st, 5th, 10th and 11th of March. Orders 0 and 2 belong to
        // one client, and orders 1 and 3 to the other.
        QTest::addColumn<QList<int>>("esperados"); // índices dos pedidos criados no teste
        QTest::newRow("tudo, mais novos primeiro") << QString() << QString() << QString() << QList<int>{3, 2, 1, 0};
        QTest::newRow("só o cliente") << QString() << QString() << QString("MARIA") << QList<int>{2, 0};
        // Both ends are included: 01 to 10 March gives orders 0, 1 and 2, newest first, and leaves
        // out the 11th.
        QTest::newRow("período com as pontas") << "01/03/2026" << "10/03/2026" << QString() << QList<int>{2, 1, 0};
        // 05 to 10 March for the first client leaves only order 2, because order 0 falls on the
        // 1st.
        QTest::newRow("período e cliente") << "05/03/2026" << "10/03/2026" << QString("MARIA") << QList<int>{2};
        QTest::newRow("nome que não é de cliente") << QString() << QString() << QString("ZZZ") << QList<int>{};
    }
    void combinacoes()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, fim);
        QFETCH(QString, cliente);
        QFETCH(QList<int>, esperados);
        AmbienteTeste amb(comDemo());
        const int maria = ::cliente(amb, "MARIA APARECIDA SOUZA");
        const int joao = ::cliente(amb, "JOÃO DA SILVA");
        const QVector<int> criados{inserirPedido(amb, maria, QDate(2026, 3, 1)),
                                   inserirPedido(amb, joao, QDate(2026, 3, 5)),
                                   inserirPedido(amb, maria, QDate(2026, 3, 10)),
                                   inserirPedido(amb, joao, QDate(2026, 3, 11))};
        Lista l;
        // Opening the list shows nothing until a listing is run.
        QCOMPARE(l.grade()->model()->rowCount(), 0);
        if (!cliente.isEmpty()) {
            l.caixa()->editor()->setFocus();
            QTest::keyClicks(l.caixa()->editor(), cliente);
            QCoreApplication::processEvents(); // a pausa de quem digita: a busca roda
        }
        // Both dates are typed only when the row has an initial date.
        if (!inicial.isEmpty()) {
            l.digitarData("edt_DataInicial", inicial);
            l.digitarData("edt_DataFinal", fim);
        }
        l.listar();
        QList<int> numeros;
        // Turns the expected indices into the real numbers of the orders created above.
        for (int i : esperados)
            numeros << criados[i];
        QCOMPARE(l.numeros(), numeros);
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }

    void datasRecusadas_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("inicial depois da final")
            << "10/03/2026" << "01/03/2026" << QString("Você está informando a data inicial maior que a data final!");
        QTest::newRow("data que não existe") << "31/02/2026" << "01/03/2026"
                                             << QString("Alguma data informada está inválida!");
        QTest::newRow("data incompleta") << "01/03/2026" << "1" << QString("Alguma data informada está inválida!");
        // A single date with the other left empty is not refused.
        QTest::newRow("só a inicial") << "01/03/2026" << QString() << QString();
        QTest::newRow("só a final") << QString() << "01/03/2026" << QString();
    }
    void datasRecusadas()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, fim);
        QFETCH(QString, mensagem);
        AmbienteTeste amb(comDemo());
        const int n = inserirPedido(amb, ::cliente(amb, "JOÃO DA SILVA"), QDate(2026, 3, 5));
        Lista l;
        // The grid is filled first, so the rows after a refusal show whether it was changed.
        l.listar(); // tudo
        QCOMPARE(l.numeros(), QList<int>{n});
        l.digitarData("edt_DataInicial", inicial);
        l.digitarData("edt_DataFinal", fim);
        l.listar();
        QCOMPARE(amb.dialogos().mensagens(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // A refused period puts the focus back on the initial date.
        if (!mensagem.isEmpty())
            QCOMPARE(QApplication::focusWidget(), l.data("edt_DataInicial"));
        // The grid keeps n even when only a final date of 01/03 is given, although the order is
        // dated 05/03.
        QCOMPARE(l.numeros(), QList<int>{n}); // a grade não mudou
    }

    void teclasEEscolha()
    {
        AmbienteTeste amb(comDemo());
        const int joao = ::cliente(amb, "JOÃO DA SILVA");
        inserirPedido(amb, joao, QDate(2026, 3, 1));
        const int segundo = inserirPedido(amb, joao, QDate(2026, 3, 2));
        Lista l;
        QCOMPARE(l.frm->windowTitle(), QString("Lista de Pedidos de Compra"));
        QVERIFY(ModuloDados->Qry_Clientes->ativo());
        // Enter: cliente -> data inicial -> data final
        l.caixa()->editor()->setFocus();
        QTest::keyClick(l.caixa()->editor(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), l.data("edt_DataInicial"));
        QTest::keyClick(l.data("edt_DataInicial"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), l.data("edt_DataFinal"));
        l.listar();
        QCOMPARE(l.numeros().size(), 2);
        // Esc não fecha
        QTest::keyClick(l.data("edt_DataFinal"), Qt::Key_Escape);
        QVERIFY(l.frm->isVisible());
        // seta para baixo vai à grade; Enter escolhe a linha atual (a mais nova primeiro)
        QTest::keyClick(l.data("edt_DataFinal"), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(l.grade()));
        QTest::keyClick(l.grade(), Qt::Key_Return);
        QCOMPARE(ModuloDados->vCDCONTROLE_PEDIDO_DE_COMPRA, segundo);
        // The choice sets the shared number, accepts and hides the dialog, and closes both the
        // client query and the list's order query.
        QCOMPARE(l.frm->result(), int(QDialog::Accepted));
        QVERIFY(!l.frm->isVisible());
        QVERIFY(!ModuloDados->Qry_Clientes->ativo());
        QVERIFY(!l.frm->Qry_Pedidos_de_Compra()->ativo());
    }
};

//==================================================================================================

// A caixa de cliente do pedido procura na base inteira, seja qual for a última busca do cadastro
// de clientes (a lista compartilhada), e abre o diálogo com os primeiros clientes.
class TesteBuscaDeClientesDoPedido : public QObject
{
    Q_OBJECT
private slots:
    void achaNaBaseInteira_data()
    {
        QTest::addColumn<QString>("ultimaBusca"); // a do cadastro de clientes
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("achado");
        // Each row first runs a client search elsewhere, then types a start in the form's box. The
        // typed start must still be resolved against every client, not only those the earlier
        // search found.
        QTest::newRow("busca de outro nome") << "MARIA"
                                             << "JO"
                                             << "JOAO DA SILVA";
        // "XYZ" finds no one, and "AN" must still reach the one client whose name starts with it.
        QTest::newRow("busca sem ninguém") << "XYZ"
                                           << "AN"
                                           << "ANA";
        QTest::newRow("sem busca antes") << QString() << "MA"
                                         << "MARIA";
    }
    void achaNaBaseInteira()
    {
        QFETCH(QString, ultimaBusca);
        QFETCH(QString, digitado);
        QFETCH(QString, achado);
        // This environment is built without the shared options, so only the three clients inserted
        // here exist.
        AmbienteTeste amb;
        for (const char* nome : {"MARIA", "ANA", "JOAO DA SILVA"})
            amb.exec("INSERT INTO CLIENTES (NOME) VALUES (:N)", {{"N", QString::fromLatin1(nome)}});
        // A null QString skips the earlier search, and this differs from searching for an empty
        // string.
        if (!ultimaBusca.isNull())
            ModuloDados->BuscarCliente(ultimaBusca);
        Tela t;
        t.escolherCliente(digitado);
        QCOMPARE(t.caixaCliente()->texto(), achado);
        // The choice also leaves the chosen client's number in vCDCONTROLE_CLIENTE.
        QCOMPARE(ModuloDados->FCliente(ModuloDados->vCDCONTROLE_CLIENTE).var_NOME, achado);

        // o diálogo aberto com a caixa vazia mostra os primeiros clientes, em ordem de nome
        QStringList listados;
        // The handler captures listados by reference. It reads the client query at the moment the
        // dialog opens, then rejects it.
        amb.dialogos().aoAbrirJanela([&](QDialog*) {
            for (int i = 0; i < ModuloDados->Qry_Clientes->registros(); ++i)
                listados << ModuloDados->Qry_Clientes->valor(i, "NOME").toString();
            return int(QDialog::Rejected);
        });
        // With the box cleared, pesquisar opens the dialog, and the client query lists the clients
        // sorted by name.
        t.caixaCliente()->limpar();
        t.caixaCliente()->pesquisar();
        QCOMPARE(listados, (QStringList{"ANA", "JOAO DA SILVA", "MARIA"}));
    }
};

// The macro registers each test class. The .moc include brings in the meta-object code for the
// Q_OBJECT classes declared in this .cpp, which their slots need in order to run as tests.
REGISTRAR_TESTE(TesteMaterialPedido)
REGISTRAR_TESTE(TesteDadosPedidoCompra)
REGISTRAR_TESTE(TesteCadPedidodeCompra)
REGISTRAR_TESTE(TesteListaPedidoCompra)
REGISTRAR_TESTE(TesteBuscaDeClientesDoPedido)
#include "tst_pedidos.moc"
