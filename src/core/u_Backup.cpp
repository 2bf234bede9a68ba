/*
 * Makes verified Firebird backups through the services API while the database stays in use, and
 * restores them. FazerBackupVerificado counts rows per table, streams the backup from the service
 * manager into a .parcial file and counts again. It then restores the file into a temporary
 * database and compares the three counts. Only then does it rename the file to its BASE_ name,
 * prune old copies and optionally copy it to a second folder. TServicos holds one service-manager
 * handle and parses query replies; textoCurto, textoLongo and inteiro build the parameter buffers.
 */
#include "core/u_Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <ibase.h>
#include <string>

#include "core/u_ContagemLinhas.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"

namespace {
const QString kPrefixo = QStringLiteral("BASE_");
const QString kExtensao = QStringLiteral(".fbk");
const QFileDevice::Permissions kSoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Test hook called with the partial file just before verification; it is shared by every call in
// the process.
std::function<void(const QString&)> g_antesDaVerificacao;

// "servidor[/porta]:/caminho" -> ("servidor[/porta]", "/caminho")
QPair<QString, QString> separarServidor(const QString& local)
{
    // The server part needs at least two characters before an optional /port, so
    // 'C:/dados/base.fdb' stays local, while 'srv/3050:/dados/base.fdb' gives 'srv/3050' and
    // '/dados/base.fdb'.
    static const QRegularExpression re(QStringLiteral("^([^/:]{2,}(?:/[^/:]+)?):(.+)$"));
    const auto m = re.match(local);
    if (!m.hasMatch())
        return {QString(), local};
    return {m.captured(1), m.captured(2)};
}

QString textoDoStatus(const ISC_STATUS* status)
{
    QStringList partes;
    char linha[1024];
    const ISC_STATUS* p = status;
    // fb_interpret advances p through the status vector and returns 0 when no messages remain;
    // each message becomes one part.
    while (fb_interpret(linha, sizeof linha, &p) > 0)
        partes << QString::fromLocal8Bit(linha).trimmed();
    return partes.join(QLatin1String(" / "));
}

// Clumplets dos serviços: na conexão os textos têm 1 byte de tamanho; nas ações, 2 bytes.
void textoCurto(std::string& spb, char etiqueta, const QByteArray& valor)
{
    // The length travels in one byte, so the value is cut to 255 bytes.
    const QByteArray v = valor.left(255);
    spb += etiqueta;
    spb += static_cast<char>(v.size());
    spb.append(v.constData(), static_cast<size_t>(v.size()));
}
void textoLongo(std::string& spb, char etiqueta, const QByteArray& valor)
{
    spb += etiqueta;
    // Length as two bytes, low byte first; only the lower 16 bits of the size are kept.
    spb += static_cast<char>(valor.size() & 0xff);
    spb += static_cast<char>((valor.size() >> 8) & 0xff);
    spb.append(valor.constData(), static_cast<size_t>(valor.size()));
}
void inteiro(std::string& spb, char etiqueta, quint32 valor)
{
    spb += etiqueta;
    // Four bytes, least significant first.
    for (int i = 0; i < 4; ++i)
        spb += static_cast<char>((valor >> (8 * i)) & 0xff);
}

// Uma conexão com o gerenciador de serviços (do servidor, ou do motor embutido neste processo).
class TServicos
{
public:
    ~TServicos()
    {
        // Only a handle that attached is detached; conectar resets it to 0 on failure.
        if (m_svc) {
            ISC_STATUS_ARRAY st;
            isc_service_detach(st, &m_svc);
        }
    }
    // Devolve o erro (vazio se conectou).
    QString conectar(const QString& servidor, const QString& usuario, const QString& senha, const QString& papel)
    {
        const QByteArray nome =
            (servidor.isEmpty() ? QStringLiteral("service_mgr") : servidor + QStringLiteral(":service_mgr")).toUtf8();
        std::string spb;
        spb += static_cast<char>(isc_spb_version);
        spb += static_cast<char>(isc_spb_current_version);
        textoCurto(spb, isc_spb_user_name, usuario.toUtf8());
        // Password and role are added only when given, so the embedded engine can be reached with
        // a bare user name.
        if (!senha.isEmpty())
            textoCurto(spb, isc_spb_password, senha.toUtf8());
        if (!papel.isEmpty())
            textoCurto(spb, isc_spb_sql_role_name, papel.toUtf8());
        ISC_STATUS_ARRAY st = {};
        if (isc_service_attach(st, 0, nome.constData(), &m_svc, static_cast<unsigned short>(spb.size()), spb.data())) {
            m_svc = 0;
            return textoDoStatus(st);
        }
        return QString();
    }
    QString iniciar(const std::string& spb)
    {
        ISC_STATUS_ARRAY st = {};
        if (isc_service_start(st, &m_svc, nullptr, static_cast<unsigned short>(spb.size()), spb.data()))
            return textoDoStatus(st);
        return QString();
    }
    // Lê a saída do serviço até o fim. Com 'destino', a saída é o próprio backup (stdout);
    // sem ele, são as linhas de mensagem. Devolve o erro do serviço (vazio se terminou bem).
    QString lerAteOFim(QFile* destino, QString* mensagens)
    {
        // to_eof asks for raw output in bulk, as a stdout backup needs; svc_line asks for message
        // lines.
        const char pedido[] = {destino ? static_cast<char>(isc_info_svc_to_eof) : static_cast<char>(isc_info_svc_line)};
        QByteArray resposta(32 * 1024, '\0'); // o tamanho vai num unsigned short
        for (;;) {
            ISC_STATUS_ARRAY st = {};
            if (isc_service_query(st, &m_svc, nullptr, 0, nullptr, sizeof pedido, pedido,
                                  static_cast<unsigned short>(resposta.size()), resposta.data()))
                return textoDoStatus(st);
            const char* p = resposta.constData();
            const char* fim = p + resposta.size();
            bool acabou = false;
            bool maisDados = false;
            // Each reply is a series of tagged items ended by isc_info_end; data items carry a
            // two-byte length read with isc_vax_integer.
            while (p < fim && *p != isc_info_end) {
                const char etiqueta = *p++;
                if (etiqueta == isc_info_svc_to_eof || etiqueta == isc_info_svc_line) {
                    const int tamanho = static_cast<int>(isc_vax_integer(p, 2));
                    p += 2;
                    if (tamanho > 0) {
                        if (destino) {
                            if (destino->write(p, tamanho) != tamanho)
                                return QStringLiteral("não foi possível gravar %1: %2")
                                    .arg(destino->fileName(), destino->errorString());
                        } else if (mensagens) {
                            mensagens->append(QString::fromLocal8Bit(p, tamanho) + QLatin1Char('\n'));
                        }
                        maisDados = true;
                    } else if (!maisDados) {
                        acabou = true;
                    }
                    p += tamanho;
                } else if (etiqueta == isc_info_truncated || etiqueta == isc_info_data_not_ready ||
                           etiqueta == isc_info_svc_timeout) {
                    maisDados = true;
                } else {
                    return QStringLiteral("resposta inesperada do serviço (%1)").arg(static_cast<int>(etiqueta));
                }
            }
            // Otherwise the loop queries again until such an empty item arrives.
            if (acabou)
                return QString();
        }
    }

private:
    isc_svc_handle m_svc = 0;
};

QString restaurar(const QString& arquivo, const QString& destino, const QString& usuario)
{
    TServicos servicos;
    QString erro =
        servicos.conectar(QString(), usuario.isEmpty() ? QStringLiteral("SYSDBA") : usuario, QString(), QString());
    if (!erro.isEmpty())
        return erro;
    std::string spb;
    spb += static_cast<char>(isc_action_svc_restore);
    textoLongo(spb, isc_spb_bkp_file, QFile::encodeName(arquivo));
    textoLongo(spb, isc_spb_dbname, QFile::encodeName(destino));
    // res_create makes a new database file; callers check or delete the destination first.
    inteiro(spb, isc_spb_options, isc_spb_res_create);
    erro = servicos.iniciar(spb);
    if (!erro.isEmpty())
        return erro;
    QString mensagens;
    erro = servicos.lerAteOFim(nullptr, &mensagens);
    // A service that ends without error but leaves no file is still a failure; its messages, if
    // any, become the error text.
    if (erro.isEmpty() && !QFileInfo::exists(destino))
        erro = mensagens.trimmed().isEmpty() ? QStringLiteral("a base restaurada não foi criada") : mensagens.trimmed();
    return erro;
}

QString nomeNovo(const QString& pasta, const QDateTime& momento)
{
    QString nome = kPrefixo + momento.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + kExtensao;
    // dois backups no mesmo segundo: o segundo espera a vez do nome (nunca sobrescreve)
    QDateTime m = momento;
    // A name is taken if either the final file or its .parcial exists; each clash moves the
    // timestamp one second later.
    while (QFileInfo::exists(pasta + QLatin1Char('/') + nome) ||
           QFileInfo::exists(pasta + QLatin1Char('/') + nome + QStringLiteral(".parcial"))) {
        m = m.addSecs(1);
        nome = kPrefixo + m.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + kExtensao;
    }
    return nome;
}

void apagarBase(const QString& caminho)
{
    QFile::remove(caminho);
}
} // namespace

// As contagens do backup ficam entre as da base antes e depois dele (as estações continuam
// gravando enquanto ele roda: o backup é um retrato de um instante entre os dois).
QString CompararContagens(const QHash<QString, qint64>& antes, const QHash<QString, qint64>& depois,
                          const QHash<QString, qint64>& restaurada)
{
    QStringList diferencas;
    for (auto it = antes.constBegin(); it != antes.constEnd(); ++it) {
        const qint64 a = it.value();
        // A table missing from the after count uses its before count, so the accepted range is a
        // single value.
        const qint64 d = depois.value(it.key(), a);
        if (!restaurada.contains(it.key())) {
            diferencas << QStringLiteral("a tabela %1 não está na cópia").arg(it.key());
            continue;
        }
        const qint64 r = restaurada.value(it.key());
        // The restored count must lie between the before and after counts; e.g. 100 before and 103
        // after accepts 100 to 103 and rejects 99.
        if (r < qMin(a, d) || r > qMax(a, d))
            diferencas << QStringLiteral("%1 tem %2 linhas na base e %3 na cópia").arg(it.key()).arg(a).arg(r);
    }
    for (auto it = restaurada.constBegin(); it != restaurada.constEnd(); ++it) {
        if (!antes.contains(it.key()))
            diferencas << QStringLiteral("a tabela %1 só existe na cópia").arg(it.key());
    }
    // Sorting makes the message independent of hash order.
    diferencas.sort();
    return diferencas.join(QLatin1String("; "));
}

void FixarAntesDaVerificacao(const std::function<void(const QString&)>& acao)
{
    g_antesDaVerificacao = acao;
}

bool LocalNoServidor(const QString& local)
{
    return !separarServidor(local).first.isEmpty();
}

QString PastaDeBackupPadrao(const QString& local)
{
    // A server path or an empty location uses a 'backups' folder under the application folder,
    // since the file arrives over the network.
    if (LocalNoServidor(local) || local.isEmpty())
        return PastaAplicacao() + QStringLiteral("backups");
    return QFileInfo(local).absolutePath() + QStringLiteral("/backups");
}

QDateTime MomentoDoBackup(const QString& arquivo)
{
    // Only the exact pattern counts; .parcial files, .verificando_ temporaries and renamed files
    // give an invalid result, as does a date that does not parse.
    static const QRegularExpression re(QStringLiteral("^BASE_(\\d{4}-\\d{2}-\\d{2}_\\d{6})\\.fbk$"));
    const auto m = re.match(QFileInfo(arquivo).fileName());
    if (!m.hasMatch())
        return QDateTime();
    return QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd_HHmmss"));
}

QStringList CopiasVerificadas(const QString& pasta)
{
    const QDir dir(pasta);
    QStringList copias;
    // o nome traz a data: a ordem do nome é a ordem do tempo
    for (const QString& nome : dir.entryList({kPrefixo + QStringLiteral("*") + kExtensao}, QDir::Files, QDir::Name)) {
        if (MomentoDoBackup(nome).isValid())
            copias << dir.filePath(nome);
    }
    return copias;
}

void ManterCopias(const QString& pasta, int quantas)
{
    const QStringList copias = CopiasVerificadas(pasta);
    // The list is oldest first, so the first size minus quantas entries go; e.g. 32 copies with 30
    // kept removes 2, and a zero or negative difference removes none.
    for (int i = 0; i < copias.size() - quantas; ++i)
        QFile::remove(copias.at(i));
}

QString RestaurarBackup(const QString& arquivo, const QString& destino, const QString& usuario)
{
    if (!QFileInfo::exists(arquivo))
        return QStringLiteral("O arquivo de backup %1 não existe.").arg(arquivo);
    // Refusing an existing destination means apagarBase on failure only ever deletes a file this
    // restore created.
    if (QFileInfo::exists(destino))
        return QStringLiteral("A base %1 já existe; a restauração nunca sobrescreve uma base.").arg(destino);
    const QString pasta = QFileInfo(destino).absolutePath();
    if (!QDir().mkpath(pasta))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta);
    const QString erro = restaurar(arquivo, destino, usuario);
    if (!erro.isEmpty()) {
        apagarBase(destino);
        return QStringLiteral("A restauração de %1 falhou: %2").arg(arquivo, erro);
    }
    QFile::setPermissions(destino, kSoDono);
    return QString();
}

TResultadoBackup FazerBackupVerificado(const QString& pasta, const TOrigemBackup& origem, const QString& copia)
{
    TResultadoBackup r;
    r.inicio = Agora();
    // Every failure path records the error and end time and returns with verificado still false.
    auto falhar = [&r](const QString& erro) {
        r.erro = erro;
        r.fim = Agora();
        return r;
    };
    if (!QDir().mkpath(pasta))
        return falhar(QStringLiteral("Não foi possível criar a pasta de backup %1.").arg(pasta));
    // Owner read, write and execute, so the owner can still enter the folder.
    QFile::setPermissions(pasta, kSoDono | QFileDevice::ExeOwner);

    const auto [servidor, caminho] = separarServidor(origem.local);
    const QString usuario = origem.usuario.isEmpty() ? QStringLiteral("SYSDBA") : origem.usuario;

    QString erro;
    // The count before the backup is one bound for CompararContagens.
    const QHash<QString, qint64> antes = ContarLinhasDasTabelas(origem, &erro);
    if (!erro.isEmpty())
        return falhar(QStringLiteral("Não foi possível ler a base para o backup: %1").arg(erro));

    const QString nome = nomeNovo(pasta, r.inicio);
    const QString final = QDir(pasta).filePath(nome);
    const QString parcial = final + QStringLiteral(".parcial");
    // o backup chega pela conexão de serviços ("stdout"): funciona igual no servidor e no motor
    // embutido, com a base aberta, e o arquivo fica nesta estação
    {
        QFile saida(parcial);
        // NewOnly refuses an existing file; nomeNovo has already skipped names whose .parcial
        // exists.
        if (!saida.open(QIODevice::WriteOnly | QIODevice::NewOnly, kSoDono))
            return falhar(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(parcial, saida.errorString()));
        TServicos servicos;
        erro = servicos.conectar(servidor, usuario, origem.senha, origem.papel);
        if (erro.isEmpty()) {
            std::string spb;
            spb += static_cast<char>(isc_action_svc_backup);
            textoLongo(spb, isc_spb_dbname, caminho.toUtf8());
            textoLongo(spb, isc_spb_bkp_file, QByteArrayLiteral("stdout"));
            erro = servicos.iniciar(spb);
        }
        if (erro.isEmpty())
            erro = servicos.lerAteOFim(&saida, nullptr);
        if (erro.isEmpty() && !saida.flush())
            erro = saida.errorString();
        // r.bytes is used later to check the size of the second copy.
        r.bytes = saida.size();
    }
    // A zero-byte file is a failure even when the service reported no error.
    if (!erro.isEmpty() || r.bytes == 0) {
        QFile::remove(parcial);
        return falhar(
            QStringLiteral("O backup falhou: %1").arg(erro.isEmpty() ? QStringLiteral("arquivo vazio") : erro));
    }

    const QHash<QString, qint64> depois = ContarLinhasDasTabelas(origem, &erro);
    if (!erro.isEmpty()) {
        QFile::remove(parcial);
        return falhar(QStringLiteral("Não foi possível ler a base depois do backup: %1").arg(erro));
    }

    if (g_antesDaVerificacao)
        g_antesDaVerificacao(parcial);
    // a verificação: restaurar numa base temporária ao lado dos backups e contar as linhas
    const QString temporaria = QDir(pasta).filePath(QStringLiteral(".verificando_") + nome + QStringLiteral(".fdb"));
    apagarBase(temporaria);
    erro = restaurar(parcial, temporaria, QString());
    QHash<QString, qint64> restaurada;
    if (erro.isEmpty()) {
        QFile::setPermissions(temporaria, kSoDono);
        TOrigemBackup local;
        local.local = temporaria;
        restaurada = ContarLinhasDasTabelas(local, &erro);
    }
    // The temporary database is deleted whether the restore and count succeeded or not.
    apagarBase(temporaria);
    if (erro.isEmpty())
        erro = CompararContagens(antes, depois, restaurada);
    if (!erro.isEmpty()) {
        // uma cópia que não confere não conta e não apaga nada
        QFile::remove(parcial);
        return falhar(QStringLiteral("O backup não passou na verificação: %1").arg(erro));
    }
    // Only the rename makes the file visible to CopiasVerificadas, so the pruning below never
    // counts an unverified file.
    if (!QFile::rename(parcial, final)) {
        QFile::remove(parcial);
        return falhar(QStringLiteral("Não foi possível renomear %1.").arg(parcial));
    }
    r.verificado = true;
    r.arquivo = final;
    r.linhas = restaurada;
    // Pruning runs only after a new verified copy exists, so a failed backup never reduces the
    // copies kept.
    ManterCopias(pasta);

    if (!copia.isEmpty()) {
        // pendrive ou pasta da rede: não cria a pasta (seria criada no disco local no lugar dela)
        if (!QFileInfo(copia).isDir()) {
            r.avisos << QStringLiteral("A pasta da segunda cópia (%1) não foi encontrada; o backup ficou só em %2.")
                            .arg(copia, pasta);
        } else {
            const QString destino = QDir(copia).filePath(nome);
            const QString destinoParcial = destino + QStringLiteral(".parcial");
            // The copy is written under a .parcial name and renamed only after its size matches,
            // so the second folder never holds a short file under the final name.
            QFile::remove(destinoParcial);
            if (QFile::copy(final, destinoParcial) && QFile::setPermissions(destinoParcial, kSoDono) &&
                QFileInfo(destinoParcial).size() == r.bytes && QFile::rename(destinoParcial, destino)) {
                r.copia = destino;
                ManterCopias(copia);
            } else {
                QFile::remove(destinoParcial);
                r.avisos << QStringLiteral("Não foi possível copiar o backup para %1; ele ficou só em %2.")
                                .arg(copia, pasta);
            }
        }
    }
    r.fim = Agora();
    return r;
}

TResultadoBackup FazerBackupVerificado(const QString& pasta, const QString& copia)
{
    // Without a ModuloDados, an empty origin is passed on.
    return FazerBackupVerificado(pasta, ModuloDados ? ModuloDados->OrigemDoBackup() : TOrigemBackup(), copia);
}
