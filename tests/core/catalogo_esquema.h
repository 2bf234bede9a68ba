#pragma once
// Retrato do esquema de uma base, lido das tabelas do sistema: uma linha por tabela, coluna (com
// tipo, tamanho, nulo e padrão), índice, restrição, gatilho, procedimento, gerador, exceção e
// visão. Duas bases com o mesmo esquema dão a mesma lista, qualquer que seja a ordem em que os
// objetos foram criados; os textos dos gatilhos e visões entram sem comentários nem espaços extras.
#include <QSqlDatabase>
#include <QStringList>

QStringList CatalogoDoEsquema(const QSqlDatabase& base);

// "- linha" (só em 'a') e "+ linha" (só em 'b'); vazio quando iguais.
QStringList DiferencasDeCatalogo(const QStringList& a, const QStringList& b);
