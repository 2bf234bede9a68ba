#include "mainwin/u_Inicializacao.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>

#include "access/u_Senha.h"
#include "core/u_Aplicacao.h"
#include "core/u_AtualizacaoBase.h"
#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_SaidaPorSinal.h"
#include "mainwin/u_GerenciadorEstilos.h"
#include "mainwin/u_Principal.h"
#include "printing/u_ListaImpressoras.h"

namespace {
// Medição do tempo de início (bench/rodar.sh): com OSV_MEDIR_INICIO definida, quando o login é
// pintado pela primeira vez o programa escreve o relógio monotônico e cancela o login.
class TMedidorDeInicio : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && !m_medido) {
            m_medido = true;
            timespec agora{};
            clock_gettime(CLOCK_MONOTONIC, &agora);
            std::printf("LOGIN_MOSTRADO %lld.%09ld\n", static_cast<long long>(agora.tv_sec), agora.tv_nsec);
            std::fflush(stdout);
            QTimer::singleShot(0, static_cast<QDialog*>(objeto), &QDialog::reject);
        }
        return false;
    }

private:
    bool m_medido = false;
};
} // namespace

int IniciarPrograma(const std::function<int()>& lacoDeEventos)
{
    QApplication::setWindowIcon(IconeDoPrograma());
    try {
        TGerenciadorEstilos::Aplicar(QStringLiteral("Amakrits"));
    } catch (const std::exception& erro) {
        // o início segue no estilo que estiver
        Dialogos().mensagem(QString::fromUtf8(erro.what()), QString(), TIcone::Erro);
    }

    auto modulo = std::make_unique<TModuloDados>();
    if (!modulo->ok())
        return 1; // a mensagem já foi mostrada; o login não aparece
    // base de outra versão: a mais antiga é copiada e atualizada, a mais nova recusada
    if (!AtualizarBaseNoInicio(*modulo))
        return 1;
    InstalarSaidaPorSinal(); // depois de conectar: o motor embutido põe os seus tratadores ao conectar

    try {
        Tfrm_Principal principal; // a janela principal do programa, ainda escondida
        // a configuração de impressoras nasce escondida e fica até o fim (o menu cria outras)
        Tfrm_ListaImpressoras impressoras(&principal);
        int resultado = QDialog::Rejected;
        {
            Tfrm_Senha senha;
            if (qEnvironmentVariableIsSet("OSV_MEDIR_INICIO"))
                senha.installEventFilter(new TMedidorDeInicio(&senha));
            resultado = Dialogos().executarModal(&senha);
        }
        if (resultado != QDialog::Accepted)
            return 0;
        // não é o applicationDisplayName do Qt: ele seria acrescentado ao título de toda janela
        DefinirTituloDoPrograma(QStringLiteral("Sistema para Ordem de Serviço e vendas"));
        principal.show();
        // o aviso de backup parado e o backup do dia, com a janela principal já na tela
        QMetaObject::invokeMethod(&principal, &Tfrm_Principal::AoEntrar, Qt::QueuedConnection);
        return lacoDeEventos();
    } catch (const std::exception& erro) {
        Dialogos().mensagem(QStringLiteral("Erro : ") + QString::fromUtf8(erro.what()), QString(), TIcone::Erro);
        return 1;
    }
}
