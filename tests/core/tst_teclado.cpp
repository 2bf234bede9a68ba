// Regras de teclado do programa inteiro (Enter no botão, Enter e setas andando pelos campos, tecla
// segura que abriu uma janela), a posição das janelas na tela e as recusas da própria base.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "core/u_Janelas.h"
#include "core/u_Teclado.h"
#include "support/suporte.h"

namespace {

// Uma janela com três campos, uma lista suspensa, uma grade e dois botões, nessa ordem.
struct JanelaDeCampos
{
    JanelaDeCampos()
    {
        auto* lay = new QVBoxLayout(&janela);
        for (const char* nome : {"a", "b", "c"}) {
            auto* campo = new QLineEdit(&janela);
            campo->setObjectName(QLatin1String(nome));
            lay->addWidget(campo);
        }
        lista = new QComboBox(&janela);
        lista->setObjectName(QStringLiteral("lista"));
        lista->addItems({QStringLiteral("UM"), QStringLiteral("DOIS"), QStringLiteral("TRES")});
        lay->addWidget(lista);
        grade = new QTableWidget(3, 1, &janela);
        grade->setObjectName(QStringLiteral("grade"));
        lay->addWidget(grade);
        botao = new QPushButton(QStringLiteral("Gravar"), &janela);
        botao->setObjectName(QStringLiteral("botao"));
        botao->setAutoDefault(false);
        lay->addWidget(botao);
        figura = new QToolButton(&janela);
        figura->setObjectName(QStringLiteral("figura"));
        figura->setFocusPolicy(Qt::StrongFocus);
        lay->addWidget(figura);
        janela.show();
        QApplication::setActiveWindow(&janela);
        if (!QTest::qWaitForWindowActive(&janela))
            qWarning("janela de campos não ficou ativa");
    }
    QWidget* w(const QString& nome) const { return janela.findChild<QWidget*>(nome); }
    static QString foco()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    QDialog janela;
    QComboBox* lista = nullptr;
    QTableWidget* grade = nullptr;
    QPushButton* botao = nullptr;
    QToolButton* figura = nullptr;
};

// Tecla repetida pelo teclado (segurada), pelo mesmo caminho do QTest::keyClick.
void repetir(QWidget* alvo, Qt::Key tecla)
{
    QTest::simulateEvent(alvo, true, tecla, Qt::NoModifier, QString(), true);
}
void soltar(QWidget* alvo, Qt::Key tecla)
{
    QTest::simulateEvent(alvo, false, tecla, Qt::NoModifier, QString(), false);
}

// Conta as teclas (e os pedidos de atalho delas) que chegam ao controle.
class TContadorDeTecla : public QObject
{
public:
    TContadorDeTecla(int tecla, int* contagem) : m_tecla(tecla), m_contagem(contagem) {}
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if ((evento->type() == QEvent::KeyPress || evento->type() == QEvent::ShortcutOverride) &&
            static_cast<QKeyEvent*>(evento)->key() == m_tecla)
            ++*m_contagem;
        return false;
    }

private:
    int m_tecla;
    int* m_contagem;
};

} // namespace

class TesteTeclado : public QObject
{
    Q_OBJECT
private slots:
    // A aplicação nasce com as regras: nenhuma tela precisa ter sido aberta antes.
    void instaladasQuandoAAplicacaoNasce() { QVERIFY(MudarComEnterInstalado()); }

    void enterESetasAndamPelosCampos_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("fim");
        QTest::newRow("Enter no campo") << "a" << int(Qt::Key_Return) << "b";
        QTest::newRow("Enter do teclado numérico") << "b" << int(Qt::Key_Enter) << "c";
        QTest::newRow("seta para baixo") << "a" << int(Qt::Key_Down) << "b";
        QTest::newRow("seta para cima") << "c" << int(Qt::Key_Up) << "b";
        QTest::newRow("Enter na lista suspensa") << "lista" << int(Qt::Key_Return) << "grade";
        // nas grades e listas as setas escolhem a linha ou o item
        QTest::newRow("seta na lista suspensa") << "lista" << int(Qt::Key_Down) << "lista";
        QTest::newRow("seta na grade") << "grade" << int(Qt::Key_Down) << "grade";
    }
    void enterESetasAndamPelosCampos()
    {
        QFETCH(QString, inicio);
        QFETCH(int, tecla);
        QFETCH(QString, fim);
        JanelaDeCampos j;
        j.grade->setCurrentCell(0, 0);
        j.w(inicio)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla));
        QCOMPARE(JanelaDeCampos::foco(), fim);
        if (inicio == "lista" && tecla == Qt::Key_Down)
            QCOMPARE(j.lista->currentText(), QStringLiteral("DOIS"));
        if (inicio == "grade")
            QCOMPARE(j.grade->currentRow(), 1);
    }

    void enterApertaOBotao_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::newRow("botão comum") << "botao";
        QTest::newRow("botão de figura") << "figura";
    }
    void enterApertaOBotao()
    {
        QFETCH(QString, botao);
        JanelaDeCampos j;
        auto* b = static_cast<QAbstractButton*>(j.w(botao));
        QSignalSpy cliques(b, &QAbstractButton::clicked);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(cliques.count(), 1);
        QCOMPARE(JanelaDeCampos::foco(), botao); // apertou, não andou
        // segurado, o Enter não aperta de novo
        repetir(b, Qt::Key_Return);
        repetir(b, Qt::Key_Return);
        QCOMPARE(cliques.count(), 1);
        // solto e apertado de novo (o Enter do teclado numérico também), aperta
        soltar(b, Qt::Key_Return);
        QTest::keyClick(b, Qt::Key_Enter);
        QCOMPARE(cliques.count(), 2);
    }

    // F3 segurado abre a janela uma vez e as repetições não chegam à janela aberta (nem ao F3
    // dela); solta e apertada de novo, a tecla vale ali.
    void teclaSeguraNaoAgeNaJanelaQueAbriu()
    {
        QWidget principal;
        auto* abrir = new QAction(&principal);
        abrir->setShortcut(Qt::Key_F3);
        abrir->setAutoRepeat(false);
        principal.addAction(abrir);
        principal.show();
        QApplication::setActiveWindow(&principal);
        QVERIFY(QTest::qWaitForWindowActive(&principal));

        int aberturas = 0;
        QVector<int> chegaram; // F3 que chegaram ao campo da janela aberta, depois de cada passo
        QObject::connect(abrir, &QAction::triggered, &principal, [&] {
            ++aberturas;
            QDialog janela(&principal);
            auto* campo = new QLineEdit(&janela);
            int f3 = 0;
            TContadorDeTecla contador(Qt::Key_F3, &f3);
            campo->installEventFilter(&contador);
            QTimer::singleShot(0, &janela, [&] {
                auto fechar = qScopeGuard([&janela] { janela.accept(); }); // mesmo se uma conferência falhar
                QVERIFY(QTest::qWaitForWindowActive(&janela));
                campo->setFocus();
                repetir(campo, Qt::Key_F3);
                repetir(campo, Qt::Key_F3);
                chegaram << f3;
                soltar(campo, Qt::Key_F3);
                QTest::keyPress(campo, Qt::Key_F3);
                chegaram << f3;
            });
            janela.exec();
        });
        QTest::keyPress(&principal, Qt::Key_F3);
        QCOMPARE(aberturas, 1);
        QCOMPARE(chegaram.size(), 2);
        QCOMPARE(chegaram[0], 0);
        QVERIFY(chegaram[1] > 0);
    }

    // As janelas ditas centralizadas ficam no meio da área livre, pela moldura, seja onde estiver
    // a janela que as abriu; a principal fica com a moldura no canto.
    void centralizarEPorNoCanto()
    {
        QWidget pai;
        pai.resize(200, 100);
        pai.show();
        PorNoCantoDaTela(&pai);
        QVERIFY(QTest::qWaitForWindowExposed(&pai));
        const QRect area = pai.screen()->availableGeometry();
        QTRY_COMPARE(pai.frameGeometry().topLeft(), area.topLeft());

        QDialog filha(&pai);
        filha.resize(300, 200);
        CentralizarAoMostrar(&filha);
        filha.show();
        QVERIFY(QTest::qWaitForWindowExposed(&filha));
        QTRY_VERIFY((filha.frameGeometry().center() - area.center()).manhattanLength() <= 2);
    }
};

//==================================================================================================

namespace {
// As exceções do esquema, com a frase de cada uma, como db/schema.sql as cria.
QVector<QPair<QString, QString>> excecoesDoEsquema()
{
    QFile arquivo(AmbienteTeste::pastaFontes() + QStringLiteral("/db/schema.sql"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(arquivo.readAll());
    static const QRegularExpression kExcecao(QStringLiteral("CREATE EXCEPTION (\\w+) '([^']*)';"));
    QVector<QPair<QString, QString>> excecoes;
    for (auto it = kExcecao.globalMatch(texto); it.hasNext();) {
        const auto achado = it.next();
        excecoes.append({achado.captured(1), achado.captured(2)});
    }
    return excecoes;
}
} // namespace

class TesteRecusasDoBanco : public QObject
{
    Q_OBJECT
private slots:
    // Cada exceção do esquema chega como a sua frase e nada mais.
    void cadaExcecaoDoEsquema_data()
    {
        QTest::addColumn<QString>("excecao");
        QTest::addColumn<QString>("frase");
        const auto excecoes = excecoesDoEsquema();
        QVERIFY(!excecoes.isEmpty());
        for (const auto& e : excecoes)
            QTest::newRow(qPrintable(e.first)) << e.first << e.second;
    }
    void cadaExcecaoDoEsquema()
    {
        QFETCH(QString, excecao);
        QFETCH(QString, frase);
        AmbienteTeste amb;
        try {
            // o nome vem do próprio esquema, não de quem digita
            amb.exec(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION %1; END").arg(excecao));
            QFAIL("a base não recusou");
        } catch (const ERecusaDoBanco& recusa) {
            QCOMPARE(QString::fromUtf8(recusa.what()), frase);
            QCOMPARE(recusa.codigoSql, -836);
        }
    }

    // Pelos caminhos do programa: a exclusão de uma venda paga e de uma linha dela.
    void recusasDaVendaPaga_data()
    {
        QTest::addColumn<bool>("soALinha");
        QTest::newRow("a venda") << false;
        QTest::newRow("uma linha") << true;
    }
    void recusasDaVendaPaga()
    {
        QFETCH(bool, soALinha);
        AmbienteTeste amb;
        amb.exec("INSERT INTO ESTOQUE (PRODUTO, UN, QTDE_ATUAL, VALOR_VENDA) VALUES ('CAPA', 'UN', 5, 10)");
        amb.exec("INSERT INTO CLIENTES (NOME) VALUES ('JOAO')");
        const int p = amb.valor("SELECT MAX(CDCONTROLE) FROM ESTOQUE").toInt();
        const int c = amb.valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
        ModuloDados->Gravar_Itens_da_Venda(1, p, 10, 1);
        ModuloDados->Gravar_Venda(1, QDate(2026, 12, 11), "JOAO", c, "PRAZO", 0);
        amb.exec("UPDATE RECEBER SET VALOR_PAGO = 5 WHERE NRVENDA = 1");
        const int linha = amb.valor("SELECT MAX(CDCONTROLE) FROM ITENS_VENDA").toInt();
        try {
            if (soALinha)
                ModuloDados->ExcluirItemDaVenda(linha);
            else
                ModuloDados->ExcluirVenda(1);
            QFAIL("a base não recusou");
        } catch (const ERecusaDoBanco& recusa) {
            QCOMPARE(QString::fromUtf8(recusa.what()),
                     QStringLiteral("Venda com pagamento recebido não pode ser excluída"));
        }
        QCOMPARE(amb.valor("SELECT COUNT(*) FROM ITENS_VENDA").toInt(), 1);
    }

    // O erro que escapa de um evento aparece só com a frase, como aviso.
    void chegaAoUsuarioSoAFrase()
    {
        AmbienteTeste amb;
        QPushButton botao;
        QObject::connect(&botao, &QPushButton::clicked, [] {
            ModuloDados->Executar({QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_VENDA_COM_PAGAMENTO; END")});
        });
        botao.show();
        QTest::mouseClick(&botao, Qt::LeftButton);
        QCOMPARE(amb.dialogos().mensagens(), QStringList{"Venda com pagamento recebido não pode ser excluída"});
        QCOMPARE(amb.dialogos().icones(), QStringList{"aviso"});
    }

    // Outro erro do banco continua com o texto do motor (nada de frase inventada).
    void outroErroFicaComOTexto()
    {
        AmbienteTeste amb;
        QVERIFY_THROWS_EXCEPTION(EErroBanco, amb.exec("INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)"));
        try {
            amb.exec("INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)");
        } catch (const ERecusaDoBanco&) {
            QFAIL("virou recusa");
        } catch (const EErroBanco& erro) {
            QVERIFY(QString::fromUtf8(erro.what()).contains("TABELA_QUE_NAO_EXISTE"));
        }
    }
};

REGISTRAR_TESTE(TesteTeclado)
REGISTRAR_TESTE(TesteRecusasDoBanco)
#include "tst_teclado.moc"
