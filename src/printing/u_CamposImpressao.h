#pragma once
// Os campos das linhas de dados como as impressões os mostram.
#include <QSqlRecord>
#include <QString>

// Texto sem os brancos das pontas (as colunas CHAR da base chegam completadas com espaços).
QString TextoDoCampo(const QSqlRecord& registro, const char* campo);
// Data dd/MM/yyyy; vazia quando nula.
QString DataDoCampo(const QSqlRecord& registro, const char* campo);
// Número; nulo conta como zero.
double ValorDoCampo(const QSqlRecord& registro, const char* campo);
// Dinheiro ou quantidade no formato do programa ("#,#0.00").
QString DinheiroDoCampo(const QSqlRecord& registro, const char* campo);
