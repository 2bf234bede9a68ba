#pragma once
// Onde as janelas aparecem na tela. Sempre pela moldura (a barra de título e o botão de fechar
// incluídos) e dentro da área livre da tela (sem a barra de tarefas).
class QWidget;

// Centraliza a janela, com a moldura, na área livre da tela dela; a que não cabe fica no canto
// de cima à esquerda da área.
void CentralizarNaTela(QWidget* janela);
// Centraliza a janela cada vez que ela aparece (uma chamada no construtor).
void CentralizarAoMostrar(QWidget* janela);
// Põe o canto de cima à esquerda da moldura no canto da área livre da tela.
void PorNoCantoDaTela(QWidget* janela);
