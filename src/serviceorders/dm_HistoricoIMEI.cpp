// Histórico do aparelho: as OS anteriores com o mesmo IMEI.
#include "core/u_ModuloDados.h"
#include "serviceorders/u_Garantia.h"

// Builds the list of other service orders whose IMEI has the same digits, newest first, with one
// entry per order and its service lines joined as text.
QVector<TOSAnterior> TModuloDados::HistoricoIMEI(const QString& imei, int nrosAtual)
{
    const QString digitos = AlgarismosDoIMEI(imei);
    // When the IMEI has no digits, no query runs and the result is empty.
    if (digitos.isEmpty())
        return {};
    // uma leitura só: as OS pelo índice da expressão SO_ALGARISMOS(IMEI) e as linhas pelo do número
    const QVector<QSqlRecord> linhas = LerRegistros(
        {QStringLiteral("SELECT OS.NROS, OS.DATAOS, OS.STATUS, OS.MARCA, OS.MODELO, OS.VALOR_TOTAL,"),
         QStringLiteral("       OS.DATA_RETIRADA, I.DEFEITO, I.SERVICO_EXECUTADO"),
         QStringLiteral("FROM ORDEM_SERVICO OS"), QStringLiteral("LEFT JOIN ITENS_ORDEM_SERVICO I ON I.NROS = OS.NROS"),
         QStringLiteral("WHERE SO_ALGARISMOS(OS.IMEI) = :DIGITOS AND OS.NROS <> :NROS"),
         QStringLiteral("ORDER BY OS.DATAOS DESC, OS.NROS DESC, I.CDCONTROLE")},
        {{QStringLiteral("DIGITOS"), digitos}, {QStringLiteral("NROS"), nrosAtual}});
    QVector<TOSAnterior> historico;
    // The ORDER BY keeps all rows of one order together. Comparing with the last entry is
    // therefore enough to start a new one.
    for (const QSqlRecord& r : linhas) {
        const int nros = r.value(QStringLiteral("NROS")).toInt();
        // Through the LEFT JOIN, an order without lines still yields one row with null DEFEITO and
        // SERVICO. That row creates the entry and adds no text.
        if (historico.isEmpty() || historico.last().nros != nros) {
            TOSAnterior os;
            os.nros = nros;
            os.data = r.value(QStringLiteral("DATAOS")).toDate();
            os.status = r.value(QStringLiteral("STATUS")).toString().trimmed();
            // A blank brand or model leaves no stray space. For example, an empty MARCA and "A10"
            // give "A10".
            os.aparelho = (r.value(QStringLiteral("MARCA")).toString().trimmed() + QLatin1Char(' ') +
                           r.value(QStringLiteral("MODELO")).toString().trimmed())
                              .trimmed();
            os.valor = r.value(QStringLiteral("VALOR_TOTAL")).toDouble();
            os.retirada = r.value(QStringLiteral("DATA_RETIRADA")).toDate();
            historico << os;
        }
        const QString defeito = r.value(QStringLiteral("DEFEITO")).toString().trimmed();
        const QString servico = r.value(QStringLiteral("SERVICO_EXECUTADO")).toString().trimmed();
        if (defeito.isEmpty() && servico.isEmpty())
            continue;
        QString& servicos = historico.last().servicos;
        if (!servicos.isEmpty())
            servicos += QLatin1Char('\n');
        // Each line adds one text line. A defect "Tela" with service "Troca" gives "Tela: Troca";
        // when one part is missing, the other stands alone.
        servicos += servico.isEmpty()   ? defeito
                    : defeito.isEmpty() ? servico
                                        : defeito + QStringLiteral(": ") + servico;
    }
    return historico;
}

QVector<QSqlRecord> TModuloDados::ServicosDaOS(int vNROS)
{
    return LerRegistros({QStringLiteral("SELECT DEFEITO, SERVICO_EXECUTADO, VALOR, FUNCIONARIO"),
                         QStringLiteral("FROM ITENS_ORDEM_SERVICO WHERE NROS = :NROS ORDER BY CDCONTROLE")},
                        {{QStringLiteral("NROS"), vNROS}});
}
