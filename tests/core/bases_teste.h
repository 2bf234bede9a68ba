#pragma once
// Bases feitas na hora para os testes de versões e de adoção.
#include <QString>
#include <QStringList>

class AmbienteTeste;

QString DadoDeTeste(const QString& nome); // tests/core/dados/<nome>
// Base nova (WIN1252) feita só pelos roteiros do isql dados e pelo SQL extra.
void CriarBaseDeRoteiros(const QString& caminho, const QStringList& roteiros, const QString& extra = QString());
// O módulo do ambiente passa a usar outra base; devolve ok() do módulo novo.
bool UsarBase(AmbienteTeste& amb, const QString& caminho);
