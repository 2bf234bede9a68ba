// Capturas das telas de impressão e relatórios.
#include <QLineEdit>

#include "capturas.h"
#include "printing/u_Filtro_Relatorios.h"

// O filtro do fechamento com um período digitado.
REGISTRAR_CAPTURA(frm_Filtro_para_relatorio)
{
    auto janela = std::make_unique<Tfrm_Filtro_para_relatorio>();
    ctx.depoisDeMostrar([](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("edt_DtInicial"))->setText(QStringLiteral("15/01/2026"));
        w->findChild<QLineEdit*>(QStringLiteral("edt_DtFinal"))->setText(QStringLiteral("02/02/2026"));
    });
    return janela;
}
