// O cadastro de clientes dirigido como o usuário o usa.
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/u_CaixaPesquisa.h"
#include "core/u_Teclado.h"
#include "core/u_Telas.h"
#include "customers/u_CadCliente.h"
#include "customers/u_ConsultasWeb.h"
#include "support/servidor_http_teste.h"
#include "support/suporte.h"

namespace {

// Drives the customer registration form the way a user would, with simulated keys and mouse
// clicks, and checks the resulting widgets, dialogs and database rows. Each test slot builds an
// AmbienteTeste, using comDemo when it needs the seeded customers, and then opens the form through
// Tela. Tela's helpers type, tab out, click tool buttons or double-click grid rows. Results are
// read back through the ModuloDados queries, SQL run with amb.valor and amb.registros, and the
// dialogs that amb.dialogos() records. CEP lookups go to a local TServidorHttpTeste set up by
// apontarServicos, and init and cleanup shorten and then restore the query timeout around every
// slot.
const int kSaoPaulo = 5351;
// CONTROLE keys of two CIDADES rows, compared with the CDCIDADE column of CLIENTES and with
// ModuloDados->vp_cdcidade.
const int kCampinas = 4895;

// Environment options with demo set. Tests that look up JOÃO DA SILVA, ANA PAULA FERREIRA and the
// others need these. A plain AmbienteTeste starts with no customers, which is why
// salvarNovoComMascarasPuras finds exactly one row after one save.
OpcoesAmbiente comDemo()
{
    OpcoesAmbiente op;
    op.demo = true;
    return op;
}

// Code of the customer with exactly this name. Callers capture it before opening the form so they
// can compare it later with vCDCONTROLE_CLIENTE or clienteCarregado().
int codigoDe(AmbienteTeste& amb, const QString& nome)
{
    return amb.valor("SELECT CDCONTROLE FROM CLIENTES WHERE NOME = :N", {{"N", nome}}).toInt();
}

// A janela aberta e ativa, com atalhos para os controles pelo nome.
struct Tela
{
    // The tag is assigned before show(), so the form appears already in the requested mode (3 in
    // modoEscolha). If the window does not become active this only warns, and the key and focus
    // assertions that follow fail instead.
    explicit Tela(int tag = 0) : frm(std::make_unique<Tfrm_CadCliente>())
    {
        frm->setTag(tag);
        frm->show();
        if (!QTest::qWaitForWindowActive(frm.get()))
            qWarning("janela do cadastro não ficou ativa");
    }
    // Finds a control by objectName anywhere under the form. A missing name aborts the whole run
    // with qFatal instead of dereferencing null, so renaming a control in the form shows up at
    // once.
    template <typename T> T* w(const char* nome) const
    {
        T* achado = frm->findChild<T*>(QString::fromLatin1(nome));
        if (!achado)
            qFatal("controle %s não encontrado", nome);
        return achado;
    }
    QLineEdit* edt(const char* nome) const { return w<QLineEdit>(nome); }
    QTableView* grade() const { return w<QTableView>("dbg_ListaDeClientes"); }
    TCaixaPesquisa* cidade() const { return w<TCaixaPesquisa>("LCD_Cidades"); }
    // Focus comes first so the keys reach the field's own handlers. Putting the cursor at 0 makes
    // digits fill a masked field such as edt_CPF or edt_CEP from its first slot, whatever text was
    // there before.
    void digitar(QWidget* campo, const QString& texto) const
    {
        campo->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(campo))
            e->setCursorPosition(0);
        QTest::keyClicks(campo, texto);
        // a busca roda quando a fila de eventos se esvazia, como na pausa de quem digita
        QCoreApplication::processEvents();
    }
    void digitar(const char* campo, const QString& texto) const { digitar(edt(campo), texto); }
    // Sai do campo com Tab (o foco vai para o próximo controle).
    void sair(const char* campo) const
    {
        edt(campo)->setFocus();
        QTest::keyClick(edt(campo), Qt::Key_Tab);
    }
    void clicar(const char* botao) const { QTest::mouseClick(w<QToolButton>(botao), Qt::LeftButton); }
    bool visivel(const char* botao) const { return !w<QToolButton>(botao)->isHidden(); }
    // Checks isHidden rather than isVisible, so the result does not depend on whether the window
    // itself is shown. mid(4) drops the four-character "IMG_" prefix, and the fixed order yields
    // strings such as "Novo,Buscar" or "Salvar,Excluir,Cancelar".
    QString botoesVisiveis() const
    {
        QStringList v;
        for (const char* b : {"IMG_Novo", "IMG_Salvar", "IMG_Excluir", "IMG_Buscar", "IMG_Cancelar"})
            if (visivel(b))
                v << QString::fromLatin1(b).mid(4);
        return v.join(',');
    }
    // Moves the Qry_Clientes cursor to the named row, maps linhaAtual() to column 1 of the grid
    // model and scrolls that cell into view. The clicks then land on the centre of a rectangle
    // that actually lies inside the viewport.
    void duploClique(const QString& nome) const
    {
        QVERIFY(ModuloDados->Qry_Clientes->localizar("NOME", nome));
        const QModelIndex item = grade()->model()->index(ModuloDados->Qry_Clientes->linhaAtual(), 1);
        grade()->scrollTo(item);
        // um clique antes: o primeiro duplo clique simulado numa janela nova não chega como duplo
        QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {}, grade()->visualRect(item).center());
        QTest::mouseDClick(grade()->viewport(), Qt::LeftButton, {}, grade()->visualRect(item).center());
    }
    // Owns the form. It is destroyed when the Tela goes out of scope, and modoEscolha and
    // mudarComEnterFicaParaOPrograma rely on this by opening the form inside inner blocks.
    std::unique_ptr<Tfrm_CadCliente> frm;
};

// Rewrites the configuration so the CEP and CNPJ web services point at the local test server. A
// CEP lookup then requests a path such as "/ws/13045-610/json", which the tests answer or break on
// purpose.
void apontarServicos(AmbienteTeste& amb, const TServidorHttpTeste& servidor)
{
    amb.escreverConfig({"[CONEXAO]", "StrCon=" + amb.caminhoBase(), "Modulo=C0M_ORDEM_DE_SERVICO",
                        "Preview_na_Venda=SIM", "[WEBSERVICES]", "CEP=" + servidor.endereco("/ws/"),
                        "CNPJ=" + servidor.endereco("/v1/cnpj/")});
}

} // namespace

class TesteCadCliente : public QObject
{
    Q_OBJECT
private slots:
    // Every slot runs queries with a 2000 limit. cleanup puts back 10000, so a failing slot does
    // not leave the short limit behind for the next one.
    void init() { DefinirTempoLimiteConsultas(2000); }
    void cleanup() { DefinirTempoLimiteConsultas(10000); }

    void aberturaModosEBotoes()
    {
        AmbienteTeste amb(comDemo());
        Tela t;
        // The Enter-moves-focus behaviour is installed just by opening the form, and only the
        // cities query is opened at start. The customer list stays closed, so the grid has 0 rows.
        QVERIFY(MudarComEnterInstalado());
        QVERIFY(ModuloDados->Qry_Cidades->ativo());
        QVERIFY(!ModuloDados->Qry_Clientes->ativo());
        QCOMPARE(t.grade()->model()->rowCount(), 0);
        QCOMPARE(t.botoesVisiveis(), QStringLiteral("Novo,Buscar"));
        QCOMPARE(t.edt("edt_UF")->text(), QString()); // nenhuma cidade na caixa, nenhuma UF
        QVERIFY(t.edt("edt_Codigo")->parentWidget()->isHidden());
        QCOMPARE(t.frm->windowTitle(),
                 QStringLiteral("Cadastro do Cliente - [Pressione a tecla ESC para sair desta tela]"));

        // digitar no nome com o Salvar escondido procura os nomes que contêm o texto
        t.digitar("edt_Nome", "sil");
        // The name field turns typed text to upper case, so "sil" becomes "SIL" and the search
        // compares upper-case names.
        QCOMPARE(t.edt("edt_Nome")->text(), QStringLiteral("SIL"));
        // With the seeded data, the names containing "SIL" are the two listed in the comment.
        QCOMPARE(t.grade()->model()->rowCount(), 2); // JOÃO DA SILVA, SILVA MÓVEIS LTDA
        // Three backspaces empty the field. The search for the empty text only runs once
        // processEvents drains the queue, and it then lists all 5 seeded customers.
        QTest::keyClick(t.edt("edt_Nome"), Qt::Key_Backspace);
        QTest::keyClick(t.edt("edt_Nome"), Qt::Key_Backspace);
        QTest::keyClick(t.edt("edt_Nome"), Qt::Key_Backspace);
        QCoreApplication::processEvents();
        QCOMPARE(t.grade()->model()->rowCount(), 5);

        t.clicar("IMG_Novo");
        QCOMPARE(t.botoesVisiveis(), QStringLiteral("Salvar,Cancelar"));
        // Novo sets tag 1, closes the cities query and puts focus on the name field.
        QCOMPARE(t.frm->tag(), 1);
        QVERIFY(!ModuloDados->Qry_Cidades->ativo());
        QCOMPARE(QApplication::focusWidget(), t.edt("edt_Nome"));
        // com o Salvar à mostra, digitar não procura
        t.digitar("edt_Nome", "X");
        // Still the 5 rows from before: with Salvar showing, typing "X" ran no search.
        QCOMPARE(t.grade()->model()->rowCount(), 5);

        t.clicar("IMG_Cancelar");
        QCOMPARE(t.botoesVisiveis(), QStringLiteral("Novo,Buscar"));
        QCOMPARE(t.edt("edt_Nome")->text(), QString());
        // Cancel clears the fields and brings back Novo and Buscar, but the tag set by Novo stays
        // at 1.
        QCOMPARE(t.frm->tag(), 1); // Cancelar não muda o modo

        t.duploClique("ANA PAULA FERREIRA");
        QCOMPARE(t.botoesVisiveis(), QStringLiteral("Salvar,Excluir,Cancelar"));
        // Double-clicking a row loads that customer and sets tag 2. Excluir appears only in this
        // state.
        QCOMPARE(t.frm->tag(), 2);
        t.clicar("IMG_Cancelar");
        t.clicar("IMG_Buscar");
        QCOMPARE(t.botoesVisiveis(), QStringLiteral("Novo,Buscar"));
        QCOMPARE(t.frm->tag(), 2);

        // fechar fecha a lista de cidades
        QTest::keyClick(t.edt("edt_Nome"), Qt::Key_Escape);
        // Esc closes the form, and closing also deactivates the cities query. pendencias() being
        // empty means no queued dialog answer was left unused.
        QVERIFY(!t.frm->isVisible());
        QVERIFY(!ModuloDados->Qry_Cidades->ativo());
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    // Teclas seguidas não esperam a busca da anterior: uma busca só, com o texto final, quando a
    // fila de eventos se esvazia; Enter (ou sair do campo) roda antes a busca pendente, e nenhuma
    // busca de um texto antigo chega depois para trocar a lista.
    void digitacaoRapidaBuscaUmaVez()
    {
        AmbienteTeste amb(comDemo());
        Tela t;
        QLineEdit* nome = t.edt("edt_Nome");
        nome->setFocus();
        QStringList buscados;
        // Records the field text each time the customer query is reset while active. This captures
        // which text each search used, and when, relative to the keystrokes.
        QObject::connect(ModuloDados->Qry_Clientes, &QAbstractItemModel::modelReset, t.frm.get(), [&] {
            if (ModuloDados->Qry_Clientes->ativo())
                buscados << nome->text();
        });
        // Names that the form's query currently holds, in the query's order.
        auto nomes = [] {
            QStringList n;
            for (const QSqlRecord& r : ModuloDados->Qry_Clientes->todasAsLinhas())
                n << r.value(QStringLiteral("NOME")).toString();
            return n;
        };
        // Expected result computed straight from the database: names containing the text, ordered
        // by NOME. For example "ANA P" is matched with the pattern %ANA P%.
        auto doLike = [&](const QString& texto) {
            QStringList n;
            for (const QSqlRecord& r : amb.registros("SELECT NOME FROM CLIENTES WHERE NOME LIKE :T ORDER BY NOME",
                                                     {{"T", '%' + texto + '%'}}))
                n << r.value(0).toString();
            return n;
        };

        // keyClicks delivers all three keys without returning to the event loop, so buscados must
        // still be empty here. The single search only runs in the processEvents that follows.
        QTest::keyClicks(nome, "SIL");
        QVERIFY(buscados.isEmpty()); // nenhuma tecla esperou uma busca
        QCoreApplication::processEvents();
        QCOMPARE(buscados, QStringList{"SIL"});
        QCOMPARE(nomes(), doLike("SIL"));

        // apaga e digita outro texto de uma vez: só o último é buscado
        buscados.clear();
        // Three backspaces and "ANA" all go in before any pending search runs. Only the final text
        // "ANA" is searched, not "", "S" or "SI".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(nome, Qt::Key_Backspace);
        QTest::keyClicks(nome, "ANA");
        QCoreApplication::processEvents();
        QCOMPARE(buscados, QStringList{"ANA"});
        QCOMPARE(nomes(), doLike("ANA"));

        // Enter logo depois de digitar: a lista já é a do texto do campo, e nada chega depois
        buscados.clear();
        QTest::keyClicks(nome, " P");
        // Return runs the pending search for "ANA P" at once. The later processEvents then proves
        // that no delayed search arrives to replace the list.
        QTest::keyClick(nome, Qt::Key_Return);
        QCOMPARE(buscados, QStringList{"ANA P"});
        QCOMPARE(nomes(), doLike("ANA P"));
        QCoreApplication::processEvents();
        QCOMPARE(buscados, QStringList{"ANA P"});
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void cadeiaDoEnterESetas()
    {
        AmbienteTeste amb;
        Tela t;
        t.edt("edt_Nome")->setFocus();
        QStringList caminho;
        // Presses Return ten times starting from the name field and records where focus lands each
        // time. The city search box gives focus to an inner widget named "editor", so its parent's
        // name is recorded instead.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* foco = QApplication::focusWidget();
            caminho << (foco->objectName() == "editor" ? foco->parentWidget()->objectName() : foco->objectName());
        }
        QCOMPARE(caminho, (QStringList{"edt_CEP", "edt_Endereco", "edt_NumeroEndereco", "edt_Bairro", "LCD_Cidades",
                                       "edt_Celular", "edt_CPF", "edt_RG", "edt_UF", "dbg_ListaDeClientes"}));
        // seta para cima volta um controle; para baixo avança
        t.edt("edt_CPF")->setFocus();
        // Up moves focus to the previous control in the same chain (edt_CPF back to edt_Celular),
        // and Down moves it forward again. No dialog is raised by either move.
        QTest::keyClick(t.edt("edt_CPF"), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), t.edt("edt_Celular"));
        QTest::keyClick(t.edt("edt_Celular"), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), t.edt("edt_CPF"));
        QVERIFY(amb.dialogos().mostrados().isEmpty());
    }

    // A regra do Enter continua valendo em outras janelas, menos nas caixas de várias linhas.
    void mudarComEnterFicaParaOPrograma()
    {
        {
            // Opening and destroying the form inside this block shows that the Enter handling it
            // installs stays active for the whole program afterwards.
            AmbienteTeste amb;
            Tela t;
        }
        QVERIFY(MudarComEnterInstalado());
        QDialog janela;
        auto* a = new QLineEdit(&janela);
        auto* b = new QLineEdit(&janela);
        auto* texto = new QPlainTextEdit(&janela);
        auto* c = new QLineEdit(&janela);
        auto* lay = new QVBoxLayout(&janela);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(texto),
                           static_cast<QWidget*>(c)})
            lay->addWidget(w);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), b);
        QTest::keyClick(b, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), texto);
        // In a multi-line editor Return inserts a newline and keeps focus, while in line edits it
        // moves to the next control. Arrow keys move focus between line edits, as Up from c back
        // to texto shows.
        QTest::keyClick(texto, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), texto);
        QCOMPARE(texto->toPlainText(), QStringLiteral("\n"));
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), texto);
    }

    void nomeQueJaExiste_data()
    {
        // true means the customer is first loaded by double-click (tag 2) and the same name is
        // then re-checked on exit. The decline case is tested only when nothing was loaded.
        QTest::addColumn<bool>("carregadoAntes"); // modo 2 com o próprio nome
        QTest::addColumn<bool>("aceita");
        QTest::newRow("consulta, sim") << false << true;
        QTest::newRow("consulta, não") << false << false;
        QTest::newRow("o próprio nome ao alterar, sim") << true << true;
    }
    void nomeQueJaExiste()
    {
        QFETCH(bool, carregadoAntes);
        QFETCH(bool, aceita);
        AmbienteTeste amb(comDemo());
        const int joao = codigoDe(amb, "JOÃO DA SILVA");
        Tela t;
        if (carregadoAntes) {
            // The list must be open before duploClique can locate the row. Clearing Endereco
            // afterwards lets the accept branch show that the data is read again from the
            // database.
            ModuloDados->AbreClientes();
            t.duploClique("JOÃO DA SILVA");
            t.edt("edt_Endereco")->clear();
        } else {
            t.edt("edt_Nome")->setFocus();
            t.edt("edt_Nome")->setText("JOÃO DA SILVA");
        }
        // The answer is queued before leaving the field, because the question is modal and is
        // shown during the Tab. Both answers leave vCDCONTROLE_CLIENTE pointing at the matching
        // customer.
        amb.dialogos().responder(aceita);
        t.sair("edt_Nome");
        QCOMPARE(amb.dialogos().textos(), (QStringList{"Já existe um cliente com o nome JOÃO DA SILVA em seu cadastro",
                                                       "Deseja que o sistema retorne os dados encontrados ?"}));
        QCOMPARE(amb.dialogos().mostrados().last().titulo, QStringLiteral("Atenção"));
        QCOMPARE(ModuloDados->vCDCONTROLE_CLIENTE, joao);
        if (aceita) {
            QCOMPARE(t.frm->tag(), 2);
            QCOMPARE(t.frm->clienteCarregado(), joao);
            QCOMPARE(t.edt("edt_Codigo")->text(), QString::number(joao));
            QCOMPARE(t.edt("edt_Endereco")->text(), QStringLiteral("PRAÇA DA SÉ"));
            // displayText() shows the masked form, so the stored digits come back with their
            // separators, for example 01001-000.
            QCOMPARE(t.edt("edt_CEP")->displayText(), QStringLiteral("01001-000"));
            QCOMPARE(t.edt("edt_CPF")->displayText(), QStringLiteral("123.456.789-09"));
            QCOMPARE(t.cidade()->texto(), QStringLiteral("SÃO PAULO"));
            QCOMPARE(t.edt("edt_UF")->text(), QStringLiteral("SP"));
            QCOMPARE(ModuloDados->vp_cdcidade, kSaoPaulo);
            QCOMPARE(t.botoesVisiveis(), QStringLiteral("Salvar,Cancelar"));
        } else {
            // Declining puts the form back at tag 0, with no data loaded and the browse buttons
            // showing.
            QCOMPARE(t.frm->tag(), 0);
            QCOMPARE(t.edt("edt_Endereco")->text(), QString());
            QCOMPARE(t.botoesVisiveis(), QStringLiteral("Novo,Buscar"));
        }
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void cpfAoSair_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<bool>("responde");
        const QString existe = QStringLiteral("esse CPF já existe em seu cadastro");
        const QString pergunta = QStringLiteral("Deseja que o sistema retorne os dados encontrados ?");
        // The empty row leaves the CPF field holding only its mask, and leaving it shows no
        // message. The row answers for one question exist only where the CPF belongs to another
        // customer. A short input such as "123" fails as incomplete before any digit check.
        QTest::newRow("máscara pura") << "" << QStringList() << false;
        QTest::newRow("válido e novo") << "11122233396" << QStringList() << false;
        QTest::newRow("válido de outro cliente") << "11144477735" << QStringList{existe, pergunta} << true;
        QTest::newRow("inválido e novo") << "12345678900" << QStringList{"C.P.F Inválido !!"} << false;
        QTest::newRow("incompleto") << "123" << QStringList{"Valor Informado não é valido !!"} << false;
    }
    void cpfAoSair()
    {
        QFETCH(QString, cpf);
        QFETCH(QStringList, textos);
        QFETCH(bool, responde);
        AmbienteTeste amb(comDemo());
        Tela t;
        t.clicar("IMG_Novo");
        t.digitar("edt_CPF", cpf);
        // Answers are queued only for the row that expects the question, since pendencias() must
        // end up empty.
        if (responde)
            amb.dialogos().responder(false);
        t.sair("edt_CPF");
        QCOMPARE(amb.dialogos().textos(), textos);
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    // Um CPF errado que outro cliente tem: as duas mensagens e a oferta.
    void cpfErradoQueOutroTem()
    {
        AmbienteTeste amb(comDemo());
        // The CPF is stored in the masked form the form writes, so the lookup finds it even though
        // the digit check rejects it. Both the invalid-CPF message and the existing-customer offer
        // are shown, and accepting the offer loads PEDRO in tag 2.
        amb.exec("INSERT INTO CLIENTES (NOME, CPF) VALUES ('PEDRO', '123.456.789-00')");
        Tela t;
        t.clicar("IMG_Novo");
        t.digitar("edt_CPF", "12345678900");
        amb.dialogos().responder(true);
        t.sair("edt_CPF");
        QCOMPARE(amb.dialogos().textos(), (QStringList{"C.P.F Inválido !!", "esse CPF já existe em seu cadastro",
                                                       "Deseja que o sistema retorne os dados encontrados ?"}));
        QCOMPARE(t.edt("edt_Nome")->text(), QStringLiteral("PEDRO"));
        QCOMPARE(t.frm->tag(), 2);
    }

    void salvarNovoComMascarasPuras()
    {
        AmbienteTeste amb;
        Tela t;
        t.clicar("IMG_Novo");
        t.digitar("edt_Nome", "carla dias");
        t.digitar("edt_NumeroEndereco", "12a");
        t.clicar("IMG_Salvar");
        // The missing address and missing cell phone only warn; the save still goes ahead. No city
        // chosen is stored as CDCIDADE 0.
        QCOMPARE(amb.dialogos().mensagens(), (QStringList{"Endereço não foi informado ", "Celular não foi informado ",
                                                          "Cliente cadastrado com sucesso"}));
        const auto linhas = amb.registros("SELECT * FROM CLIENTES");
        QCOMPARE(linhas.size(), 1);
        const QSqlRecord r = linhas.first();
        QCOMPARE(r.value("NOME").toString(), QStringLiteral("CARLA DIAS"));
        QCOMPARE(r.value("NUMERO").toString(), QStringLiteral("12A"));
        QCOMPARE(r.value("ENDERECO").toString(), QString());
        QCOMPARE(r.value("CDCIDADE").toInt(), 0);
        // Masked fields left untouched are stored as their bare mask text, separators and spaces,
        // not as empty strings.
        QCOMPARE(r.value("CELULAR").toString(), QStringLiteral("(  )     -    "));
        QCOMPARE(r.value("CPF").toString(), QStringLiteral("   .   .   -  "));
        QCOMPARE(r.value("RG").toString(), QStringLiteral("  .   .   - "));
        QCOMPARE(r.value("CEP").toString(), QStringLiteral("     -   "));
        QCOMPARE(t.edt("edt_Nome")->text(), QString());
        QCOMPARE(t.botoesVisiveis(), QStringLiteral("Novo,Buscar"));
    }

    void salvarNovoComCidadeDigitada()
    {
        AmbienteTeste amb;
        Tela t;
        t.clicar("IMG_Novo");
        t.digitar("edt_Nome", "DANI");
        t.digitar("edt_Endereco", "RUA UM");
        t.digitar("edt_Celular", "19987654321");
        t.digitar("edt_CPF", "52998224725");
        // a caixa abre a lista ao digitar e completa o nome achado
        t.digitar(t.cidade()->editor(), "campinas");
        QVERIFY(ModuloDados->Qry_Cidades->ativo());
        QCOMPARE(t.cidade()->texto(), QStringLiteral("CAMPINAS"));
        QCOMPARE(t.edt("edt_UF")->text(), QStringLiteral("SP"));
        t.clicar("IMG_Salvar");
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Cliente cadastrado com sucesso"});
        const QSqlRecord r = amb.registros("SELECT * FROM CLIENTES").value(0);
        QCOMPARE(r.value("CDCIDADE").toInt(), kCampinas);
        // A masked value is stored with its separators, so 19987654321 is written as
        // (19)98765-4321. After the save the city box is cleared and the cities query closed
        // again.
        QCOMPARE(r.value("CELULAR").toString(), QStringLiteral("(19)98765-4321"));
        QCOMPARE(r.value("CPF").toString(), QStringLiteral("529.982.247-25"));
        QCOMPARE(t.cidade()->texto(), QString());
        QVERIFY(!ModuloDados->Qry_Cidades->ativo());
    }

    void verificacaoQueFalhaDeixaSalvar_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("listados");
        // In each row the name is refused with one dialog, nothing is written and the form stays
        // editable. An empty expected message only checks the count. listados is the number of
        // grid rows the failed check leaves behind, 1 when the duplicate name is listed.
        QTest::newRow("nome vazio") << ""
                                    << "Campo nome deve ser informado!" << 0;
        QTest::newRow("nome só com brancos") << "   "
                                             << "Campo nome deve ser informado!" << 0;
        QTest::newRow("nome que já existe") << "JOÃO DA SILVA"
                                            << "Já existe um cliente com o mesmo nome cadastrado" << 1;
        // The name ends in a UTF-8 character that the row's label places outside WIN1252. Its
        // message text is not compared.
        QTest::newRow("fora do WIN1252") << QString::fromUtf8("JOÃO \xE2\x9C\x94") << "" << 0;
    }
    void verificacaoQueFalhaDeixaSalvar()
    {
        QFETCH(QString, nome);
        QFETCH(QString, mensagem);
        QFETCH(int, listados);
        AmbienteTeste amb(comDemo());
        const int antes = amb.valor("SELECT COUNT(*) FROM CLIENTES").toInt();
        Tela t;
        t.clicar("IMG_Novo");
        t.edt("edt_Nome")->setText(nome);
        t.edt("edt_Endereco")->setText("RUA DOIS");
        t.clicar("IMG_Salvar");
        // Exactly one dialog for the refused save, and the row count is unchanged.
        QCOMPARE(amb.dialogos().mensagens().size(), 1);
        if (!mensagem.isEmpty())
            QCOMPARE(amb.dialogos().ultimaMensagem(), mensagem);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM CLIENTES").toInt(), antes);
        QCOMPARE(t.grade()->model()->rowCount(), listados);
        // o que foi digitado continua e o Salvar também, para gravar depois de corrigir
        QCOMPARE(t.botoesVisiveis(), QStringLiteral("Salvar,Cancelar"));
        QCOMPARE(t.edt("edt_Endereco")->text(), QStringLiteral("RUA DOIS"));
        // After the name is corrected the same form saves, which shows the refusal kept the typed
        // address and the edit state.
        t.edt("edt_Nome")->setText("OUTRO NOME");
        t.clicar("IMG_Salvar");
        QCOMPARE(amb.dialogos().ultimaMensagem(), QStringLiteral("Cliente cadastrado com sucesso"));
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM CLIENTES").toInt(), antes + 1);
    }

    // Um caractere que a base não guarda não vai para as buscas pelo nome.
    void nomeForaDoWin1252()
    {
        AmbienteTeste amb(comDemo());
        Tela t;
        t.digitar("edt_Nome", "SILVA ");
        // Sends a key whose only content is a character the row names as outside WIN1252, since
        // keyClicks cannot name it by key code.
        QTest::sendKeyEvent(QTest::Click, t.edt("edt_Nome"), Qt::Key_unknown, QString::fromUtf8("\xE2\x9C\x94"),
                            Qt::NoModifier);
        QCOMPARE(t.edt("edt_Nome")->text(), QString::fromUtf8("SILVA \xE2\x9C\x94"));
        // The grid keeps the one row found for "SILVA ". The extra character ran no new search,
        // and leaving the field raises no dialog.
        QCOMPARE(t.grade()->model()->rowCount(), 1); // a busca de "SILVA " continua na lista
        t.sair("edt_Nome");
        QVERIFY(amb.dialogos().mostrados().isEmpty());
    }

    // O duplo clique carrega A; mover a lista para B não muda quem é alterado nem quem é excluído.
    void alterarEExcluirOClienteCarregado()
    {
        AmbienteTeste amb(comDemo());
        const int joao = codigoDe(amb, "JOÃO DA SILVA");
        const int maria = codigoDe(amb, "MARIA APARECIDA SOUZA");
        ModuloDados->AbreClientes();
        Tela t;
        t.duploClique("JOÃO DA SILVA");
        QCOMPARE(ModuloDados->vCDCONTROLE_CLIENTE, joao);
        QCOMPARE(t.edt("edt_Nome")->text(), QStringLiteral("JOÃO DA SILVA"));
        QCOMPARE(t.edt("edt_CEP")->displayText(), QStringLiteral("01001-000"));
        QCOMPARE(t.edt("edt_Celular")->displayText(), QStringLiteral("(11)98765-4321"));
        QCOMPARE(t.cidade()->texto(), QStringLiteral("SÃO PAULO"));
        // Moving the list cursor to MARIA changes vCDCONTROLE_CLIENTE, yet the save below still
        // alters JOÃO. The target comes from the customer loaded by the double-click, not from the
        // list position.
        QVERIFY(ModuloDados->Qry_Clientes->localizar("NOME", "MARIA APARECIDA SOUZA"));
        QCOMPARE(ModuloDados->vCDCONTROLE_CLIENTE, maria);

        t.edt("edt_Nome")->setText("JOÃO DA SILVA JR");
        t.clicar("IMG_Salvar");
        QCOMPARE(amb.dialogos().ultimaMensagem(), QStringLiteral("Cliente alterado com sucesso"));
        const TCliente j = ModuloDados->FCliente(joao);
        QCOMPARE(j.var_NOME, QStringLiteral("JOÃO DA SILVA JR"));
        QCOMPARE(j.var_CDCIDADE, kSaoPaulo);
        QCOMPARE(j.var_CPF, QStringLiteral("123.456.789-09"));
        // The CEP read directly from the table confirms that unchanged masked fields are written
        // back in their stored form.
        QCOMPARE(amb.valor("SELECT CEP FROM CLIENTES WHERE CDCONTROLE = :C", {{"C", joao}}).toString(),
                 QStringLiteral("01001-000"));
        QCOMPARE(ModuloDados->FCliente(maria).var_NOME, QStringLiteral("MARIA APARECIDA SOUZA"));

        // Excluir pergunta pelo cliente carregado e exclui só ele
        ModuloDados->AbreClientes();
        t.duploClique("ANA PAULA FERREIRA");
        const int ana = t.frm->clienteCarregado();
        QVERIFY(ModuloDados->Qry_Clientes->localizar("NOME", "MARIA APARECIDA SOUZA"));
        // Declining the confirmation keeps the row but still resets the buttons to browsing. The
        // form is reloaded before the second attempt.
        amb.dialogos().responder(false);
        t.clicar("IMG_Excluir");
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM CLIENTES WHERE CDCONTROLE = :C", {{"C", ana}}).toInt(), 1);
        QCOMPARE(t.botoesVisiveis(), QStringLiteral("Novo,Buscar"));
        ModuloDados->AbreClientes();
        t.duploClique("ANA PAULA FERREIRA");
        QVERIFY(ModuloDados->Qry_Clientes->localizar("NOME", "MARIA APARECIDA SOUZA"));
        amb.dialogos().responder(true);
        t.clicar("IMG_Excluir");
        const TDialogoMostrado pergunta = amb.dialogos().mostrados().last();
        QCOMPARE(pergunta.titulo, QStringLiteral("Excluir cliente"));
        // The question names the loaded customer by code and name, even though the list cursor
        // sits on MARIA. Only that row is deleted, and the fields keep its data.
        QCOMPARE(pergunta.texto, QStringLiteral("Confirma excluir este cliente?\n%1 - ANA PAULA FERREIRA").arg(ana));
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM CLIENTES WHERE CDCONTROLE = :C", {{"C", ana}}).toInt(), 0);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM CLIENTES WHERE CDCONTROLE = :C", {{"C", maria}}).toInt(), 1);
        QCOMPARE(t.edt("edt_Nome")->text(), QStringLiteral("ANA PAULA FERREIRA")); // os campos ficam
        QCOMPARE(t.botoesVisiveis(), QStringLiteral("Novo,Buscar"));
        QCOMPARE(t.grade()->model()->rowCount(), 4);
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void ctrlDelExcluiOQueEstaMarcado()
    {
        AmbienteTeste amb(comDemo());
        ModuloDados->AbreClientes();
        Tela t;
        QVERIFY(ModuloDados->Qry_Clientes->localizar("NOME", "JOSÉ CARLOS PEREIRA"));
        t.grade()->setFocus();
        amb.dialogos().responder(false);
        // Ctrl+Del on the grid asks "Excluir registro?" each time and deletes the row under the
        // list cursor. The first press is declined, so 5 rows remain; the accepted second press
        // leaves 4.
        QTest::keyClick(t.grade(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM CLIENTES").toInt(), 5);
        amb.dialogos().responder(true);
        QTest::keyClick(t.grade(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(amb.dialogos().textos(), (QStringList{"Excluir registro?", "Excluir registro?"}));
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM CLIENTES WHERE NOME = 'JOSÉ CARLOS PEREIRA'").toInt(), 0);
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM CLIENTES").toInt(), 4);
        QCOMPARE(t.grade()->model()->rowCount(), 4);
    }

    void cepAoSair_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        // With this flag the Campinas row in CIDADES carries the CEP. The cases show that this
        // table match decides the city over the ibge code in the reply, and that it still supplies
        // the city when the service gives no address.
        QTest::addColumn<bool>("cepNaTabela"); // a tabela de cidades tem este CEP para Campinas
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("endereço e cidade pelo IBGE")
            << 200
            << QByteArray(R"({"logradouro": "Praça da Sé", "complemento": "", "bairro": "Sé", "ibge": "3550308"})")
            << false << "PRAÇA DA SÉ - "
            << "SÃO PAULO" << QStringList();
        QTest::newRow("tabela de cidades vence o IBGE")
            << 200 << QByteArray(R"({"logradouro": "Rua A", "complemento": "lado par", "ibge": "3550308"})") << true
            << "RUA A - LADO PAR"
            << "CAMPINAS" << QStringList();
        QTest::newRow("não encontrado, cidade pela tabela") << 200 << QByteArray(R"({"erro": true})") << true << ""
                                                            << "CAMPINAS" << QStringList{"CEP não encontrado"};
        QTest::newRow("404, cidade pela tabela") << 404 << QByteArray() << true << ""
                                                 << "CAMPINAS" << QStringList();
        QTest::newRow("500 e nenhuma cidade") << 500 << QByteArray() << false << ""
                                              << "" << QStringList();
        // -1 is a sentinel for closing the connection without a reply. Only an error message
        // appears, no city comes from the table, and the field values stay as typed.
        QTest::newRow("falha não muda nada")
            << -1 << QByteArray() << true << ""
            << ""
            << QStringList{"Atenção\nNão foi possível consultar o CEP: o servidor fechou a conexão sem responder."};
    }
    void cepAoSair()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(bool, cepNaTabela);
        QFETCH(QString, endereco);
        QFETCH(QString, cidade);
        QFETCH(QStringList, mensagens);
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        // status below 0 selects a dropped connection; any other value is sent back as the HTTP
        // status with the given body.
        if (status < 0)
            servidor.fecharSemResponder("/ws/13045-610/json");
        else
            servidor.responder("/ws/13045-610/json", status, corpo);
        if (cepNaTabela)
            amb.exec("UPDATE CIDADES SET CEP = '13045-610' WHERE CONTROLE = :C", {{"C", kCampinas}});
        Tela t;
        t.clicar("IMG_Novo");
        t.digitar("edt_Nome", "ELISA");
        // The eight digits fill the CEP mask, so the request path uses the masked value 13045-610.
        t.digitar("edt_CEP", "13045610");
        t.sair("edt_CEP");
        // Checks for at least one request, not exactly one, because of the retry described on the
        // line.
        QVERIFY(!servidor.pedidos().isEmpty()); // a rede repete o pedido quando a conexão cai sem resposta
        QCOMPARE(amb.dialogos().mensagens(), mensagens);
        QCOMPARE(t.edt("edt_Endereco")->text(), endereco);
        QCOMPARE(t.cidade()->texto(), cidade);
        if (!cidade.isEmpty())
            QCOMPARE(t.edt("edt_UF")->text(), QStringLiteral("SP"));

        amb.dialogos().limpar();
        t.clicar("IMG_Salvar");
        const QSqlRecord r = amb.registros("SELECT * FROM CLIENTES").value(0);
        QCOMPARE(r.value("CEP").toString(), QStringLiteral("13045-610"));
        // Maps the city name shown after the lookup to the code the saved row must carry. An empty
        // name means no city was chosen, which is stored as 0.
        const int esperado = cidade == "SÃO PAULO" ? kSaoPaulo : cidade == "CAMPINAS" ? kCampinas : 0;
        QCOMPARE(r.value("CDCIDADE").toInt(), esperado);
        // Bairro is checked only in the first case, the only reply here whose body includes a
        // bairro.
        if (status == 200 && endereco == "PRAÇA DA SÉ - ")
            QCOMPARE(r.value("BAIRRO").toString(), QStringLiteral("SÉ"));
    }

    // Cadastrar pelo CEP, achar pelo nome, alterar e excluir, como no balcão.
    void cicloCompletoDeUmCliente()
    {
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        servidor.responder("/ws/01310-200/json", 200,
                           R"({"cep": "01310-200", "logradouro": "Avenida Paulista", "complemento": "de 1512 a 2132",
                               "bairro": "Bela Vista", "localidade": "São Paulo", "uf": "SP", "ibge": "3550308"})");
        Tela t;
        t.clicar("IMG_Novo");
        t.digitar("edt_Nome", "gabriela nunes");
        // In new mode Return moves from the name to the CEP. Return on the CEP runs the lookup and
        // fills address, bairro and city before focus reaches Endereco.
        QTest::keyClick(t.edt("edt_Nome"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), t.edt("edt_CEP"));
        QTest::keyClicks(t.edt("edt_CEP"), "01310200");
        QTest::keyClick(t.edt("edt_CEP"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), t.edt("edt_Endereco"));
        QCOMPARE(t.edt("edt_Endereco")->text(), QStringLiteral("AVENIDA PAULISTA - DE 1512 A 2132"));
        QCOMPARE(t.edt("edt_Bairro")->text(), QStringLiteral("BELA VISTA"));
        QCOMPARE(t.cidade()->texto(), QStringLiteral("SÃO PAULO"));
        t.digitar("edt_NumeroEndereco", "1600");
        t.digitar("edt_Celular", "11988887777");
        t.clicar("IMG_Salvar");
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Cliente cadastrado com sucesso"});

        // Back in browsing, typing in the name searches again and finds the newly saved customer.
        t.digitar("edt_Nome", "GABRIELA");
        QCOMPARE(t.grade()->model()->rowCount(), 1);
        t.duploClique("GABRIELA NUNES");
        const int codigo = t.frm->clienteCarregado();
        QCOMPARE(t.edt("edt_CEP")->displayText(), QStringLiteral("01310-200"));
        QCOMPARE(t.edt("edt_UF")->text(), QStringLiteral("SP"));
        t.edt("edt_NumeroEndereco")->setText("1700");
        t.clicar("IMG_Salvar");
        const TCliente c = ModuloDados->FCliente(codigo);
        QCOMPARE(c.var_NUMERO, QStringLiteral("1700"));
        QCOMPARE(c.var_CDCIDADE, kSaoPaulo);
        QCOMPARE(c.var_ENDERECO, QStringLiteral("AVENIDA PAULISTA - DE 1512 A 2132"));

        ModuloDados->AbreClientes();
        t.duploClique("GABRIELA NUNES");
        amb.dialogos().responder(true);
        t.clicar("IMG_Excluir");
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM CLIENTES").toInt(), 0);
        // One request over the whole cycle: loading the customer again for editing made no new CEP
        // lookup.
        QCOMPARE(servidor.pedidos().size(), 1);
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void cepSemDigitosNaoConsulta()
    {
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        Tela t;
        // Leaving a CEP field that holds no digits makes no request and shows no message.
        t.sair("edt_CEP");
        QVERIFY(servidor.pedidos().isEmpty());
        QVERIFY(amb.dialogos().mostrados().isEmpty());
    }

    void buscaDeCidades()
    {
        AmbienteTeste amb;
        Tela t;
        QStringList titulos;
        // The hook runs when the search dialog opens and returns the result the modal call
        // receives. Clicking OK sets that result.
        amb.dialogos().aoAbrirJanela([&](QDialog* d) {
            auto* grade = d->findChild<QTableView*>("dbg_Pesquisa");
            QHeaderView* cab = grade->horizontalHeader();
            // Walks the header in visual order and skips hidden columns, so the titles are the
            // ones the user sees, in their on-screen order.
            for (int v = 0; v < cab->count(); ++v) {
                const int l = cab->logicalIndex(v);
                if (!grade->isColumnHidden(l))
                    titulos << grade->model()->headerData(l, Qt::Horizontal).toString();
            }
            QTest::keyClicks(d->findChild<QLineEdit*>("edt_Pesquisa"), "campinas");
            QTest::mouseClick(d->findChild<QPushButton*>("btn_OK"), Qt::LeftButton);
            return d->result();
        });
        QTest::mouseClick(t.cidade()->botao(), Qt::LeftButton);
        QCOMPARE(amb.dialogos().mostrados().last().titulo, QStringLiteral("Busca cidades"));
        QCOMPARE(titulos, (QStringList{"Cidade", "UF", "Código"}));
        QCOMPARE(t.cidade()->texto(), QStringLiteral("CAMPINAS"));
        QCOMPARE(ModuloDados->vp_cdcidade, kCampinas);
        QCOMPARE(t.edt("edt_UF")->text(), QStringLiteral("SP"));

        // Cancelar volta à cidade de antes
        amb.dialogos().aoAbrirJanela([](QDialog* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>("edt_Pesquisa"), "sao paulo"); // sem acento não acha
            QTest::keyClicks(d->findChild<QLineEdit*>("edt_Pesquisa"), "x");
            return int(QDialog::Rejected);
        });
        t.cidade()->editor()->setFocus();
        QTest::keyClick(t.cidade()->editor(), Qt::Key_F4);
        QCOMPARE(ModuloDados->vp_cdcidade, kCampinas);
        QCOMPARE(t.cidade()->texto(), QStringLiteral("CAMPINAS"));
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void modoEscolha()
    {
        AmbienteTeste amb(comDemo());
        const int maria = codigoDe(amb, "MARIA APARECIDA SOUZA");
        ModuloDados->AbreClientes();
        {
            Tela t(3);
            // In tag 3 a double-click accepts and hides the form, leaving vCDCONTROLE_CLIENTE set
            // to the row picked.
            t.duploClique("MARIA APARECIDA SOUZA");
            QVERIFY(!t.frm->isVisible());
            QCOMPARE(t.frm->result(), int(QDialog::Accepted));
            QCOMPARE(ModuloDados->vCDCONTROLE_CLIENTE, maria);
        }
        {
            // Esc fecha sem escolher: fica o último cliente por onde a lista passou
            Tela t(3);
            // Esc rejects, yet vCDCONTROLE_CLIENTE still follows the list cursor, so it holds the
            // last row the list moved to.
            QVERIFY(ModuloDados->Qry_Clientes->localizar("NOME", "ANA PAULA FERREIRA"));
            QTest::keyClick(t.grade(), Qt::Key_Escape);
            QCOMPARE(t.frm->result(), int(QDialog::Rejected));
            QCOMPARE(ModuloDados->vCDCONTROLE_CLIENTE, codigoDe(amb, "ANA PAULA FERREIRA"));
        }
    }

    void novoClientePeloCatalogo()
    {
        AmbienteTeste amb;
        QVERIFY(TelaDisponivel("Clientes.Novo"));
        // The catalog entry opens the form modally. The hook fills it and saves, so the modal call
        // returns with the new customer's code already in vCDCONTROLE_CLIENTE.
        amb.dialogos().aoAbrirJanela([](QDialog* d) {
            auto* nome = d->findChild<QLineEdit*>("edt_Nome");
            nome->setFocus();
            QTest::keyClicks(nome, "FABIO");
            d->findChild<QLineEdit*>("edt_Endereco")->setText("RUA TRES");
            d->findChild<QLineEdit*>("edt_Celular")->setText("11912345678");
            QTest::mouseClick(d->findChild<QToolButton*>("IMG_Salvar"), Qt::LeftButton);
            return d->result();
        });
        QVERIFY(AbrirTela("Clientes.Novo"));
        QCOMPARE(amb.dialogos().janelasAbertas(), QStringList{"frm_CadCliente"});
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Cliente cadastrado com sucesso"});
        QCOMPARE(ModuloDados->vCDCONTROLE_CLIENTE, codigoDe(amb, "FABIO"));
        QVERIFY(ModuloDados->vCDCONTROLE_CLIENTE > 0);
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    void menuDaFichaDoCliente()
    {
        AmbienteTeste amb(comDemo());
        Tela t;
        auto estadoDoMenu = [&t] {
            bool habilitada = true;
            // The zero-delay timer fires inside the popup's event loop, which opens during the
            // emit below. It reads the action's state and closes the menu so that the emit
            // returns. If no popup opened, habilitada stays true and the closed-list check fails.
            QTimer::singleShot(0, [&habilitada] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                habilitada = menu->findChild<QAction*>("Checarcontadocliente1")->isEnabled();
                menu->close();
            });
            emit t.grade()->customContextMenuRequested(QPoint(5, 5));
            return habilitada;
        };
        QVERIFY(!estadoDoMenu()); // lista fechada: nenhum cliente
        ModuloDados->AbreClientes();
        // With the list open, the option is enabled exactly when the "FichaCliente" screen is
        // available.
        QCOMPARE(estadoDoMenu(), TelaDisponivel("FichaCliente"));
    }
};

REGISTRAR_TESTE(TesteCadCliente)
#include "tst_cad_cliente.moc"
