/*
 * Builds the day-closing print: three A4 portrait reports for closed orders, returned orders and
 * sales. All three share the layout from Montar and differ only in their columns, in the value
 * each row adds to the total, and in their rows. RelatorioFechamento turns the three lists of
 * query rows into that composite. FechamentoDoDia asks for the period, runs Relatorio_fechamento
 * with it and previews the result; the same period also goes into every title.
 */
#include "printing/urel_Fechamento_de_Ordens_de_Servico.h"

#include <functional>

#include "core/u_Dataset.h"
#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Telas.h"
#include "core/u_Valores.h"
#include "printing/u_CamposImpressao.h"
#include "printing/u_DestinoImpressao.h"
#include "printing/u_Filtro_Relatorios.h"
#include "printing/u_ListaImpressoras.h"

namespace {

// One printed column: its header, left edge and width in mm, a right-alignment flag and the
// function that turns a row into cell text. Montar uses the same x, width and alignment for the
// header and for every detail row, so each title lines up with its values.
struct TColuna
{
    QString titulo;
    double x;
    double largura;
    bool direita; // valores em dinheiro
    std::function<QString(const QSqlRecord&)> conteudo;
};

// The usable width L is 210 - 10 - 10 = 190 mm. grossa is MmDePixels(2) = 2 × 25.4 / 96 ≈ 0.53 mm,
// the heavier rule above the title and the summary. The date/time field and the total both take
// the last 60 mm, from 130 to 190.
TRelatorio Montar(const QString& nome, const QString& titulo, const QString& periodo, const QVector<TColuna>& colunas,
                  const QVector<QSqlRecord>& linhas, const std::function<double(const QSqlRecord&)>& parcela)
{
    TRelatorio rel;
    rel.nome = nome;
    rel.papel = PapelA4;
    rel.margens = QMarginsF(10, 10, 10, 10);
    const double L = rel.larguraUtil();
    const double grossa = MmDePixels(2);

    TBanda tit(21);
    tit.bordas = TBanda::BordaTopo;
    tit.espessuraBordas = grossa;
    tit.sistema(L - 60, 1, 60, 4, QStringLiteral("[DataHora]"), TFonte(QStringLiteral("Arial"), 8), Qt::AlignRight);
    tit.texto(0, 5.5, L, 7, titulo, TFonte(QStringLiteral("Arial"), 12, TFonte::Negrito));
    tit.texto(0, 14, L, 5.5, periodo, TFonte(QStringLiteral("Times New Roman"), 11), Qt::AlignHCenter);
    rel.titulo = tit;

    const TFonte estreita(QStringLiteral("Arial Narrow"), 10, TFonte::Negrito);
    TBanda cab(6.5);
    cab.bordas = TBanda::BordaTopo | TBanda::BordaBase;
    for (const TColuna& c : colunas)
        cab.texto(c.x, 1.2, c.largura, 4.5, c.titulo, estreita, c.direita ? Qt::AlignRight : Qt::AlignLeft);
    rel.cabecalho = cab;

    const TFonte fonte(QStringLiteral("Arial"), 9);
    // colunas and fonte are captured by value because this function runs later, at pagination,
    // after Montar has returned.
    rel.definirDetalhe(linhas, [colunas, fonte](const QSqlRecord& r) {
        TBanda b(5.5);
        b.bordas = TBanda::BordaTopo;
        for (const TColuna& c : colunas)
            b.texto(c.x, 1, c.largura, 4, c.conteudo(r), fonte, c.direita ? Qt::AlignRight : Qt::AlignLeft);
        return b;
    });
    // Rows alternate starting with silver: row 0 silver, row 1 white, row 2 silver.
    rel.fundosAlternados = {CorPrata(), Qt::white};

    // The total is added once, here, from the unformatted values that parcela returns. With no
    // rows it stays 0 and the summary still prints.
    double total = 0;
    for (const QSqlRecord& r : linhas)
        total += parcela(r);
    TBanda sum(15);
    sum.bordas = TBanda::BordaTopo;
    sum.espessuraBordas = grossa;
    sum.texto(L - 60, 1.5, 60, 5, QStringLiteral("Total"), TFonte(QStringLiteral("Arial"), 10, TFonte::Negrito),
              Qt::AlignRight);
    sum.texto(L - 60, 7, 60, 6.5, FormatarValor(total), TFonte(QStringLiteral("Arial"), 12, TFonte::Negrito),
              Qt::AlignRight);
    rel.sumario = sum;
    return rel;
}

// Menu "Relatórios" / "Fechamento do dia - Ordens de Serviço".
void FechamentoDoDia(QWidget* pai)
{
    const QString impressora = ImpressoraDaFinalidade(QStringLiteral("IMPRESSORA_RELATORIOS"));
    {
        // The inner braces destroy the filter form right after its modal run, before the stored
        // period is read.
        Tfrm_Filtro_para_relatorio frm_Filtro_para_relatorio(pai);
        Dialogos().executarModal(&frm_Filtro_para_relatorio);
    }
    // feche como fechar, vale o período guardado (o último confirmado, ou nenhum no primeiro uso)
    const QDate inicio = ModuloDados->vp_Data_inicio;
    const QDate fim = ModuloDados->vp_Data_Fim;
    // Runs before the three todasAsLinhas reads below, with the same inicio and fim that go into
    // the period text.
    ModuloDados->Relatorio_fechamento(inicio, fim);
    const QVector<TRelatorio> composto =
        RelatorioFechamento(ModuloDados->Qry_Fechamento_de_Ordem_de_Servico->todasAsLinhas(),
                            ModuloDados->Qry_Fechamento_de_Ordem_de_Servico_DEVOLVIDAS->todasAsLinhas(),
                            ModuloDados->Qry_Relatorio_Vendas->todasAsLinhas(), TextoDoPeriodo(inicio, fim));
    Visualizar(composto, kTituloFechamento, impressora);
}

// Namespace-scope object built at start-up, pairing the entry name "Relatorios" with
// FechamentoDoDia.
const TRegistroTela registroRelatorios("Relatorios", FechamentoDoDia);

} // namespace

QString TextoDoPeriodo(const QDate& inicio, const QDate& fim)
{
    return QStringLiteral("Período : ") + TextoDeData(inicio) + QStringLiteral(" à ") + TextoDeData(fim);
}

QVector<TRelatorio> RelatorioFechamento(const QVector<QSqlRecord>& fechadas, const QVector<QSqlRecord>& devolvidas,
                                        const QVector<QSqlRecord>& vendas, const QString& periodo)
{
    // os campos achados uma vez por consulta: cada linha só lê pela posição
    const TCampoDasLinhas nome(fechadas, "NOME"), nros(fechadas, "NROS"), total(fechadas, "VALOR_TOTAL"),
        pago(fechadas, "VALOR_PAGO"), devolvidoNaFechada(fechadas, "VALOR_DEVOLVIDO");
    // O que a OS rendeu no caixa: pago menos devolvido.
    const auto recebido = [pago, devolvidoNaFechada](const QSqlRecord& r) {
        // For example, pago 150.00 and devolvido 30.00 give 120.00. The same lambda fills the
        // Recebido column and feeds the total, so the summary adds up that column and not
        // VALOR_TOTAL.
        return pago.valor(r).toDouble() - devolvidoNaFechada.valor(r).toDouble();
    };
    // The columns end at 100, 122, 154 and 190 mm, with 2 mm gaps between them, so the last one
    // ends exactly at L.
    const TRelatorio ordens = Montar(
        QStringLiteral("qrp_fechamento_de_Ordens_de_Servico"),
        QStringLiteral("Relatório de ORDENS FECHADAS Conferência para fechamento de caixa"), periodo,
        {{QStringLiteral("Cliente"), 0, 100, false,
          [nome](const QSqlRecord& r) { return TextoDoValor(nome.valor(r)); }},
         {QStringLiteral("OS"), 102, 20, false, [nros](const QSqlRecord& r) { return TextoDoValor(nros.valor(r)); }},
         {QStringLiteral("Valor da OS"), 124, 30, true,
          [total](const QSqlRecord& r) { return FormatarValor(total.valor(r).toDouble()); }},
         {QStringLiteral("Recebido"), 156, 34, true,
          [recebido](const QSqlRecord& r) { return FormatarValor(recebido(r)); }}},
        fechadas, recebido);

    const TCampoDasLinhas nomeDev(devolvidas, "NOME"), nrosDev(devolvidas, "NROS"),
        valorDev(devolvidas, "VALOR_DEVOLVIDO");
    const auto devolvido = [valorDev](const QSqlRecord& r) { return valorDev.valor(r).toDouble(); };
    // Here the value column starts at 140, which leaves 8 mm after the OS column; it still ends at
    // 190.
    const TRelatorio devolvidasRel =
        Montar(QStringLiteral("qrp_Ordens_Devolvidas"),
               QStringLiteral("Relatório de ORDENS DEVOLVIDAS Conferência para fechamento de caixa"), periodo,
               {{QStringLiteral("Cliente"), 0, 110, false,
                 [nomeDev](const QSqlRecord& r) { return TextoDoValor(nomeDev.valor(r)); }},
                {QStringLiteral("OS"), 112, 20, false,
                 [nrosDev](const QSqlRecord& r) { return TextoDoValor(nrosDev.valor(r)); }},
                {QStringLiteral("Valor da OS Devolvido"), 140, 50, true,
                 [devolvido](const QSqlRecord& r) { return FormatarValor(devolvido(r)); }}},
               devolvidas, devolvido);

    const TCampoDasLinhas cliente(vendas, "CLIENTE"), nrvenda(vendas, "NRVENDA"), data(vendas, "DATA_VENDA"),
        valorVenda(vendas, "VALOR");
    const auto valor = [valorVenda](const QSqlRecord& r) { return valorVenda.valor(r).toDouble(); };
    // The total adds VALOR for each sale. The date column uses DataDoValor instead of
    // TextoDoValor.
    const TRelatorio vendasRel = Montar(QStringLiteral("qrp_vendas"), QStringLiteral("Relatório de Vendas "), periodo,
                                        {{QStringLiteral("Cliente"), 0, 95, false,
                                          [cliente](const QSqlRecord& r) { return TextoDoValor(cliente.valor(r)); }},
                                         {QStringLiteral("Nro Venda"), 97, 22, false,
                                          [nrvenda](const QSqlRecord& r) { return TextoDoValor(nrvenda.valor(r)); }},
                                         {QStringLiteral("Data da Venda"), 121, 30, false,
                                          [data](const QSqlRecord& r) { return DataDoValor(data.valor(r)); }},
                                         {QStringLiteral("Valor da Venda"), 152, 38, true,
                                          [valor](const QSqlRecord& r) { return FormatarValor(valor(r)); }}},
                                        vendas, valor);

    // This order is the printing order of the composite: closed orders, then returned orders, then
    // sales.
    return {ordens, devolvidasRel, vendasRel};
}
