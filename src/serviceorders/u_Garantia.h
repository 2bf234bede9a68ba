#pragma once
// Garantia do conserto: conta da retirada do aparelho (DATA_RETIRADA) pelos dias da empresa.
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

struct TOSAnterior;

// Só os algarismos do IMEI, como a função SO_ALGARISMOS da base (a do índice do histórico).
QString AlgarismosDoIMEI(const QString& imei);

// Último dia da garantia; nula quando o aparelho não foi retirado.
QDate GarantiaAte(const QDate& retirada, int dias);
// "Garantia até dd/mm/aaaa"; vazio sem retirada.
QString TextoGarantia(const QDate& retirada, int dias);

struct TGarantiaVigente
{
    int nros = 0;
    QDate ate;
};
// A garantia da última OS retirada do histórico, se hoje ainda está nela (o último dia conta).
std::optional<TGarantiaVigente> GarantiaVigente(const QVector<TOSAnterior>& historico, int dias, const QDate& hoje);
// "Em garantia até dd/mm/aaaa (OS nº N)"
QString TextoGarantiaVigente(const TGarantiaVigente& garantia);
