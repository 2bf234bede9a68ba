#pragma once
// Os estados da tela da ordem de serviço e o que o status, o pagamento e o retorno mostram nela,
// decididos sem widgets: a tela só aplica o resultado.
#include <QString>

// Painéis e botões habilitados num estado da tela.
struct TEstadoTelaOS
{
    bool principal = false; // cabeçalho, aparelho, estado, observações, linhas e rodapé
    bool cabecalho = false;
    bool entradaServico = false;
    bool novaOS = false;
    bool alterarOS = false;
    bool cancelarOS = false;
    bool salvarOS = false;
    bool buscarOS = false;
    bool gerenciarOS = false;
    bool imprimirOS = false;
    bool avisarWhatsApp = false; // o aviso fala da OS gravada que está na tela
};

// Navegação (depois de carregar, cancelar ou salvar): "Alterar OS" e "Imprimir OS" só com os campos
// preenchidos; "Salvar OS" também só numa OS nova (modo 1).
TEstadoTelaOS EstadoNavegacao(bool camposPreenchidos, int modo);
// Edição ("Nova OS", "Alterar OS").
TEstadoTelaOS EstadoEdicao();

// O que a troca do status faz na tela.
struct TReacaoAoStatus
{
    bool totalRiscado = false; // total em vermelho e riscado (devolvida sem reparo)
    bool mostrarValorDevolvido = false;
    bool mostrarPago = false;
    bool finalizadoHoje = false; // "Finalizado em" := hoje, com o foco
    bool retiradoHoje = false;   // "Retirado em" e a data do pagamento := hoje; "Valor pago" := total
    bool devolucaoHoje = false;  // "Devolução" := hoje; "Valor devolvido" := total
};
// O texto exato conta: "retirado" em minúsculas é um status qualquer.
TReacaoAoStatus ReacaoAoStatus(const QString& status);

// O que a tela mostra ao carregar uma OS gravada (pagamento em branco, retorno, sem reparo).
struct TCargaDaOS
{
    bool totalRiscado = false;
    bool mostrarValorDevolvido = false;
    QString valorDevolvido; // duas casas, sem separador de milhar
    bool mostrarPago = false;
    bool mostrarRetorno = false;
    bool marcarRetorno = false;
};
// 'dataRetorno' vazio quando a OS não tem data de retorno; 'retorno' é a coluna RETORNO.
TCargaDaOS RegrasAoCarregar(const QString& status, double valorTotal, const QString& dataRetorno,
                            const QString& retorno);

// RETORNO gravado pela alteração: "S" com o retorno marcado, vazio sem ele.
QString FlagRetorno(bool retornoMarcado);
