#include "core/u_AtualizacaoBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"

namespace {

// "servidor:/caminho" ou "servidor/porta:/caminho"; um caminho local (também "C:...") é do motor embutido
bool localNoServidor(const QString& local)
{
    const int doisPontos = local.indexOf(QLatin1Char(':'));
    return doisPontos > 1 && !local.startsWith(QLatin1Char('/'));
}

void rodar(const QString& programa, const QStringList& argumentos, const QString& oQue)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentos);
    if (!processo.waitForStarted())
        throw std::runtime_error(QStringLiteral("%1: não foi possível rodar o %2 (pacote firebird3.0-utils)")
                                     .arg(oQue, programa)
                                     .toStdString());
    processo.waitForFinished(-1);
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(oQue, QString::fromLocal8Bit(processo.readAll()).trimmed()).toStdString());
}

QString versaoComDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Aviso enquanto a base é copiada e atualizada (ou enquanto outra estação termina de atualizar).
std::unique_ptr<QLabel> avisoDeEspera(int de, int para)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || qEnvironmentVariableIsSet("OSV_TESTE"))
        return nullptr;
    auto aviso = std::make_unique<QLabel>(
        QStringLiteral("Atualizando a base de dados da versão %1 para a %2.\n"
                       "Primeiro é feita uma cópia de segurança; depois as alterações.\n"
                       "Se outra estação estiver atualizando a mesma base, esta espera ela terminar.")
            .arg(de)
            .arg(para));
    aviso->setWindowTitle(QStringLiteral("Atualizando a base de dados"));
    aviso->setMargin(24);
    aviso->setWindowFlag(Qt::WindowCloseButtonHint, false);
    aviso->show();
    QCoreApplication::processEvents();
    return aviso;
}

} // namespace

QString PastaDasCopias()
{
    const QString dados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dados + QStringLiteral("/osvendas/backups");
}

QString CopiaVerificadaComGbak(TModuloDados& modulo, const QString& pasta, const QString& nome)
{
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("não foi possível criar a pasta %1").arg(pasta).toStdString());
    QSqlDatabase conexao = modulo.ConexaoFD();
    const QString local = conexao.databaseName();
    const QMap<QString, qint64> antes = modulo.LinhasPorTabela();

    QStringList autenticacao{QStringLiteral("-user"), conexao.userName()};
    if (localNoServidor(local))
        autenticacao << QStringLiteral("-password") << conexao.password();

    const QString arquivo = QDir(pasta).filePath(nome);
    const QString parcial = arquivo + QStringLiteral(".parcial");
    QFile::remove(parcial);
    QTemporaryDir temporaria;
    const QString teste = temporaria.filePath(QStringLiteral("RESTAURADA.FDB"));
    const bool embutido = !localNoServidor(local);
    // o motor embutido abre o arquivo num só processo: o gbak só entra com a conexão fechada
    if (embutido)
        conexao.close();
    auto reabrir = [&] {
        if (embutido && !conexao.isOpen() && !conexao.open())
            throw std::runtime_error(
                QStringLiteral("a base não reabriu depois da cópia: %1").arg(conexao.lastError().text()).toStdString());
    };
    try {
        rodar(QStringLiteral("gbak"),
              QStringList{QStringLiteral("-b"), QStringLiteral("-g")} + autenticacao + QStringList{local, parcial},
              QStringLiteral("cópia de segurança"));
        QFile::setPermissions(parcial, QFile::ReadOwner | QFile::WriteOwner);
        reabrir();
        // a cópia só vale se volta: restauração de teste e as mesmas linhas em cada tabela
        rodar(QStringLiteral("gbak"),
              QStringList{QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), parcial, teste},
              QStringLiteral("restauração de teste da cópia"));
        QMap<QString, qint64> depois;
        {
            const QString nomeConexao = QStringLiteral("conferencia_copia");
            {
                QSqlDatabase restaurada = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nomeConexao);
                restaurada.setDatabaseName(teste);
                restaurada.setUserName(QStringLiteral("SYSDBA"));
                restaurada.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252"));
                if (!restaurada.open())
                    throw std::runtime_error(QStringLiteral("a cópia restaurada não abriu: %1")
                                                 .arg(restaurada.lastError().text())
                                                 .toStdString());
                depois = TModuloDados::ContarLinhas(restaurada);
                restaurada.close();
            }
            QSqlDatabase::removeDatabase(nomeConexao);
        }
        if (depois != antes)
            throw std::runtime_error("a cópia restaurada não tem as mesmas linhas da base");
    } catch (...) {
        QFile::remove(parcial);
        reabrir();
        throw;
    }
    QFile::remove(arquivo);
    if (!QFile::rename(parcial, arquivo))
        throw std::runtime_error(QStringLiteral("não foi possível gravar %1").arg(arquivo).toStdString());
    return arquivo;
}

bool AtualizarBaseNoInicio(TModuloDados& modulo)
{
    TOpcoesAtualizacao opcoes;
    try {
        opcoes.migracoes = LerMigracoes();
    } catch (const EErroMigracao& erro) {
        Dialogos().mensagem(QStringLiteral("Este programa está com as atualizações da base incompletas e não pode "
                                           "abrir a base: %1")
                                .arg(QString::fromStdString(erro.what())),
                            QString(), TIcone::Erro);
        return false;
    }
    opcoes.pastaCopias = PastaDasCopias();
    return AtualizarBaseNoInicio(modulo, opcoes);
}

bool AtualizarBaseNoInicio(TModuloDados& modulo, const TOpcoesAtualizacao& opcoes)
{
    const int doPrograma = VersaoFinal(opcoes.migracoes);
    int versao = 0;
    try {
        versao = modulo.VersaoDoEsquema();
    } catch (const EErroBanco& erro) {
        Dialogos().mensagem(QStringLiteral("Não foi possível ler a versão da base de dados: %1")
                                .arg(QString::fromStdString(erro.what())),
                            QString(), TIcone::Erro);
        return false;
    }
    if (versao == doPrograma)
        return true;
    if (versao == 0) {
        Dialogos().mensagem(QStringLiteral("A base de dados aberta não tem as tabelas deste programa. Para usar "
                                           "uma base de outro programa, traga-a com tools/adotar_base.sh."),
                            QString(), TIcone::Erro);
        return false;
    }
    if (versao > doPrograma) {
        Dialogos().mensagem(QStringLiteral("A base de dados está na versão %1, mais nova que a deste programa "
                                           "(versão %2). Atualize o programa nesta estação antes de usá-la. "
                                           "Nada foi alterado na base.")
                                .arg(versao)
                                .arg(doPrograma),
                            QString(), TIcone::Erro);
        return false;
    }

    const auto aviso = avisoDeEspera(versao, doPrograma);
    const QString nome = QStringLiteral("BASE_antes_da_versao_%1_%2.fbk")
                             .arg(doPrograma)
                             .arg(Agora().toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
    QString copia;
    try {
        copia = opcoes.copia ? opcoes.copia(modulo, opcoes.pastaCopias, nome)
                             : CopiaVerificadaComGbak(modulo, opcoes.pastaCopias, nome);
    } catch (const std::exception& erro) {
        Dialogos().mensagem(QStringLiteral("A base de dados precisa ser atualizada da versão %1 para a %2, mas a "
                                           "cópia de segurança falhou e a base não foi alterada: %3")
                                .arg(versao)
                                .arg(doPrograma)
                                .arg(QString::fromStdString(erro.what())),
                            QString(), TIcone::Erro);
        return false;
    }

    const int inicial = versao;
    bool feitaAqui = false;
    for (const TMigracao& migracao : opcoes.migracoes) {
        if (migracao.numero <= versao)
            continue;
        try {
            if (modulo.AplicarMigracao(migracao))
                feitaAqui = true;
            // false: outra estação passou na frente; a versão lida de novo diz onde a base está
            versao = modulo.VersaoDoEsquema();
        } catch (const EErroBanco& erro) {
            int ficou = versao;
            try {
                ficou = modulo.VersaoDoEsquema();
            } catch (const EErroBanco&) {
            }
            Dialogos().mensagem(
                QStringLiteral("A atualização da base de dados falhou na migração %1 e foi desfeita: a base ficou "
                               "como estava, na versão %2. O programa não pode seguir com ela.\n\n"
                               "Cópia de segurança feita antes: %3\n\nDetalhe: %4")
                    .arg(versaoComDigitos(migracao.numero))
                    .arg(ficou)
                    .arg(copia, QString::fromStdString(erro.what())),
                QString(), TIcone::Erro);
            return false;
        }
        if (versao > doPrograma)
            break;
    }
    if (versao != doPrograma) {
        Dialogos().mensagem(QStringLiteral("A base de dados ficou na versão %1 e este programa é da versão %2; "
                                           "feche o programa e abra de novo.")
                                .arg(versao)
                                .arg(doPrograma),
                            QString(), TIcone::Erro);
        return false;
    }
    if (feitaAqui)
        Dialogos().mensagem(QStringLiteral("Base atualizada da versão %1 para a %2; cópia de segurança em %3")
                                .arg(inicial)
                                .arg(doPrograma)
                                .arg(copia),
                            QString(), TIcone::Informacao);
    else
        Dialogos().mensagem(QStringLiteral("A base de dados foi atualizada por outra estação da versão %1 para a "
                                           "%2; cópia de segurança feita por esta estação em %3")
                                .arg(inicial)
                                .arg(doPrograma)
                                .arg(copia),
                            QString(), TIcone::Informacao);
    return true;
}
