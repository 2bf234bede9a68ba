#pragma once
// Backup verificado da base aberta (motor embutido ou servidor), feito pelos serviços do Firebird
// com a base em uso: o arquivo vem da base pela conexão de serviços, é restaurado numa base
// temporária e as linhas de cada tabela são comparadas com as da base. Só cópias verificadas
// contam; ficam as últimas kCopiasMantidas e as mais velhas só saem depois de uma nova verificada.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// De onde vem o backup: o local da base (StrCon) e o acesso. Usuário vazio: o motor embutido
// sem senha (o arquivo da base é a proteção).
struct TOrigemBackup
{
    QString local;
    QString usuario;
    QString senha;
    QString papel;
};

// Uma conexão do Qt com o local e o acesso da origem, com o nome dado, para uma linha fora da
// interface (o backup, a fila da busca). Aberta, ou fechada com o erro do motor em 'erro'; quem
// abre fecha e tira o nome com QSqlDatabase::removeDatabase.
class QSqlDatabase;
QSqlDatabase AbrirConexaoAParte(const QString& nome, const TOrigemBackup& origem, QString* erro);

struct TResultadoBackup
{
    bool verificado = false;
    QString arquivo;    // o backup verificado que ficou (vazio se falhou)
    QString erro;       // em português, vazio se deu certo
    QStringList avisos; // o que não impediu o backup (a pasta da cópia que falta, ...)
    QString copia;      // o arquivo na segunda pasta, se foi copiado
    QDateTime inicio;
    QDateTime fim;
    qint64 bytes = 0;
    QHash<QString, qint64> linhas; // linhas por tabela, como conferidas na base restaurada
};

constexpr int kCopiasMantidas = 30;

// Faz o backup em 'pasta' (criada se faltar, modo 0700; arquivos 0600) e, se 'copia' não for vazia,
// copia o verificado para lá (a pasta da cópia não é criada: pendrive ou rede desligados dão aviso).
// Pode rodar fora da linha da interface: abre suas próprias conexões.
TResultadoBackup FazerBackupVerificado(const QString& pasta, const TOrigemBackup& origem,
                                       const QString& copia = QString());
// O mesmo, com o local e o acesso da conexão do módulo de dados (chamar da linha da interface).
TResultadoBackup FazerBackupVerificado(const QString& pasta, const QString& copia = QString());

// "servidor:/caminho" ou "servidor/porta:/caminho" (um "C:" de duas letras é caminho local).
bool LocalNoServidor(const QString& local);
// Pasta padrão dos backups: "backups" ao lado da base local; ao lado do programa quando a base está
// num servidor (o arquivo vem pela rede para esta estação).
QString PastaDeBackupPadrao(const QString& local);
// Backups verificados da pasta (caminhos completos), do mais velho ao mais novo.
QStringList CopiasVerificadas(const QString& pasta);
// Apaga os verificados mais velhos até sobrarem 'quantas'. Não toca em outros arquivos.
void ManterCopias(const QString& pasta, int quantas = kCopiasMantidas);
// Data e hora do backup pelo nome do arquivo (BASE_aaaa-MM-dd_hhmmss.fbk); inválida se não é um.
QDateTime MomentoDoBackup(const QString& arquivo);

// Restaura um backup numa base nova pelos serviços do motor embutido. Nunca sobrescreve; cria a
// pasta do destino. Devolve a mensagem de erro em português (vazia se deu certo).
QString RestaurarBackup(const QString& arquivo, const QString& destino, const QString& usuario = QString());

// Compara as linhas da cópia com as da base antes e depois do backup; devolve as diferenças em
// português (vazio quando confere).
QString CompararContagens(const QHash<QString, qint64>& antes, const QHash<QString, qint64>& depois,
                          const QHash<QString, qint64>& copia);
// Testes: chamada com o arquivo recém-feito, antes da verificação (para estragá-lo). Vazia: nada.
void FixarAntesDaVerificacao(const std::function<void(const QString&)>& acao);
