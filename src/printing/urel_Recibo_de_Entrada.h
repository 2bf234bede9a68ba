#pragma once
// Recibo de entrada do aparelho com o checklist (Tfrel_recibo_entrada, relatório
// qrp_recibo_entrada): 80 x 297,13 mm, para a impressora térmica.
#include <QSqlRecord>
#include <QVector>

#include "core/u_ModuloDados.h"
#include "printing/u_Relatorio.h"

// 'linhas': as de V_IMPRESSAO_OS da OS; 'checklist': as linhas de Qry_CheckLista_Entrada_OS
// (ITEM, APROVADO, FUNCIONARIO, CHECADO), na ordem da consulta.
TRelatorio RelatorioReciboEntrada(const QVector<QSqlRecord>& linhas, const QVector<QSqlRecord>& checklist,
                                  const TEmpresa& empresa);
