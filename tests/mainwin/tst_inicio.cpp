// Início do programa: falhas do módulo sem login, Cancelar, login feito e erro que escapa.
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/u_Dialogos.h"
#include "core/u_Telas.h"
#include "mainwin/u_Inicializacao.h"
#include "mainwin/u_Principal.h"
#include "printing/u_ListaImpressoras.h"
#include "support/suporte.h"
#include "util/u_alicerce_com.h"

namespace {
OpcoesAmbiente semModulo()
{
    OpcoesAmbiente op;
    op.criarModulo = false;
    return op;
}

// Prepara um usuário com um módulo próprio, fechado antes do início.
void criarUsuario(AmbienteTeste& amb, const QString& login, const QString& senha)
{
    // QVERIFY returns only from this helper on failure, not from the calling test. The user row
    // stores the password as Crypt("C", senha), and clearing the dialog log keeps setup messages
    // out of the caller's checks.
    QVERIFY(amb.criarModulo());
    amb.exec("INSERT INTO USUARIOS (CDLOGIN, CDSENHA) VALUES (:L, :S)", {{"L", login}, {"S", Crypt("C", senha)}});
    amb.dialogos().limpar();
}
} // namespace

class TesteInicio : public QObject
{
    Q_OBJECT
private slots:
    // With a no-op registered under this key, the start-up path finds the screen but opens
    // nothing, so it adds no window or message to the counts.
    void initTestCase()
    {
        // a conferência da empresa não entra aqui (é de outra tela)
        RegistrarTela("ParametrosEmpresa.PrimeiroInicio", [](QWidget*) {});
    }

    void falhaDoModuloNaoMostraOLogin_data()
    {
        QTest::addColumn<QStringList>("config"); // vazio: sem Config.ini
        QTest::addColumn<QString>("mensagem");
        // Each row gives the Config.ini lines and the start of the single message expected; only
        // the prefix is compared because the full text may carry more detail.
        QTest::newRow("sem Config.ini") << QStringList() << "Arquivo de configuracao do banco de dados não encontrado";
        QTest::newRow("base que não existe") << QStringList{"[CONEXAO]", "StrCon=/nao/existe/BASE.FDB"}
                                             << "Arquivo de base de dados não existe no local : \n/nao/existe/BASE.FDB";
        // A [CONEXAO] section without StrCon still fails, but with the generic error prefix rather
        // than a file-specific one.
        QTest::newRow("sem StrCon") << QStringList{"[CONEXAO]"} << "Erro ocorrido : ";
    }
    void falhaDoModuloNaoMostraOLogin()
    {
        QFETCH(QStringList, config);
        QFETCH(QString, mensagem);
        OpcoesAmbiente op = semModulo();
        // Config.ini is written only when the row gives lines; an empty list leaves the file
        // absent, which is the first row's case.
        op.escreverConfig = !config.isEmpty();
        AmbienteTeste amb(op);
        if (!config.isEmpty())
            amb.escreverConfig(config);
        bool rodou = false;
        // The callback runs only after a successful start and login, and its return becomes the
        // result (see the 42 case). Here the result must be non-zero and the callback must never
        // run.
        QVERIFY(IniciarPrograma([&] {
                    rodou = true;
                    return 0;
                }) != 0);
        QVERIFY(!rodou);
        // Exactly one message, no dialog opened (so the login never appeared), and the global
        // ModuloDados left null.
        QCOMPARE(amb.dialogos().mensagens().size(), 1);
        QVERIFY(amb.dialogos().ultimaMensagem().startsWith(mensagem));
        QVERIFY(amb.dialogos().janelasAbertas().isEmpty());
        QVERIFY(!ModuloDados);
    }

    void cancelarOLogin()
    {
        AmbienteTeste amb(semModulo());
        criarUsuario(amb, "MARIA", "Segredo1");
        bool rodou = false;
        // The hook stands in for showing each dialog. Clicking Cancel sets the dialog's result,
        // which the hook returns as the dialog's outcome.
        amb.dialogos().aoAbrirJanela([](QDialog* j) {
            QTest::mouseClick(j->findChild<QPushButton*>("btn_cancelar"), Qt::LeftButton);
            return j->result();
        });
        // Cancelling is not an error: the result is 0, the callback is skipped, frm_Senha is the
        // only window opened and frm_Principal ends null.
        QCOMPARE(IniciarPrograma([&] {
                     rodou = true;
                     return 0;
                 }),
                 0);
        QVERIFY(!rodou);
        QCOMPARE(amb.dialogos().janelasAbertas(), QStringList{"frm_Senha"});
        QVERIFY(!frm_Principal);
    }

    void loginFeitoAbreAJanelaPrincipal()
    {
        AmbienteTeste amb(semModulo());
        criarUsuario(amb, "MARIA", "Segredo1");
        amb.dialogos().aoAbrirJanela([](QDialog* j) {
            // a janela principal e a das impressoras já existem, escondidas, enquanto o login está aberto
            if (!frm_Principal || frm_Principal->isVisible() || !frm_ListaImpressoras ||
                frm_ListaImpressoras->isVisible())
                return int(QDialog::Rejected);
            // The name is typed in lowercase although the row holds MARIA; the login must still
            // succeed and the bar must show the stored uppercase name.
            QTest::keyClicks(j->findChild<QLineEdit*>("edt_Usuario"), "maria");
            QTest::keyClicks(j->findChild<QLineEdit*>("edt_Senha"), "Segredo1");
            QTest::mouseClick(j->findChild<QPushButton*>("btn_ok"), Qt::LeftButton);
            return j->result();
        });
        QString usuarioNaBarra;
        bool visivel = false;
        // The callback samples the state while the program runs: the main window must be visible
        // and its second status panel already filled.
        const int codigo = IniciarPrograma([&] {
            visivel = frm_Principal && frm_Principal->isVisible();
            if (frm_Principal)
                usuarioNaBarra = frm_Principal->findChild<QLabel*>("BarraStatus_Painel2")->text();
            return 42;
        });
        QCOMPARE(codigo, 42);
        QVERIFY(visivel);
        QCOMPARE(usuarioNaBarra, QStringLiteral("Usuário : MARIA"));
        QCOMPARE(TituloDoPrograma(), QStringLiteral("Sistema para Ordem de Serviço e vendas"));
        // o nome de exibição do Qt iria para o fim do título de toda janela
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        // Once IniciarPrograma returns, both global window pointers are null again, and a normal
        // run shows no message at all.
        QVERIFY(!frm_Principal);
        QVERIFY(!frm_ListaImpressoras);
        QVERIFY(amb.dialogos().mensagens().isEmpty());
    }

    void erroQueEscapa()
    {
        AmbienteTeste amb(semModulo());
        criarUsuario(amb, "MARIA", "Segredo1");
        // Accepting every dialog is enough to reach the callback here, which then throws.
        amb.dialogos().aoAbrirJanela([](QDialog*) { return int(QDialog::Accepted); });
        // The EErroBanco thrown from the callback must not escape. It must end as one "Erro : "
        // message and a non-zero result.
        const int codigo = IniciarPrograma([]() -> int { throw EErroBanco("conexão perdida"); });
        QVERIFY(codigo != 0);
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Erro : conexão perdida"});
    }
};

REGISTRAR_TESTE(TesteInicio)
#include "tst_inicio.moc"
