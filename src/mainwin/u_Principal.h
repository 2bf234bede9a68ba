#pragma once
// A janela principal: botões com figura do dia a dia, menus para todas as telas e a barra
// de status com a base e o usuário conectado. Fechá-la encerra o programa.
#include <QMainWindow>
#include <memory>

class QAction;
class QToolButton;
class TBackupDiario;
class TFilaDaBusca;
struct TResultadoBackup;

namespace Ui {
class Tfrm_Principal;
}

class Tfrm_Principal : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Principal(QWidget* parent = nullptr);
    ~Tfrm_Principal() override;

    // Habilita cada menu e botão conforme a sua tela já está no catálogo.
    void AtualizarDisponiveis();
    // Ao aparecer, a moldura vai para o canto da área livre da tela.
    void setVisible(bool visivel) override;
    // Depois do login: o aviso de backup parado, o backup do dia e a fila da busca em segundo plano.
    void AoEntrar();
    TBackupDiario* backup() const { return m_backup.get(); }

protected:
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormCreate();
    void FormShow();
    void ConferirEmpresa();
    void AbrirTelaDaChave(const QString& chave);
    // Carrega na figura o arquivo da pasta do programa, se existir.
    void CarregarFigura(QToolButton* botao, const QString& arquivo);
    void AtualizarSituacaoBackup();
    void FazerBackupAgora();
    void BackupTerminou(const TResultadoBackup& resultado, bool manual);

    std::unique_ptr<Ui::Tfrm_Principal> ui;
    QList<QAction*> m_acoes;
    QList<QToolButton*> m_botoes;
    bool m_empresaConferida = false;
    std::unique_ptr<TBackupDiario> m_backup;
    std::unique_ptr<TFilaDaBusca> m_filaDaBusca;
};

extern Tfrm_Principal* frm_Principal;
