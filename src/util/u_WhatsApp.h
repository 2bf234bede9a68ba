#pragma once
// Aviso pelo WhatsApp: o número do celular gravado no formato internacional, os modelos de
// mensagem por situação da OS com os seus campos e o link público wa.me que abre a conversa.
#include <QString>
#include <QUrl>
#include <QVector>
#include <optional>

// "5511987654321" a partir do celular gravado ("(11)98765-4321", "11 8765-4321", "+55 ...").
// Celular de oito algarismos (começando em 6 a 9) ganha o nono dígito. Fixo, sem DDD, DDD com
// zero ou vazio: std::nullopt.
std::optional<QString> NumeroWhatsApp(const QString& celularGravado);

// https://wa.me/<número>?text=<mensagem codificada>
QUrl LinkWhatsApp(const QString& numero, const QString& mensagem);

// Situações que têm modelo de mensagem, na ordem da janela dos modelos.
enum class TSituacaoAviso
{
    Recebida,
    Finalizada,
    SemReparo,
    Retorno,
    Retirado
};
struct TModeloAviso
{
    TSituacaoAviso situacao;
    QString chave;  // SITUACAO em MENSAGENS_WHATSAPP
    QString titulo; // na janela
    QString padrao; // texto quando a loja ainda não gravou o seu
};
const QVector<TModeloAviso>& ModelosAviso();
const TModeloAviso& ModeloAviso(TSituacaoAviso situacao);

// A situação da mensagem para o STATUS e o RETORNO da OS: "Finalizada", "SEM REPARO",
// "Retirado" (com retorno "S": o aparelho voltou na garantia); o resto é "recebida".
TSituacaoAviso SituacaoDoAviso(const QString& status, const QString& retorno);

// Os campos que um modelo pode usar, entre chaves: {cliente}, {os}, {aparelho}, {valor},
// {data}, {loja}. {data} é a data que interessa à situação (prazo para retirar, finalização,
// devolução, retorno, garantia).
struct TCamposAviso
{
    QString cliente;
    QString os;
    QString aparelho;
    QString valor;
    QString data;
    QString loja;
};
// Os nomes dos campos, para a janela dos modelos.
QStringList NomesDosCamposAviso();
// Troca os campos pelo valor; um nome entre chaves que não é campo fica como está.
QString MontarMensagem(const QString& modelo, const TCamposAviso& campos);
