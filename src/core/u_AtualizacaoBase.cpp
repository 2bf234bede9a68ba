/*
 * Runs at startup to bring the database schema to the version at which the program's migration
 * list ends. The first overload loads the migrations and reports a broken list. The second
 * compares the schema version with that target and refuses a schema of version 0 or a newer schema
 * without changes. Otherwise it takes a backup copy before applying each pending migration in
 * order. Every outcome is shown through Dialogos, and the waiting label is dismissed before any
 * message.
 */
#include "core/u_AtualizacaoBase.h"

#include <QApplication>
#include <QLabel>
#include <memory>

#include "core/u_Backup.h"
#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"

namespace {

QString versaoComDigitos(int n)
{
    // Zero-pads to four digits for the failure message, e.g. 7 becomes '0007'.
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Aviso enquanto a base é copiada e atualizada (ou enquanto outra estação termina de atualizar).
std::unique_ptr<QLabel> avisoDeEspera(int de, int para)
{
    // No label without a QApplication or when OSV_TESTE is set; the null pointer makes every later
    // reset harmless.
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
    // processEvents lets the label paint before the blocking copy starts.
    QCoreApplication::processEvents();
    return aviso;
}

// A cópia de antes das migrações é um backup verificado como os diários, na mesma pasta.
QString BackupVerificado(TModuloDados& modulo, const QString& pasta)
{
    const TResultadoBackup backup = FazerBackupVerificado(pasta, modulo.OrigemDoBackup());
    // Turning an unverified result into an exception lets the caller handle the default copy and
    // an injected opcoes.copia in the same catch.
    if (!backup.verificado)
        throw std::runtime_error(backup.erro.toStdString());
    return backup.arquivo;
}

} // namespace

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
    // Version 0 is refused rather than migrated from scratch.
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

    // fecha antes de qualquer mensagem: o aviso não fica atrás dela
    auto aviso = avisoDeEspera(versao, doPrograma);
    const QString pasta =
        opcoes.pastaCopias.isEmpty() ? PastaDeBackupPadrao(modulo.ConexaoFD().databaseName()) : opcoes.pastaCopias;
    QString copia;
    try {
        // The copy must succeed before any migration runs; on an exception nothing has been
        // changed, and the label is closed before the message.
        copia = opcoes.copia ? opcoes.copia(modulo, pasta) : BackupVerificado(modulo, pasta);
    } catch (const std::exception& erro) {
        aviso.reset();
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
        // versao is re-read after each step, so work done by another station moves the starting
        // point: at version 5 with migrations 6 to 8, if the re-read after 6 shows 7, the loop
        // skips 7 and runs only 8.
        if (migracao.numero <= versao)
            continue;
        try {
            if (modulo.AplicarMigracao(migracao))
                feitaAqui = true;
            // false: outra estação passou na frente; a versão lida de novo diz onde a base está
            versao = modulo.VersaoDoEsquema();
        } catch (const EErroBanco& erro) {
            // If re-reading the version also fails, the last version read is reported.
            int ficou = versao;
            try {
                ficou = modulo.VersaoDoEsquema();
            } catch (const EErroBanco&) {
            }
            aviso.reset();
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
        // A version above the target stops the loop, and the check below reports the mismatch.
        if (versao > doPrograma)
            break;
    }
    if (versao != doPrograma) {
        aviso.reset();
        Dialogos().mensagem(QStringLiteral("A base de dados ficou na versão %1 e este programa é da versão %2; "
                                           "feche o programa e abra de novo.")
                                .arg(versao)
                                .arg(doPrograma),
                            QString(), TIcone::Erro);
        return false;
    }
    aviso.reset();
    // feitaAqui tells whether this station applied at least one migration or all were applied
    // elsewhere; either way the copy path is shown.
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
