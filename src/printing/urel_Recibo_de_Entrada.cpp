#include "printing/urel_Recibo_de_Entrada.h"

#include "printing/urel_Impressao_OS.h"
#include "printing/urel_Impressao_OS_Compacta.h"

namespace {
// Uma linha do checklist, emoldurada: o ponto, o "S" de aprovado e a marca de conferido.
TBanda LinhaDoChecklist(const QSqlRecord& linha, double L)
{
    TBanda b(5);
    b.crescer = true;
    b.bordas = TBanda::BordaTodas;
    b.memo(1, 0.7, 52, 3.8, TextoDoCampo(linha, "ITEM"), TFonte(QStringLiteral("Arial"), 8, TFonte::Negrito));
    b.texto(54, 0.7, 8, 3.8, TextoDoCampo(linha, "APROVADO"), TFonte(QStringLiteral("Arial"), 8), Qt::AlignHCenter);
    // CHECADO traz o "ü" que a fonte de símbolos desenha como visto; aqui sai o próprio visto
    const QString marca = TextoDoCampo(linha, "CHECADO").isEmpty() ? QString() : QStringLiteral("✓");
    b.texto(63, 0.2, L - 64, 4.6, marca, TFonte(QStringLiteral("Wingdings"), 10, TFonte::Negrito), Qt::AlignHCenter);
    return b;
}
} // namespace

TRelatorio RelatorioReciboEntrada(const QVector<QSqlRecord>& linhas, const QVector<QSqlRecord>& checklist,
                                  const TEmpresa& empresa)
{
    TRelatorio rel;
    rel.nome = QStringLiteral("qrp_recibo_entrada");
    rel.papel = QSizeF(80, 297.13);
    rel.margens = QMarginsF(2, 2, 2, 2);
    const double L = rel.larguraUtil();
    const QSqlRecord os = linhas.isEmpty() ? QSqlRecord() : linhas.first();
    const TFonte negrito(QStringLiteral("Arial"), 8, TFonte::Negrito);

    TBanda titulo;
    titulo.texto(0, 0, L, 5, QStringLiteral("RECIBO DE ENTRADA"), TFonte(QStringLiteral("Arial"), 10, TFonte::Negrito),
                 Qt::AlignHCenter);
    const double fim = MontarCabecalhoCompacto(titulo, 6.5, L, os, empresa);
    titulo.texto(0, fim + 1, L, 4, QStringLiteral("Check List realizado"), negrito);
    titulo.altura = fim + 6;
    titulo.bordas = TBanda::BordaBase;
    rel.titulo = titulo;

    // O mestre é a OS, não cada serviço dela: com uma linha mestre por serviço o mesmo checklist
    // sairia repetido uma vez por serviço.
    rel.definirDetalhe(linhas.isEmpty() ? 0 : 1, [](int) { return TBanda(0); });
    rel.subDetalhe = [checklist, L](int) {
        QVector<TBanda> bandas;
        for (const QSqlRecord& linha : checklist)
            bandas << LinhaDoChecklist(linha, L);
        return bandas;
    };

    // o técnico é o da última linha do checklist, como a consulta fica depois de percorrida
    const QString tecnico = checklist.isEmpty() ? QString() : TextoDoCampo(checklist.last(), "FUNCIONARIO");
    const TFonte termo(QStringLiteral("Arial"), 7);
    TBanda sumario(70);
    sumario.texto(0, 3, 13, 4, QStringLiteral("Técnico"), TFonte(QStringLiteral("Arial"), 8));
    sumario.texto(13, 3, L - 13, 4, tecnico, negrito);
    sumario.texto(0, 10, L, 4, QStringLiteral("Estou ciente e concordo que:"), termo);
    sumario.memo(0, 14, L, 3.5, QStringLiteral("* Se não retirar o aparelho em até 30 dias poderá ser vendido"), termo);
    sumario.memo(0, 18, L, 9.5,
                 QStringLiteral("* O aparelho que entrar em contato com umidade ou necessitar de atualização de "
                                "software poderá haver perda total ou parcial das funções"),
                 termo);
    sumario.memo(0, 28, L, 3.5, QStringLiteral("* Estou levando o chip e o cartão de memória"), termo);
    sumario.linhaHorizontal(6, 47, L - 12);
    sumario.texto(0, 47.5, L, 4, QStringLiteral("Assinatura do cliente"), termo, Qt::AlignHCenter);
    sumario.linhaHorizontal(6, 65, L - 12);
    sumario.texto(0, 65.5, L, 4, QStringLiteral("Assinatura da empresa"), termo, Qt::AlignHCenter);
    rel.sumario = sumario;
    return rel;
}
