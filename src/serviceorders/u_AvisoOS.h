#pragma once
// Aviso ao cliente da OS pelo WhatsApp: a mensagem do modelo da situação da OS e o botão
// "Avisar pelo WhatsApp" do formulário da OS.
#include <QPushButton>
#include <functional>

#include "core/u_ModuloDados.h"
#include "util/u_WhatsApp.h"

// Os campos da mensagem para a OS ('jaPago': ValorJaPago da OS).
TCamposAviso CamposDoAviso(const TOrdemServico& os, const TCliente& cliente, const TEmpresa& empresa, double jaPago);
// A mensagem pronta para a OS gravada (modelo da loja ou o padrão); vazia se a OS não existe.
QString MensagemDaOS(int nros);

// Abre a conversa do cliente da OS gravada com a mensagem da situação; OS não gravada (0 ou
// número sem OS) avisa para salvar antes; celular inválido avisa e nada abre.
void AvisarClienteDaOS(int nros);

// O botão do formulário da OS. 'numeroDaOS' diz a OS da tela (0: nenhuma gravada).
class TBotaoAvisarWhatsApp : public QPushButton
{
    Q_OBJECT
public:
    explicit TBotaoAvisarWhatsApp(std::function<int()> numeroDaOS, QWidget* pai = nullptr);
    void avisar();

private:
    std::function<int()> m_numeroDaOS;
};
