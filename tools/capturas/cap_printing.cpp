// Capturas das telas de impressão e relatórios.
#include <QLineEdit>

#include "capturas.h"
#include "core/u_ArquivoIni.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_Filtro_Relatorios.h"
#include "printing/u_ListaImpressoras.h"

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

// A configuração das impressoras com três filas e o arquivo já gravado uma vez.
REGISTRAR_CAPTURA(frm_ListaImpressoras)
{
    // a janela lê as impressoras ao nascer; o destino fica instalado só para isso
    static TDestinoEmArquivos destino;
    destino.instaladas = {QStringLiteral("PDF_A4"), QStringLiteral("PDF_TERMICA"), QStringLiteral("HP_LaserJet_Loja")};
    destino.padrao = QStringLiteral("PDF_A4");
    TArquivoIni ini(ArquivoImpressoras());
    ini.gravar(QStringLiteral("IMPRESSORA_OS_PADRAO"), QStringLiteral("NOME"), QStringLiteral("HP_LaserJet_Loja"));
    ini.gravar(QStringLiteral("IMPRESSORA_VENDAS"), QStringLiteral("NOME"), QStringLiteral("PDF_TERMICA"));
    ini.gravar(QStringLiteral("IMPRESSORA_RELATORIOS"), QStringLiteral("NOME"), QStringLiteral("PDF_A4"));
    InstalarDestinoImpressao(&destino);
    auto janela = std::make_unique<Tfrm_ListaImpressoras>();
    InstalarDestinoImpressao(nullptr);
    return janela;
}
