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
using TCopiaVerificada = std::function<QString(TModuloDados& modulo, const QString& pasta, const QString& nome)>;

struct TOpcoesAtualizacao
{
    QVector<TMigracao> migracoes;
    QString pastaCopias;    // onde a cópia fica (a mesma das cópias diárias)
    TCopiaVerificada copia; // vazio: CopiaVerificadaComGbak
};

// A pasta das cópias de segurança: a das cópias diárias (tools/backup_base.sh).
QString PastaDasCopias();

// Confere a versão da base e, se preciso, copia e migra. false: o programa não segue (a mensagem
// já foi mostrada pelo ponto de diálogos). Lê as migrações do programa quando 'opcoes' vem vazio.
bool AtualizarBaseNoInicio(TModuloDados& modulo);
bool AtualizarBaseNoInicio(TModuloDados& modulo, const TOpcoesAtualizacao& opcoes);

// Cópia com o gbak e restauração de teste numa base temporária, com as linhas de cada tabela
// comparadas. Com o motor embutido a conexão do módulo é fechada durante a cópia (o arquivo só
// abre num processo) e reaberta no fim.
QString CopiaVerificadaComGbak(TModuloDados& modulo, const QString& pasta, const QString& nome);
