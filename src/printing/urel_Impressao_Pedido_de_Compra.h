#pragma once
// Pedido de compra (80 x 100 mm), sempre visualizado na impressora padrão.
#include "core/u_ModuloDados.h"
#include "printing/u_Relatorio.h"

// 'numero' é o pedido pedido (sai como veio); o resto vem do registro lido com FPedidoCompra.
TRelatorio RelatorioPedidoCompra(int numero, const TPedidoCompra& pedido);
