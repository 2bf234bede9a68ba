/*
 * Builds the WhatsApp notice for a saved service order and opens the client's chat with it.
 * MensagemDaOS loads the order and takes the stored template keyed by the order's situation. It
 * fills that template from CamposDoAviso and passes the result to MontarMensagem.
 * AvisarClienteDaOS refuses orders that are not saved, then hands the client's mobile number and
 * that message to AbrirConversaWhatsApp. TBotaoAvisarWhatsApp only asks its callback for the order
 * number.
 */
#include "serviceorders/u_AvisoOS.h"

#include "core/u_Dialogos.h"
#include "core/u_Valores.h"
#include "customers/u_AvisoWhatsApp.h"
#include "serviceorders/u_Garantia.h"

TCamposAviso CamposDoAviso(const TOrdemServico& os, const TCliente& cliente, const TEmpresa& empresa, double jaPago)
{
    TCamposAviso c;
    c.cliente = cliente.var_NOME.trimmed();
    c.os = QString::number(os.fNROS);
    c.aparelho = (os.fMARCA.trimmed() + QLatin1Char(' ') + os.fMODELO.trimmed()).trimmed();
    // The amount still owed never goes below zero. For example, EmCentavos values 15000 and 10000
    // give falta 5000, so valor is formatted from 50.0; an overpaid order shows 0.
    const qint64 falta = EmCentavos(os.fVALOR_TOTAL) - EmCentavos(jaPago);
    c.valor = FormatarValor(falta > 0 ? falta / 100.0 : 0);
    c.loja = empresa.var_NOEMPRESA.trimmed();
    // The date follows the same situation that chose the template. For Retirado it is the warranty
    // end, computed from the pickup date and the company's warranty days.
    switch (SituacaoDoAviso(os.fSTATUS, os.fRETORNO)) {
    case TSituacaoAviso::Recebida:
        c.data = os.fDATA_PRAZO_RETIRAR;
        break;
    case TSituacaoAviso::Finalizada:
        c.data = os.fDATA_FINALIZADO;
        break;
    case TSituacaoAviso::SemReparo:
        c.data = os.fDATA_DEVOLUCAO;
        break;
    case TSituacaoAviso::Retorno:
        c.data = os.fDATA_RETORNO;
        break;
    case TSituacaoAviso::Retirado: {
        const QDate ate =
            GarantiaAte(QDate::fromString(os.fDATA_RETIRADA, QStringLiteral("dd/MM/yyyy")), empresa.var_DIAS_GARANTIA);
        c.data = TextoDeData(ate);
        break;
    }
    }
    return c;
}

QString MensagemDaOS(int nros)
{
    const TOrdemServico os = ModuloDados->FOrdemServico(nros);
    // An fNROS of 0 means no order was found, and the caller gets an empty message.
    if (os.fNROS == 0)
        return QString();
    const TEmpresa empresa = ModuloDados->FEmpresa();
    const QString modelo = ModuloDados->MensagemWhatsApp(ModeloAviso(SituacaoDoAviso(os.fSTATUS, os.fRETORNO)).chave);
    return MontarMensagem(
        modelo, CamposDoAviso(os, ModuloDados->FCliente(os.fCDCLIENTE), empresa, ModuloDados->ValorJaPago(nros)));
}

TBotaoAvisarWhatsApp::TBotaoAvisarWhatsApp(std::function<int()> numeroDaOS, QWidget* pai)
    : QPushButton(QStringLiteral("Avisar pelo WhatsApp"), pai), m_numeroDaOS(std::move(numeroDaOS))
{
    setObjectName(QStringLiteral("btn_AvisarWhatsApp"));
    setToolTip(QStringLiteral("Abre a conversa do cliente no WhatsApp com a mensagem da situação da OS"));
    connect(this, &QPushButton::clicked, this, &TBotaoAvisarWhatsApp::avisar);
}

void TBotaoAvisarWhatsApp::avisar()
{
    AvisarClienteDaOS(m_numeroDaOS ? m_numeroDaOS() : 0);
}

void AvisarClienteDaOS(int nros)
{
    const TOrdemServico os = nros > 0 ? ModuloDados->FOrdemServico(nros) : TOrdemServico();
    if (os.fNROS == 0) {
        // a mensagem fala da OS gravada: a que ainda está sendo digitada não tem o que avisar
        Dialogos().mensagem(QStringLiteral("Atenção\nSalve a Ordem de Serviço antes de avisar o cliente."));
        return;
    }
    AbrirConversaWhatsApp(ModuloDados->FCliente(os.fCDCLIENTE).var_CELULAR, MensagemDaOS(nros));
}
