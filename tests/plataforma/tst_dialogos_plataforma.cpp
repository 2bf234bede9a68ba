// Diálogos que vêm do Qt (caixa de entrada, mensagens, escolha de arquivo, visualização e impressão,
// menu de contexto dos campos) abertos como o programa os abre: só textos em português.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/u_Dialogos.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_Relatorio.h"
#include "support/suporte.h"
#include "textos_visiveis.h"

namespace {

// Driver texts gathered by Seguir in the last window of a visualizacao row. It is cleared before
// each row and passed to ConferirPortugues as texts exempt from the English check.
QStringList g_doDriver;

// Appended to the collected texts when an expected modal never opened. ConferirPortugues fails on
// it first, so a missing dialog cannot pass as a dialog with no English words.
const QString NAO_ABRIU = QStringLiteral("<o diálogo não abriu>");

// Filter given to the file chooser. Its entries are in English, so caixas splits it on ";;" and
// removes each entry from the texts it checks.
const QString FILTRO_LOGO = QStringLiteral("Portable Network Graphics (*.png);;JPEG Image File (*.jpg);;"
                                           "JPEG Image File (*.jpeg);;Bitmaps (*.bmp)");

// Minimal report with a title band, enough for Visualizar to open a preview with a page to show.
TRelatorio RelatorioDeUmaPagina()
{
    TRelatorio rel;
    rel.nome = QStringLiteral("Venda");
    TBanda titulo(20);
    titulo.texto(0, 2, 80, 8, QStringLiteral("Venda : 15"));
    rel.titulo = titulo;
    return rel;
}

// Aciona na janela a ação ou o botão do passo: "#nome" (objectName de um botão) ou
// "Contexto|texto em inglês" (o texto que o Qt mostra depois de traduzir).
bool Acionar(QWidget* janela, const QString& passo)
{
    // The '#' form finds the button by objectName and refuses a disabled one, so the caller
    // reports the step as not opened.
    if (passo.startsWith(QLatin1Char('#'))) {
        auto* botao = janela->findChild<QAbstractButton*>(passo.mid(1));
        if (!botao || !botao->isEnabled())
            return false;
        botao->click();
        return true;
    }
    // Section 0 is the context and section 1 to the end is the source text. For
    // "QPrintPreviewDialog|Page setup" the lookup is the translation of "Page setup" in that
    // context, which is the text the widget shows.
    const QString contexto = passo.section(QLatin1Char('|'), 0, 0);
    const QString texto = passo.section(QLatin1Char('|'), 1);
    const QString traduzido =
        QCoreApplication::translate(contexto.toLatin1().constData(), texto.toLatin1().constData());
    // Actions are searched before buttons, and the first one whose text matches is used.
    for (QAction* a : janela->findChildren<QAction*>())
        if (a->text() == traduzido) {
            a->trigger();
            return true;
        }
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->text() == traduzido) {
            b->click();
            return true;
        }
    return false;
}

} // namespace

// Opens Qt's own dialogs the way the program opens them and checks that every visible text is
// Portuguese, apart from texts the program or the printer driver supplies.
class TesteDialogosDaPlataforma : public QObject
{
    Q_OBJECT

    // Abre o diálogo com 'abrir' (que só volta quando ele fecha) e devolve os textos dele.
    static QStringList TextosAoAbrir(const std::function<void()>& abrir, const QString& captura,
                                     const std::function<void(QWidget*)>& depois = {})
    {
        // viu is handed to AoAbrirModal together with the callback and is read after abrir
        // returns; if no modal was seen, NAO_ABRIU is appended. The texts are read before depois
        // runs, so depois cannot change what is checked.
        QStringList textos;
        bool viu = false;
        AoAbrirModal(
            [&](QWidget* janela) {
                CapturarSePedido(janela, captura);
                textos = TextosVisiveis(janela);
                if (depois)
                    depois(janela);
            },
            &viu);
        abrir();
        if (!viu)
            textos << NAO_ABRIU;
        return textos;
    }

    // Textos que vêm do driver da impressora (PPD do CUPS), não do Qt: modelo, nomes de papel e as
    // opções da aba "Avançado" das propriedades. Ficam como o fabricante escreveu.
    static QStringList TextosDoDriver(QWidget* janela)
    {
        QStringList textos;
        // Models, descriptions and page-size names come from every installed printer, not only the
        // one the dialog shows.
        for (const QPrinterInfo& impressora : QPrinterInfo::availablePrinters()) {
            textos << impressora.makeAndModel() << impressora.description();
            for (const QPageSize& papel : impressora.supportedPageSizes())
                textos << papel.name();
        }
        // The page is found only in the printer properties dialog; elsewhere findChild returns
        // null and nothing is added.
        if (auto* avancado = janela->findChild<QWidget*>(QStringLiteral("cupsPropertiesPage")))
            textos << TextosVisiveis(avancado);
        return textos;
    }

    // Program texts are removed from the copy checked for English, but the expected texts are
    // looked up in the full list. A failed check returns from this helper and marks the test
    // failed.
    static void ConferirPortugues(const QStringList& textos, const QStringList& esperados,
                                  const QStringList& doPrograma = {})
    {
        QVERIFY2(!textos.contains(NAO_ABRIU), "o diálogo não abriu");
        QStringList doQt = textos;
        for (const QString& t : doPrograma)
            doQt.removeAll(t);
        const QStringList ingles = PalavrasEmIngles(doQt);
        QVERIFY2(ingles.isEmpty(), qPrintable(ingles.join(QStringLiteral("; "))));
        for (const QString& e : esperados)
            QVERIFY2(textos.contains(e), qPrintable(QStringLiteral("falta '%1' em: %2").arg(e, textos.join(" | "))));
    }

private slots:
    // Before each test Dialogos() is pointed back at the real Qt dialogs.
    void init() { InstalarDialogos(nullptr); }

    void caixas_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QStringList>("esperados");
        // Every text listed in a row's second column must appear in the dialog; other texts are
        // allowed if they are not English.
        QTest::newRow("entrada") << "entrada" << QStringList{"Informe o valor pago", "Valor pago", "OK", "Cancelar"};
        QTest::newRow("mensagem") << "mensagem" << QStringList{"OK"};
        QTest::newRow("pergunta") << "pergunta" << QStringList{"Sim", "Não"};
        QTest::newRow("arquivo") << "arquivo" << QStringList{"Logo da Empresa", "Nome", "Tipo", "Cancelar"};
    }
    void caixas()
    {
        QFETCH(QString, caixa);
        QFETCH(QStringList, esperados);
        // pasta com uma subpasta e uma figura: a lista mostra o tipo de cada uma
        QTemporaryDir pasta;
        // One subfolder and one image make the file list show a type for each. Their names and the
        // folder path are added to the program texts below, because they are not Qt's.
        QDir(pasta.path()).mkdir(QStringLiteral("fotos"));
        QImage(8, 8, QImage::Format_RGB32).save(pasta.filePath(QStringLiteral("logo.png")));
        const QStringList textos = TextosAoAbrir(
            [caixa, &pasta] {
                // Out-parameter of entrada, started at "0".
                QString valor = QStringLiteral("0");
                if (caixa == "entrada")
                    Dialogos().entrada(QStringLiteral("Informe o valor pago"), QStringLiteral("Valor pago"), valor);
                else if (caixa == "mensagem")
                    Dialogos().mensagem(QStringLiteral("Atenção\nCliente sem contas abertas"));
                else if (caixa == "pergunta")
                    Dialogos().pergunta(QStringLiteral("Confirma excluir?"), QStringLiteral("Atenção"));
                else
                    Dialogos().escolherArquivo(QStringLiteral("Logo da Empresa"), FILTRO_LOGO, pasta.path());
            },
            caixa);
        // Program texts exempt from the English check: each filter entry, the temporary path and
        // the two entry names.
        QStringList doPrograma = FILTRO_LOGO.split(QStringLiteral(";;"));
        doPrograma << pasta.path() << QStringLiteral("fotos") << QStringLiteral("logo.png");
        ConferirPortugues(textos, esperados, doPrograma);
    }

    // A visualização e o que se abre dela. Cada passo abre a próxima janela modal a partir da
    // anterior; "+" antes do passo só expande a janela atual (o "Opções >>" da impressão).
    static QStringList Seguir(QWidget* janela, QStringList passos, const QString& captura)
    {
        // No steps left: this is the deepest window, so it is captured, its driver texts are kept
        // in g_doDriver and its texts are returned.
        if (passos.isEmpty()) {
            CapturarSePedido(janela, captura);
            g_doDriver = TextosDoDriver(janela);
            return TextosVisiveis(janela);
        }
        const QString passo = passos.takeFirst();
        // A '+' step acts inside the same window and recurses without waiting for a new modal.
        // processEvents lets the expanded part appear before its texts are read.
        if (passo.startsWith(QLatin1Char('+'))) {
            if (!Acionar(janela, passo.mid(1)))
                return {NAO_ABRIU};
            QApplication::processEvents();
            return Seguir(janela, passos, captura);
        }
        QStringList textos;
        bool viu = false;
        // The handler is registered before Acionar because the next modal opens inside the click.
        // The recursion then runs inside that handler, so for {"QPrintPreviewDialog|Print",
        // "#properties"} the texts come from preview, then print dialog, then properties.
        AoAbrirModal([&](QWidget* proxima) { textos = Seguir(proxima, passos, captura); }, &viu);
        if (!Acionar(janela, passo) || !viu)
            return {NAO_ABRIU};
        return textos;
    }

    void visualizacao_data()
    {
        QTest::addColumn<QStringList>("passos");
        QTest::addColumn<bool>("precisaImpressora");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("visualização") << QStringList{} << false << QStringList{"Venda"};
        QTest::newRow("configurar página")
            << QStringList{"QPrintPreviewDialog|Page setup"} << true << QStringList{"Retrato", "Paisagem", "Cancelar"};
        QTest::newRow("imprimir com opções") << QStringList{"QPrintPreviewDialog|Print", "+QPrintDialog|&Options >>"}
                                             << false << QStringList{"Imprimir", "Cancelar"};
        QTest::newRow("propriedades da impressora")
            << QStringList{"QPrintPreviewDialog|Print", "#properties"} << true << QStringList{"Cancelar"};
    }
    void visualizacao()
    {
        QFETCH(QStringList, passos);
        QFETCH(bool, precisaImpressora);
        QFETCH(QStringList, esperados);
        // Without a printer the row is skipped, unless OSV_INTEGRACAO is set; in that case the
        // missing printer is a failure.
        if (precisaImpressora && QPrinterInfo::availablePrinterNames().isEmpty()) {
            // test.sh como root sobe o CUPS com as filas: lá a falta dele é falha, não pulo
            QVERIFY2(!qEnvironmentVariableIsSet("OSV_INTEGRACAO"), "nenhuma impressora instalada (CUPS parado?)");
            QSKIP("nenhuma impressora instalada: a configuração de página e as propriedades precisam de uma");
        }
        // Capture name: the step count plus the letters of the last step.
        // {"QPrintPreviewDialog|Print", "+QPrintDialog|&Options >>"} gives
        // "visualizacao_2_QPrintDialogOptions", and no steps gives "visualizacao_0".
        const QString captura =
            QStringLiteral("visualizacao_") + QString::number(passos.size()) +
            (passos.isEmpty() ? QString()
                              : QLatin1Char('_') + QString(passos.last()).remove(QRegularExpression("[^A-Za-z]")));
        QStringList textos;
        bool viu = false;
        g_doDriver.clear();
        // Registered before Visualizar, which returns only after the preview closes; every nested
        // step runs inside this handler.
        AoAbrirModal([&](QWidget* janela) { textos = Seguir(janela, passos, captura); }, &viu);
        Visualizar({RelatorioDeUmaPagina()}, QStringLiteral("Venda"), QStringLiteral("PDF_A4"));
        QVERIFY2(viu, "a visualização não abriu");
        ConferirPortugues(textos, esperados, g_doDriver);
    }

    void menuDeContextoDoCampo_data()
    {
        QTest::addColumn<bool>("somenteLeitura");
        QTest::newRow("editável") << false;
        QTest::newRow("somente leitura") << true;
    }
    void menuDeContextoDoCampo()
    {
        QFETCH(bool, somenteLeitura);
        // Filled and fully selected, so the selection-dependent entries of the standard menu are
        // present.
        QLineEdit campo;
        campo.setText(QStringLiteral("MARIA APARECIDA"));
        campo.setReadOnly(somenteLeitura);
        campo.selectAll();
        campo.show();
        // createStandardContextMenu hands the menu to the caller, so unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
        CapturarSePedido(menu.get(), somenteLeitura ? "menu_campo_leitura" : "menu_campo");
        const QStringList textos = TextosDoMenu(menu.get());
        // An editable field must offer Copy, Paste and Cut; a read-only one only Copy.
        ConferirPortugues(textos, somenteLeitura ? QStringList{"Copiar"} : QStringList{"Copiar", "Colar", "Recortar"});
    }
};

REGISTRAR_TESTE(TesteDialogosDaPlataforma)
#include "tst_dialogos_plataforma.moc"
