#pragma once
// As regras de teclado do programa inteiro, instaladas uma vez quando a aplicação nasce (antes do
// login), para que as mesmas teclas façam o mesmo em toda janela, seja qual for a aberta antes:
// - Enter num botão com o foco aperta o botão (uma vez: a repetição da tecla segurada não conta);
// - Enter e seta para baixo passam ao próximo controle da janela ativa, seta para cima ao anterior;
//   a tecla continua chegando ao controle (o Enter de cada campo decide onde o foco fica). Não
//   vale em caixa de texto de várias linhas nem em caixa de mensagem; nas grades e listas
//   suspensas as setas ficam com o controle (escolher a linha ou o item);
// - uma tecla segura que abriu uma janela não age na janela nova: as repetições automáticas dela
//   são ignoradas até a tecla ser solta (F3 segurado abre a OS e não dispara o F3 da OS).

// Instala as regras (só a primeira chamada instala).
void MudarComEnter();
bool MudarComEnterInstalado();
