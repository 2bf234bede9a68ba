#pragma once
// O bloco da empresa dos impressos de 80 mm (cupom da venda, recibo de pagamento).
#include "core/u_ModuloDados.h"
#include "printing/u_Relatorio.h"

// No alto da banda, à direita de uma linha vertical: nome, CNPJ, IE, telefone, endereço, bairro
// e cidade, uma linha pequena cada. 'largura' é a largura útil do papel.
void BlocoEmpresaCupom(TBanda& banda, const TEmpresa& empresa, double largura);
