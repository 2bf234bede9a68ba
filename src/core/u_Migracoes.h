#pragma once
// Migrações do esquema: db/migracoes/NNNN_assunto.sql, cada uma leva a base da versão N-1 à N.
// A versão 1 é o primeiro esquema do programa; o db/schema.sql cria direto a versão mais alta.
// Aqui só se lê e se confere os arquivos; quem roda é o módulo de dados (core/dm_Versoes.cpp).
#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

struct EErroMigracao : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct TMigracao
{
    int numero = 0;  // versão a que a migração leva a base
    QString arquivo; // nome do arquivo, para as mensagens
    QStringList comandos;
};

// Pasta das migrações que vêm dentro do programa.
QString PastaMigracoesDoPrograma();

// Lê as migrações da pasta em ordem. A sequência tem de ser 0002, 0003, ... sem buraco nem número
// repetido; um .sql com outro nome, um buraco ou um comando que quebraria a transação única
// (COMMIT, ROLLBACK) lançam EErroMigracao com o nome do arquivo.
QVector<TMigracao> LerMigracoes(const QString& pasta = PastaMigracoesDoPrograma());

// Versão a que as migrações levam a base: a da última, ou 1 sem nenhuma.
int VersaoFinal(const QVector<TMigracao>& migracoes);

// Separa um roteiro no formato do isql em comandos: entende SET TERM, comentários e textos entre
// aspas; descarta os comandos que só o isql conhece (SET SQL DIALECT, SET AUTODDL).
QStringList SepararComandos(const QString& roteiro);
