#pragma once
// O que o servidor X guarda de uma janela: o título e a classe que o gerenciador de janelas mostra
// e o ícone. Só na plataforma xcb (o teste roda sob Xvfb).
#include <QString>
#include <QStringList>

class QWidget;

bool PlataformaX();
QString TituloNoX(QWidget* janela);             // _NET_WM_NAME
QStringList ClasseNoX(QWidget* janela);         // WM_CLASS: instância e classe
QList<int> TamanhosDoIconeNoX(QWidget* janela); // lados dos ícones em _NET_WM_ICON
