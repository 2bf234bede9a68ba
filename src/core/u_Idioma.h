#pragma once
// O programa fala português do Brasil qualquer que seja o idioma do computador: números e datas
// no formato brasileiro e os textos do próprio Qt (caixas, diálogos, menus de contexto) traduzidos.
#include <QStringList>

// Chamar antes de criar a aplicação (TAplicacao chama).
void PrepararLocaleDoSistema();
// Chamar logo depois de criar a aplicação, antes da primeira janela (TAplicacao chama).
void InstalarPortugues();

// Arquivos de tradução do Qt carregados por InstalarPortugues (vazio quando o pacote
// qt6-translations-l10n falta: os textos do Qt ficam em inglês e o programa segue).
QStringList TraducoesDoQtCarregadas();
