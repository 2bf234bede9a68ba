#pragma once
// Janela do PIX: o QR do valor a pagar, para o cliente ler do balcão, com o "copia e cola" e a
// impressão do QR num papel da impressora de vendas.
#include <QDialog>
#include <QString>

#include "printing/u_Relatorio.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Tfrm_CobrancaPix : public QDialog
{
    Q_OBJECT
public:
    // 'payload': o texto do QR (não vazio); 'descricao': do que é o valor ("Venda nº 12").
    Tfrm_CobrancaPix(const QString& payload, double valor, const QString& descricao, QWidget* pai = nullptr);

    void btn_ImprimirClick();

private:
    QString m_payload;
    double m_valor;
    QString m_descricao;
};

// O papel do QR (80 mm): loja, descrição, valor e o QR.
TRelatorio RelatorioCobrancaPix(const QString& payload, double valor, const QString& descricao,
                                const QString& nomeLoja);

// Abre a janela para o valor com a chave da empresa. Sem chave configurada ou sem valor, não
// abre nada e devolve false (sem aviso: a loja que não usa PIX não é incomodada).
bool MostrarCobrancaPix(QWidget* pai, double valor, const QString& identificador, const QString& descricao);
