#pragma once
// A fila da busca por trecho: o cadastro de clientes e de fornecedores grava só uma linha por nome
// mudado (BUSCA_PENDENTES) e a busca lê a fila junto com o índice dos restos. Esta linha, com a
// sua conexão, passa a fila para o índice a cada segundo, para a busca seguir pelo índice
// e o commit do cadastro não gravar as ~20 páginas do índice de cada nome. Cada estação roda a
// sua; duas que pegam a mesma linha da fila param no conflito e uma delas a passa.
#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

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
    ~TFilaDaBusca(); // para e espera a rodada em andamento

    void iniciar();
    // Roda uma rodada agora (sem esperar o intervalo).
    void acordar();

private:
    void rodar();

    const TOrigemBackup m_origem;
    const std::chrono::milliseconds m_intervalo;
    std::unique_ptr<QThread> m_linha;
    std::mutex m_trava;
    std::condition_variable m_sinal;
    bool m_parar = false;
    bool m_acordar = false;
};
