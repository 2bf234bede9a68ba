#pragma once
// Ordem de serviço compacta para a impressora térmica (Tfrel_Impressao_OS_Compacta, relatório
// qrp_OS_Compacta): 80 x 220 mm.
#include <QSqlRecord>
#include <QVector>

#include "core/u_ModuloDados.h"
#include "printing/u_Relatorio.h"

// O cabeçalho da compacta (empresa, número, data, hora, cliente, aparelho, observação e as dez
// condições), a partir de 'y' na banda, na largura dada. O recibo de entrada usa o mesmo.
// Devolve onde o cabeçalho termina.
double MontarCabecalhoCompacto(TBanda& banda, double y, double largura, const QSqlRecord& os, const TEmpresa& empresa);

// 'linhas': as de V_IMPRESSAO_OS da OS (uma por serviço).
TRelatorio RelatorioOSCompacta(const QVector<QSqlRecord>& linhas, const TEmpresa& empresa);
