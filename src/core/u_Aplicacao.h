#pragma once
// A aplicação: erros que escapam de um evento aparecem numa caixa e encerram só o evento.
#include <QApplication>

class TAplicacao : public QApplication
{
public:
    TAplicacao(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// Pasta de travas do Firebird embutido: todo processo no mesmo arquivo precisa usar a mesma.
// Só quando o usuário não é root e FIREBIRD_LOCK não foi definido. Chamar antes de conectar.
void PrepararAmbienteFirebird();
// Antes de um processo curto terminar (as ferramentas de linha de comando): o serviço do motor
// embutido (backup, restauração) ainda encerra a sua linha de execução depois de responder o fim,
// e o processo que sai no meio disso cai. Espera o número de linhas de execução do processo ficar
// parado por 100 ms (no máximo 3 s).
void EsperarMotorEmbutido();

// O ícone do programa em todos os tamanhos desenhados (16 a 256 px): janelas e barra de tarefas.
QIcon IconeDoPrograma();
