// Títulos exatos: o que cada janela e caixa mostra na barra de título, lido do servidor X depois do
// início do programa (login feito), sem nada acrescentado. E o ícone e a classe que o gerenciador de
// janelas usa para ligar as janelas ao atalho do menu.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "access/u_ADMIN.h"
#include "access/u_Alterar_Senha.h"
#include "access/u_CadUsuariosSistema.h"
#include "access/u_Lista_Usuarios.h"
#include "access/u_Senha.h"
#include "company/u_CadParametrosdaEmpresa.h"
#include "core/u_CaixaPesquisa.h"
#include "core/u_Dialogos.h"
#include "core/u_Telas.h"
#include "customers/u_AtualizaDadosCliente.h"
#include "customers/u_CadCliente.h"
#include "customers/u_Ficha_do_Cliente.h"
#include "mainwin/u_Estilos.h"
#include "mainwin/u_Inicializacao.h"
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
#include "textos_visiveis.h"
#include "titulo_no_x.h"
#include "util/u_alicerce_com.h"

namespace {

using TFabrica = std::function<std::unique_ptr<QWidget>()>;

// Each call of the returned factory default-constructs a new Janela, owned by the unique_ptr it
// returns.
template <class Janela> TFabrica Fabrica()
{
    return [] { return std::unique_ptr<QWidget>(new Janela); };
}

// Built once, on the first call. Every janelas_data row except frm_Principal must have a key here;
// an unknown key yields an empty std::function, whose call throws std::bad_function_call.
const QMap<QString, TFabrica>& Janelas()
{
    // The checklist window takes a constructor argument, so it gets its own lambda instead of
    // Fabrica.
    static const QMap<QString, TFabrica> janelas = {
        {"frm_Senha", Fabrica<Tfrm_Senha>()},
        {"frm_ADMIN", Fabrica<Tfrm_ADMIN>()},
        {"frm_Alterar_Senha", Fabrica<Tfrm_Alterar_Senha>()},
        {"frm_Lista_Usuarios", Fabrica<Tfrm_Lista_Usuarios>()},
        {"frm_Usuarios_Sistema", Fabrica<Tfrm_Usuarios_Sistema>()},
        {"frm_Estilos", Fabrica<Tfrm_Estilos>()},
        {"frm_CadCliente", Fabrica<Tfrm_CadCliente>()},
        {"frm_Ficha_Do_Cliente", Fabrica<Tfrm_Ficha_Do_Cliente>()},
        {"frm_AtualizaDadosCliente", Fabrica<Tfrm_AtualizaDadosCliente>()},
        {"frm_CadOrdemdeServico", Fabrica<Tfrm_CadOrdemdeServico>()},
        {"frm_ListaOrdensdeServico", Fabrica<Tfrm_ListaOrdensdeServico>()},
        {"frm_Desenhar_PIN", Fabrica<Tfrm_Desenhar_PIN>()},
        {"frm_CadServicos", Fabrica<Tfrm_CadServicos>()},
        {"frm_CheckList", Fabrica<Tfrm_CheckList>()},
        {"frm_CadChecklist_Entrada_OS", [] { return std::unique_ptr<QWidget>(new Tfrm_CadChecklist_Entrada_OS(0)); }},
        {"frm_CadVendas", Fabrica<Tfrm_CadVendas>()},
        {"frm_Lista_Vendas", Fabrica<Tfrm_Lista_Vendas>()},
        {"frm_Alterar_qtde_e_valor", Fabrica<Tfrm_Alterar_qtde_e_valor>()},
        {"frm_CadProdutos", Fabrica<Tfrm_CadProdutos>()},
        {"frm_Cad_entrada_produto", Fabrica<Tfrm_Cad_entrada_produto>()},
        {"frm_CadFornecedor", Fabrica<Tfrm_CadFornecedor>()},
        {"frm_Lista_fornecedores", Fabrica<Tfrm_Lista_fornecedores>()},
        {"frm_CadPedidodeCompra", Fabrica<Tfrm_CadPedidodeCompra>()},
        {"frm_Lista_Pedido_Compra", Fabrica<Tfrm_Lista_Pedido_Compra>()},
        {"frm_CadParametrosdaEmpresa", Fabrica<Tfrm_CadParametrosdaEmpresa>()},
        {"frm_ListaImpressoras", Fabrica<Tfrm_ListaImpressoras>()},
        {"frm_Filtro_para_relatorio", Fabrica<Tfrm_Filtro_para_relatorio>()},
    };
    return janelas;
}

// The environment does not create the module; ComOProgramaAberto creates it with criarModulo and
// checks the result.
OpcoesAmbiente SemModulo()
{
    OpcoesAmbiente op;
    op.criarModulo = false;
    return op;
}

// What Qt holds for a window next to what the X server holds, so the two can be compared.
struct TVisto
{
    QString titulo;     // windowTitle()
    QString tituloNoX;  // o que o gerenciador de janelas recebe
    QStringList classe; // WM_CLASS
    QList<int> icones;  // lados dos ícones da janela
};

// Waits until the window is exposed so its X properties are in place. On a timeout it only warns
// and reads anyway, so the later comparisons fail on whatever was read.
TVisto Ver(QWidget* janela)
{
    if (!QTest::qWaitForWindowExposed(janela))
        qWarning("janela não apareceu: %s", qPrintable(janela->objectName()));
    // Each field is read from X separately, through its own property request.
    return {janela->windowTitle(), TituloNoX(janela), ClasseNoX(janela), TamanhosDoIconeNoX(janela)};
}

} // namespace

// Checks what the window manager receives for each window and box (title, class, icons) while the
// real startup is running with a user logged in.
class TesteTitulos : public QObject
{
    Q_OBJECT

    // Roda o início do programa com login feito; 'comPrograma' age com o programa no ar (janela
    // principal à mostra) no lugar do laço de eventos.
    static void ComOProgramaAberto(const std::function<void(AmbienteTeste&)>& comPrograma)
    {
        // A user row is inserted with a Crypt-encoded password before startup, so that the login
        // window can accept it.
        AmbienteTeste amb(SemModulo());
        QVERIFY(amb.criarModulo());
        amb.exec("INSERT INTO USUARIOS (CDLOGIN, CDSENHA) VALUES ('MARIA', :S)", {{"S", Crypt("C", "Segredo1")}});
        // Answers the login window opened during IniciarPrograma: it types the user and password,
        // clicks OK and returns the dialog's result.
        amb.dialogos().aoAbrirJanela([](QDialog* j) {
            QTest::keyClicks(j->findChild<QLineEdit*>("edt_Usuario"), "maria");
            QTest::keyClicks(j->findChild<QLineEdit*>("edt_Senha"), "Segredo1");
            QTest::mouseClick(j->findChild<QPushButton*>("btn_ok"), Qt::LeftButton);
            return j->result();
        });
        bool rodou = false;
        // rodou is set only if the callback runs. If login fails, comPrograma never runs and the
        // check below fails.
        IniciarPrograma([&] {
            rodou = true;
            comPrograma(amb);
            return 0;
        });
        QVERIFY2(rodou, "o login não abriu o programa");
    }

private slots:
    void initTestCase()
    {
        // Fails the whole run unless Qt uses the xcb platform and holds an X connection, since
        // every title here is read from the X server.
        QVERIFY2(PlataformaX(), "rode sob X (ctest -R plataforma usa xvfb-run)");
        // a conferência da empresa vazia é de outra tela
        RegistrarTela("ParametrosEmpresa.PrimeiroInicio", [](QWidget*) {});
    }

    void janelas_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("titulo");
        // Suffix the windows closed with ESC carry in their titles; rows that add it must show it
        // exactly.
        const QString esc = QStringLiteral(" - [Pressione a tecla ESC para sair desta tela]");
        QTest::newRow("login") << "frm_Senha"
                               << "Acesso";
        QTest::newRow("administrador") << "frm_ADMIN"
                                       << "Administrador";
        QTest::newRow("alterar senha") << "frm_Alterar_Senha"
                                       << "Alterar senha";
        QTest::newRow("usuários") << "frm_Lista_Usuarios"
                                  << "Usuários";
        QTest::newRow("criação de usuário") << "frm_Usuarios_Sistema"
                                            << "Definição de acesso usuários";
        QTest::newRow("principal") << "frm_Principal"
                                   << "Ordem de Serviço [OS]";
        QTest::newRow("estilos") << "frm_Estilos"
                                 << "Estilos de Interface";
        QTest::newRow("clientes") << "frm_CadCliente"
                                  << "Cadastro do Cliente" + esc;
        QTest::newRow("ficha do cliente") << "frm_Ficha_Do_Cliente"
                                          << "FICHA DO CLIENTE";
        QTest::newRow("atualizar celular") << "frm_AtualizaDadosCliente"
                                           << "Atualizar dados do cliente";
        QTest::newRow("ordem de serviço") << "frm_CadOrdemdeServico"
                                          << "ORDEM DE SERVIÇO" + esc;
        QTest::newRow("lista de OS") << "frm_ListaOrdensdeServico"
                                     << "Lista de Ordens de Serviço" + esc;
        QTest::newRow("desenho do padrão") << "frm_Desenhar_PIN"
                                           << "Simbolo";
        QTest::newRow("serviços") << "frm_CadServicos"
                                  << "Cadastro de Serviços";
        QTest::newRow("checklist padrão") << "frm_CheckList"
                                          << "CHECK-LIST";
        QTest::newRow("checklist da OS") << "frm_CadChecklist_Entrada_OS"
                                         << "Checklist de entrada do aparelho";
        QTest::newRow("vendas") << "frm_CadVendas"
                                << "VENDAS" + esc;
        QTest::newRow("lista de vendas") << "frm_Lista_Vendas"
                                         << "Lista de Vendas";
        QTest::newRow("alteração da venda") << "frm_Alterar_qtde_e_valor"
                                            << "ALTERAÇÃO DA VENDA";
        QTest::newRow("produtos") << "frm_CadProdutos"
                                  << "Cadastro de Produtos - Estoque";
        QTest::newRow("entrada de estoque") << "frm_Cad_entrada_produto"
                                            << "Entrada";
        QTest::newRow("fornecedor") << "frm_CadFornecedor"
                                    << "Fornecedor";
        QTest::newRow("lista de fornecedores") << "frm_Lista_fornecedores"
                                               << "Fornecedores";
        QTest::newRow("pedido de compra") << "frm_CadPedidodeCompra"
                                          << "Pedido de Compra";
        QTest::newRow("lista de pedidos") << "frm_Lista_Pedido_Compra"
                                          << "Lista de Pedidos de Compra";
        QTest::newRow("empresa") << "frm_CadParametrosdaEmpresa"
                                 << "Parâmetros da Empresa";
        QTest::newRow("impressoras") << "frm_ListaImpressoras"
                                     << "Selecione a impressora desejada";
        QTest::newRow("filtro do relatório") << "frm_Filtro_para_relatorio"
                                             << "Filtro";
    }
    // frm_Principal is the running main window; any other window is built fresh from Janelas,
    // shown and read, then destroyed when w leaves the lambda, all while the program is running.
    void janelas()
    {
        QFETCH(QString, janela);
        QFETCH(QString, titulo);
        TVisto visto;
        ComOProgramaAberto([&](AmbienteTeste&) {
            if (janela == QLatin1String("frm_Principal")) {
                visto = Ver(frm_Principal);
                return;
            }
            std::unique_ptr<QWidget> w = Janelas().value(janela)();
            w->show();
            visto = Ver(w.get());
        });
        // Both titles must equal the expected text exactly, so the X server receives windowTitle
        // with nothing added.
        QCOMPARE(visto.titulo, titulo);
        QCOMPARE(visto.tituloNoX, titulo);
    }

    // Caixas que as telas abrem: a do Qt (entrada, mensagem) e a de pesquisa das caixas de busca.
    void caixas_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("entrada da busca de produtos") << "entrada"
                                                      << "Digite o nome do produto";
        QTest::newRow("mensagem com título") << "cpf"
                                             << "Atenção";
        QTest::newRow("mensagem sem título") << "mensagem"
                                             << "Sistema para Ordem de Serviço e vendas";
        QTest::newRow("pesquisa de cidades") << "pesquisa"
                                             << "Busca cidades";
    }
    // The "pesquisa" row goes through the environment's dialog handler, which sees the search box.
    // The other rows switch to real Qt boxes and read them through AoAbrirModal.
    void caixas()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, titulo);
        TVisto visto;
        bool viu = false;
        ComOProgramaAberto([&](AmbienteTeste& amb) {
            if (caixa == QLatin1String("pesquisa")) {
                Tfrm_CadCliente clientes;
                clientes.show();
                // Returns Rejected, so the search box closes without choosing a city.
                amb.dialogos().aoAbrirJanela([&](QDialog* d) {
                    viu = true;
                    visto = Ver(d);
                    return int(QDialog::Rejected);
                });
                // The clientes window must contain a search box named LCD_Cidades, or the lookup
                // returns null.
                clientes.findChild<TCaixaPesquisa*>("LCD_Cidades")->pesquisar();
                return;
            }
            // as caixas do Qt, de verdade
            InstalarDialogos(nullptr);
            AoAbrirModal([&](QWidget* d) { visto = Ver(d); }, &viu);
            if (caixa == QLatin1String("entrada")) {
                Tfrm_CadProdutos produtos;
                produtos.show();
                // Triggers every action whose text is "Buscar"; the product search is expected to
                // open an input box.
                for (QAction* a : produtos.findChildren<QAction*>())
                    if (a->text() == QLatin1String("Buscar"))
                        a->trigger();
            } else if (caixa == QLatin1String("cpf")) {
                // For this number the CPF check is expected to show a box titled as in the row,
                // "Atenção".
                VerCpf(QStringLiteral("111.111.111-12"));
            } else {
                // A message given no title is expected to carry the program's name as its title.
                Dialogos().mensagem(QStringLiteral("Registro gravado"));
            }
            // Puts the environment's dialog handler back before the program goes on, so later
            // dialogs reach it again.
            InstalarDialogos(&amb.dialogos());
        });
        // viu is set by whichever handler the row used.
        QVERIFY2(viu, "a caixa não abriu");
        QCOMPARE(visto.titulo, titulo);
        QCOMPARE(visto.tituloNoX, titulo);
    }

    // O gerenciador de janelas liga as janelas ao atalho do menu pela classe (StartupWMClass) e
    // mostra o ícone que elas levam.
    void classeEIconeDaJanelaPrincipal()
    {
        // Only the main window is read, while the program is running.
        TVisto visto;
        ComOProgramaAberto([&](AmbienteTeste&) { visto = Ver(frm_Principal); });
        const QSettings atalho(AmbienteTeste::pastaFontes() + QStringLiteral("/resources/osvendas.desktop"),
                               QSettings::IniFormat);
        const QString classe = atalho.value(QStringLiteral("Desktop Entry/StartupWMClass")).toString();
        QVERIFY(!classe.isEmpty());
        // The second WM_CLASS part (the class) must equal StartupWMClass in the desktop file;
        // value(1) gives an empty string when there are fewer than two parts.
        QCOMPARE(visto.classe.value(1), classe);
        // Each of 16, 32, 48 and 256 must be among the icon sizes; other sizes are allowed.
        for (const int lado : {16, 32, 48, 256})
            QVERIFY2(visto.icones.contains(lado), qPrintable(QStringLiteral("sem o ícone de %1 px").arg(lado)));
    }
};

REGISTRAR_TESTE(TesteTitulos)
#include "tst_titulos.moc"
