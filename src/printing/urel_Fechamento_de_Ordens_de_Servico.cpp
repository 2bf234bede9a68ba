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

struct TColuna
{
    QString titulo;
    double x;
    double largura;
    bool direita; // valores em dinheiro
    std::function<QString(const QSqlRecord&)> conteudo;
};

// O que a OS rendeu no caixa: pago menos devolvido.
double Recebido(const QSqlRecord& r)
{
    return ValorDoCampo(r, "VALOR_PAGO") - ValorDoCampo(r, "VALOR_DEVOLVIDO");
}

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
    rel.definirDetalhe(linhas, [colunas, fonte](const QSqlRecord& r) {
        TBanda b(5.5);
        b.bordas = TBanda::BordaTopo;
        for (const TColuna& c : colunas)
            b.texto(c.x, 1, c.largura, 4, c.conteudo(r), fonte, c.direita ? Qt::AlignRight : Qt::AlignLeft);
        return b;
    });
    rel.fundosAlternados = {CorPrata(), Qt::white};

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
        Tfrm_Filtro_para_relatorio frm_Filtro_para_relatorio(pai);
        Dialogos().executarModal(&frm_Filtro_para_relatorio);
    }
    // feche como fechar, vale o período guardado (o último confirmado, ou nenhum no primeiro uso)
    const QDate inicio = ModuloDados->vp_Data_inicio;
    const QDate fim = ModuloDados->vp_Data_Fim;
    ModuloDados->Relatorio_fechamento(inicio, fim);
    const QVector<TRelatorio> composto =
        RelatorioFechamento(ModuloDados->Qry_Fechamento_de_Ordem_de_Servico->todasAsLinhas(),
                            ModuloDados->Qry_Fechamento_de_Ordem_de_Servico_DEVOLVIDAS->todasAsLinhas(),
                            ModuloDados->Qry_Relatorio_Vendas->todasAsLinhas(), TextoDoPeriodo(inicio, fim));
    Visualizar(composto, kTituloFechamento, impressora);
}

const TRegistroTela registroRelatorios("Relatorios", FechamentoDoDia);

} // namespace

QString TextoDoPeriodo(const QDate& inicio, const QDate& fim)
{
    return QStringLiteral("Período : ") + TextoDeData(inicio) + QStringLiteral(" à ") + TextoDeData(fim);
}

QVector<TRelatorio> RelatorioFechamento(const QVector<QSqlRecord>& fechadas, const QVector<QSqlRecord>& devolvidas,
                                        const QVector<QSqlRecord>& vendas, const QString& periodo)
{
    const auto nome = [](const QSqlRecord& r) { return TextoDoCampo(r, "NOME"); };
    const auto nros = [](const QSqlRecord& r) { return TextoDoCampo(r, "NROS"); };
    const auto devolvido = [](const QSqlRecord& r) { return ValorDoCampo(r, "VALOR_DEVOLVIDO"); };
    const auto valor = [](const QSqlRecord& r) { return ValorDoCampo(r, "VALOR"); };

    const TRelatorio ordens = Montar(
        QStringLiteral("qrp_fechamento_de_Ordens_de_Servico"),
        QStringLiteral("Relatório de ORDENS FECHADAS Conferência para fechamento de caixa"), periodo,
        {{QStringLiteral("Cliente"), 0, 100, false, nome},
         {QStringLiteral("OS"), 102, 20, false, nros},
         {QStringLiteral("Valor da OS"), 124, 30, true,
          [](const QSqlRecord& r) { return FormatarValor(ValorDoCampo(r, "VALOR_TOTAL")); }},
         {QStringLiteral("Recebido"), 156, 34, true, [](const QSqlRecord& r) { return FormatarValor(Recebido(r)); }}},
        fechadas, Recebido);

    const TRelatorio devolvidasRel =
        Montar(QStringLiteral("qrp_Ordens_Devolvidas"),
               QStringLiteral("Relatório de ORDENS DEVOLVIDAS Conferência para fechamento de caixa"), periodo,
               {{QStringLiteral("Cliente"), 0, 110, false, nome},
                {QStringLiteral("OS"), 112, 20, false, nros},
                {QStringLiteral("Valor da OS Devolvido"), 140, 50, true,
                 [devolvido](const QSqlRecord& r) { return FormatarValor(devolvido(r)); }}},
               devolvidas, devolvido);

    const TRelatorio vendasRel = Montar(
        QStringLiteral("qrp_vendas"), QStringLiteral("Relatório de Vendas "), periodo,
        {{QStringLiteral("Cliente"), 0, 95, false, [](const QSqlRecord& r) { return TextoDoCampo(r, "CLIENTE"); }},
         {QStringLiteral("Nro Venda"), 97, 22, false, [](const QSqlRecord& r) { return TextoDoCampo(r, "NRVENDA"); }},
         {QStringLiteral("Data da Venda"), 121, 30, false,
          [](const QSqlRecord& r) { return DataDoCampo(r, "DATA_VENDA"); }},
         {QStringLiteral("Valor da Venda"), 152, 38, true,
          [valor](const QSqlRecord& r) { return FormatarValor(valor(r)); }}},
        vendas, valor);

    return {ordens, devolvidasRel, vendasRel};
}
