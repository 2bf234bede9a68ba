#pragma once
// "Mensagens do WhatsApp" (Configurações): os modelos das mensagens do aviso ao cliente, um por
// situação da OS, com os campos entre chaves e um exemplo de como a mensagem sai.
#include <QDialog>
#include <QHash>

class QLabel;
class QListWidget;
class QPlainTextEdit;

class Tfrm_MensagensWhatsApp : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_MensagensWhatsApp(QWidget* pai = nullptr);

    void btn_SalvarClick();
    void btn_PadraoClick();

private:
    void mostrarSituacao(int linha);
    void atualizarExemplo();
    QString chaveAtual() const;

    QListWidget* m_situacoes;
    QPlainTextEdit* m_modelo;
    QLabel* m_exemplo;
    QHash<QString, QString> m_textos; // por chave, como estão na tela
};
