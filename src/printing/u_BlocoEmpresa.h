#pragma once
// O bloco da empresa das impressões estreitas (cupom da venda, recibo de pagamento, OS compacta,
// recibo de entrada, comprovante de retorno).
#include "core/u_ModuloDados.h"
#include "printing/u_Relatorio.h"

// À direita de um traço vertical em 'x', a partir de 'y': nome, CNPJ, IE, telefone, endereço,
// bairro e cidade, uma linha pequena cada. 'largura' é a largura útil do papel.
void MontarBlocoEmpresa(TBanda& banda, double x, double y, double largura, const TEmpresa& empresa);
