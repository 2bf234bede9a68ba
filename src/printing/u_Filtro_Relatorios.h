#pragma once
// Filtro do período dos relatórios: "Ok" guarda as datas em vp_Data_inicio / vp_Data_Fim do módulo
// de dados e fecha; fechar de outro jeito não mexe nelas.
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class Tfrm_Filtro_para_relatorio;
}
class QLineEdit;

class Tfrm_Filtro_para_relatorio : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Filtro_para_relatorio(QWidget* pai = nullptr);
    ~Tfrm_Filtro_para_relatorio() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormShow();
    void SaiuDaData(QLineEdit* campo);
    void btn_OkClick();

    std::unique_ptr<Ui::Tfrm_Filtro_para_relatorio> ui;
    // o campo cuja saída acabou de ser recusada, com o texto recusado
    QLineEdit* m_recusado = nullptr;
    QString m_textoRecusado;
};
