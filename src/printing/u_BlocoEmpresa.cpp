#include "printing/u_BlocoEmpresa.h"

void BlocoEmpresaCupom(TBanda& banda, const TEmpresa& empresa, double largura)
{
    // à esquerda fica a moldura da figura (106 x 29 pixels)
    const double x = MmDePixels(112);
    banda.linhaVertical(x - 1, 0, 27);
    const TFonte pequena(QStringLiteral("Arial"), 6);
    const QStringList linhas{empresa.var_NOEMPRESA, empresa.var_CNPJ,   empresa.var_IE,    empresa.var_Telefone,
                             empresa.var_Endereco,  empresa.var_Bairro, empresa.var_Cidade};
    for (int i = 0; i < linhas.size(); ++i)
        banda.texto(x, i * 3.8, largura - x, 3.6, linhas.at(i), pequena);
}
