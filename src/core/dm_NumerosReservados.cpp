// Números abertos por estação. Uma OS ou venda ainda não gravada tem as suas linhas gravadas sob o
// número que terá; com várias estações na mesma base, cada número aberto fica reservado para uma
// só delas (NUMEROS_RESERVADOS), senão duas estações escreveriam linhas sob o mesmo número.
// A chave primária (TIPO, NUMERO) decide a disputa: quem perde pega o número seguinte.
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"

#include <thread>

namespace {
constexpr int kChaveDuplicada = -803; // SQLCODE de violação de chave primária ou única
// cada volta só se repete quando outra estação mexeu nos números ao mesmo tempo
constexpr int kVoltas = 100;
// número que outra estação está reservando agora (transação dela ainda aberta): não se espera por
// ele nem um instante, passa-se ao seguinte
constexpr std::chrono::milliseconds kEsperaDoNumero(0);
// voltas a mais quando o número mais baixo estava preso por outra estação no instante da descida
constexpr int kVoltasPresas = 5;

struct TNumeracao
{
    QString tipo;    // valor de NUMEROS_RESERVADOS.TIPO
    QString cabeca;  // tabela das cabeças gravadas
    QString coluna;  // coluna do número na cabeça e nas linhas
    QString ocupado; // condição: o número reservado R.NUMERO já tem linhas
};

TNumeracao numeracao(bool ordemServico)
{
    if (ordemServico)
        return {QStringLiteral("OS"), QStringLiteral("ORDEM_SERVICO"), QStringLiteral("NROS"),
                QStringLiteral("EXISTS(SELECT 1 FROM ITENS_ORDEM_SERVICO X WHERE X.NROS = R.NUMERO) OR "
                               "EXISTS(SELECT 1 FROM CHECKLIST_ENTRADA_OS X WHERE X.NROS = R.NUMERO)")};
    return {QStringLiteral("VD"), QStringLiteral("VENDA"), QStringLiteral("NRVENDA"),
            QStringLiteral("EXISTS(SELECT 1 FROM ITENS_VENDA X WHERE X.NRVENDA = R.NUMERO)")};
}
} // namespace

int TModuloDados::numeroReservado(TNumeroAberto tipo)
{
    const TNumeracao n = numeracao(tipo == TNumeroAberto::OrdemServico);
    return LerValor({QStringLiteral("SELECT NUMERO FROM NUMEROS_RESERVADOS"),
                     QStringLiteral("WHERE TIPO = :TIPO AND COMPUTADOR = :COMPUTADOR")},
                    {{QStringLiteral("TIPO"), n.tipo}, {QStringLiteral("COMPUTADOR"), PegaONomedoComputador()}})
        .toInt();
}

int TModuloDados::reservarNumero(TNumeroAberto tipo)
{
    const TNumeracao n = numeracao(tipo == TNumeroAberto::OrdemServico);
    const QString estacao = PegaONomedoComputador();
    // nomes de tabela e coluna são as constantes acima, nunca texto digitado
    const QStringList situacao{
        QStringLiteral("SELECT (SELECT COALESCE(MAX(%1), 0) FROM %2) AS MAIOR, R.NUMERO,").arg(n.coluna, n.cabeca),
        QStringLiteral("  IIF(EXISTS(SELECT 1 FROM %2 C WHERE C.%1 = R.NUMERO), 1, 0) AS GRAVADO,")
            .arg(n.coluna, n.cabeca),
        QStringLiteral("  IIF(%1, 1, 0) AS OCUPADO").arg(n.ocupado), QStringLiteral("FROM RDB$DATABASE"),
        QStringLiteral("LEFT JOIN NUMEROS_RESERVADOS R ON R.TIPO = :TIPO AND R.COMPUTADOR = :COMPUTADOR")};
    const TParametros daEstacao{{QStringLiteral("TIPO"), n.tipo}, {QStringLiteral("COMPUTADOR"), estacao}};

    int voltasPresas = 0;
    for (int volta = 0; volta < kVoltas; ++volta) {
        const QSqlRecord r = LerRegistro(situacao, daEstacao);
        const int maior = r.value(QStringLiteral("MAIOR")).toInt();
        const int proprio = r.value(QStringLiteral("NUMERO")).toInt();
        const bool gravado = r.value(QStringLiteral("GRAVADO")).toInt() == 1;
        const bool ocupado = r.value(QStringLiteral("OCUPADO")).toInt() == 1;

        if (proprio > 0 && !gravado) {
            // o número aberto desta estação continua dela enquanto tiver linhas; vazio, desce para
            // um número mais baixo que tenha ficado livre (uma OS ou venda do fim foi excluída)
            if (ocupado || proprio <= maior + 1)
                return proprio;
            bool desceu = false;
            bool preso = false; // um número mais baixo estava sendo mexido por outra estação agora
            for (int numero = maior + 1; numero < proprio && !desceu; ++numero) {
                try {
                    // o maior lido acima pode já ter ficado velho (outra estação gravou o número
                    // depois): só desce para um número que continua sem cabeça, senão largaria o
                    // próprio por um que já foi usado
                    TEsperaCurta curta(*this, kEsperaDoNumero);
                    EmTransacao([&] {
                        desceu = !LerValor({QStringLiteral("UPDATE NUMEROS_RESERVADOS SET NUMERO = :NUMERO, "
                                                           "RESERVADO_EM = :AGORA"),
                                            QStringLiteral("WHERE TIPO = :TIPO AND COMPUTADOR = :COMPUTADOR"),
                                            QStringLiteral("AND NOT EXISTS(SELECT 1 FROM %1 C WHERE C.%2 = :NUMERO)")
                                                .arg(n.cabeca, n.coluna),
                                            QStringLiteral("RETURNING NUMERO")},
                                           {{QStringLiteral("NUMERO"), numero},
                                            {QStringLiteral("AGORA"), Agora()},
                                            {QStringLiteral("TIPO"), n.tipo},
                                            {QStringLiteral("COMPUTADOR"), estacao}})
                                       .isNull();
                    });
                } catch (const EEsperaEsgotada&) {
                    // outra estação está com este número agora: tenta o seguinte
                    preso = true;
                } catch (const EErroBanco& erro) {
                    if (erro.codigoSql != kChaveDuplicada)
                        throw;
                }
            }
            // as duas estações pediram o mesmo número no mesmo instante e as duas o perderam: a
            // outra ainda está descendo para ele e segura o número de onde saiu. Mais umas voltas
            // (a transação dela dura um instante) evitam um buraco na numeração; depois, fica
            if (!desceu && preso && ++voltasPresas <= kVoltasPresas) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2 * voltasPresas));
                continue;
            }
            if (!desceu)
                return proprio;
            continue; // confere de novo: o número pode ter sido gravado por quem o largou
        }
        if (proprio > 0) {
            // a cabeça com este número já existe (gravada por fora do programa): a reserva acabou
            liberarNumero(tipo, proprio);
            continue;
        }
        for (int numero = maior + 1;; ++numero) {
            try {
                TEsperaCurta curta(*this, kEsperaDoNumero);
                Executar({QStringLiteral("INSERT INTO NUMEROS_RESERVADOS (TIPO, NUMERO, COMPUTADOR, RESERVADO_EM)"),
                          QStringLiteral("VALUES (:TIPO, :NUMERO, :COMPUTADOR, :AGORA)")},
                         {{QStringLiteral("TIPO"), n.tipo},
                          {QStringLiteral("NUMERO"), numero},
                          {QStringLiteral("COMPUTADOR"), estacao},
                          {QStringLiteral("AGORA"), Agora()}});
                break;
            } catch (const EEsperaEsgotada&) {
                continue; // outra estação está reservando este número agora: o seguinte
            } catch (const EErroBanco& erro) {
                // o número é de outra estação: tenta o seguinte; se a chave repetida foi a da
                // estação (outro programa com o mesmo nome de computador), fica com o dela
                if (erro.codigoSql != kChaveDuplicada)
                    throw;
                if (numeroReservado(tipo) > 0)
                    break;
            }
        }
        // a volta seguinte confere a reserva: quem largou o número pode tê-lo gravado antes
    }
    throw EErroBanco(QStringLiteral("Não foi possível reservar um número novo: outras estações estão pedindo "
                                    "números ao mesmo tempo. Tente de novo.")
                         .toStdString());
}

void TModuloDados::liberarNumero(TNumeroAberto tipo, int numero)
{
    Executar({QStringLiteral("DELETE FROM NUMEROS_RESERVADOS"),
              QStringLiteral("WHERE TIPO = :TIPO AND NUMERO = :NUMERO AND COMPUTADOR = :COMPUTADOR")},
             {{QStringLiteral("TIPO"), numeracao(tipo == TNumeroAberto::OrdemServico).tipo},
              {QStringLiteral("NUMERO"), numero},
              {QStringLiteral("COMPUTADOR"), PegaONomedoComputador()}});
}

void TModuloDados::liberarNumerosDaEstacao(TNumeroAberto tipo)
{
    // lida por inteiro, sem índice (a tabela tem poucas linhas por estação): com oito estações
    // disputando números, o Firebird 3 já deixou confirmada a linha de um INSERT recusado por chave
    // repetida, fora do índice da estação; só a leitura completa a acha, e sem apagá-la a
    // restauração de um backup falharia ao refazer esse índice único
    Executar({QStringLiteral("DELETE FROM NUMEROS_RESERVADOS"),
              QStringLiteral("WHERE TIPO || '' = :TIPO AND COMPUTADOR || '' = :COMPUTADOR")},
             {{QStringLiteral("TIPO"), numeracao(tipo == TNumeroAberto::OrdemServico).tipo},
              {QStringLiteral("COMPUTADOR"), PegaONomedoComputador()}});
}
