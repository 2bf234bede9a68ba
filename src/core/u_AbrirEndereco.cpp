/*
 * Sends every address to one replaceable opener: by default the system one through
 * QDesktopServices, otherwise whatever InstalarAbrirEndereco last installed, which stays owned by
 * the caller.
 */
#include "core/u_AbrirEndereco.h"

#include <QDesktopServices>

namespace {
class TAbrirNoSistema : public IAbrirEndereco
{
public:
    bool abrir(const QUrl& endereco) override { return QDesktopServices::openUrl(endereco); }
};

IAbrirEndereco* g_instalado = nullptr;
} // namespace

IAbrirEndereco& AbrirEndereco()
{
    static TAbrirNoSistema sistema;
    return g_instalado ? *g_instalado : sistema;
}

void InstalarAbrirEndereco(IAbrirEndereco* abridor)
{
    g_instalado = abridor;
}
