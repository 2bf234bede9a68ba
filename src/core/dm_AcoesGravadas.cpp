// Ações do usuário gravadas uma vez só. A conexão pode cair depois de o servidor receber o commit e
// antes de a resposta chegar: sem conferir, o programa diria "não gravada" de uma venda gravada e o
// balconista a lançaria de novo. Cada ação grava uma chave única (ACOES_GRAVADAS) na mesma
// transação (levada pelo comando que grava a linha principal da ação, ParametroDaChaveDaAcao);
// depois da queda, o programa reconecta e tenta gravar a mesma chave: chave repetida é a prova de
// que a ação foi gravada, chave aceita (e desfeita) é a prova de que não foi.
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QUuid>

#include "core/u_Dialogos.h"
#include "core/u_ModuloDados.h"
#include "core/u_Relogio.h"

namespace {
constexpr int kChaveDuplicada = -803;
// quanto tempo se tenta reconectar e conferir antes de dizer que não deu para saber
constexpr int kPrazoDaConferenciaMs = 10000;
constexpr int kIntervaloMs = 250;
constexpr int kDiasDasChaves = 30;

const QStringList kGravarChave{QStringLiteral("INSERT INTO ACOES_GRAVADAS (CHAVE) VALUES (:CHAVE)")};

const QString kMensagemIncerta =
    QStringLiteral("A conexão com o banco de dados caiu durante a gravação e ainda não foi possível reconectar para "
                   "saber se ela foi concluída. Nada foi descartado: confira a rede e o servidor e grave de novo; o "
                   "programa reconhece a gravação que já tiver sido feita.");
} // namespace

bool TModuloDados::reconectarComPrazo()
{
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        try {
            garantirConexao();
            return true;
        } catch (const EConexaoPerdida&) {
            if (relogio.elapsed() >= kPrazoDaConferenciaMs)
                return false;
            QThread::msleep(kIntervaloMs);
        }
    }
}

TModuloDados::TSituacaoAcao TModuloDados::conferirAcao(const QString& chave)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < kPrazoDaConferenciaMs) {
        if (!reconectarComPrazo())
            return TSituacaoAcao::Desconhecida;
        bool aceita = false;
        try {
            // a chave aceita é desfeita: só se queria saber se ela já existia
            EmTransacao([&] {
                Executar(kGravarChave, {{QStringLiteral("CHAVE"), chave}});
                aceita = true;
                throw EErroBanco("conferida");
            });
        } catch (const EConexaoPerdida&) {
            QThread::msleep(kIntervaloMs);
            continue;
        } catch (const EEsperaEsgotada&) {
            // a transação da queda ainda está viva no servidor (ele ainda não viu a conexão cair)
            QThread::msleep(kIntervaloMs);
            continue;
        } catch (const EErroBanco& erro) {
            if (aceita)
                return TSituacaoAcao::NaoGravada;
            if (erro.codigoSql == kChaveDuplicada)
                return TSituacaoAcao::Gravada;
            throw;
        }
    }
    return TSituacaoAcao::Desconhecida;
}

void TModuloDados::GravarAcao(const TAcaoUsuario& acao, const std::function<void()>& trabalho)
{
    if (m_profundidadeTransacao > 0) {
        trabalho();
        return;
    }
    // a mesma ação ficou sem resposta numa queda anterior: antes de tudo, saber se aquela foi gravada
    const auto pendente = m_acoesPendentes.constFind(acao.identidade);
    if (pendente != m_acoesPendentes.constEnd()) {
        const TSituacaoAcao situacao = conferirAcao(*pendente);
        if (situacao == TSituacaoAcao::Desconhecida)
            throw EConexaoPerdida(kMensagemIncerta.toStdString());
        m_acoesPendentes.remove(acao.identidade);
        if (situacao == TSituacaoAcao::Gravada) {
            Dialogos().mensagem(acao.gravada);
            return;
        }
    }

    // as listas abertas (os itens da venda na tela) voltam a ser lidas depois de reconectar
    QList<TDataset*> abertas;
    const auto datasets = findChildren<TDataset*>();
    for (TDataset* ds : datasets) {
        if (ds->ativo())
            abertas.append(ds);
    }
    const QString chave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_chaveDaAcao = chave;
    const auto fim = qScopeGuard([this] { m_chaveDaAcao.clear(); });
    try {
        rodarTransacao([&] {
            m_chaveLevada = false;
            trabalho();
            // nenhum comando da ação levou a chave: ela vai sozinha
            if (!m_chaveLevada)
                Executar(kGravarChave, {{QStringLiteral("CHAVE"), chave}});
        });
        return;
    } catch (const EConexaoPerdida&) {
        // caiu antes ou durante o commit: só a chave diz o que o servidor guardou
    }
    const TSituacaoAcao situacao = conferirAcao(chave);
    if (situacao == TSituacaoAcao::Desconhecida) {
        m_acoesPendentes.insert(acao.identidade, chave);
        throw EConexaoPerdida(kMensagemIncerta.toStdString());
    }
    for (TDataset* ds : abertas) {
        if (!ds->ativo())
            ds->abrir();
    }
    if (situacao == TSituacaoAcao::Gravada) {
        Dialogos().mensagem(acao.gravada);
        return;
    }
    throw EAcaoNaoGravada(acao.naoGravada.toStdString());
}

QPair<QString, QVariant> TModuloDados::ParametroDaChaveDaAcao()
{
    if (m_chaveDaAcao.isEmpty() || m_profundidadeTransacao == 0)
        return {QStringLiteral("CHAVE_ACAO"), QVariant(QMetaType::fromType<QString>())};
    m_chaveLevada = true;
    return {QStringLiteral("CHAVE_ACAO"), m_chaveDaAcao};
}

void TModuloDados::LimparAcoesAntigas()
{
    try {
        Executar({QStringLiteral("DELETE FROM ACOES_GRAVADAS WHERE GRAVADA_EM < :LIMITE")},
                 {{QStringLiteral("LIMITE"), Agora().addDays(-kDiasDasChaves)}});
    } catch (const EErroBanco&) {
        // outra estação limpando ao mesmo tempo, ou uma base só de leitura: fica para a próxima vez
    }
}
