/*
 * Measures whole-process costs in child processes: the program's startup time until its login
 * screen is shown, and the peak resident memory of a child that opens the customer register.
 * PrepararPastaPrograma has to run first, because both measurements depend on the folder it fills
 * with Config.ini, Impressora.ini and the images. MedirInicio hard-links the program into that
 * folder and launches it. MedirMemoria relaunches this executable with --filho-memoria, so that
 * FilhoMemoria does the work in the child. Each child reports back through a single stdout line,
 * "LOGIN_MOSTRADO seconds" or "PICO_KB kB rows", and every child runs on the offscreen Qt
 * platform.
 */
#include "processos.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "customers/u_CadCliente.h"

namespace {

// Dialog implementation for unattended runs. Every call throws std::runtime_error carrying the
// text, label, title or object name, so a message or modal window that would block the run aborts
// the measurement instead.
class TDialogosMedicao : public IDialogos
{
public:
    void mensagem(const QString& texto, const QString&, TIcone) override
    {
        throw std::runtime_error("mensagem inesperada: " + texto.toStdString());
    }
    bool pergunta(const QString& texto, const QString&, bool) override
    {
        throw std::runtime_error("pergunta inesperada: " + texto.toStdString());
    }
    bool entrada(const QString&, const QString& rotulo, QString&) override
    {
        throw std::runtime_error("entrada inesperada: " + rotulo.toStdString());
    }
    QString escolherArquivo(const QString& titulo, const QString&, const QString&) override
    {
        throw std::runtime_error("escolha de arquivo inesperada: " + titulo.toStdString());
    }
    int executarModal(QDialog* janela) override
    {
        throw std::runtime_error("janela modal inesperada: " + janela->objectName().toStdString());
    }
};

// Returns milliseconds from CLOCK_MONOTONIC; for example, 12 s and 500000000 ns give 12500.0.
// MedirInicio subtracts this value from the seconds the child prints, so both must read this same
// clock.
double Monotonico()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Copies the current environment and forces QT_QPA_PLATFORM=offscreen, so the children create no
// visible windows.
QProcessEnvironment AmbienteFilho()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return ambiente;
}
} // namespace

IDialogos& DialogosDeMedicao()
{
    static TDialogosMedicao dialogos;
    return dialogos;
}

// p.pasta must end with a slash, because file names are appended to it directly. The mkpath result
// is not checked, so a failure only shows up when Config.ini cannot be opened. The function
// returns false only when one of the two ini files cannot be written; failed image copies are
// ignored.
bool PrepararPastaPrograma(const TPastaPrograma& p)
{
    QDir().mkpath(p.pasta);
    QFile config(p.pasta + QStringLiteral("Config.ini"));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // p.base goes verbatim into StrCon, and the lines end in CRLF.
    config.write(QStringLiteral("[CONEXAO]\r\nStrCon=%1\r\nModulo=C0M_ORDEM_DE_SERVICO\r\nPreview_na_Venda=SIM\r\n\r\n"
                                "[APARENCIA]\r\nEstilo=Amakrits\r\n")
                     .arg(p.base)
                     .toUtf8());
    config.close();
    // a OS sai no formato completo (TIPO PADRAO); as impressoras ficam as padrão
    QFile impressoras(p.pasta + QStringLiteral("Impressora.ini"));
    if (!impressoras.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    impressoras.write("[TIPO_IMPRESSORA_OS]\r\nTIPO=PADRAO\r\n");
    impressoras.close();
    // as figuras que o programa procura ao lado do executável (logo do cupom, botões)
    const QDir figuras(QStringLiteral(OSV_PASTA_FONTES "/resources/pasta_programa"));
    // Each file is removed before copying because QFile::copy does not overwrite an existing file.
    for (const QString& nome : figuras.entryList(QDir::Files)) {
        QFile::remove(p.pasta + nome);
        QFile::copy(figuras.filePath(nome), p.pasta + nome);
    }
    return true;
}

// Launches the program vezes+1 times and discards the first run, so a full run yields vezes
// samples. Any failure returns early with only the note set, leaving programa at 0 and amostras at
// 0.
TResultado MedirInicio(const QString& programa, const TPastaPrograma& p, int vezes)
{
    TResultado r;
    r.nome = "Início do programa até o login aparecer";
    r.alvo = 500;
    r.exigeRazao = false;
    r.nota = "processo inteiro, offscreen";
    // o executável precisa estar na pasta do Config.ini: uma ligação dura (um link simbólico
    // levaria a pasta de volta à do build)
    const QString copia = p.pasta + QStringLiteral("osvendas");
    QFile::remove(copia);
    // Tries a hard link first and falls back to a full copy when the link fails. The result is
    // reported as not found only if both fail.
    if (::link(QFile::encodeName(programa).constData(), QFile::encodeName(copia).constData()) != 0 &&
        !QFile::copy(programa, copia)) {
        r.nota = "programa não encontrado: " + programa.toStdString();
        return r;
    }
    std::vector<double> tempos;
    for (int i = 0; i <= vezes; ++i) {
        QProcess processo;
        QProcessEnvironment ambiente = AmbienteFilho();
        ambiente.insert(QStringLiteral("OSV_MEDIR_INICIO"), QStringLiteral("1"));
        processo.setProcessEnvironment(ambiente);
        const double t0 = Monotonico();
        processo.start(copia, {});
        // Each launch gets 60 s. On timeout the child is killed and then awaited, so it is reaped
        // before returning.
        if (!processo.waitForFinished(60000)) {
            processo.kill();
            processo.waitForFinished();
            r.nota = "o programa não terminou";
            return r;
        }
        const QString saida = QString::fromUtf8(processo.readAllStandardOutput());
        const int pos = saida.indexOf(QLatin1String("LOGIN_MOSTRADO "));
        if (pos < 0) {
            r.nota = "o login não apareceu: " + QString::fromUtf8(processo.readAllStandardError()).toStdString();
            return r;
        }
        // 15 is the length of "LOGIN_MOSTRADO ". The text up to the newline is read as seconds and
        // turned into ms. For example, a child that prints 1234.56 with t0 at 1234200 ms gives 360
        // ms.
        const double t1 = saida.mid(pos + 15).section(QLatin1Char('\n'), 0, 0).trimmed().toDouble() * 1000.0;
        if (i > 0) // a primeira rodada só aquece o cache de arquivos
            tempos.push_back(t1 - t0);
    }
    r.programa = Mediana(tempos);
    r.programaP90 = Percentil(tempos, 0.9);
    r.amostras = static_cast<int>(tempos.size());
    return r;
}

// Runs a single child, so the median and P90 are the same value and amostras is 1. The 300 s limit
// is much longer than the startup limit, to allow for the scroll-to-the-end case.
TResultado MedirMemoria(const QString& esteExecutavel, const TPastaPrograma& p, bool todas)
{
    TResultado r;
    r.nome = todas ? "Pico de memória: clientes, lista rolada até o fim" : "Pico de memória: clientes, lista aberta";
    r.unidade = "MB";
    r.alvo = 200;
    r.exigeRazao = false;
    r.nota = "ru_maxrss do processo";
    QProcess processo;
    processo.setProcessEnvironment(AmbienteFilho());
    processo.start(esteExecutavel,
                   {QStringLiteral("--filho-memoria"), todas ? QStringLiteral("todas") : QStringLiteral("tela"),
                    QStringLiteral("--pasta-programa"), p.pasta});
    if (!processo.waitForFinished(300000)) {
        processo.kill();
        processo.waitForFinished();
        r.nota = "o filho não terminou";
        return r;
    }
    const QString saida = QString::fromUtf8(processo.readAllStandardOutput());
    const int pos = saida.indexOf(QLatin1String("PICO_KB "));
    if (pos < 0) {
        r.nota = "o filho falhou: " + QString::fromUtf8(processo.readAllStandardError()).toStdString();
        return r;
    }
    // 8 is the length of "PICO_KB ". The first field is ru_maxrss in kB, and dividing by 1024
    // gives MB, so 153600 kB becomes 150 MB. The optional second field is the grid row count.
    const QStringList campos = saida.mid(pos + 8).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
    r.programa = campos.value(0).toDouble() / 1024.0;
    r.programaP90 = r.programa;
    r.amostras = 1;
    if (campos.size() > 1)
        r.nota += ", " + campos.value(1).toStdString() + " linhas na grade";
    return r;
}

// Child-side entry point. It returns 1 if the data module is not ok and 0 after printing the line.
// The measurement dialogs are installed before anything opens, so any unexpected prompt throws.
int FilhoMemoria(const QString& pastaPrograma, bool todas)
{
    FixarPastaAplicacao(pastaPrograma);
    InstalarDialogos(&DialogosDeMedicao());
    TModuloDados modulo;
    if (!modulo.ok())
        return 1;
    int linhas = 0;
    {
        // como o programa: o cadastro de clientes aberto e a lista em todos os clientes
        Tfrm_CadCliente frm_CadCliente;
        frm_CadCliente.show();
        modulo.AbreClientes();
        QApplication::processEvents();
        if (todas) {
            // o pior caso: o usuário desce a lista até o último cliente
            modulo.Qry_Clientes->registros();
            // The grid is found by object name; if it is missing, the scroll is silently skipped.
            if (auto* grade = frm_CadCliente.findChild<QTableView*>(QStringLiteral("dbg_ListaDeClientes")))
                grade->scrollToBottom();
            QApplication::processEvents();
        }
        linhas = modulo.Qry_Clientes->rowCount();
        QApplication::processEvents();
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    // %ld matches the long type of ru_maxrss. The flush makes sure the line reaches the parent's
    // pipe before the process exits.
    std::printf("PICO_KB %ld %d\n", uso.ru_maxrss, linhas);
    std::fflush(stdout);
    return 0;
}
