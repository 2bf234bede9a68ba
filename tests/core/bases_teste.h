#pragma once
// Bases feitas na hora para os testes de versões e de adoção.
#include <QHash>
#include <QString>
#include <QStringList>

class AmbienteTeste;
class TModuloDados;

QString DadoDeTeste(const QString& nome); // tests/core/dados/<nome>
// Base nova (WIN1252) feita só pelos roteiros do isql dados e pelo SQL extra.
void CriarBaseDeRoteiros(const QString& caminho, const QStringList& roteiros, const QString& extra = QString());
// O módulo do ambiente passa a usar outra base; devolve ok() do módulo novo.
bool UsarBase(AmbienteTeste& amb, const QString& caminho);
// Linhas por tabela da base do módulo (a contagem do backup verificado); falha no teste se não contar.
QHash<QString, qint64> linhasDe(TModuloDados& modulo);
