#pragma once
// Abre a conversa do WhatsApp do cliente com a mensagem, pelo link público (nada é enviado pelo
// programa: quem envia é o atendente, na conversa que abre).
#include <QString>

// Celular sem número válido: mostra a mensagem e não abre nada. false quando não abriu.
bool AbrirConversaWhatsApp(const QString& celular, const QString& mensagem);
// O texto de quando o celular não serve.
QString MensagemCelularInvalido(const QString& celular);
