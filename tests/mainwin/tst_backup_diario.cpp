// O backup do dia: uma estação por dia, o aviso do login, a barra de status e "Fazer backup agora".
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>

#include "core/u_BackupDiario.h"
#include "core/u_Relogio.h"
#include "mainwin/u_Principal.h"
#include "support/suporte.h"

Q_DECLARE_METATYPE(TSituacaoBackup)

namespace {
const QDateTime kAgora(QDate(2026, 12, 6), QTime(8, 30));

TSituacaoBackup situacao(const QDateTime& verificado, QChar ultima, const QDateTime& tentativa = QDateTime(),
                         const QString& mensagem = QString())
{
    TSituacaoBackup s;
    s.ultimoVerificado = verificado;
    s.ultimaSituacao = ultima;
    s.ultimaTentativa = tentativa;
    s.ultimaMensagem = mensagem;
    return s;
}

bool esperarBackup(Tfrm_Principal& janela)
{
    if (!janela.backup()->emAndamento())
        return true;
    QSignalSpy terminou(janela.backup(), &TBackupDiario::terminou);
    return terminou.wait(120000);
}
} // namespace

class TesteBackupDiario : public QObject
{
    Q_OBJECT
private slots:
    void avisoDoLogin_data()
    {
        QTest::addColumn<TSituacaoBackup>("s");
        QTest::addColumn<QString>("inicio"); // vazio: sem aviso
        const QDateTime falha(QDate(2026, 12, 5), QTime(9, 0));
        QTest::newRow("ontem, ok") << situacao(kAgora.addDays(-1), 'V') << "";
        QTest::newRow("dois dias, ok") << situacao(kAgora.addDays(-2), 'V') << "";
        QTest::newRow("três dias") << situacao(QDateTime(QDate(2026, 12, 3), QTime(23, 0)), 'V')
                                   << "O último backup verificado é de 03/12/2026.\n\n";
        QTest::newRow("ontem, mas o de hoje falhou")
            << situacao(kAgora.addDays(-1), 'F', falha, "sem espaço")
            << "O último backup verificado é de 05/12/2026. A última tentativa, em 05/12/2026 09:00, falhou: "
               "sem espaço\n\n";
        QTest::newRow("nenhum ainda, em andamento") << situacao(QDateTime(), 'A') << "";
        QTest::newRow("base nova") << situacao(QDateTime(), QChar()) << "";
        QTest::newRow("nenhum e falhou") << situacao(QDateTime(), 'F', falha, "x")
                                         << "Ainda não há nenhum backup verificado. A última tentativa";
    }
    void avisoDoLogin()
    {
        QFETCH(TSituacaoBackup, s);
        QFETCH(QString, inicio);
        const QString aviso = TBackupDiario::AvisoDoLogin(s, kAgora.date());
        if (inicio.isEmpty())
            QCOMPARE(aviso, QString());
        else
            QVERIFY2(aviso.startsWith(inicio), qPrintable(aviso));
    }

    // Duas estações na mesma base: só a primeira pega o dia; uma falha ou uma tentativa parada há
    // horas é retomada por uma só; no dia seguinte, de novo.
    void umBackupPorDia()
    {
        AmbienteTeste amb;
        FixarRelogio(kAgora);
        auto* a = amb.modulo();
        a->DefinirNomeDaEstacao("BALCAO-1");
        TModuloDados b;
        b.DefinirNomeDaEstacao("BALCAO-2");
        const int dia = a->ReservarBackupDoDia();
        QVERIFY(dia > 0);
        QCOMPARE(b.ReservarBackupDoDia(), 0);
        QCOMPARE(a->ReservarBackupDoDia(), 0); // a mesma estação também não faz dois

        a->ConcluirBackup(dia, false, QString(), "disco cheio");
        QCOMPARE(b.ReservarBackupDoDia(), dia); // a que falhou é refeita, por uma só
        QCOMPARE(a->ReservarBackupDoDia(), 0);
        QCOMPARE(amb.valor("SELECT ESTACAO FROM BACKUPS WHERE CDCONTROLE = :C", {{"C", dia}}).toString(),
                 QStringLiteral("BALCAO-2"));

        FixarRelogio(kAgora.addSecs(4 * 3600)); // a BALCAO-2 caiu no meio
        QCOMPARE(a->ReservarBackupDoDia(), dia);
        a->ConcluirBackup(dia, true, "/x/BASE.fbk", QString());
        QCOMPARE(a->ReservarBackupDoDia(), 0);

        const int manual = a->RegistrarBackupManual(); // o manual não ocupa o dia
        QVERIFY(manual > 0 && manual != dia);
        FixarRelogio(kAgora.addDays(1));
        QVERIFY(b.ReservarBackupDoDia() > 0);
        const TSituacaoBackup s = a->SituacaoDosBackups();
        QCOMPARE(s.ultimaSituacao, QChar('A'));
        QCOMPARE(s.ultimoVerificado, kAgora.addSecs(4 * 3600));
    }

    // No login: o aviso sai com o backup parado há 3 dias, e o do dia roda sem segurar a janela.
    void loginAvisaEFazOBackupDoDia()
    {
        AmbienteTeste amb;
        FixarRelogio(kAgora);
        amb.exec("INSERT INTO BACKUPS (DIA, ESTACAO, INICIO, FIM, SITUACAO, ARQUIVO) VALUES "
                 "('2026-12-03', 'BALCAO-1', '2026-12-03 08:00', '2026-12-03 08:01', 'V', '/x.fbk')");
        Tfrm_Principal janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto* painel = janela.findChild<QLabel*>("BarraStatus_Backup");
        QCOMPARE(painel->text(), QStringLiteral("Último backup: 03/12/2026"));
        QVERIFY(!janela.findChild<QLabel*>("BarraStatus_Senha")->isVisible());

        janela.AoEntrar();
        QVERIFY(amb.dialogos().ultimaMensagem().startsWith("O último backup verificado é de 03/12/2026."));
        QVERIFY(janela.backup()->emAndamento()); // voltou antes de o backup acabar
        QCOMPARE(painel->text(), QStringLiteral("Backup em andamento"));
        QVERIFY(esperarBackup(janela));
        QCOMPARE(painel->text(), QStringLiteral("Último backup: 06/12/2026"));
        const QStringList copias = CopiasVerificadas(amb.pastaTemporaria() + "/backups");
        QCOMPARE(copias.size(), 1);
        QCOMPARE(amb.valor("SELECT ARQUIVO FROM BACKUPS WHERE DIA = '2026-12-06' AND SITUACAO = 'V'").toString(),
                 copias.first());
        // o diário não abre caixa ao terminar (só a do aviso e a do cadastro da empresa, que está vazia)
        for (const QString& m : amb.dialogos().mensagens())
            QVERIFY2(!m.startsWith("Backup feito") && !m.startsWith("O backup"), qPrintable(m));
    }

    // "Fazer backup agora" em Configurações; a segunda pasta que falta é avisada.
    void fazerBackupAgora()
    {
        AmbienteTeste amb;
        const QString pasta = amb.pastaTemporaria() + "/meus_backups";
        amb.escreverConfig({"[CONEXAO]", "StrCon=" + amb.caminhoBase(), "[BACKUP]", "Pasta=" + pasta,
                            "Copia=" + amb.pastaTemporaria() + "/pendrive"});
        QVERIFY(amb.criarModulo());
        Tfrm_Principal janela;
        janela.show();
        auto* acao = janela.findChild<QAction*>("FazerBackupAgora1");
        QVERIFY(acao);
        QVERIFY(janela.findChild<QMenu*>("Configuracoes1")->actions().contains(acao));
        acao->trigger();
        QVERIFY(esperarBackup(janela));
        const QStringList copias = CopiasVerificadas(pasta);
        QCOMPARE(copias.size(), 1);
        const QString texto = amb.dialogos().ultimaMensagem();
        QVERIFY2(texto.startsWith("Backup feito e verificado:\n" + copias.first()), qPrintable(texto));
        QVERIFY(texto.contains("A pasta da segunda cópia ("));
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM BACKUPS WHERE DIA IS NULL AND SITUACAO = 'V'").toInt(), 1);
    }

    void avisoDaSenhaPadrao()
    {
        AmbienteTeste amb;
        amb.modulo()->vp_senha_padrao = true;
        Tfrm_Principal janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto* senha = janela.findChild<QLabel*>("BarraStatus_Senha");
        QVERIFY(senha->isVisible());
        QCOMPARE(senha->text(), QStringLiteral("Conexão com a senha padrão — veja o README"));
    }
};
REGISTRAR_TESTE(TesteBackupDiario)
#include "tst_backup_diario.moc"
