#pragma once
// Ferramentas dos testes que abrem diálogos do próprio Qt (caixas, escolha de arquivo, impressão).
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

// Textos que o usuário vê numa janela: título, rótulos, botões, dicas, listas, abas, cabeçalhos de
// grades e ações (barras e menus de contexto). Páginas de abas ainda não escolhidas contam.
QStringList TextosVisiveis(QWidget* raiz);
QStringList TextosDoMenu(QMenu* menu);

// Palavras em inglês de 'textos' (palavra inteira, maiúsculas e minúsculas iguais), no formato
// "palavra em 'texto'". Vazio: nada em inglês.
QStringList PalavrasEmIngles(const QStringList& textos);

// Chama 'acao' com a próxima janela modal que aparecer (outra que não a modal de agora) e a fecha
// depois, se a ação não fechou. Devolve por 'viu' se alguma apareceu.
void AoAbrirModal(std::function<void(QWidget*)> acao, bool* viu);

// Com OSV_CAPTURAS_DIALOGOS apontando uma pasta, grava ali a figura da janela (nome.png).
void CapturarSePedido(QWidget* janela, const QString& nome);
