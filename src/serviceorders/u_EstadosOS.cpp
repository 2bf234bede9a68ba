/*
 * Decides which panels and buttons each service-order screen state enables, without touching any
 * widget. It also decides what a status change or a loaded order shows on the screen, using
 * ClassificarStatus to sort the status text into cases.
 */
#include "serviceorders/u_EstadosOS.h"

#include "serviceorders/u_RegrasOS.h"

// Example: with filled fields in modo 2, Alterar, Imprimir and the WhatsApp notice are on but
// Salvar is off; in modo 1 Salvar is on and the notice is off.
TEstadoTelaOS EstadoNavegacao(bool camposPreenchidos, int modo)
{
    TEstadoTelaOS e;
    e.novaOS = true;
    e.buscarOS = true;
    e.gerenciarOS = true;
    e.alterarOS = camposPreenchidos;
    e.imprimirOS = camposPreenchidos;
    e.salvarOS = camposPreenchidos && modo == 1;
    e.avisarWhatsApp = modo == 2;
    return e;
}

TEstadoTelaOS EstadoEdicao()
{
    TEstadoTelaOS e;
    e.principal = true;
    e.cabecalho = true;
    e.entradaServico = true;
    e.cancelarOS = true;
    e.salvarOS = true;
    return e;
}

TReacaoAoStatus ReacaoAoStatus(const QString& status)
{
    TReacaoAoStatus r;
    // The Outro case leaves every flag false.
    switch (ClassificarStatus(status)) {
    case TStatusOS::Finalizada:
        r.finalizadoHoje = true;
        break;
    case TStatusOS::Retirado:
        r.retiradoHoje = true;
        r.mostrarPago = true;
        break;
    case TStatusOS::SemReparo:
        r.totalRiscado = true;
        r.devolucaoHoje = true;
        r.mostrarValorDevolvido = true;
        break;
    case TStatusOS::Outro:
        break;
    }
    return r;
}

TCargaDaOS RegrasAoCarregar(const QString& status, double valorTotal, const QString& dataRetorno,
                            const QString& retorno)
{
    TCargaDaOS c;
    const TStatusOS tipo = ClassificarStatus(status);
    c.totalRiscado = tipo == TStatusOS::SemReparo;
    c.mostrarValorDevolvido = c.totalRiscado;
    c.valorDevolvido = c.totalRiscado ? ValorSimples(valorTotal, 2) : QStringLiteral("0");
    c.mostrarPago = tipo == TStatusOS::Retirado;
    c.mostrarRetorno = true;
    // The order matters. A return date or the Retirado status marks the return first; otherwise
    // the status 'Aberta' hides it; only after that does the RETORNO column decide. Example: an
    // empty date with status 'Aberta' gives mostrarRetorno false and marcarRetorno false.
    if (!DataVazia(dataRetorno) || tipo == TStatusOS::Retirado)
        c.marcarRetorno = true;
    else if (status == QLatin1String("Aberta"))
        c.mostrarRetorno = false;
    else
        c.marcarRetorno = retorno == QLatin1String("S");
    return c;
}

QString FlagRetorno(bool retornoMarcado)
{
    return retornoMarcado ? QStringLiteral("S") : QString();
}
