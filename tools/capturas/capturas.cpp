// Programa de capturas: abre cada janela registrada fora da tela, com a base de
// demonstração, e grava <nome>.png na pasta pedida. Veja capturas.h.
#include "capturas.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <qpa/qwindowsysteminterface.h>
#include <vector>

#include "core/u_Aplicacao.h"
#include "core/u_ArquivoIni.h"
#include "core/u_Dialogos.h"
#include "core/u_Relogio.h"
#include "mainwin/u_GerenciadorEstilos.h"
#include "printing/u_DestinoImpressao.h"

namespace {

// A function-local static, so REGISTRAR_CAPTURA objects in other files can register during static
// initialisation whatever order those files are initialised in.
std::vector<std::pair<QString, TFabricaDeCaptura>>& registradas()
{
    static std::vector<std::pair<QString, TFabricaDeCaptura>> lista;
    return lista;
}

QString g_capturaAtual;

// Nada aparece: mensagens vão para a saída de erros, o resto responde "não".
class TDialogosDaCaptura : public IDialogos
{
public:
    // Every dialog method answers the negative way: questions get false, input and file choices
    // are cancelled, and modal windows are rejected. Code under capture therefore always takes its
    // "no/cancel" branch without blocking.
    void mensagem(const QString& texto, const QString&, TIcone) override { avisar(QStringLiteral("mensagem"), texto); }
    bool pergunta(const QString& texto, const QString&, bool) override
    {
        avisar(QStringLiteral("pergunta (Não)"), texto);
        return false;
    }
    bool entrada(const QString& titulo, const QString&, QString&) override
    {
        avisar(QStringLiteral("entrada (cancelada)"), titulo);
        return false;
    }
    QString escolherArquivo(const QString& titulo, const QString&, const QString&) override
    {
        avisar(QStringLiteral("arquivo (cancelado)"), titulo);
        return QString();
    }
    int executarModal(QDialog* janela) override
    {
        avisar(QStringLiteral("janela (cancelada)"), janela->objectName());
        return QDialog::Rejected;
    }

private:
    // Newlines become " / " so each message stays on one stderr line.
    static void avisar(const QString& tipo, const QString& texto)
    {
        std::fprintf(stderr, "  [%s] %s: %s\n", qPrintable(g_capturaAtual), qPrintable(tipo),
                     qPrintable(QString(texto).replace(QLatin1Char('\n'), QLatin1String(" / "))));
    }
};

// Pumps events in 20 ms slices with 5 ms sleeps until at least the given time has passed. The loop
// body always runs once, even for 0.
void processar(int milissegundos)
{
    QElapsedTimer relogio;
    relogio.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    } while (relogio.elapsed() < milissegundos);
}

bool prepararPasta(const QTemporaryDir& dir, const QString& estilo, TContextoCaptura& ctx)
{
    // Each capture gets its own application folder and its own copy of the demo base inside the
    // temporary directory, so changes never reach the next capture.
    ctx.pastaAplicacao = dir.path() + QStringLiteral("/app/");
    ctx.caminhoBase = dir.path() + QStringLiteral("/BASE.FDB");
    QDir().mkpath(ctx.pastaAplicacao);
    if (!QFile::copy(QStringLiteral(OSV_BASE_DEMO), ctx.caminhoBase)) {
        std::fprintf(stderr, "capturas: não foi possível copiar %s\n", OSV_BASE_DEMO);
        return false;
    }
    // A copied file keeps the source's permissions, so the owner is given read and write access to
    // let the base be modified.
    QFile::setPermissions(ctx.caminhoBase, QFile::ReadOwner | QFile::WriteOwner);
    const QDir figuras(QStringLiteral(OSV_PASTA_FONTES "/resources/pasta_programa"));
    // Resource files such as images are copied into the application folder; a failed copy here is
    // not treated as an error.
    for (const QString& nome : figuras.entryList(QDir::Files))
        QFile::copy(figuras.filePath(nome), ctx.pastaAplicacao + nome);
    QFile config(ctx.pastaAplicacao + QStringLiteral("Config.ini"));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    // %1 is the path of the base copy and %2 the chosen style; the ini lines are written with
    // CRLF.
    config.write(QStringLiteral("[CONEXAO]\r\nStrCon=%1\r\nModulo=C0M_ORDEM_DE_SERVICO\r\nPreview_na_Venda=SIM\r\n\r\n"
                                "[APARENCIA]\r\nEstilo=%2\r\n")
                     .arg(ctx.caminhoBase, estilo)
                     .toUtf8());
    FixarPastaAplicacao(ctx.pastaAplicacao);
    return true;
}

// A barra de tarefas de uma tela de loja; a janela fica na área que sobra acima dela.
constexpr int kBarraDeTarefas = 40;
// A barra de título que o gerenciador de janelas põe (a plataforma offscreen não desenha moldura).
constexpr int kBarraDeTitulo = 30;

// A tela inteira como o balconista a vê: fundo, a janela onde ela se pôs com uma barra de título,
// e a barra de tarefas embaixo, por cima do que passar da área útil.
QImage telaComJanela(QWidget* janela, const QSize& tela)
{
    // The window's geometry is placed on a screen-sized image. The dark frame starts 30 px above
    // the window and extends 4 px beyond each side and below it. The window grab is drawn over the
    // frame, and the taskbar is painted last, semi-transparent, over anything below the working
    // area. For 1366x768, the bar starts at y = 728 and is labelled with the working area
    // 1366x728.
    QImage imagem(tela, QImage::Format_RGB32);
    imagem.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter p(&imagem);
    const QRect area = janela->geometry();
    const QRect titulo(area.left() - 4, area.top() - kBarraDeTitulo, area.width() + 8, kBarraDeTitulo);
    p.fillRect(titulo.adjusted(0, 0, 0, area.height() + 4), QColor(0x44, 0x44, 0x44));
    p.setPen(Qt::white);
    p.drawText(titulo.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, janela->windowTitle());
    p.drawPixmap(area.topLeft(), janela->grab());
    const QRect barra(0, tela.height() - kBarraDeTarefas, tela.width(), kBarraDeTarefas);
    p.fillRect(barra, QColor(0x20, 0x20, 0x20, 235));
    p.setPen(QColor(0xff, 0x60, 0x60));
    p.drawLine(0, barra.top(), tela.width(), barra.top());
    p.setPen(Qt::white);
    p.drawText(barra.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("barra de tarefas (%1x%2, área útil %1x%3)")
                   .arg(tela.width())
                   .arg(tela.height())
                   .arg(tela.height() - kBarraDeTarefas));
    return imagem;
}

} // namespace

TRegistroCaptura::TRegistroCaptura(const char* nome, TFabricaDeCaptura fabrica)
{
    // Appends in static-initialisation order; main sorts a copy by name before running.
    registradas().emplace_back(QString::fromUtf8(nome), std::move(fabrica));
}

void TContextoCaptura::sql(const QString& comando, const TParametros& parametros) const
{
    ModuloDados->Executar({comando}, parametros);
}

void TContextoCaptura::impressao(const std::function<void()>& imprimir)
{
    // The temporary folder is deleted when this method returns, so the PDFs must be copied out
    // before then.
    QTemporaryDir trabalhos;
    TDestinoEmArquivos destino(trabalhos.path());
    destino.instaladas = {QStringLiteral("PDF_A4"), QStringLiteral("PDF_TERMICA")};
    destino.padrao = QStringLiteral("PDF_A4");
    InstalarDestinoImpressao(&destino);
    // The destination is uninstalled on both the normal and the exception path. Otherwise it would
    // outlive `destino` and `trabalhos`.
    try {
        imprimir();
    } catch (...) {
        InstalarDestinoImpressao(nullptr);
        throw;
    }
    InstalarDestinoImpressao(nullptr);
    // Every job is copied to the same <nome>.pdf, so each copied job replaces the previous one and
    // adds one to impressoesGravadas. The old PDF is removed first, so a job whose copy fails
    // leaves no stale file. A job with no PDF is skipped and not counted.
    for (const TTrabalhoImpressao& t : destino.trabalhos()) {
        const QString base = QDir(pastaSaida).filePath(nome);
        QFile::remove(base + QStringLiteral(".pdf"));
        if (t.pdf.isEmpty() || !QFile::copy(t.pdf, base + QStringLiteral(".pdf")))
            continue;
        // uma PNG por página, para olhar a folha como sai
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                       QStringLiteral("100"), base + QStringLiteral(".pdf"), base});
        std::printf("%s.pdf (%s%s)\n", qPrintable(base), t.visualizacao ? "visualização, " : "",
                    qPrintable(t.impressora));
        ++impressoesGravadas;
    }
}

QVariant TContextoCaptura::valor(const QString& consulta, const TParametros& parametros) const
{
    return ModuloDados->LerValor({consulta}, parametros);
}

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so no window appears, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepararAmbienteFirebird();
    // The locale is set before the application starts, so number and date text in the captures
    // uses Brazilian formats.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TAplicacao app(argc, argv);
    app.setApplicationName(QStringLiteral("osvendas"));

    QString saida;
    QString estilo = QStringLiteral("Amakrits");
    QString tela; // "1366x768": a janela posta numa tela desse tamanho, com a barra de tarefas
    QStringList pedidas;
    const QStringList args = app.arguments().mid(1);
    // --estilo and --tela consume the next argument. The first other argument is the output
    // folder, and any further ones are capture names. A trailing --estilo or --tela without a
    // value is taken as a plain argument.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--estilo") && i + 1 < args.size())
            estilo = args[++i];
        else if (args[i] == QLatin1String("--tela") && i + 1 < args.size())
            tela = args[++i];
        else if (saida.isEmpty())
            saida = args[i];
        else
            pedidas << args[i];
    }
    // Without an output folder, prints the usage and every registered name, then exits with 2.
    if (saida.isEmpty()) {
        std::fprintf(stderr,
                     "uso: capturas <pasta de saída> [--estilo \"Nome\"] [--tela 1366x768] [nome ...]\nregistradas:");
        for (const auto& r : registradas())
            std::fprintf(stderr, " %s", qPrintable(r.first));
        std::fprintf(stderr, "\n");
        return 2;
    }
    QSize tamanhoTela;
    if (!tela.isEmpty()) {
        // Height must exceed the 40 px taskbar so a working area remains: "1366x768" is accepted,
        // while "1366x40" and "1366" are rejected.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(tela);
        if (!m.hasMatch() || m.captured(2).toInt() <= kBarraDeTarefas) {
            std::fprintf(stderr, "capturas: --tela espera LARGURAxALTURA, como 1366x768\n");
            return 2;
        }
        tamanhoTela = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        // a área útil é o que a barra de tarefas deixa: é nela que as janelas se centralizam
        QWindowSystemInterface::handleScreenGeometryChange(
            QGuiApplication::primaryScreen(), QRect(QPoint(), tamanhoTela),
            QRect(0, 0, tamanhoTela.width(), tamanhoTela.height() - kBarraDeTarefas));
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    QDir().mkpath(saida);
    // An unknown style stops the run before any capture is attempted.
    if (!TGerenciadorEstilos::Existe(estilo)) {
        std::fprintf(stderr, "capturas: estilo desconhecido: %s\n", qPrintable(estilo));
        return 2;
    }
    TGerenciadorEstilos::Aplicar(estilo);

    TDialogosDaCaptura dialogos;
    InstalarDialogos(&dialogos);
    // Sorted by name so the output order is the same on every run.
    auto lista = registradas();
    std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    int falhas = 0;
    int feitas = 0;
    for (const auto& [nome, fabrica] : lista) {
        if (!pedidas.isEmpty() && !pedidas.contains(nome))
            continue;
        g_capturaAtual = nome;
        // Each capture gets a fresh folder, context and data module. A failure in one is counted
        // and the loop moves on.
        QTemporaryDir dir;
        TContextoCaptura ctx;
        ctx.pastaSaida = saida;
        ctx.nome = nome;
        if (!dir.isValid() || !prepararPasta(dir, estilo, ctx)) {
            ++falhas;
            continue;
        }
        // Created only after the folder, the base copy and Config.ini exist.
        auto modulo = std::make_unique<TModuloDados>();
        if (!modulo->ok()) {
            std::fprintf(stderr, "capturas: %s: o módulo de dados não conectou\n", qPrintable(nome));
            ++falhas;
            continue;
        }
        modulo->vp_usuario_conectado = QStringLiteral("ADMIN");
        try {
            std::unique_ptr<QWidget> janela = fabrica(ctx);
            // A null window marks a print capture, which either already wrote its files or
            // produced nothing.
            if (!janela) {
                // impressão: já gravou o PDF e as páginas (ou nada saiu, o que é falha)
                if (ctx.impressoesGravadas > 0) {
                    ++feitas;
                } else {
                    std::fprintf(stderr, "capturas: %s: nenhuma impressão saiu\n", qPrintable(nome));
                    ++falhas;
                }
                // The data module is released and the application folder cleared before `dir` goes
                // out of scope at the end of the iteration and deletes the base copy.
                modulo.reset();
                FixarPastaAplicacao(QString());
                continue;
            }
            // The window is shown and events run for 150 ms. The optional hook then runs with 100
            // ms more, so its effects are painted before the grab.
            janela->show();
            processar(150);
            if (ctx.m_depoisDeMostrar) {
                ctx.m_depoisDeMostrar(janela.get());
                processar(100);
            }
            const QString arquivo = QDir(saida).filePath(nome + QStringLiteral(".png"));
            // With --tela, the window is composed onto a full-screen image; otherwise only the
            // window itself is grabbed.
            const bool gravou = tamanhoTela.isValid() ? telaComJanela(janela.get(), tamanhoTela).save(arquivo)
                                                      : janela->grab().save(arquivo);
            if (!gravou) {
                std::fprintf(stderr, "capturas: não foi possível gravar %s\n", qPrintable(arquivo));
                ++falhas;
            } else {
                std::printf("%s\n", qPrintable(arquivo));
                ++feitas;
            }
        } catch (const std::exception& erro) {
            std::fprintf(stderr, "capturas: %s: %s\n", qPrintable(nome), erro.what());
            ++falhas;
        }
        // Lets pending events settle before the module goes away.
        processar(20);
        modulo.reset();
        FixarPastaAplicacao(QString());
    }
    InstalarDialogos(nullptr);
    // A requested name that matches no registration also counts as a failure.
    for (const QString& p : std::as_const(pedidas)) {
        if (std::none_of(lista.begin(), lista.end(), [&](const auto& r) { return r.first == p; })) {
            std::fprintf(stderr, "capturas: não há captura registrada com o nome %s\n", qPrintable(p));
            ++falhas;
        }
    }
    std::fprintf(stderr, "%d captura(s) gravada(s), %d falha(s)\n", feitas, falhas);
    // Exits with 1 if any capture failed or any requested name was unknown.
    return falhas == 0 ? 0 : 1;
}
