#pragma once
// Recibo de pagamento de uma conta a receber (79,9 x 131,5 mm).
#include <QDate>

#include "core/u_ModuloDados.h"
#include "printing/u_Relatorio.h"

// 'nome' o do cliente, 'valor' o pago (VALOR_PAGO da conta), 'data' a do dia da impressão.
// O valor sai também por extenso; fora da faixa do extenso, o aviso dele aparece e o recibo sai
// sem as palavras.
TRelatorio RelatorioReciboPagamento(const QString& nome, double valor, const TEmpresa& empresa, const QDate& data);
