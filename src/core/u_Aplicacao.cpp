#include "core/u_Aplicacao.h"

#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QElapsedTimer>
#include <QThread>
#include <exception>
#include <unistd.h>

#include "core/u_Dialogos.h"
#include "core/u_Idioma.h"
#include "core/u_ModuloDados.h"
#include "core/u_Teclado.h"

namespace {
int& AntesDaAplicacao(int& argc)
{
    PrepararLocaleDoSistema();
    return argc;
}
} // namespace

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(AntesDaAplicacao(argc), argv)
{
    InstalarPortugues();
    // as mesmas teclas valem em toda janela desde o login, seja qual for a aberta antes
    MudarComEnter();
}

bool TAplicacao::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const ERecusaDoBanco& recusa) {
        // regra da própria base: só a frase dela, como aviso
        Dialogos().mensagem(QString::fromUtf8(recusa.what()), QString(), TIcone::Aviso);
    } catch (const std::exception& erro) {
        Dialogos().mensagem(QString::fromUtf8(erro.what()), QString(), TIcone::Erro);
    } catch (...) {
        Dialogos().mensagem(QStringLiteral("Erro desconhecido"), QString(), TIcone::Erro);
    }
    return false;
}

void PrepararAmbienteFirebird()
{
    if (getuid() == 0 || qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString pasta = QStringLiteral("/tmp/osvendas-fb-%1").arg(getuid());
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", pasta.toLocal8Bit());
}

void EsperarMotorEmbutido()
{
    auto linhas = [] { return QDir(QStringLiteral("/proc/self/task")).count(); };
    QElapsedTimer total, parado;
    total.start();
    parado.start();
    for (uint antes = linhas(); total.elapsed() < 3000 && parado.elapsed() < 100;) {
        QThread::msleep(5);
        const uint agora = linhas();
        if (agora != antes) {
            antes = agora;
            parado.restart();
        }
    }
}

QIcon IconeDoPrograma()
{
    // cada tamanho desenhado para ele: o gerenciador de janelas escolhe o da barra e o do título
    QIcon icone(QStringLiteral(":/icones/osvendas.png"));
    for (const int tamanho : {16, 22, 24, 32, 48, 64, 128})
        icone.addFile(QStringLiteral(":/icones/hicolor/%1x%1/osvendas.png").arg(tamanho), QSize(tamanho, tamanho));
    return icone;
}
