#pragma once
// A fila da busca por trecho: o cadastro de clientes e de fornecedores e a venda gravam só uma linha
// por nome novo ou mudado (BUSCA_PENDENTES) e a busca lê a fila junto com o índice dos restos. Esta
// linha, com a sua conexão, passa a fila para o índice a cada segundo, para a busca seguir pelo
// índice e o commit do cadastro não gravar as ~20 páginas do índice de cada nome. Cada estação
// roda a sua; duas que pegam a mesma linha da fila param no conflito e uma delas a passa.
#include <QString>
#include <chrono>
#include <memory>

#include "core/u_Backup.h"

class QSqlDatabase;
class QThread;

// Uma rodada: passa a fila inteira, em transações de até 'bloco' nomes. Devolve quantos nomes
// passou; -1 com o erro do motor em 'erro' (conexão caída, conflito com outra estação: o que
// faltou fica na fila para a rodada seguinte).
int PassarFilaDaBusca(QSqlDatabase& db, QString* erro, int bloco = 200);

class TFilaDaBusca
{
public:
    explicit TFilaDaBusca(const TOrigemBackup& origem,
                          std::chrono::milliseconds intervalo = std::chrono::seconds(1));
    // Para a linha e espera a rodada em andamento até 3 s. Presa mais que isso (o servidor sumiu no
    // meio de uma conexão), a linha fica para o fim do processo: fechar o programa não espera o
    // prazo de conexão do cliente do Firebird.
    ~TFilaDaBusca();

    void iniciar();
    // Roda uma rodada agora (sem esperar o intervalo).
    void acordar();

private:
    struct TEstado;
    static void rodar(const std::shared_ptr<TEstado>& estado);
    std::shared_ptr<TEstado> m_estado; // também da linha: vive até ela terminar
    std::unique_ptr<QThread> m_linha;
};
