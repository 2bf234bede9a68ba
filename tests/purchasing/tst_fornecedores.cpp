// Fornecedores: as operações, o cadastro com as consultas de CNPJ e CEP (servidor local), a
// alteração depois do duplo clique e a lista de escolha.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/u_Mascaras.h"
#include "core/u_Telas.h"
#include "customers/u_ConsultasWeb.h"
#include "purchasing/u_cadFornecedor.h"
#include "support/servidor_http_teste.h"
#include "support/suporte.h"

namespace {

// Tests the supplier data module, the supplier registration form and the supplier pick list
// against a test database (AmbienteTeste) and a local HTTP server (TServidorHttpTeste) that
// answers the CNPJ and CEP lookups. The helpers insert rows, point the config at the server and
// build CNPJ response bodies. Tela wraps the form so a test can type, press Enter, save and
// double-click grid rows. TesteCadFornecedor covers the data-module calls, the lookups that run
// when leaving a field, editing a supplier after a double click, and closing the form.
// TesteListaFornecedores drives the pick dialog through a hook that runs when the dialog opens.
// kMascaraVazia is the text that TextoComMascara reads from the celular field when the field is
// empty.
const QString kMascaraVazia = QStringLiteral("(  )     -    ");

// Inserts one supplier with a fixed address, CEP '01001000', CNPJ '45.723.098/0001-43' and IE.
// Only the name, email and celular vary. Passing a null QVariant as razao stores a supplier
// without a name, which filtroEEscolha relies on.
int inserirFornecedor(AmbienteTeste& amb, const QVariant& razao, const QString& celular = QString(),
                      const QString& email = QString())
{
    amb.exec("INSERT INTO FORNECEDOR (RAZAOSOCIAL, ENDERECO, EMAIL, CELULAR, CEP, CIDADE, UF, CNPJ, IE) "
             "VALUES (:R, 'RUA DIREITA, 10', :E, :C, '01001000', 'SÃO PAULO', 'SP', '45.723.098/0001-43', '110')",
             {{"R", razao}, {"E", email}, {"C", celular}});
    // Returns the largest CDCONTROLE as the new row's code, so callers get the row just added as
    // long as keys grow with each insert.
    return amb.valor("SELECT MAX(CDCONTROLE) FROM FORNECEDOR").toInt();
}

void apontarServicos(AmbienteTeste& amb, const TServidorHttpTeste& servidor)
{
    // The CONEXAO section points at the test database. The WEBSERVICES section sends CEP lookups
    // to /ws/ and CNPJ lookups to /v1/cnpj/ on the local server. Every test that uses this calls
    // it before building Tela.
    amb.escreverConfig({"[CONEXAO]", "StrCon=" + amb.caminhoBase(), "[WEBSERVICES]", "CEP=" + servidor.endereco("/ws/"),
                        "CNPJ=" + servidor.endereco("/v1/cnpj/")});
}

// The name is mixed case and the CEP is formatted. The tests expect the form to uppercase the
// name, join logradouro and numero as "AV PAULISTA , 1000", reduce the CEP to 01310100 and pick
// one phone from telefone.
QByteArray respostaCnpj(const QByteArray& telefone)
{
    return R"({"status":"OK","nome":"Pecas e Cia Ltda","logradouro":"AV PAULISTA","numero":"1000",)"
           R"("bairro":"BELA VISTA","uf":"SP","cep":"01.310-100","municipio":"SAO PAULO","telefone":")" +
           telefone + R"("})";
}

// Shows the form and waits for it to become the active window, so that key events and focus checks
// reach it. Every widget is looked up by objectName, so a renamed widget gives a null pointer.
struct Tela
{
    Tela() : frm(std::make_unique<Tfrm_CadFornecedor>())
    {
        frm->show();
        if (!QTest::qWaitForWindowActive(frm.get()))
            qWarning("cadastro de fornecedores não ficou ativo");
    }
    QLineEdit* edt(const char* nome) const { return frm->findChild<QLineEdit*>(QLatin1String(nome)); }
    QTableView* grade() const { return frm->findChild<QTableView*>(QStringLiteral("dbg_fornecedores")); }
    // selectAll before typing makes the new text replace the old instead of being appended. This
    // matters when a test types the same CNPJ again.
    void digitar(const char* campo, const QString& texto) const
    {
        edt(campo)->setFocus();
        edt(campo)->selectAll();
        QTest::keyClicks(edt(campo), texto);
    }
    // Return acts as leaving the field: cnpjAoSair shows focus moving from edt_CNPJ to edt_IE, and
    // the lookups run at that moment.
    void enter(const char* campo) const { QTest::keyClick(edt(campo), Qt::Key_Return); }
    void salvar() const { QTest::mouseClick(frm->findChild<QPushButton*>("btn_Salvar"), Qt::LeftButton); }
    // Makes the row with that CDCONTROLE current in Qry_fornecedores and takes the centre of its
    // cell in column 1. It then clicks once to select the row and double-clicks the same point in
    // the viewport, which loads the supplier into the form.
    void duploClique(int codigo) const
    {
        QVERIFY(ModuloDados->Qry_fornecedores->localizar("CDCONTROLE", codigo));
        const QModelIndex item = grade()->model()->index(ModuloDados->Qry_fornecedores->linhaAtual(), 1);
        const QPoint ponto = grade()->visualRect(item).center();
        QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(grade()->viewport(), Qt::LeftButton, {}, ponto);
    }
    // Owned by Tela, so the form is destroyed when each test's Tela goes out of scope.
    std::unique_ptr<Tfrm_CadFornecedor> frm;
};

} // namespace

class TesteCadFornecedor : public QObject
{
    Q_OBJECT
private slots:
    // Sets the lookup timeout to 2000 for each test; cleanup sets it to 10000 afterwards.
    void init() { DefinirTempoLimiteConsultas(2000); }
    void cleanup() { DefinirTempoLimiteConsultas(10000); }

    // Checks that CadastrarFornecedor stores all nine fields as given and that Fornecedor(codigo)
    // reads them back. AlterarFornecedor overwrites every column, so the empty arguments clear the
    // CNPJ. An unknown code returns a TFornecedor with code 0 and an empty name.
    void operacoes()
    {
        AmbienteTeste amb;
        auto* dm = amb.modulo();
        dm->CadastrarFornecedor("PECAS LTDA", "RUA A, 1", "a@b.com", "(11)98765-4321", "01001000", "SÃO PAULO", "SP",
                                "12.345.678/0001-90", "110.042");
        // Only one row exists at this point, so the SELECT without a filter returns its code.
        const int codigo = amb.valor("SELECT CDCONTROLE FROM FORNECEDOR").toInt();
        TFornecedor f = dm->Fornecedor(codigo);
        QCOMPARE(f.vCDCONTROLE, codigo);
        const QStringList lidos{f.vRAZAOSOCIAL, f.vENDERECO, f.vEMAIL, f.vCELULAR, f.vCEP,
                                f.vCIDADE,      f.vUF,       f.vCNPJ,  f.vIE};
        QCOMPARE(lidos, (QStringList{"PECAS LTDA", "RUA A, 1", "a@b.com", "(11)98765-4321", "01001000", "SÃO PAULO",
                                     "SP", "12.345.678/0001-90", "110.042"}));
        dm->AlterarFornecedor(codigo, "PECAS SA", "", "", "", "", "", "", "", "");
        f = dm->Fornecedor(codigo);
        QCOMPARE(f.vRAZAOSOCIAL, QStringLiteral("PECAS SA"));
        QCOMPARE(f.vCNPJ, QString()); // a alteração grava todas as colunas
        // codigo + 10 cannot match, because the table holds a single row.
        const TFornecedor nenhum = dm->Fornecedor(codigo + 10);
        QCOMPARE(nenhum.vCDCONTROLE, 0);
        QCOMPARE(nenhum.vRAZAOSOCIAL, QString());

        // AbrirFornecedores desfaz a busca do seletor
        dm->Qry_fornecedores->setSQL({"SELECT * FROM FORNECEDOR WHERE RAZAOSOCIAL LIKE 'X%'"});
        // The filter matches nothing, so the query opens with 0 rows. AbrirFornecedores must
        // replace that SQL to bring back the one supplier.
        dm->Qry_fornecedores->abrir();
        QCOMPARE(dm->Qry_fornecedores->registros(), 0);
        dm->AbrirFornecedores();
        QCOMPARE(dm->Qry_fornecedores->registros(), 1);
    }

    // Each row gives the HTTP status and body served for the CNPJ, the expected dialog messages
    // and the six expected field texts. With two phones, the first one is kept as sent: "(11)
    // 3456-7890". A mobile number loses its space and becomes "(21)98765-4321". An empty phone
    // leaves the mask empty. A status of ERROR shows "CNPJ não encontrado". A 404 leaves every
    // field blank and shows no message.
    void cnpjAoSair_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QStringList>("campos"); // razão, endereço, CEP, cidade, UF, celular
        QTest::newRow("telefone fixo, dois números")
            << 200 << respostaCnpj("(11) 3456-7890 / (11) 99999-0000") << QStringList()
            << QStringList{"PECAS E CIA LTDA", "AV PAULISTA , 1000", "01310100", "SAO PAULO", "SP", "(11) 3456-7890"};
        QTest::newRow("celular") << 200 << respostaCnpj("(21) 98765-4321") << QStringList()
                                 << QStringList{"PECAS E CIA LTDA", "AV PAULISTA , 1000", "01310100", "SAO PAULO", "SP",
                                                "(21)98765-4321"};
        QTest::newRow("sem telefone") << 200 << respostaCnpj("") << QStringList()
                                      << QStringList{
                                             "PECAS E CIA LTDA", "AV PAULISTA , 1000", "01310100", "SAO PAULO", "SP",
                                             kMascaraVazia};
        QTest::newRow("erro na resposta")
            << 200 << QByteArray(R"({"status":"ERROR","erro":"CNPJ rejeitado"})") << QStringList{"CNPJ não encontrado"}
            << QStringList{"", "", "", "", "", kMascaraVazia};
        QTest::newRow("status 404") << 404 << QByteArray("nada") << QStringList()
                                    << QStringList{"", "", "", "", "", kMascaraVazia};
    }
    // The formatted CNPJ must produce exactly one request whose path holds only the digits,
    // 12345678000190. When the lookup fills the name, saving inserts a row that keeps the
    // formatted CNPJ, the CEP as digits and the celular text, and the list query then shows that
    // row.
    void cnpjAoSair()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QStringList, mensagens);
        QFETCH(QStringList, campos);
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        servidor.responder("/v1/cnpj/12345678000190", status, corpo);
        Tela t;
        // The form opens with the focus on edt_CNPJ.
        QCOMPARE(QApplication::focusWidget(), t.edt("edt_CNPJ"));
        t.digitar("edt_CNPJ", "12.345.678/0001-90");
        t.enter("edt_CNPJ");
        QCOMPARE(QApplication::focusWidget(), t.edt("edt_IE"));
        QCOMPARE(servidor.pedidos().size(), 1);
        QCOMPARE(servidor.pedidos().first().caminho, QStringLiteral("/v1/cnpj/12345678000190"));
        QCOMPARE(amb.dialogos().mensagens(), mensagens);
        const QStringList lidos{t.edt("edt_RazaoSocial")->text(), t.edt("edt_Endereco")->text(),
                                t.edt("edt_CEP")->text(),         t.edt("edt_Cidade")->text(),
                                t.edt("edt_UF")->text(),          TextoComMascara(t.edt("edt_Celular"))};
        QCOMPARE(lidos, campos);
        // A failed lookup leaves the name empty, and saving would then stop at the missing-name
        // warning, so those rows end here.
        if (campos.first().isEmpty())
            return;

        // Clears the lookup's messages so that only the save message is compared.
        amb.dialogos().limpar();
        t.salvar();
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Fornecedor cadastrado com sucesso"});
        const QSqlRecord r = amb.registros("SELECT * FROM FORNECEDOR").value(0);
        QCOMPARE(r.value("CNPJ").toString(), QStringLiteral("12.345.678/0001-90"));
        QCOMPARE(r.value("RAZAOSOCIAL").toString(), campos.at(0));
        QCOMPARE(r.value("CEP").toString(), campos.at(2));
        QCOMPARE(r.value("CELULAR").toString(), campos.at(5));
        QCOMPARE(ModuloDados->Qry_fornecedores->registros(), 1);
    }

    // Só um CNPJ diferente do último consultado (ou carregado da lista) consulta de novo.
    void consultaSoQuandoOCnpjMuda()
    {
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        servidor.responder("/v1/cnpj/12345678000190", 200, respostaCnpj("(11) 3456-7890"));
        servidor.responder("/v1/cnpj/45723098000143", 200, respostaCnpj("(11) 3456-7890"));
        Tela t;
        t.digitar("edt_CNPJ", "12.345.678/0001-90");
        t.enter("edt_CNPJ");
        QCOMPARE(servidor.pedidos().size(), 1);
        // Editing the name by hand lets the test detect a second lookup: if a response were
        // applied, "CORRIGIDA" would be replaced.
        t.edt("edt_RazaoSocial")->setText("CORRIGIDA");
        t.digitar("edt_CNPJ", "12.345.678/0001-90"); // o mesmo, digitado de novo
        t.enter("edt_CNPJ");
        QCOMPARE(servidor.pedidos().size(), 1);
        QCOMPARE(t.edt("edt_RazaoSocial")->text(), QStringLiteral("CORRIGIDA"));
        // o carregado da lista também não consulta; um diferente consulta
        const int f = inserirFornecedor(amb, "FORNECEDOR A");
        // Reopens the list so the grid contains the row that was just inserted.
        ModuloDados->AbrirFornecedores();
        t.duploClique(f);
        t.edt("edt_CNPJ")->setFocus();
        t.enter("edt_CNPJ");
        QCOMPARE(servidor.pedidos().size(), 1);
        t.digitar("edt_CNPJ", "45.723.098/0001-43"); // o carregado, digitado de novo
        t.enter("edt_CNPJ");
        QCOMPARE(servidor.pedidos().size(), 1);
        t.digitar("edt_CNPJ", "12.345.678/0001-90");
        t.enter("edt_CNPJ");
        // Only a CNPJ that differs from the last one (12.345.678/0001-90 after the loaded
        // 45.723.098/0001-43) sends a new request.
        QCOMPARE(servidor.pedidos().size(), 2);
    }

    void cepAoSair_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("cidadeDigitada");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QStringList>("campos"); // endereço, cidade, UF
        // Per the expected values, the address is the uppercased "logradouro - complemento", so an
        // empty complemento leaves a trailing " - ". A city typed beforehand keeps address, city
        // and UF from being filled. A body of {"erro": true} shows "CEP não encontrado".
        const QByteArray achado = R"({"cep":"01310-100","logradouro":"Avenida Paulista","complemento":"",)"
                                  R"("bairro":"Bela Vista","localidade":"São Paulo","uf":"SP"})";
        QTest::newRow("campos vazios") << achado << "" << QStringList()
                                       << QStringList{"AVENIDA PAULISTA - ", "SÃO PAULO", "SP"};
        QTest::newRow("cidade já digitada") << achado << "CAMPINAS" << QStringList() << QStringList{"", "CAMPINAS", ""};
        QTest::newRow("não encontrado") << QByteArray(R"({"erro": true})") << "" << QStringList{"CEP não encontrado"}
                                        << QStringList{"", "", ""};
    }
    void cepAoSair()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, cidadeDigitada);
        QFETCH(QStringList, mensagens);
        QFETCH(QStringList, campos);
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        // The request path is the CEP base plus the digits typed plus "/json". When the row asks
        // for it, the city is typed before the CEP.
        servidor.responder("/ws/01310100/json", 200, corpo);
        Tela t;
        if (!cidadeDigitada.isEmpty())
            t.digitar("edt_Cidade", cidadeDigitada);
        t.digitar("edt_CEP", "01310100");
        t.enter("edt_CEP");
        QCOMPARE(servidor.pedidos().size(), 1);
        QCOMPARE(amb.dialogos().mensagens(), mensagens);
        const QStringList lidos{t.edt("edt_Endereco")->text(), t.edt("edt_Cidade")->text(), t.edt("edt_UF")->text()};
        QCOMPARE(lidos, campos);
    }

    // Pressing Enter in an empty CNPJ, IE, name or CEP field must send no request and open no
    // dialog.
    void cnpjVazioNaoConsulta()
    {
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        Tela t;
        t.enter("edt_CNPJ");
        t.enter("edt_IE");
        t.enter("edt_RazaoSocial");
        t.enter("edt_CEP");
        QVERIFY(servidor.pedidos().isEmpty());
        QVERIFY(amb.dialogos().mostrados().isEmpty());
    }

    // O duplo clique carrega o fornecedor; o Salvar muda só o que foi editado e a tela volta a
    // cadastrar fornecedores novos.
    void alterarDepoisDoDuploClique()
    {
        AmbienteTeste amb;
        // fixo has a landline and, after the UPDATE, a long IE; outro has a mobile number. The two
        // rows let the test show that the save does not touch the current list row.
        const int fixo = inserirFornecedor(amb, "DISTRIBUIDORA LTDA", "(11) 3456-7890", "vendas@dist.com.br");
        const int outro = inserirFornecedor(amb, "ACESSORIOS BRASIL", "(21)98765-1234", "contato@ab.com.br");
        amb.exec("UPDATE FORNECEDOR SET IE = '110.042.490.114' WHERE CDCONTROLE = :C", {{"C", fixo}});
        // Takes a snapshot of fixo before the edit so the row can be compared column by column
        // after saving.
        const QSqlRecord antes =
            amb.registros("SELECT * FROM FORNECEDOR WHERE CDCONTROLE = :C", {{"C", fixo}}).value(0);
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        Tela t;
        QCOMPARE(ModuloDados->Qry_fornecedores->registros(), 2);
        t.duploClique(fixo);
        QCOMPARE(t.edt("edt_RazaoSocial")->text(), QStringLiteral("DISTRIBUIDORA LTDA"));
        QCOMPARE(TextoComMascara(t.edt("edt_Celular")), QStringLiteral("(11) 3456-7890"));
        QCOMPARE(t.edt("edt_CNPJ")->text(), QStringLiteral("45.723.098/0001-43"));
        QCOMPARE(t.edt("edt_IE")->text(), QStringLiteral("110.042.490.114"));
        // passar pelo CNPJ carregado não consulta de novo (a consulta trocaria os dados carregados)
        t.edt("edt_CNPJ")->setFocus();
        t.enter("edt_CNPJ");
        QVERIFY(servidor.pedidos().isEmpty());

        t.digitar("edt_Email", "COMPRAS@DIST.COM.BR"); // o campo passa para minúsculas
        // outra linha da lista fica atual, mas o fornecedor carregado é o que muda
        ModuloDados->Qry_fornecedores->localizar("CDCONTROLE", outro);
        // Saving must update the supplier loaded by the double click (fixo), even though
        // Qry_fornecedores now points at outro.
        t.salvar();
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Fornecedor alterado com sucesso"});
        const QSqlRecord depois =
            amb.registros("SELECT * FROM FORNECEDOR WHERE CDCONTROLE = :C", {{"C", fixo}}).value(0);
        // Every column except EMAIL must be unchanged after the save, including the celular, CNPJ
        // and IE that went through the form's fields.
        for (int i = 0; i < antes.count(); ++i) {
            const QString coluna = antes.fieldName(i);
            if (coluna == QLatin1String("EMAIL"))
                QCOMPARE(depois.value(i).toString(), QStringLiteral("compras@dist.com.br"));
            else
                QCOMPARE(depois.value(i), antes.value(i));
        }
        // outro's email stays as inserted.
        QCOMPARE(amb.valor("SELECT EMAIL FROM FORNECEDOR WHERE CDCONTROLE = :C", {{"C", outro}}).toString(),
                 QStringLiteral("contato@ab.com.br"));
        // tudo limpo, o telefone também
        for (const char* campo :
             {"edt_CNPJ", "edt_IE", "edt_RazaoSocial", "edt_CEP", "edt_Endereco", "edt_Email", "edt_Cidade", "edt_UF"})
            QCOMPARE(t.edt(campo)->text(), QString());
        // After saving, the celular goes back to the empty mask and every other field is cleared.
        QCOMPARE(TextoComMascara(t.edt("edt_Celular")), kMascaraVazia);

        // pronta para o próximo fornecedor novo
        amb.dialogos().limpar();
        // Typed in lowercase; the row is looked up below as 'BATERIAS E CIA', so the name is
        // stored uppercased.
        t.digitar("edt_RazaoSocial", "baterias e cia");
        t.salvar();
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Fornecedor cadastrado com sucesso"});
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM FORNECEDOR").toInt(), 3);
        const QSqlRecord novo = amb.registros("SELECT * FROM FORNECEDOR WHERE RAZAOSOCIAL = 'BATERIAS E CIA'").value(0);
        // An empty celular is stored as the mask text kMascaraVazia, not as an empty string, while
        // the CNPJ is stored empty.
        QCOMPARE(novo.value("CELULAR").toString(), kMascaraVazia);
        QCOMPARE(novo.value("CNPJ").toString(), QString());
        QCOMPARE(ModuloDados->Qry_fornecedores->registros(), 3);

        // Salvar de novo com tudo vazio não grava um fornecedor sem nome
        amb.dialogos().limpar();
        t.salvar();
        // The expected text is the dialog title and the message joined by a newline.
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Atenção\nInforme a Razão Social do fornecedor"});
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM FORNECEDOR").toInt(), 3);
    }

    // Pressing Escape in a field hides the form and closes Qry_fornecedores, which was open while
    // the form was shown.
    void fecharFechaALista()
    {
        AmbienteTeste amb;
        inserirFornecedor(amb, "DISTRIBUIDORA LTDA");
        Tela t;
        QVERIFY(ModuloDados->Qry_fornecedores->ativo());
        QTest::keyClick(t.edt("edt_CNPJ"), Qt::Key_Escape);
        QVERIFY(t.frm->isHidden());
        QVERIFY(!ModuloDados->Qry_fornecedores->ativo());
    }
};

class TesteListaFornecedores : public QObject
{
    Q_OBJECT
private slots:
    // Decides whether the grid is closed with Return, which picks a supplier, or with Escape,
    // which cancels.
    void filtroEEscolha_data()
    {
        QTest::addColumn<bool>("escolher");
        QTest::newRow("Enter na grade") << true;
        QTest::newRow("Esc") << false;
    }
    void filtroEEscolha()
    {
        QFETCH(bool, escolher);
        AmbienteTeste amb;
        inserirFornecedor(amb, "PECAS CELULAR");
        inserirFornecedor(amb, "ACESSORIOS BRASIL");
        const int baterias = inserirFornecedor(amb, "BATERIAS E CIA");
        inserirFornecedor(amb, Nulo<QString>()); // sem nome
        // Setting 55 beforehand lets the test see that cancelling leaves vp_CDFORNECEDOR
        // untouched.
        ModuloDados->vp_CDFORNECEDOR = 55;
        int linhasAoAbrir = -1;
        QStringList colunasVisiveis;
        QStringList comA, comCel, todos;
        // Reads RAZAOSOCIAL from every row of the shared Qry_fornecedores, which the dialog's
        // search refills.
        auto nomes = [] {
            QStringList n;
            for (int l = 0; l < ModuloDados->Qry_fornecedores->registros(); ++l)
                n << ModuloDados->Qry_fornecedores->valor(l, "RAZAOSOCIAL").toString();
            return n;
        };
        // The hook runs when the dialog opens, drives it entirely by keys and returns the dialog's
        // result.
        amb.dialogos().aoAbrirJanela([&](QDialog* d) {
            auto* filtro = d->findChild<QLineEdit*>("edt_RazaoSocial");
            auto* grade = d->findChild<QTableView*>("dbg_fornecedores");
            // The grid starts empty, because no search runs until something is typed.
            linhasAoAbrir = grade->model()->rowCount();
            filtro->setFocus();
            // "a" matches the three suppliers that have a name, in name order; the row without a
            // name is left out.
            QTest::keyClicks(filtro, "a");
            QCoreApplication::processEvents(); // a pausa de quem digita: a busca roda
            comA = nomes();
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                if (!grade->isColumnHidden(c))
                    colunasVisiveis << grade->model()->headerData(c, Qt::Horizontal).toString();
            QTest::keyClick(filtro, Qt::Key_Backspace);
            QCoreApplication::processEvents(); // a pausa de quem digita: a busca roda
            todos = nomes();
            // The lowercase "cel" still matches "PECAS CELULAR", so the search does not depend on
            // the case typed.
            QTest::keyClicks(filtro, "cel");
            QCoreApplication::processEvents(); // a pausa de quem digita: a busca roda
            comCel = nomes();
            // With the filter cleared, the first Down moves into the grid and the second moves one
            // row further. The keys must land on BATERIAS E CIA, as checked after the dialog
            // closes.
            filtro->clear();
            QTest::keyClick(filtro, Qt::Key_Down);
            QTest::keyClick(grade, Qt::Key_Down);
            QTest::keyClick(grade, escolher ? Qt::Key_Return : Qt::Key_Escape);
            return d->result();
        });
        // AbrirTela returns true here whether the dialog was confirmed or cancelled.
        QVERIFY(AbrirTela("Fornecedores.Escolher"));
        QCOMPARE(linhasAoAbrir, 0);
        QCOMPARE(comA, (QStringList{"ACESSORIOS BRASIL", "BATERIAS E CIA", "PECAS CELULAR"}));
        QCOMPARE(colunasVisiveis, QStringList{"Razão Social"});
        QCOMPARE(todos, comA); // "%%" lista todos os que têm nome
        QCOMPARE(comCel, QStringList{"PECAS CELULAR"});
        // Return writes the chosen supplier's code into vp_CDFORNECEDOR; Escape leaves 55.
        QCOMPARE(ModuloDados->vp_CDFORNECEDOR, escolher ? baterias : 55);
        // The list query is closed after the dialog ends, in both cases.
        QVERIFY(!ModuloDados->Qry_fornecedores->ativo());
    }
};

REGISTRAR_TESTE(TesteCadFornecedor)
REGISTRAR_TESTE(TesteListaFornecedores)
#include "tst_fornecedores.moc"
