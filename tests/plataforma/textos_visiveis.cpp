/*
 * Gathers the strings a user would read in a window or menu, finds English words among them, and
 * drives modal dialogs from tests. TextosVisiveis and TextosDoMenu walk widgets, actions and
 * submenus and pass every string through Juntar, which turns rich text into plain text, strips
 * mnemonic ampersands, splits menu shortcuts and drops blanks and repeats. PalavrasEmIngles then
 * matches each word of PALAVRAS_INGLES as a whole word against those strings. AoAbrirModal polls
 * for the next modal window, hands it to a callback and closes it afterwards, and CapturarSePedido
 * saves a screenshot only when an environment variable names a folder.
 */
#include "textos_visiveis.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTimer>

namespace {

// Palavras dos diálogos do Qt que, em inglês, denunciam tradução faltando. Ficam de fora as que
// também são português ("Normal", "Total", "Zoom", "Legal", "Status", "Layout") e "No" (contração de "em" + "o").
const QStringList PALAVRAS_INGLES = {"Cancel",        "Open",        "Save",        "Close",
                                     "Yes",           "Apply",       "Reset",       "Help",
                                     "Abort",         "Retry",       "Ignore",      "Discard",
                                     "Look in",       "File",        "Files",       "Folder",
                                     "Directory",     "Name",        "Size",        "Type",
                                     "Date Modified", "Back",        "Forward",     "Parent",
                                     "Create",        "New",         "List View",   "Detail View",
                                     "Show",          "Hidden",      "Rename",      "Delete",
                                     "Computer",      "Drive",       "Recent",      "Undo",
                                     "Redo",          "Cut",         "Copy",        "Paste",
                                     "Select All",    "Clear",       "Insert",      "Print",
                                     "Printer",       "Preview",     "Page",        "Pages",
                                     "Setup",         "Next",        "Previous",    "First",
                                     "Last",          "Fit",         "Width",       "Height",
                                     "Portrait",      "Landscape",   "Single",      "Facing",
                                     "Overview",      "Properties",  "Options",     "Paper",
                                     "Margins",       "Orientation", "Copies",      "Collate",
                                     "Reverse",       "Color",       "Grayscale",   "Duplex",
                                     "Output",        "Settings",    "Advanced",    "Job",
                                     "Left",          "Right",       "Top",         "Bottom",
                                     "Custom",        "Letter",      "Source",      "Location",
                                     "Range",         "All",         "Current",     "Selection",
                                     "from",          "to",          "Step",        "up",
                                     "down",          "Unicode",     "control",     "character",
                                     "Inches",        "Points",      "Millimeters", "Centimeters",
                                     "Print to File", "Zoom in",     "Zoom out",    "Pages per sheet",
                                     "Long side",     "Short side",  "Scale",       "Priority",
                                     "Billing",       "Schedule",    "Page size",   "Resolution",
                                     "Error",         "Warning",     "Information", "Question",
                                     "Browse",        "Choose",      "Select",      "Filter",
                                     "Text",          "Image",       "Details"};

// Returns true when neither w nor any ancestor below raiz is hidden. A hidden widget whose parent
// is a QStackedWidget is allowed, because it is a page that is simply not current. raiz itself is
// never checked.
bool Mostravel(const QWidget* w, const QWidget* raiz)
{
    for (const QWidget* x = w; x && x != raiz; x = x->parentWidget()) {
        // página de abas/pilha que só não é a da vez também é vista pelo usuário
        const bool paginaDePilha = qobject_cast<const QStackedWidget*>(x->parentWidget()) != nullptr;
        if (x->isHidden() && !paginaDePilha)
            return false;
    }
    return true;
}

// Adds texto to lista in the plain form the user reads, at most once per distinct part.
void Juntar(QStringList& lista, QString texto)
{
    // Rich text is rendered through an HTML fragment, so tags never reach the list.
    if (Qt::mightBeRichText(texto))
        texto = QTextDocumentFragment::fromHtml(texto).toPlainText();
    // Mnemonics are removed, so "&Salvar" becomes "Salvar" while "A && B" becomes "A & B". The
    // \x01 placeholder keeps a doubled ampersand from being stripped.
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QChar(1), QLatin1Char('&'));
    // no menu, o atalho vem depois de uma tabulação: são dois textos na tela
    for (QString parte : texto.split(QLatin1Char('\t'))) {
        parte = parte.trimmed();
        // Blank and repeated parts are skipped, so lista holds distinct trimmed strings.
        if (!parte.isEmpty() && !lista.contains(parte))
            lista << parte;
    }
}

// Skips separators and hidden actions. Otherwise it collects text, icon text, tool tip and the
// shortcut in native form.
void TextosDaAcao(QStringList& lista, const QAction* acao)
{
    if (acao->isSeparator() || !acao->isVisible())
        return;
    Juntar(lista, acao->text());
    Juntar(lista, acao->iconText());
    Juntar(lista, acao->toolTip());
    Juntar(lista, acao->shortcut().toString(QKeySequence::NativeText));
    // Submenu texts are appended as a block from TextosDoMenu, which recurses into nested menus.
    if (acao->menu())
        lista << TextosDoMenu(acao->menu());
}

} // namespace

// Collects the menu title, then every action of the menu, recursing into submenus.
QStringList TextosDoMenu(QMenu* menu)
{
    QStringList lista;
    Juntar(lista, menu->title());
    for (const QAction* a : menu->actions())
        TextosDaAcao(lista, a);
    return lista;
}

QStringList TextosVisiveis(QWidget* raiz)
{
    QStringList lista;
    Juntar(lista, raiz->windowTitle());
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        // QMenu widgets are skipped here. Their texts arrive through the actions that carry them.
        if (!Mostravel(w, raiz) || qobject_cast<QMenu*>(w))
            continue;
        Juntar(lista, w->toolTip());
        Juntar(lista, w->whatsThis());
        if (auto* rotulo = qobject_cast<QLabel*>(w))
            Juntar(lista, rotulo->text());
        if (auto* botao = qobject_cast<QAbstractButton*>(w))
            Juntar(lista, botao->text());
        if (auto* grupo = qobject_cast<QGroupBox*>(w))
            Juntar(lista, grupo->title());
        if (auto* lista_ = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < lista_->count(); ++i)
                Juntar(lista, lista_->itemText(i));
        if (auto* abas = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < abas->count(); ++i) {
                Juntar(lista, abas->tabText(i));
                Juntar(lista, abas->tabToolTip(i));
            }
        if (auto* campo = qobject_cast<QLineEdit*>(w))
            Juntar(lista, campo->placeholderText());
        if (auto* giro = qobject_cast<QAbstractSpinBox*>(w))
            Juntar(lista, giro->specialValueText());
        // o conteúdo das listas: na escolha de arquivo, tipo de cada arquivo e lugares da barra lateral
        if (auto* vista = qobject_cast<QAbstractItemView*>(w);
            vista && vista->model() && !qobject_cast<QHeaderView*>(w)) {
            const QAbstractItemModel* m = vista->model();
            const QModelIndex raizDaVista = vista->rootIndex();
            // Reads at most 200 rows under the view's root index, and only that level, which
            // bounds the work on long lists.
            for (int l = 0; l < std::min(m->rowCount(raizDaVista), 200); ++l)
                for (int c = 0; c < m->columnCount(raizDaVista); ++c)
                    Juntar(lista, m->index(l, c, raizDaVista).data().toString());
        }
        if (auto* cabecalho = qobject_cast<QHeaderView*>(w)) {
            if (cabecalho->model() && !cabecalho->isHidden())
                for (int i = 0; i < cabecalho->count(); ++i)
                    if (!cabecalho->isSectionHidden(i))
                        Juntar(lista, cabecalho->model()->headerData(i, cabecalho->orientation()).toString());
        }
        for (const QAction* a : w->actions())
            TextosDaAcao(lista, a);
    }
    // ações dos menus de contexto da janela (criadas com ela, mostradas no clique direito)
    for (const QAction* a : raiz->findChildren<QAction*>())
        TextosDaAcao(lista, a);
    return lista;
}

QStringList PalavrasEmIngles(const QStringList& textos)
{
    QStringList achadas;
    // Each English word is compiled into one regex and tested against every text. A match adds
    // "word em 'text'", so a text holding two words yields two entries.
    for (const QString& palavra : PALAVRAS_INGLES) {
        const QRegularExpression re(
            QStringLiteral("(?<![\\w])") + QRegularExpression::escape(palavra) + QStringLiteral("(?![\\w])"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        for (const QString& t : textos)
            if (re.match(t).hasMatch())
                achadas << QStringLiteral("%1 em '%2'").arg(palavra, t);
    }
    return achadas;
}

void AoAbrirModal(std::function<void(QWidget*)> acao, bool* viu)
{
    *viu = false;
    // The modal that is active now is ignored. Through QPointer it becomes null if it is
    // destroyed.
    QPointer<QWidget> anterior = QApplication::activeModalWidget();
    // The timer is parented to qApp and polls every 20 ms until a new visible modal appears.
    // Nothing stops it if none appears, so the 'viu' pointer must stay valid meanwhile.
    auto* relogio = new QTimer(qApp);
    relogio->setInterval(20);
    QObject::connect(relogio, &QTimer::timeout, relogio, [relogio, anterior, acao, viu] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == anterior || !modal->isVisible())
            return;
        // The timer stops before acao runs, so an event loop started inside acao cannot fire it
        // again.
        relogio->stop();
        relogio->deleteLater();
        *viu = true;
        // QPointer detects whether acao deleted or closed the window before the cleanup below.
        QPointer<QWidget> janela = modal;
        acao(modal);
        if (janela && janela->isVisible()) {
            // A QDialog is rejected, so its exec returns Rejected. Any other widget is closed.
            if (auto* d = qobject_cast<QDialog*>(janela.data()))
                d->reject();
            else
                janela->close();
        }
    });
    relogio->start();
}

void CapturarSePedido(QWidget* janela, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("OSV_CAPTURAS_DIALOGOS");
    // Without the environment variable nothing is written.
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    // Pending events are processed first so the window is laid out and painted before grab.
    QApplication::processEvents();
    janela->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}
