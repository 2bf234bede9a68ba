#pragma once
// Busca enquanto se digita sem prender a digitação: cada tecla só guarda o texto; a busca roda uma
// vez, com o último texto, quando a fila de eventos da janela se esvazia (as teclas que já
// chegaram passam antes). Uma tecla que não é de digitação (Enter, Tab, setas, F4, Esc) ou a saída
// do campo rodam antes a busca pendente: quem age sobre a lista a vê com o texto que está no campo.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

class TBuscaAdiada : public QObject
{
    Q_OBJECT
public:
    // 'campo' é o editor vigiado (e o dono deste objeto).
    TBuscaAdiada(QWidget* campo, std::function<void(const QString&)> buscar);

    // Guarda o texto e agenda a busca; um pedido novo antes dela a substitui.
    void pedir(const QString& texto);
    // Roda já a busca pendente, se houver.
    void executarPendente();
    // Esquece a busca pendente (quem vai buscar por conta própria).
    void cancelar();
    bool pendente() const { return m_pendente; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QTimer m_relogio;
    QString m_texto;
    bool m_pendente = false;
    std::function<void(const QString&)> m_buscar;
};
