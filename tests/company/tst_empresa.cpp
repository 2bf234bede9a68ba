// Dados da empresa: operações, janela, primeiro início, consulta do CNPJ e logo.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "company/u_CadParametrosdaEmpresa.h"
#include "core/u_Telas.h"
#include "customers/u_ConsultasWeb.h"
#include "support/servidor_http_teste.h"
#include "support/suporte.h"

namespace {

// Owns one company form, shows it and waits until it is active. It looks up the form's line edits
// by object name. The form is destroyed when the helper leaves scope, so tests reopen it in a new
// block to see what was stored.
struct Janela
{
    Janela() : frm(std::make_unique<Tfrm_CadParametrosdaEmpresa>())
    {
        frm->show();
        // A form that never becomes active only logs a warning. Focus-dependent checks, such as
        // the Enter chain, would then fail at their own comparisons.
        if (!QTest::qWaitForWindowActive(frm.get()))
            qWarning("janela da empresa não ficou ativa");
    }
    // A missing name aborts the whole run with a message naming the field, instead of returning
    // null to the caller.
    QLineEdit* edt(const char* nome) const
    {
        auto* e = frm->findChild<QLineEdit*>(QString::fromLatin1(nome));
        if (!e)
            qFatal("campo %s não encontrado", nome);
        return e;
    }
    // The keys are const char* literals, so QMap orders them by pointer value and not by text. The
    // order in which the fields are filled is therefore unspecified and must not matter.
    void preencher(const QMap<const char*, QString>& valores) const
    {
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            edt(it.key())->setText(it.value());
    }
    std::unique_ptr<Tfrm_CadParametrosdaEmpresa> frm;
};

// Conta os pedidos de fim do programa no lugar de terminar o processo de teste.
struct Encerramentos
{
    // Installs an exit callback that only increments vezes. The destructor installs nullptr again,
    // so one instance must live through the whole test and instances must not overlap.
    Encerramentos()
    {
        DefinirEncerramentoDoPrograma([this] { ++vezes; });
    }
    ~Encerramentos() { DefinirEncerramentoDoPrograma(nullptr); }
    // primeiroInicio expects 1 when the first-start form is closed without saving and 0 when it is
    // saved.
    int vezes = 0;
};

// Os serviços web no servidor local (caminho sem resposta combinada: 404, que a tela não mostra).
void apontarServicos(AmbienteTeste& amb, const TServidorHttpTeste& servidor)
{
    // The lookups append digits to these base URLs, as the responder paths such as
    // /v1/cnpj/12345678000190 show.
    amb.escreverConfig({"[CONEXAO]", "StrCon=" + amb.caminhoBase(), "[WEBSERVICES]", "CEP=" + servidor.endereco("/ws/"),
                        "CNPJ=" + servidor.endereco("/v1/cnpj/")});
}

// Writes a 40x30 solid image to pasta/nome and returns that path. The file format follows the
// suffix, so nome must end in one Qt can write, such as .png.
QString criarFigura(const QString& pasta, const QString& nome)
{
    QImage figura(40, 30, QImage::Format_RGB32);
    figura.fill(Qt::darkBlue);
    const QString caminho = pasta + QLatin1Char('/') + nome;
    figura.save(caminho);
    return caminho;
}

} // namespace

// Each slot creates its own AmbienteTeste. Slots with a _data partner run once per row added
// there.
class TesteEmpresa : public QObject
{
    Q_OBJECT
private slots:
    // Uses the data module directly, with no window. On an empty table, FEmpresa returns empty
    // fields. InserirEmpresa creates the row with CDCONTROLE 1, and SalvarDadosdaEmpresa with
    // control 1 overwrites that row.
    void operacoes()
    {
        AmbienteTeste amb;
        auto* dm = amb.modulo();
        QVERIFY(!dm->ExisteCNPJEmpresa());
        const TEmpresa vazia = dm->FEmpresa();
        QVERIFY(vazia.var_NOEMPRESA.isEmpty() && vazia.var_CNPJ.isEmpty() && vazia.var_CEP.isEmpty());

        dm->InserirEmpresa("LOJA", "RUA A , 1", "CENTRO", "CAMPINAS", "(19)3232-4545", "a@b.com", "www.a.com",
                           "/x/logo.png", "SUB", "FRASE", "", "ie", "SP", "13045");
        // This is true even though the CNPJ argument was empty, so it reports that a company row
        // exists, not that a CNPJ is filled.
        QVERIFY(dm->ExisteCNPJEmpresa()); // com ou sem CNPJ
        QCOMPARE(amb.valor("SELECT CDCONTROLE FROM EMPRESA").toInt(), 1);
        TEmpresa e = dm->FEmpresa();
        QCOMPARE(e.var_NOEMPRESA, QStringLiteral("LOJA"));
        QCOMPARE(e.var_Telefone, QStringLiteral("(19)3232-4545"));
        QCOMPARE(e.var_Endereco, QStringLiteral("RUA A , 1"));
        QCOMPARE(e.var_Cidade, QStringLiteral("CAMPINAS"));
        QCOMPARE(e.var_email, QStringLiteral("a@b.com"));
        QCOMPARE(e.var_site, QStringLiteral("www.a.com"));
        QCOMPARE(e.var_Bairro, QStringLiteral("CENTRO"));
        QCOMPARE(e.var_LOGO, QStringLiteral("/x/logo.png"));
        QCOMPARE(e.var_SUBtitulo, QStringLiteral("SUB"));
        QCOMPARE(e.var_Frase, QStringLiteral("FRASE"));
        QCOMPARE(e.var_IE, QStringLiteral("ie"));
        QCOMPARE(e.var_UF, QStringLiteral("SP"));
        QCOMPARE(e.var_CEP, QStringLiteral("13045"));

        // The empty strings replace the earlier address and logo, and the telephone is passed as
        // the bare mask. The final count of 1 shows that the update added no row.
        dm->SalvarDadosdaEmpresa(1, "LOJA 2", "", "", "", "(  )     -    ", "", "", "", "", "", "12.345.678/0001-90",
                                 "", "MG", "30110012");
        e = dm->FEmpresa();
        QCOMPARE(e.var_NOEMPRESA, QStringLiteral("LOJA 2"));
        QCOMPARE(e.var_Endereco, QString());
        QCOMPARE(e.var_LOGO, QString());
        QCOMPARE(e.var_CNPJ, QStringLiteral("12.345.678/0001-90"));
        QCOMPARE(e.var_CEP, QStringLiteral("30110012"));
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM EMPRESA").toInt(), 1);
    }

    // Logo() ignores the stored path "/algum/logo.png" and returns the application folder's
    // logo.png only when that file exists. The file is deleted first so that a leftover from
    // another test cannot satisfy the empty comparison.
    void logoDaPastaDoPrograma()
    {
        AmbienteTeste amb;
        QFile::remove(amb.pastaAplicacao() + "logo.png");
        amb.modulo()->InserirEmpresa("LOJA", "", "", "", "", "", "", "/algum/logo.png", "", "", "", "", "", "");
        QCOMPARE(amb.modulo()->Logo(), QString());
        criarFigura(amb.pastaAplicacao(), "logo.png");
        QCOMPARE(amb.modulo()->Logo(), amb.pastaAplicacao() + "logo.png");
    }

    void primeiroInicio_data()
    {
        QTest::addColumn<bool>("salva");
        QTest::newRow("fecha sem salvar") << false;
        QTest::newRow("salva") << true;
    }
    // The dialog hook runs while the form is open. It records every non-empty editor, reads the
    // warranty days and the telephone text, and then either saves or presses Down. It returns the
    // dialog's result.
    void primeiroInicio()
    {
        QFETCH(bool, salva);
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        Encerramentos fim;
        QVERIFY(TelaDisponivel("ParametrosEmpresa.PrimeiroInicio"));
        QStringList vazios;
        int diasGarantia = -1;
        amb.dialogos().aoAbrirJanela([&](QDialog* d) {
            // A spin box holds its own internal QLineEdit. Without this parent test, the
            // warranty's "30" would be reported as a pre-filled field.
            for (QLineEdit* e : d->findChildren<QLineEdit*>())
                if (!e->text().isEmpty() && e->objectName() != "edt_Telefone" &&
                    !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                    vazios << e->objectName();
            diasGarantia = d->findChild<QSpinBox*>("sp_DiasGarantia")->value();
            // The telephone is always appended, so a passing run leaves exactly one entry: the
            // empty mask.
            vazios << d->findChild<QLineEdit*>("edt_Telefone")->displayText();
            if (salva) {
                d->findChild<QLineEdit*>("edt_CNPJ")->setText("12.345.678/0001-90");
                d->findChild<QLineEdit*>("edt_Nome")->setText("CELULAR E CIA");
                d->findChild<QLineEdit*>("edt_Endereco")->setText("RUA DIREITA, 100");
                QTest::mouseClick(d->findChild<QPushButton*>("btn_Salvar"), Qt::LeftButton);
            } else {
                QTest::keyClick(d->findChild<QLineEdit*>("edt_Nome"), Qt::Key_Down); // a seta para baixo fecha
            }
            return d->result();
        });
        QVERIFY(AbrirTela("ParametrosEmpresa.PrimeiroInicio"));
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Por favor, informe os dados para dar continuidade"});
        QCOMPARE(amb.dialogos().janelasAbertas(), QStringList{"frm_CadParametrosdaEmpresa"});
        QCOMPARE(vazios, QStringList{"(  )     -    "}); // campos vazios, o telefone só com a máscara
        QCOMPARE(diasGarantia, 30);                      // a garantia já vem com os 30 dias de sempre
        // Closing without saving must request program exit exactly once, and saving must not
        // request it.
        QCOMPARE(fim.vezes, salva ? 0 : 1);
        QCOMPARE(amb.modulo()->ExisteCNPJEmpresa(), salva);
        if (salva) {
            const QSqlRecord r = amb.registros("SELECT * FROM EMPRESA").value(0);
            QCOMPARE(r.value("CDCONTROLE").toInt(), 1);
            QCOMPARE(r.value("CNPJ").toString(), QStringLiteral("12.345.678/0001-90"));
            // The mask placeholder is stored as typed, not reduced to an empty string.
            QCOMPARE(r.value("TELEFONE").toString(), QStringLiteral("(  )     -    "));
            // com a empresa gravada, o primeiro início não pede mais nada
            amb.dialogos().limpar();
            QVERIFY(AbrirTela("ParametrosEmpresa.PrimeiroInicio"));
            QVERIFY(amb.dialogos().mostrados().isEmpty());
        }
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    // Each row leaves exactly one of the three required fields empty.
    void verificacoes_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("endereco");
        QTest::newRow("sem endereço") << "12345678000190"
                                      << "LOJA"
                                      << "";
        QTest::newRow("sem nome") << "12345678000190"
                                  << ""
                                  << "RUA";
        QTest::newRow("sem CNPJ") << ""
                                  << "LOJA"
                                  << "RUA";
    }
    // Whichever field is empty, the same message asks for the CNPJ and focus goes to edt_CNPJ. The
    // form stays open and no row is written.
    void verificacoes()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, nome);
        QFETCH(QString, endereco);
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        Encerramentos fim;
        Janela j;
        j.preencher({{"edt_CNPJ", cnpj}, {"edt_Nome", nome}, {"edt_Endereco", endereco}});
        QTest::mouseClick(j.frm->findChild<QPushButton*>("btn_Salvar"), Qt::LeftButton);
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Por favor, informe pelo menos o seu CNPJ"});
        QCOMPARE(QApplication::focusWidget(), j.edt("edt_CNPJ"));
        QVERIFY(j.frm->isVisible());
        QVERIFY(!amb.modulo()->ExisteCNPJEmpresa());
    }

    // The demo database opens the form in edit mode (tag 1) with the stored name. This test
    // configures no local server, which is why the CNPJ is cleared before the chain starts.
    void cadeiaDoEnterEAlteracao()
    {
        OpcoesAmbiente op;
        op.demo = true; // já tem a empresa
        AmbienteTeste amb(op);
        Janela j;
        QCOMPARE(j.frm->tag(), 1);
        QCOMPARE(j.edt("edt_Nome")->text(), QStringLiteral("CELULAR E CIA ASSISTÊNCIA"));
        QCOMPARE(QApplication::focusWidget(), j.edt("edt_CNPJ"));
        j.edt("edt_CNPJ")->clear(); // sem CNPJ não há consulta ao sair dele
        QStringList caminho;
        // Return is sent to whichever widget has focus at that moment. A field that is skipped or
        // repeated would change the recorded path.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            caminho << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(caminho, (QStringList{"edt_Nome", "edt_Endereco", "edt_Bairro", "edt_Cidade", "edt_UF", "edt_Telefone",
                                       "edt_Email", "edt_Site", "edt_Subtitulo", "edt_Frase", "edt_IE", "edt_CEP"}));
        j.edt("edt_CNPJ")->setText("11.222.333/0001-81");
        j.edt("edt_Frase")->setText("NOVA FRASE");
        QTest::keyClick(j.edt("edt_CEP"), Qt::Key_Return); // Enter no CEP salva
        // Saving closes the form. The count of 1 shows that edit mode updated the demo row instead
        // of inserting a new one.
        QVERIFY(!j.frm->isVisible());
        QCOMPARE(amb.modulo()->FEmpresa().var_Frase, QStringLiteral("NOVA FRASE"));
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM EMPRESA").toInt(), 1);
    }

    // The rows are a full JSON answer, a JSON with status ERROR that must show "CNPJ não
    // encontrado", and HTTP 429, which must change nothing and show no message.
    void consultaDoCnpj_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("preenche");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("achou") << 200 << QByteArray(R"({"nome": "ACME PECAS LTDA", "logradouro": "AV BRASIL",
                                   "numero": "1500", "uf": "SP", "cep": "13.045-610", "municipio": "CAMPINAS",
                                   "telefone": "(19) 99876-5432"})")
                               << true << QStringList();
        QTest::newRow("não achou") << 200 << QByteArray(R"({"status": "ERROR", "message": "CNPJ inválido"})") << false
                                   << QStringList{"CNPJ não encontrado"};
        QTest::newRow("429") << 429 << QByteArray("muitas consultas") << false << QStringList();
    }
    // Only the digits of the typed, masked CNPJ go into the request path. The field keeps its mask
    // in every case.
    void consultaDoCnpj()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(bool, preenche);
        QFETCH(QStringList, mensagens);
        AmbienteTeste amb;
        Encerramentos fim;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        servidor.responder("/v1/cnpj/12345678000190", status, corpo);
        Janela j;
        j.edt("edt_Nome")->setText("DIGITADO");
        QTest::keyClicks(j.edt("edt_CNPJ"), "12.345.678/0001-90");
        QTest::keyClick(j.edt("edt_CNPJ"), Qt::Key_Return);
        QCOMPARE(servidor.pedidos().size(), 1);
        QCOMPARE(amb.dialogos().mensagens(), mensagens);
        QCOMPARE(j.edt("edt_CNPJ")->text(), QStringLiteral("12.345.678/0001-90"));
        // After a failed lookup, typed values stay: the name remains DIGITADO and the CEP stays
        // empty.
        if (!preenche) {
            QCOMPARE(j.edt("edt_Nome")->text(), QStringLiteral("DIGITADO"));
            QCOMPARE(j.edt("edt_CEP")->text(), QString());
            return;
        }
        QCOMPARE(j.edt("edt_Nome")->text(), QStringLiteral("ACME PECAS LTDA"));
        // The address is built as "logradouro , numero", the same " , " form used in operacoes.
        // The CEP "13.045-610" becomes "13045610". The mobile "(19) 99876-5432" is shown without
        // the space.
        QCOMPARE(j.edt("edt_Endereco")->text(), QStringLiteral("AV BRASIL , 1500"));
        QCOMPARE(j.edt("edt_UF")->text(), QStringLiteral("SP"));
        QCOMPARE(j.edt("edt_CEP")->text(), QStringLiteral("13045610"));
        QCOMPARE(j.edt("edt_Cidade")->text(), QStringLiteral("CAMPINAS"));
        QCOMPARE(j.edt("edt_Telefone")->displayText(), QStringLiteral("(19)99876-5432"));
        // Saving stores the CNPJ with its mask and the telephone as displayed.
        QTest::mouseClick(j.frm->findChild<QPushButton*>("btn_Salvar"), Qt::LeftButton);
        const QSqlRecord r = amb.registros("SELECT * FROM EMPRESA").value(0);
        QCOMPARE(r.value("CNPJ").toString(), QStringLiteral("12.345.678/0001-90"));
        QCOMPARE(r.value("CEP").toString(), QStringLiteral("13045610"));
        QCOMPARE(r.value("TELEFONE").toString(), QStringLiteral("(19)99876-5432"));
    }

    // A file that is not an image is rejected with one message. A real image sets the path and the
    // picture, is stored on save, and is reloaded on reopening.
    void logoEscolhidoEArquivoQueSumiu()
    {
        AmbienteTeste amb;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        Encerramentos fim;
        const QString figura = criarFigura(amb.pastaTemporaria(), "marca.png");
        const QString texto = amb.pastaTemporaria() + "/nao_e_figura.png";
        {
            QFile f(texto);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("isto não é uma figura");
        }
        {
            Janela j;
            // A CNPJ of "1" is accepted, since only emptiness blocks the save.
            j.preencher({{"edt_CNPJ", "1"}, {"edt_Nome", "LOJA"}, {"edt_Endereco", "RUA"}});
            auto* botao = j.frm->findChild<QToolButton*>("btn_Logo");
            amb.dialogos().escolher(texto);
            QTest::mouseClick(botao, Qt::LeftButton);
            QCOMPARE(amb.dialogos().mensagens().size(), 1);
            QVERIFY(j.frm->v_Caminho_e_nome_da_imagem_do_logo.isEmpty());
            amb.dialogos().escolher(figura);
            QTest::mouseClick(botao, Qt::LeftButton);
            QCOMPARE(j.frm->v_Caminho_e_nome_da_imagem_do_logo, figura);
            QVERIFY(!j.frm->findChild<QLabel*>("img_Logo")->pixmap().isNull());
            QTest::mouseClick(j.frm->findChild<QPushButton*>("btn_Salvar"), Qt::LeftButton);
        }
        QCOMPARE(amb.modulo()->FEmpresa().var_LOGO, figura);
        {
            Janela j;
            QCOMPARE(j.frm->v_Caminho_e_nome_da_imagem_do_logo, figura);
            QVERIFY(!j.frm->findChild<QLabel*>("img_Logo")->pixmap().isNull());
        }
        // o arquivo some: nenhuma figura, e a próxima gravação limpa o LOGO
        QVERIFY(QFile::remove(figura));
        Janela j;
        QVERIFY(j.frm->findChild<QLabel*>("img_Logo")->pixmap().isNull());
        QTest::mouseClick(j.frm->findChild<QPushButton*>("btn_Salvar"), Qt::LeftButton);
        QCOMPARE(amb.modulo()->FEmpresa().var_LOGO, QString());
        // gravado como o texto vazio, não como nulo
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM EMPRESA WHERE LOGO = ''").toInt(), 1);
        // None of these steps may request program exit.
        QCOMPARE(fim.vezes, 0);
        QVERIFY(amb.dialogos().pendencias().isEmpty());
    }

    // The Interface action is enabled exactly when the Estilos screen is registered. The test
    // stops there when it is not, because triggering a disabled action does nothing.
    void menuInterfaceDoPrograma()
    {
        OpcoesAmbiente op;
        op.demo = true;
        AmbienteTeste amb(op);
        Janela j;
        auto* menu = j.frm->findChild<QMenuBar*>("MainMenu1");
        QVERIFY(menu);
        QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("Configurações"));
        QAction* interface = j.frm->findChild<QAction*>("Interfacedoprograma1");
        QCOMPARE(interface->text(), QStringLiteral("Interface do programa"));
        QCOMPARE(interface->isEnabled(), TelaDisponivel("Estilos"));
        if (!TelaDisponivel("Estilos"))
            return;
        interface->trigger();
        QVERIFY(amb.dialogos().janelasAbertas().size() == 1);
    }
};

//==================================================================================================

namespace {
// Inserts a complete company row with the given CNPJ and telephone, so forms open in edit mode
// from a known state.
void gravarEmpresa(AmbienteTeste& amb, const QString& cnpj, const QString& telefone)
{
    amb.modulo()->InserirEmpresa("LOJA", "RUA", "CENTRO", "CAMPINAS", telefone, "", "", "", "", "", cnpj, "", "SP",
                                 "13000");
}
// Only telefone varies. The text goes into the JSON through arg() unescaped, so it must not
// contain quotes or backslashes.
QByteArray respostaComTelefone(const QString& telefone)
{
    return QStringLiteral(R"({"nome": "ACME", "logradouro": "AV BRASIL", "numero": "1", "uf": "SP",
                           "cep": "13.045-610", "municipio": "CAMPINAS", "telefone": "%1"})")
        .arg(telefone)
        .toUtf8();
}
} // namespace

class TesteEmpresaConsultaETelefone : public QObject
{
    Q_OBJECT
private slots:
    // Visitar o CNPJ carregado ou já consultado não consulta de novo; só um CNPJ diferente consulta.
    void consultaSoQuandoOCnpjMuda()
    {
        // The checks are the request counts after each Return: none for the stored CNPJ, left or
        // retyped, one after a different CNPJ, and still one after leaving that CNPJ again.
        AmbienteTeste amb;
        Encerramentos fim;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        gravarEmpresa(amb, "11.222.333/0001-81", "(19)99876-5432");
        servidor.responder("/v1/cnpj/12345678000190", 200, respostaComTelefone("(11) 3333-4444"));
        Janela j;
        QLineEdit* cnpj = j.edt("edt_CNPJ");
        QTest::keyClick(cnpj, Qt::Key_Return); // sai do CNPJ carregado
        QCOMPARE(servidor.pedidos().size(), 0);
        j.edt("edt_Nome")->setText("CORRIGIDO");
        cnpj->setFocus();
        cnpj->selectAll();
        QTest::keyClicks(cnpj, "11.222.333/0001-81"); // o mesmo, digitado de novo
        QTest::keyClick(cnpj, Qt::Key_Return);
        QCOMPARE(servidor.pedidos().size(), 0);
        // No lookup ran, so the name correction survives.
        QCOMPARE(j.edt("edt_Nome")->text(), QStringLiteral("CORRIGIDO"));

        cnpj->setFocus();
        cnpj->selectAll();
        QTest::keyClicks(cnpj, "12.345.678/0001-90");
        QTest::keyClick(cnpj, Qt::Key_Return);
        QCOMPARE(servidor.pedidos().size(), 1);
        QCOMPARE(j.edt("edt_Nome")->text(), QStringLiteral("ACME"));
        // o usuário corrige e passa de novo pelo CNPJ: a resposta não apaga a correção
        j.edt("edt_Nome")->setText("ACME PECAS");
        cnpj->setFocus();
        QTest::keyClick(cnpj, Qt::Key_Return);
        QCOMPARE(servidor.pedidos().size(), 1);
        QCOMPARE(j.edt("edt_Nome")->text(), QStringLiteral("ACME PECAS"));
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }

    // O telefone da resposta cai na máscara com os dígitos no lugar e volta igual depois de gravado.
    void telefoneDaConsultaNaMascara_data()
    {
        // Several numbers keep only the first, and a leading 0 on the area code is dropped.
        // Landlines keep a space after ")" and mobiles do not. A missing area code leaves "(  ) "
        // blanks, and an empty value leaves the bare mask.
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("fixo, dois números") << "(11) 3333-4444 / (11) 5555-6666"
                                            << "(11) 3333-4444";
        QTest::newRow("fixo") << "(11) 3333-4444"
                              << "(11) 3333-4444";
        QTest::newRow("fixo só dígitos") << "1133334444"
                                         << "(11) 3333-4444";
        QTest::newRow("celular") << "(19) 99876-5432"
                                 << "(19)99876-5432";
        QTest::newRow("celular e fixo") << "(19) 99876-5432/(19) 3333-4444"
                                        << "(19)99876-5432";
        QTest::newRow("com o zero do DDD") << "(011) 3333-4444"
                                           << "(11) 3333-4444";
        QTest::newRow("sem DDD") << "3333-4444"
                                 << "(  ) 3333-4444";
        QTest::newRow("vazio") << ""
                               << "(  )     -    ";
    }
    // The displayed value must also be the stored value, and a second open-and-save must keep it
    // unchanged.
    void telefoneDaConsultaNaMascara()
    {
        QFETCH(QString, resposta);
        QFETCH(QString, mostrado);
        AmbienteTeste amb;
        Encerramentos fim;
        TServidorHttpTeste servidor;
        apontarServicos(amb, servidor);
        servidor.responder("/v1/cnpj/12345678000190", 200, respostaComTelefone(resposta));
        {
            Janela j;
            QTest::keyClicks(j.edt("edt_CNPJ"), "12.345.678/0001-90");
            QTest::keyClick(j.edt("edt_CNPJ"), Qt::Key_Return);
            QCOMPARE(j.edt("edt_Telefone")->displayText(), mostrado);
            QTest::mouseClick(j.frm->findChild<QPushButton*>("btn_Salvar"), Qt::LeftButton);
        }
        QCOMPARE(amb.modulo()->FEmpresa().var_Telefone, mostrado);
        // gravar de novo não desloca os dígitos
        {
            Janela j;
            QCOMPARE(j.edt("edt_Telefone")->displayText(), mostrado);
            QTest::mouseClick(j.frm->findChild<QPushButton*>("btn_Salvar"), Qt::LeftButton);
        }
        QCOMPARE(amb.modulo()->FEmpresa().var_Telefone, mostrado);
    }

    // Um fixo gravado sem o branco ("(11)3333-4444") volta com os dígitos no lugar.
    void fixoGravadoSemOBranco()
    {
        AmbienteTeste amb;
        Encerramentos fim;
        gravarEmpresa(amb, "1", "(11)3333-4444");
        Janela j;
        QCOMPARE(j.edt("edt_Telefone")->displayText(), QStringLiteral("(11) 3333-4444"));
    }
};

REGISTRAR_TESTE(TesteEmpresa)
REGISTRAR_TESTE(TesteEmpresaConsultaETelefone)
#include "tst_empresa.moc"
