#pragma once
// Linhas de cada tabela do usuário numa base, por uma conexão própria (pode rodar fora da linha da
// interface). Implementada com o SQL do backup em core/dm_Backup.cpp.
#include <QHash>
#include <QString>

struct TOrigemBackup;

// Nome da tabela -> linhas. Falha: vazio e a mensagem em 'erro'.
QHash<QString, qint64> ContarLinhasDasTabelas(const TOrigemBackup& origem, QString* erro);
