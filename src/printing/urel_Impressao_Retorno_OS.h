#pragma once
// Comprovante de retorno da OS (Tfrel_Impressao_retorno_OS, relatório qrp_Impressao_retorno_OS):
// 79,9 x 131,5 mm, na impressora de vendas.
#include <QSqlRecord>
#include <QVector>

#include "core/u_ModuloDados.h"
#include "printing/u_Relatorio.h"

// 'linhas': as de V_IMPRESSAO_OS da OS (uma por serviço). A hora impressa é a da impressão.
TRelatorio RelatorioRetornoOS(const QVector<QSqlRecord>& linhas, const TEmpresa& empresa);
