#pragma once
// PIX estático (BR Code do Banco Central): a chave da loja conferida pelo tipo e o texto do QR
// com valor, recebedor, cidade, identificador e o CRC16 no fim.
#include <QByteArray>
#include <QString>
#include <optional>

enum class TTipoChavePix
{
    CPF,
    CNPJ,
    Email,
    Telefone,
    Aleatoria
};

// Nome do tipo como aparece na tela ("CPF", "CNPJ", "E-mail", "Telefone", "Chave aleatória").
QString NomeDoTipoPix(TTipoChavePix tipo);

// A chave digitada no formato que vai para o QR: CPF e CNPJ só algarismos (com os dígitos
// verificadores conferidos), e-mail em minúsculas, telefone +55 com DDD, chave aleatória em
// minúsculas com os hífens. Chave que não serve: std::nullopt e 'erro' com o motivo.
std::optional<QString> NormalizarChavePix(TTipoChavePix tipo, const QString& digitada, QString* erro = nullptr);
// O tipo de uma chave já normalizada (a gravada na empresa); nullopt se não for de tipo algum.
std::optional<TTipoChavePix> TipoDaChavePix(const QString& chave);

// Nome e cidade do recebedor como o padrão pede: sem acentos, só caracteres ASCII imprimíveis,
// cortados no tamanho máximo (25 e 15).
QString TextoAsciiPix(const QString& texto, int tamanhoMaximo);
// Identificador da cobrança: só letras e algarismos, até 25 ("OS123", "VENDA45").
QString IdentificadorPix(const QString& prefixo, int numero);

struct TCobrancaPix
{
    QString chave; // normalizada
    QString nome;
    QString cidade;
    double valor = 0; // 0: sem valor (quem paga digita)
    QString identificador;
};

// CRC16-CCITT (polinômio 0x1021, início 0xFFFF), o do campo 63.
quint16 Crc16Pix(const QByteArray& dados);
// O texto do QR; vazio quando a chave, o nome ou a cidade faltam ou a chave não é válida.
QString PayloadPix(const TCobrancaPix& cobranca);
