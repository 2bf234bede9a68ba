#pragma once
// Campos de texto como as telas do programa os usam: máscaras e caixa (maiúsculas/minúsculas).
#include <QString>
#include <functional>

class QLineEdit;
class QComboBox;
class QWidget;

// Máscara no formato do Qt ("(00)99999-9999": 9 obrigatório, 0 opcional), com branco ' ' nas
// posições não digitadas.
void DefinirMascara(QLineEdit* campo, const QString& mascara);
// O texto como o programa o grava e compara: literais mantidos e um branco em cada posição não
// digitada; o campo vazio dá a máscara pura ("   .   .   -  ", "(  )     -    ").
QString TextoComMascara(const QLineEdit* campo);

// O que se digita (ou se põe pelo programa) vira maiúsculas / minúsculas.
enum class TCaixa
{
    Maiusculas,
    Minusculas
};
void DefinirCaixa(QLineEdit* campo, TCaixa caixa);
void DefinirCaixa(QComboBox* lista, TCaixa caixa); // lista editável

// Máscara dos telefones do programa: DDD e cinco posições antes do hífen, a primeira opcional,
// para caber o celular (nove dígitos) e o fixo (oito).
extern const QString kMascaraTelefone;
// Um telefone (a resposta do CNPJ, "(11) 3333-4444 / (11) 5555-6666", ou o gravado) no texto que
// o campo com kMascaraTelefone mostra com os dígitos no lugar: só o primeiro número; celular
// "(11)98888-7777", fixo "(11) 3333-4444" (o branco no lugar do nono dígito), sem DDD "(  )...".
// Fora de 8 a 11 dígitos, o texto volta como veio.
QString TelefoneParaMascara(const QString& telefone);

// Nenhum dígito no texto: o campo com máscara está vazio (só a máscara pura).
bool SemDigitos(const QString& texto);

// 'acao' roda quando o foco sai do campo para outro controle (tecla, clique, programa); não roda
// quando só a janela perde a ativação (uma caixa de mensagem que se abre, a janela que fecha).
void AoSairDoCampo(QWidget* campo, std::function<void()> acao);

// 'acao' roda a cada Enter no campo, mesmo com a máscara incompleta (o returnPressed do Qt só vem
// com a máscara completa); a tecla segue para o campo.
void AoPressionarEnter(QWidget* campo, std::function<void()> acao);
