#pragma once
// Histórico do aparelho no formulário da OS: ao sair do IMEI, as OS anteriores do mesmo aparelho
// aparecem aqui (sem caixa modal na frente), com a garantia em vermelho quando ainda vale.
// Enter ou duplo clique numa linha mostra aquela OS só para leitura, numa janela própria.
#include <QDialog>
#include <QVector>
#include <QWidget>
#include <functional>

#include "core/u_ModuloDados.h"

class QLabel;
class QLineEdit;
class QTableWidget;

class TPainelHistoricoIMEI : public QWidget
{
    Q_OBJECT
public:
    explicit TPainelHistoricoIMEI(QWidget* pai = nullptr);

    // Procura o IMEI (a OS 'nrosAtual' não entra). Sem OS anterior, o painel fica vazio.
    void consultar(const QString& imei, int nrosAtual);
    void limpar();
    const QVector<TOSAnterior>& historico() const { return m_historico; }
    // Abre a OS da linha só para leitura.
    void abrirLinha(int linha);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* m_titulo;
    QLabel* m_garantia;
    QTableWidget* m_grade;
    QVector<TOSAnterior> m_historico;
};

// Põe o painel no quadro reservado do formulário e liga a saída do campo IMEI: só numa OS nova
// ou em alteração ('emEdicao'), sem contar a OS da tela ('numeroDaOS').
TPainelHistoricoIMEI* InstalarHistoricoIMEI(QWidget* quadro, QLineEdit* imei, std::function<int()> numeroDaOS,
                                            std::function<bool()> emEdicao);

// Uma OS só para leitura: cabeçalho, aparelho, situação, datas e as linhas de serviço.
class Tfrm_ConsultaOS : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_ConsultaOS(int nros, QWidget* pai = nullptr);
};
