#pragma once
// Ficha do cliente: as contas a receber (vendas a prazo) de um cliente e a quitação delas.
// Aberta pela chave "FichaCliente" para o cliente vCDCONTROLE_CLIENTE.
#include <QColor>
#include <QDialog>
#include <QPalette>
#include <QVariant>
#include <functional>
#include <memory>

namespace Ui {
class Tfrm_Ficha_Do_Cliente;
}

// Cor do texto de uma conta na grade: vermelho sem nada pago (0 ou vazio), azul quitada, oliva
// paga em parte; inválida (a cor normal da grade) quando paga a mais.
QColor CorDaConta(const QVariant& valorPago, const QVariant& valorDevido);
// Contraste entre duas cores (1 a 21, a medida usada para texto legível: 4,5 ou mais).
double ContrasteEntre(const QColor& a, const QColor& b);
// A cor da conta como a grade a pinta com a paleta dada: nos fundos escuros um tom mais claro; na
// linha selecionada, o tom que se lê sobre a barra de seleção (a oliva escurece sobre o laranja).
// Inválida quando a grade usa a sua cor normal.
QColor CorDoTextoDaConta(const QVariant& valorPago, const QVariant& valorDevido, const QPalette& paleta,
                         bool selecionada);

class Tfrm_Ficha_Do_Cliente : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Ficha_Do_Cliente(QWidget* pai = nullptr);
    ~Tfrm_Ficha_Do_Cliente() override;

    // Põe o nome do cliente no painel e abre as contas dele (todas, quitadas inclusive).
    void CarregarCliente(int cdCliente);
    int cliente() const { return m_cliente; }

    // "Quitar ": a conta da linha atual, toda ou em parte.
    void pn_baixar_vendaClick();
    void btn_CobrarPixClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool gravarPagamento(int conta, const std::function<void()>& gravacao);
    void reabrirContas(int conta);
    void ajustarColunas();
    void pintarBotao(QPalette::ColorRole cor);

    std::unique_ptr<Ui::Tfrm_Ficha_Do_Cliente> ui;
    int m_cliente = 0;
};
