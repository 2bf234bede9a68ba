#pragma once
// A tradução entre o cliente Firebird e o Qt, para core/u_ConexaoNativa.cpp: os valores das áreas
// XSQLVAR como o QIBASE do Qt 6.4 os entrega e recebe (conexão em UTF8, NUMERIC como double, CHAR
// completado com brancos) e os erros do vetor de status.
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <ibase.h>

#include "core/u_ConexaoNativa.h"

namespace nativo {
bool falhou(const ISC_STATUS* status);
TFalhaNativa falhaDe(const ISC_STATUS* status);
void conferir(const ISC_STATUS* status); // lança TFalhaNativa
// Bytes da área de um valor do tipo descrito.
int tamanhoDoValor(const XSQLVAR& v);
QMetaType tipoDoValor(const XSQLVAR& v);
// Nulo como o Qt 6 entende nos parâmetros: inválido, ou texto, bytes, data ou hora nulos.
bool valorNulo(const QVariant& v);
// O valor de uma coluna lida (não nula); um blob é lido na transação dada.
QVariant valorDaSaida(const XSQLVAR& v, isc_db_handle* conexao, isc_tr_handle* transacao);
// Um parâmetro (não nulo) no tipo descrito em v, com os bytes em b (v passa a apontar para eles);
// um blob é gravado na transação dada. Lança TFalhaNativa.
void valorDeEntrada(XSQLVAR& v, const QVariant& valor, const QString& nome, QByteArray& b, isc_db_handle* conexao,
                    isc_tr_handle* transacao);
} // namespace nativo
