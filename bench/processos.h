#pragma once
// Medidas do processo inteiro, em processos filhos: o início do programa até o login aparecer e o
// pico de memória com a lista de clientes aberta em todos os clientes.
#include <QString>
#include <vector>

#include "medicao.h"

// Pasta de programa temporária (Config.ini apontando a base, figuras) ao lado do executável.
struct TPastaPrograma
{
    QString pasta; // com a barra final
    QString base;
};
// Escreve Config.ini e copia as figuras; false se não conseguiu.
bool PrepararPastaPrograma(const TPastaPrograma& p);

// Roda o programa 'vezes' vezes com OSV_MEDIR_INICIO e devolve a mediana até o login pintado.
TResultado MedirInicio(const QString& programa, const TPastaPrograma& p, int vezes);
// Roda este executável como filho no modo de memória; 'todas' busca todas as linhas da lista.
TResultado MedirMemoria(const QString& esteExecutavel, const TPastaPrograma& p, bool todas);
// O filho: abre o cadastro de clientes com a lista em todos os clientes e escreve o pico (kB).
int FilhoMemoria(const QString& pastaPrograma, bool todas);

// Diálogos das medições: nenhuma janela modal abre e qualquer mensagem é um erro da medição
// (lança std::runtime_error com o texto).
class IDialogos;
IDialogos& DialogosDeMedicao();
