/*
 * Binds the search box to the shared Qry_Clientes on NOME and sends typed text to
 * BuscarClientePeloInicio.
 */
#include "customers/u_BuscaClientes.h"

#include "core/u_CaixaPesquisa.h"
#include "core/u_ModuloDados.h"

void LigarBuscaDeClientes(TCaixaPesquisa* caixa)
{
    caixa->vincular(ModuloDados->Qry_Clientes, QStringLiteral("NOME"));
    caixa->definirBusca([](const QString& texto) { ModuloDados->BuscarClientePeloInicio(texto); });
}
