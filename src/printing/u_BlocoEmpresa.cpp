/*
 * Draws the company block: a 24.5 mm vertical rule, then seven small text lines beside it.
 */
#include "printing/u_BlocoEmpresa.h"

void MontarBlocoEmpresa(TBanda& banda, double x, double y, double largura, const TEmpresa& empresa)
{
    banda.linhaVertical(x, y, 24.5);
    const QStringList bloco{empresa.var_NOEMPRESA, empresa.var_CNPJ,   empresa.var_IE,    empresa.var_Telefone,
                            empresa.var_Endereco,  empresa.var_Bairro, empresa.var_Cidade};
    // Line i sits 3.5 mm below the one before; its width runs from the text start to largura.
    for (int i = 0; i < bloco.size(); ++i)
        banda.texto(x + 1.5, y + i * 3.5, largura - x - 1.5, 3.3, bloco.at(i), TFonte(QStringLiteral("Arial"), 6));
}
