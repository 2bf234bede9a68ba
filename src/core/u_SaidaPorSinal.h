#pragma once
// SIGTERM e SIGINT (sair da sessão, desligar, kill, timeout de um script) fecham o programa como
// fechar a janela principal fecharia: cada janela aberta fecha como no Esc (a OS ou a venda não
// gravada tem as linhas apagadas e o número liberado), a base é desconectada e o programa sai com 0.
// Um segundo sinal encerra na hora.
//
// Instalar depois de conectar à base: o motor embutido do Firebird põe os seus próprios
// tratadores desses sinais ao conectar, e eles engoliriam o pedido de saída.
void InstalarSaidaPorSinal();
