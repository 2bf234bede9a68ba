#pragma once
// O QR do PIX e a garantia nas impressões.
#include <QSqlRecord>
#include <QString>

#include "core/u_ModuloDados.h"
#include "printing/u_Relatorio.h"

// O texto do QR para o valor, com a chave, o nome e a cidade da empresa; vazio sem chave
// configurada ou sem valor a pagar (nada é impresso, sem aviso).
QString PayloadPixDaEmpresa(const TEmpresa& empresa, double valor, const QString& identificador);

// O que falta pagar numa linha de V_IMPRESSAO_OS: VALOR_TOTAL menos VALOR_PAGO; zero para a OS
// devolvida sem reparo (não se cobra o conserto que não foi feito).
double ValorDevidoDaOS(const QSqlRecord& os);
// O texto do QR da OS para o que falta pagar (vazio quando nada falta ou sem chave).
QString PayloadPixDaOS(const QSqlRecord& os, const TEmpresa& empresa);
// "Garantia até dd/mm/aaaa" da OS já retirada (DATA_RETIRADA + os dias da empresa); vazio antes.
QString TextoGarantiaDaOS(const QSqlRecord& os, const TEmpresa& empresa);

// Põe na banda, a partir de (x, y), o QR de 'lado' mm com o valor à direita (ou embaixo e
// centrado, quando 'embaixo') em textos de 'larguraTexto' mm; devolve a altura ocupada.
double MontarBlocoPix(TBanda& banda, double x, double y, double lado, const QString& payload, double valor,
                      double larguraTexto, bool embaixo = false);
