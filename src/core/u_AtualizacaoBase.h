#pragma once
// Início do programa com uma base de outra versão: a base mais antiga ganha uma cópia de segurança
// verificada e as migrações; a mais nova é recusada sem ser tocada.
#include <QString>
#include <QVector>
#include <functional>

#include "core/u_Migracoes.h"

class TModuloDados;

// Faz a cópia de segurança verificada da base do módulo na pasta dada e devolve o caminho do
// arquivo; falha: lança std::exception com o motivo (a base não é tocada).
using TCopiaVerificada = std::function<QString(TModuloDados& modulo, const QString& pasta)>;

struct TOpcoesAtualizacao
{
    QVector<TMigracao> migracoes;
    QString pastaCopias;    // vazio: a pasta dos backups diários (PastaDeBackupPadrao)
    TCopiaVerificada copia; // vazio: o backup verificado de core/u_Backup
};

// Confere a versão da base e, se preciso, copia e migra. false: o programa não segue (a mensagem
// já foi mostrada pelo ponto de diálogos). Sem opções: as migrações que vêm no programa.
bool AtualizarBaseNoInicio(TModuloDados& modulo);
bool AtualizarBaseNoInicio(TModuloDados& modulo, const TOpcoesAtualizacao& opcoes);
