// Modelos das mensagens do WhatsApp (MENSAGENS_WHATSAPP).
#include "core/u_ModuloDados.h"
#include "util/u_WhatsApp.h"

QString TModuloDados::MensagemWhatsApp(const QString& vSituacao)
{
    const QVariant texto =
        LerValor({QStringLiteral("SELECT TEXTO FROM MENSAGENS_WHATSAPP"), QStringLiteral("WHERE SITUACAO = :SITUACAO")},
                 {{QStringLiteral("SITUACAO"), vSituacao}});
    // A stored text counts only if it is non-blank after trimming. Otherwise the default of the
    // ModelosAviso entry with the same key is used, and an unknown key gives a null QString.
    if (texto.isValid() && !texto.isNull() && !texto.toString().trimmed().isEmpty())
        return texto.toString();
    for (const TModeloAviso& m : ModelosAviso())
        if (m.chave == vSituacao)
            return m.padrao;
    return QString();
}

void TModuloDados::GravarMensagemWhatsApp(const QString& vSituacao, const QString& vTexto)
{
    // Firebird UPDATE OR INSERT matched on SITUACAO keeps one row per situation: an existing row
    // is rewritten and a new key is inserted.
    Executar({QStringLiteral("UPDATE OR INSERT INTO MENSAGENS_WHATSAPP (SITUACAO, TEXTO)"),
              QStringLiteral("VALUES (:SITUACAO, :TEXTO)"), QStringLiteral("MATCHING (SITUACAO)")},
             {{QStringLiteral("SITUACAO"), vSituacao}, {QStringLiteral("TEXTO"), vTexto}});
}
