/*
 * Turns the client's mobile number into a WhatsApp link and opens it. A warning dialog is shown,
 * and nothing is opened, when NumeroWhatsApp rejects the number or the link cannot be opened.
 */
#include "customers/u_AvisoWhatsApp.h"

#include "core/u_AbrirEndereco.h"
#include "core/u_Dialogos.h"
#include "util/u_WhatsApp.h"

QString MensagemCelularInvalido(const QString& celular)
{
    const QString gravado = celular.trimmed();
    // A blank stored number leaves out the whole "; gravado: ..." part, so the parenthesis closes
    // right after "número".
    return QStringLiteral("Atenção\nO cliente não tem um celular válido para o WhatsApp (DDD e número%1).")
        .arg(gravado.isEmpty() ? QString() : QStringLiteral("; gravado: ") + gravado);
}

bool AbrirConversaWhatsApp(const QString& celular, const QString& mensagem)
{
    const std::optional<QString> numero = NumeroWhatsApp(celular);
    if (!numero) {
        Dialogos().mensagem(MensagemCelularInvalido(celular), QString(), TIcone::Aviso);
        return false;
    }
    if (!AbrirEndereco().abrir(LinkWhatsApp(*numero, mensagem))) {
        Dialogos().mensagem(QStringLiteral("Atenção\nNão foi possível abrir o WhatsApp neste computador."), QString(),
                            TIcone::Aviso);
        return false;
    }
    return true;
}
