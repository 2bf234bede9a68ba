/*
 * Dialog that asks for a report period as two masked dd/mm/yyyy fields and, on Ok, stores the
 * dates in the data module. Each programmatic show resets both fields to today. Leaving a field
 * checks its date. The Ok handler checks both dates again and then their order. SaiuDaData and
 * btn_OkClick share the rejected field and its text, so a date refused on focus-out is not warned
 * about a second time when the same click moves focus to Ok.
 */
#include "printing/u_Filtro_Relatorios.h"

#include <QShowEvent>
#include <QTimer>

#include "core/u_Dialogos.h"
#include "core/u_Mascaras.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"
#include "core/u_Valores.h"
#include "ui_u_Filtro_Relatorios.h"

namespace {
const QString kDataInvalida = QStringLiteral("Data inválida!");
}

Tfrm_Filtro_para_relatorio::Tfrm_Filtro_para_relatorio(QWidget* pai)
    : QDialog(pai), ui(std::make_unique<Ui::Tfrm_Filtro_para_relatorio>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frm_Filtro_para_relatorio"));
    DefinirMascara(ui->edt_DtInicial, QStringLiteral("99/99/9999"));
    DefinirMascara(ui->edt_DtFinal, QStringLiteral("99/99/9999"));
    AoPressionarEnter(ui->edt_DtInicial, [this] { ui->edt_DtFinal->setFocus(Qt::TabFocusReason); });
    AoSairDoCampo(ui->edt_DtInicial, [this] { SaiuDaData(ui->edt_DtInicial); });
    AoSairDoCampo(ui->edt_DtFinal, [this] { SaiuDaData(ui->edt_DtFinal); });
    connect(ui->btn_Ok, &QPushButton::clicked, this, &Tfrm_Filtro_para_relatorio::btn_OkClick);
}

Tfrm_Filtro_para_relatorio::~Tfrm_Filtro_para_relatorio() = default;

void Tfrm_Filtro_para_relatorio::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only the application's own show resets the fields, so typed dates survive a
    // restore.
    if (!evento->spontaneous())
        FormShow();
}

void Tfrm_Filtro_para_relatorio::FormShow()
{
    ui->edt_DtInicial->setText(TextoDeData(Hoje()));
    ui->edt_DtFinal->setText(TextoDeData(Hoje()));
    ui->edt_DtInicial->setFocus();
    ui->edt_DtInicial->setCursorPosition(0);
}

void Tfrm_Filtro_para_relatorio::SaiuDaData(QLineEdit* campo)
{
    // A valid date clears the remembered rejection, so a later Ok click checks this field from
    // scratch.
    if (DataValida(TextoComMascara(campo))) {
        m_recusado = nullptr;
        return;
    }
    Dialogos().mensagem(kDataInvalida);
    m_recusado = campo;
    m_textoRecusado = TextoComMascara(campo);
    // Focus goes back on the next event-loop pass, after the focus change that caused the exit has
    // finished. With the field as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
}

void Tfrm_Filtro_para_relatorio::btn_OkClick()
{
    // o clique no "Ok" tira o foco do campo: se a saída dele acabou de recusar a data, não avisa de novo
    QLineEdit* const recusado = m_recusado;
    // Cleared before the loop, so a second Ok click on the same bad date shows the warning again.
    m_recusado = nullptr;
    // The initial date is checked before the final one, and the first invalid field ends the
    // click.
    for (QLineEdit* campo : {ui->edt_DtInicial, ui->edt_DtFinal}) {
        const QString texto = TextoComMascara(campo);
        if (DataValida(texto))
            continue;
        // If the field is the one just refused and still holds the same text, the focus-out
        // already warned. The click then returns without a second message, and the deferred focus
        // from SaiuDaData puts the cursor back.
        if (campo != recusado || texto != m_textoRecusado) {
            Dialogos().mensagem(kDataInvalida);
            campo->setFocus();
        }
        return;
    }
    const QDate inicio = DataDeTexto(TextoComMascara(ui->edt_DtInicial));
    const QDate fim = DataDeTexto(TextoComMascara(ui->edt_DtFinal));
    // Equal dates pass, so a one-day period is accepted.
    if (inicio > fim) {
        Dialogos().mensagem(QStringLiteral("A data inicial não pode ser maior que a data final"));
        ui->edt_DtInicial->setFocus();
        return;
    }
    ModuloDados->vp_Data_inicio = inicio;
    ModuloDados->vp_Data_Fim = fim;
    accept();
}
