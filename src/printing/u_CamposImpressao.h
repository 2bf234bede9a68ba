#pragma once
// Os campos das linhas de dados como as impressões os mostram.
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

// Texto sem os brancos das pontas (as colunas CHAR da base chegam completadas com espaços).
QString TextoDoCampo(const QSqlRecord& registro, const char* campo);
// Data dd/MM/yyyy; vazia quando nula.
QString DataDoCampo(const QSqlRecord& registro, const char* campo);
// Número; nulo conta como zero.
double ValorDoCampo(const QSqlRecord& registro, const char* campo);
// Dinheiro ou quantidade no formato do programa ("#,#0.00").
QString DinheiroDoCampo(const QSqlRecord& registro, const char* campo);

// Os mesmos, do valor já lido (o campo achado pela posição).
QString TextoDoValor(const QVariant& valor);
QString DataDoValor(const QVariant& valor);

// Um campo das linhas de uma consulta, achado pelo nome uma vez: as linhas de uma consulta têm as
// mesmas colunas, e procurar pelo nome em cada linha pesa num relatório de milhares de linhas.
class TCampoDasLinhas
{
public:
    TCampoDasLinhas(const QVector<QSqlRecord>& linhas, const char* campo);
    QVariant valor(const QSqlRecord& registro) const;

private:
    QString m_nome;
    int m_indice;
    int m_colunas;
};
