// Cada janela do programa numa tela de 1366x768 com a barra de tarefas (sobram 1366x728): a
// moldura e todo controle visível cabem na área útil, em cada estado da janela.
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <qpa/qwindowsysteminterface.h>

#include "access/u_ADMIN.h"
#include "access/u_Alterar_Senha.h"
#include "access/u_CadUsuariosSistema.h"
#include "access/u_Lista_Usuarios.h"
#include "access/u_Senha.h"
#include "company/u_CadParametrosdaEmpresa.h"
#include "core/u_CaixaPesquisa.h"
#include "core/u_Relogio.h"
#include "core/u_Telas.h"
#include "customers/u_AtualizaDadosCliente.h"
#include "customers/u_CadCliente.h"
#include "customers/u_Ficha_do_Cliente.h"
#include "mainwin/u_Estilos.h"
#include "mainwin/u_Principal.h"
#include "printing/u_Filtro_Relatorios.h"
#include "printing/u_ListaImpressoras.h"
#include "purchasing/u_CadPedidodeCompra.h"
#include "purchasing/u_ListaFornecedores.h"
#include "purchasing/u_Lista_Pedido_Compras.h"
#include "purchasing/u_cadFornecedor.h"
#include "sales/u_Alterar_qtde_e_valor_na_venda.h"
#include "sales/u_CadVendas.h"
#include "sales/u_Lista_Vendas.h"
#include "serviceorders/u_CadCheckList.h"
#include "serviceorders/u_CadCheckList_Entrada_OS.h"
#include "serviceorders/u_CadOrdemdeServico.h"
#include "serviceorders/u_CadServicos.h"
#include "serviceorders/u_Desenha_PIN.h"
#include "serviceorders/u_ListaOrdensdeServico.h"
#include "stock/u_CadProdutos.h"
#include "stock/u_cad_Entrada_produto.h"
#include "support/suporte.h"

namespace {

// Both rectangles are pushed onto the primary screen in initTestCase and checked there with
// QCOMPARE; kAreaUtil is also the box that the window, its frame and every visible control are
// measured against in problemasDeTamanho.
const QRect kTela(0, 0, 1366, 768);
const QRect kAreaUtil(0, 0, 1366, 728); // a barra de tarefas leva 40 px embaixo
// A moldura que o gerenciador de janelas põe em volta (a plataforma offscreen não tem nenhuma).
const QMargins kMoldura(4, 30, 4, 4);

// O que não cabe na área útil: a janela, a moldura e cada controle visível, inclusive os cortados
// pelo próprio pai (um campo além da borda do seu quadro não aparece).
QStringList problemasDeTamanho(QWidget* janela)
{
    // Each entry is one readable problem; an empty list means the window fits, and callers join
    // the entries with "; " into the failure message.
    QStringList problemas;
    QRect quadro = janela->frameGeometry();
    // When frameGeometry equals geometry, the platform drew no frame, so kMoldura is added by
    // hand. For example, a 1366x700 window becomes 1374x734 and fails on both width and height.
    if (quadro == janela->geometry())
        quadro = quadro.marginsAdded(kMoldura);
    // Only the size of the frame is checked here; the position is checked next, against the client
    // geometry and not the frame.
    if (quadro.width() > kAreaUtil.width() || quadro.height() > kAreaUtil.height())
        problemas << QStringLiteral("com a moldura a janela mede %1x%2").arg(quadro.width()).arg(quadro.height());
    // The client geometry must lie wholly inside the work area: a window at y=0 that is 728 px
    // tall passes, but the same window at y=10 fails.
    if (!kAreaUtil.contains(janela->geometry()))
        problemas << QStringLiteral("janela em (%1,%2) %3x%4")
                         .arg(janela->x())
                         .arg(janela->y())
                         .arg(janela->width())
                         .arg(janela->height());
    // This is the window rectangle in its own coordinates, with its origin at 0,0, so it compares
    // directly with the rectangles that mapTo gives.
    const QRect dentro = janela->rect();
    // findChildren searches recursively, so nested controls are visited as well as direct
    // children.
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        // Hidden widgets are skipped, along with widgets that are windows themselves (dialogs,
        // popups) and widgets whose top-level window is another one.
        if (!w->isVisible() || w->isWindow() || w->window() != janela)
            continue;
        // o conteúdo das grades rola: só a própria grade precisa caber
        bool rolavel = false;
        // The walk starts at the parent and stops before the window itself. The grid is still
        // measured, because only its descendants have a scroll-area ancestor.
        for (QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
            rolavel = rolavel || qobject_cast<QAbstractScrollArea*>(p);
        // Widgets inside a scroll area are skipped, and so are names starting with "qt_", the
        // prefix Qt gives its own helper widgets.
        if (rolavel || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // The same widget is taken twice: in window coordinates for the "sai da janela" test, and
        // in screen coordinates for the work-area test.
        const QRect naJanela(w->mapTo(janela, QPoint(0, 0)), w->size());
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        // Unnamed widgets are reported by their class name, so two unnamed buttons give the same
        // text.
        const QString nome =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        // The else-if chain reports only the first problem found for each widget, in this order:
        // outside the window, outside the work area, clipped by its parent, squeezed. "Squeezed"
        // means below half the minimumSizeHint in either direction: with a hint of 80x24, a width
        // under 40 or a height under 12 fails.
        if (!dentro.contains(naJanela))
            problemas << QStringLiteral("%1 sai da janela").arg(nome);
        else if (!kAreaUtil.contains(global))
            problemas << QStringLiteral("%1 fora da área útil").arg(nome);
        else if (w->parentWidget() && !w->parentWidget()->rect().contains(w->geometry()))
            problemas << QStringLiteral("%1 cortado pelo quadro").arg(nome);
        else if (w->width() < w->minimumSizeHint().width() / 2 || w->height() < w->minimumSizeHint().height() / 2)
            problemas << QStringLiteral("%1 espremido (%2x%3)").arg(nome).arg(w->width()).arg(w->height());
    }
    // The list holds the window-level problems first, then the per-widget ones in findChildren
    // order.
    return problemas;
}

// Uma janela preparada num estado; 'depois' roda com ela já visível.
struct TCaso
{
    // Receives the environment of the current row, so a factory can write rows to the database
    // before it builds the form.
    std::function<std::unique_ptr<QWidget>(AmbienteTeste&)> criar;
    // May be null; cabeNaTela calls it only when it is set.
    std::function<void(QWidget*, AmbienteTeste&)> depois;
};

// Looks up a descendant by objectName and type. A missing control ends the whole test run through
// qFatal, not only the current row.
template <typename T> T* filho(QWidget* janela, const char* nome)
{
    T* w = janela->findChild<T*>(QString::fromLatin1(nome));
    if (!w)
        qFatal("sem o controle %s", nome);
    return w;
}

void clicar(QWidget* janela, const char* nome)
{
    // QAbstractButton::click emits the same pressed, released and clicked signals as a mouse
    // click, so the form's own handler runs.
    filho<QAbstractButton>(janela, nome)->click();
}

// Uma OS de duas linhas gravada direto pelo módulo, com o status dado.
void gravarOS(AmbienteTeste& amb, int nros, const QString& status)
{
    // Writes, in order, one client, one checklist entry, two services and then the OS itself, all
    // tied together by the number nros.
    auto* dm = amb.modulo();
    amb.exec("INSERT INTO CLIENTES (NOME, CELULAR) VALUES ('MARIA APARECIDA DOS SANTOS', '(11)91111-1111')");
    // The new client's key is taken as the highest CDCONTROLE, which matches only while no row
    // with a larger key already exists.
    const int cliente = amb.valor("SELECT MAX(CDCONTROLE) FROM CLIENTES").toInt();
    amb.exec("INSERT INTO CHECKLIST_ENTRADA_OS (NROS, ITEM) VALUES (:N, 'TELA')", {{"N", nros}});
    dm->GravarServicodaOS("TELA QUEBRADA", "TROCA DE TELA", 1234.5, "ADMIN", nros);
    dm->GravarServicodaOS("NAO CARREGA", "TROCA DO CONECTOR DE CARGA", 350, "ADMIN", nros);
    dm->GravarOS(nros, cliente, "01/03/2024", status, "C", "SAMSUNG", "GALAXY A32", "356789012345671",
                 "APARELHO COM CAPA", "S", "N", "S", "N", "N", "N", "N", "S", "N", "S", 0, "N", "", "", "", "", "ADMIN",
                 "1234", QByteArray());
}

// The number is always 501. Each row builds a new AmbienteTeste, so the number does not collide
// between rows.
std::unique_ptr<QWidget> osCarregada(AmbienteTeste& amb, const QString& status)
{
    gravarOS(amb, 501, status);
    auto os = std::make_unique<Tfrm_CadOrdemdeServico>();
    // The OS is loaded before show(), so the form is measured with the record already on screen.
    os->CarregarOS(501);
    return os;
}

// Carregada, "Alterar OS" e o status trocado como o usuário faz.
void alterarStatus(QWidget* janela, const QString& status)
{
    clicar(janela, "btn_AlterarOS");
    // setEditText changes the combo's text directly instead of picking an item from its list.
    filho<QComboBox>(janela, "cb_Status")->setEditText(status);
}

QMap<QString, TCaso>& casos()
{
    // The map is built on the first call, from cabeNaTela_data, and reused by every row
    // afterwards. QMap keeps its keys sorted, so rows run in alphabetical order.
    static QMap<QString, TCaso> lista;
    if (!lista.isEmpty())
        return lista;
    // Wraps a factory in a TCaso with no "depois" step.
    auto janela = [](auto fabrica) { return TCaso{fabrica, nullptr}; };

    lista[QStringLiteral("frm_Principal")] = janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Principal>(); });
    lista[QStringLiteral("frm_Senha")] = janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Senha>(); });
    lista[QStringLiteral("frm_ADMIN")] = janela([](AmbienteTeste&) { return std::make_unique<Tfrm_ADMIN>(); });
    lista[QStringLiteral("frm_Alterar_Senha")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Alterar_Senha>(); });
    lista[QStringLiteral("frm_Lista_Usuarios")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Lista_Usuarios>(); });
    lista[QStringLiteral("frm_Usuarios_Sistema")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Usuarios_Sistema>(); });
    lista[QStringLiteral("frm_Estilos")] = janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Estilos>(); });
    lista[QStringLiteral("frm_CadParametrosdaEmpresa")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_CadParametrosdaEmpresa>(); });
    // Produces one row per mode, such as "frm_CadCliente modo 2". The lambda captures modo by
    // value, so each factory keeps its own mode.
    for (int modo : {1, 2, 3})
        lista[QStringLiteral("frm_CadCliente modo %1").arg(modo)] = janela([modo](AmbienteTeste&) {
            auto frm = std::make_unique<Tfrm_CadCliente>();
            frm->setTag(modo);
            return frm;
        });
    lista[QStringLiteral("frm_Ficha_Do_Cliente")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Ficha_Do_Cliente>(); });
    lista[QStringLiteral("frm_AtualizaDadosCliente")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_AtualizaDadosCliente>(); });
    lista[QStringLiteral("frm_Filtro_para_relatorio")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Filtro_para_relatorio>(); });
    lista[QStringLiteral("frm_ListaImpressoras")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_ListaImpressoras>(); });
    for (int modo : {1, 2})
        lista[QStringLiteral("frm_CadPedidodeCompra modo %1").arg(modo)] = janela([modo](AmbienteTeste&) {
            auto frm = std::make_unique<Tfrm_CadPedidodeCompra>();
            frm->setTag(modo);
            return frm;
        });
    lista[QStringLiteral("frm_Lista_Pedido_Compra")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Lista_Pedido_Compra>(); });
    lista[QStringLiteral("frm_Lista_fornecedores")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Lista_fornecedores>(); });
    lista[QStringLiteral("frm_CadFornecedor")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_CadFornecedor>(); });
    lista[QStringLiteral("frm_Alterar_qtde_e_valor")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Alterar_qtde_e_valor>(); });
    lista[QStringLiteral("frm_CadVendas")] = janela([](AmbienteTeste&) { return std::make_unique<Tfrm_CadVendas>(); });
    // The same form, plus a click on btnFechar once the window is visible.
    lista[QStringLiteral("frm_CadVendas fechamento")] = {
        [](AmbienteTeste&) { return std::make_unique<Tfrm_CadVendas>(); },
        [](QWidget* w, AmbienteTeste&) { clicar(w, "btnFechar"); }};
    lista[QStringLiteral("frm_Lista_Vendas")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Lista_Vendas>(); });
    lista[QStringLiteral("frm_CheckList")] = janela([](AmbienteTeste&) { return std::make_unique<Tfrm_CheckList>(); });
    // OS 501 must exist before this form is constructed, because its constructor receives the OS
    // number.
    lista[QStringLiteral("frm_CadChecklist_Entrada_OS")] = janela([](AmbienteTeste& amb) {
        gravarOS(amb, 501, QStringLiteral("Aberta"));
        return std::make_unique<Tfrm_CadChecklist_Entrada_OS>(501);
    });
    for (int modo : {1, 3})
        lista[QStringLiteral("frm_CadServicos modo %1").arg(modo)] = janela([modo](AmbienteTeste&) {
            auto frm = std::make_unique<Tfrm_CadServicos>();
            frm->setTag(modo);
            return frm;
        });
    lista[QStringLiteral("frm_Desenhar_PIN")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Desenhar_PIN>(); });
    lista[QStringLiteral("frm_ListaOrdensdeServico")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_ListaOrdensdeServico>(); });
    // The row names show the numeric values of the two enum constants.
    for (int modo : {Tfrm_CadProdutos::ModoNovo, Tfrm_CadProdutos::ModoEscolher})
        lista[QStringLiteral("frm_CadProdutos modo %1").arg(modo)] = janela([modo](AmbienteTeste&) {
            auto frm = std::make_unique<Tfrm_CadProdutos>();
            frm->setTag(modo);
            return frm;
        });
    lista[QStringLiteral("frm_Cad_entrada_produto")] =
        janela([](AmbienteTeste&) { return std::make_unique<Tfrm_Cad_entrada_produto>(); });

    // a ordem de serviço em cada estado
    auto os = [](AmbienteTeste&) { return std::make_unique<Tfrm_CadOrdemdeServico>(); };
    // A new form with no OS loaded and no step taken.
    lista[QStringLiteral("frm_CadOrdemdeServico aberta")] = janela(os);
    lista[QStringLiteral("frm_CadOrdemdeServico nova")] = {os,
                                                           [](QWidget* w, AmbienteTeste&) { clicar(w, "btn_NovaOS"); }};
    lista[QStringLiteral("frm_CadOrdemdeServico navegação")] =
        janela([](AmbienteTeste& amb) { return osCarregada(amb, QStringLiteral("Finalizada")); });
    // A loaded OS in "Em andamento" with edit mode turned on, so the controls for editing are the
    // ones measured.
    lista[QStringLiteral("frm_CadOrdemdeServico edição")] = {
        [](AmbienteTeste& amb) { return osCarregada(amb, QStringLiteral("Em andamento")); },
        [](QWidget* w, AmbienteTeste&) { clicar(w, "btn_AlterarOS"); }};
    lista[QStringLiteral("frm_CadOrdemdeServico Retirado pago")] = {
        [](AmbienteTeste& amb) { return osCarregada(amb, QStringLiteral("Finalizada")); },
        [](QWidget* w, AmbienteTeste&) {
            alterarStatus(w, QStringLiteral("Retirado"));
            filho<QCheckBox>(w, "cb_Pago")->setChecked(true);
        }};
    lista[QStringLiteral("frm_CadOrdemdeServico SEM REPARO")] = {
        [](AmbienteTeste& amb) { return osCarregada(amb, QStringLiteral("Finalizada")); },
        [](QWidget* w, AmbienteTeste&) { alterarStatus(w, QStringLiteral("SEM REPARO")); }};
    // Starts from an OS already marked "Retirado", turns on editing and checks "Pago" without
    // changing the status.
    lista[QStringLiteral("frm_CadOrdemdeServico Retorno")] = {
        [](AmbienteTeste& amb) { return osCarregada(amb, QStringLiteral("Retirado")); },
        [](QWidget* w, AmbienteTeste&) {
            clicar(w, "btn_AlterarOS");
            filho<QCheckBox>(w, "cb_Pago")->setChecked(true);
        }};
    lista[QStringLiteral("frm_CadOrdemdeServico funcionário")] = {
        os, [](QWidget* w, AmbienteTeste&) {
            // The double-click on lbl_Funcionario is the step under test. hidePopup then closes
            // the combo's list, if it opened, before measuring.
            QWidget* rotulo = filho<QWidget>(w, "lbl_Funcionario");
            QTest::mouseDClick(rotulo, Qt::LeftButton);
            filho<QComboBox>(w, "cb_Funcionario")->hidePopup();
        }};
    return lista;
}

} // namespace

class TesteTamanhoJanelas : public QObject
{
    Q_OBJECT

    QRect m_geometriaAntes;
    // Together with m_geometriaAntes, this keeps the screen's real geometry so cleanupTestCase can
    // put it back.
    QRect m_areaAntes;

private slots:
    void initTestCase()
    {
        QScreen* tela = QGuiApplication::primaryScreen();
        m_geometriaAntes = tela->geometry();
        m_areaAntes = tela->availableGeometry();
        // This uses Qt's private platform interface to pretend the screen is 1366x768 with a 40 px
        // taskbar.
        QWindowSystemInterface::handleScreenGeometryChange(tela, kTela, kAreaUtil);
        // Flushing applies the screen change right away, so the QCOMPAREs below already see the
        // new geometry.
        QWindowSystemInterface::flushWindowSystemEvents();
        QCOMPARE(tela->geometry(), kTela);
        QCOMPARE(tela->availableGeometry(), kAreaUtil);
        // Pins the clock to one fixed moment before any window is built.
        FixarRelogio(QDateTime(QDate(2024, 3, 15), QTime(10, 42)));
    }
    void cleanupTestCase()
    {
        QScreen* tela = QGuiApplication::primaryScreen();
        // Restores the geometry saved in initTestCase, so later test classes in the same process
        // see the original screen.
        QWindowSystemInterface::handleScreenGeometryChange(tela, m_geometriaAntes, m_areaAntes);
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    void cabeNaTela_data()
    {
        QTest::addColumn<QString>("caso");
        // Adds one row per case name, with the name itself as the row's data.
        for (const QString& nome : casos().keys())
            QTest::newRow(qPrintable(nome)) << nome;
    }
    void cabeNaTela()
    {
        QFETCH(QString, caso);
        // Declared before janela, so the window is destroyed before its environment.
        AmbienteTeste amb;
        amb.modulo()->vp_usuario_conectado = QStringLiteral("ADMIN");
        // The name always exists in the map, because every row comes from casos().keys().
        const TCaso& c = casos()[caso];
        std::unique_ptr<QWidget> janela = c.criar(amb);
        janela->show();
        // Waiting until the window is exposed lets the window manager and layouts give it its real
        // size before "depois" runs.
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        if (c.depois)
            c.depois(janela.get(), amb);
        // Lets layout changes caused by "depois" (panels shown or hidden) settle before measuring.
        QCoreApplication::processEvents();
        const QStringList problemas = problemasDeTamanho(janela.get());
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral("; "))));
        janela->close();
    }

    // Quadros que aparecem e somem (valor devolvido, retorno, pagamento) não empurram os outros: um
    // clique mirado em "Ok" ou num botão da barra acerta o mesmo lugar em qualquer estado.
    void ordemDeServicoNaoMexeOsControles_data()
    {
        // Each row names one action taken on a loaded OS.
        QTest::addColumn<QString>("passo");
        for (const char* passo :
             {"Alterar OS", "SEM REPARO", "Retirado e PAGO ?", "Retorno marcado", "Nova OS", "Cancelar OS"})
            QTest::newRow(passo) << QString::fromUtf8(passo);
    }
    void ordemDeServicoNaoMexeOsControles()
    {
        QFETCH(QString, passo);
        AmbienteTeste amb;
        amb.modulo()->vp_usuario_conectado = QStringLiteral("ADMIN");
        // Every row starts from the same OS 501 with status "Aberta".
        std::unique_ptr<QWidget> janela = osCarregada(amb, QStringLiteral("Aberta"));
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        // Records, in window coordinates, the window size, the four panels, and each named,
        // visible, non-"qt_" control inside them. These are the places a click would aim at.
        auto posicoes = [&janela] {
            QMap<QString, QRect> mapa;
            // The window is stored at the origin, so only its size is compared and not where it
            // sits on screen.
            mapa[QStringLiteral("janela")] = QRect(QPoint(), janela->size());
            for (const char* area : {"pn_BarraFerramentas", "pn_EntradaServico", "gb_Servicos", "pn_Cabecalho"}) {
                QWidget* quadro = filho<QWidget>(janela.get(), area);
                mapa[QString::fromLatin1(area)] = QRect(quadro->mapTo(janela.get(), QPoint()), quadro->size());
                for (QWidget* w : quadro->findChildren<QWidget*>())
                    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
                        !w->isWindow() && w->isVisible())
                        mapa[w->objectName()] = QRect(w->mapTo(janela.get(), QPoint()), w->size());
            }
            return mapa;
        };
        // The first snapshot is taken only after the initial layout has settled; otherwise the
        // first layout pass would count as movement.
        QCoreApplication::processEvents();
        const QMap<QString, QRect> antes = posicoes();
        // osCarregada always builds a Tfrm_CadOrdemdeServico, so the cast matches the real type.
        auto* os = static_cast<Tfrm_CadOrdemdeServico*>(janela.get());
        if (passo == QLatin1String("Nova OS")) {
            // The slots are called directly instead of clicking the buttons.
            os->btn_NovaOSClick();
        } else if (passo == QLatin1String("Cancelar OS")) {
            os->btn_AlterarOSClick();
            os->btn_CancelarOSClick();
        } else {
            os->btn_AlterarOSClick();
            if (passo == QLatin1String("SEM REPARO"))
                filho<QComboBox>(os, "cb_Status")->setEditText(QStringLiteral("SEM REPARO"));
            if (passo == QLatin1String("Retirado e PAGO ?")) {
                filho<QComboBox>(os, "cb_Status")->setEditText(QStringLiteral("Retirado"));
                filho<QCheckBox>(os, "cb_Pago")->setChecked(true);
            }
            if (passo == QLatin1String("Retorno marcado")) {
                filho<QComboBox>(os, "cb_Status")->setEditText(QStringLiteral("Finalizada"));
                // gb_Retorno is shown by hand before cb_Retorno is checked, so the panel is
                // visible in the second snapshot.
                filho<QWidget>(os, "gb_Retorno")->show();
                filho<QCheckBox>(os, "cb_Retorno")->setChecked(true);
            }
        }
        QCoreApplication::processEvents();
        const QMap<QString, QRect> depois = posicoes();
        QStringList mudaram;
        // Only names present in both snapshots are compared: a control that appears or disappears
        // passes, while one that moves or resizes fails with a text such as "btn_X (10,20 80x24 ->
        // 10,50 80x24)".
        for (auto i = antes.cbegin(); i != antes.cend(); ++i)
            if (depois.contains(i.key()) && depois.value(i.key()) != i.value())
                mudaram << QStringLiteral("%1 (%2,%3 %4x%5 -> %6,%7 %8x%9)")
                               .arg(i.key())
                               .arg(i.value().x())
                               .arg(i.value().y())
                               .arg(i.value().width())
                               .arg(i.value().height())
                               .arg(depois.value(i.key()).x())
                               .arg(depois.value(i.key()).y())
                               .arg(depois.value(i.key()).width())
                               .arg(depois.value(i.key()).height());
        QVERIFY2(mudaram.isEmpty(), qPrintable(mudaram.join(QStringLiteral("; "))));
    }

    // Janelas abertas de outras: a busca de clientes da ordem de serviço.
    void pesquisaDeClienteCabe()
    {
        AmbienteTeste amb;
        amb.modulo()->vp_usuario_conectado = QStringLiteral("ADMIN");
        Tfrm_CadOrdemdeServico os;
        os.show();
        QVERIFY(QTest::qWaitForWindowExposed(&os));
        // The search runs from a new OS, with no OS loaded.
        os.btn_NovaOSClick();
        QStringList problemas;
        bool abriu = false;
        // The hook measures the dialog as soon as it opens and returns Rejected as its result, so
        // the search ends without choosing a client.
        amb.dialogos().aoAbrirJanela([&](QDialog* d) {
            abriu = true;
            problemas = problemasDeTamanho(d);
            return int(QDialog::Rejected);
        });
        // Starts the client search from the LCD_Cliente box, which opens the dialog that the hook
        // intercepts.
        filho<TCaixaPesquisa>(&os, "LCD_Cliente")->pesquisar();
        // Without this check, a dialog that never opened would leave problemas empty and the test
        // would pass.
        QVERIFY(abriu);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral("; "))));
    }
};

REGISTRAR_TESTE(TesteTamanhoJanelas)
#include "tst_tamanho_janelas.moc"
