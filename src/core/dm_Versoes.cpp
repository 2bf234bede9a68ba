// Versão do esquema e migrações (o que elas fazem está em db/migracoes).
#include <QSqlError>

#include "core/u_ConexaoNativa.h"
#include "core/u_Migracoes.h"
#include "core/u_ModuloDados.h"

namespace {
// a mesma definição do db/schema.sql: a base da versão 1 ganha a tabela antes da primeira migração
const QString kCriarVersaoEsquema = QStringLiteral("CREATE TABLE VERSAO_ESQUEMA (\n"
                                                   "    ID              SMALLINT NOT NULL,\n"
                                                   "    VERSAO          INTEGER NOT NULL,\n"
                                                   "    ATUALIZADA_EM   TIMESTAMP,\n"
                                                   "    CONSTRAINT PK_VERSAO_ESQUEMA PRIMARY KEY (ID)\n"
                                                   ")");
constexpr int kChaveDuplicada = -803;

} // namespace

int TModuloDados::VersaoDoEsquema()
{
    const QSqlRecord tabelas = LerRegistro(
        {QStringLiteral("SELECT"),
         QStringLiteral("  (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VERSAO_ESQUEMA'),"),
         QStringLiteral("  (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ORDEM_SERVICO')"),
         QStringLiteral("FROM RDB$DATABASE")});
    if (tabelas.value(0).toInt() > 0) {
        const QVariant versao = LerValor({QStringLiteral("SELECT VERSAO FROM VERSAO_ESQUEMA WHERE ID = 1")});
        // tabela criada e linha ainda não gravada (queda entre os dois passos): continua na 1
        return versao.isNull() ? 1 : versao.toInt();
    }
    return tabelas.value(1).toInt() > 0 ? 1 : 0;
}

void TModuloDados::executarRoteiro(const QString& comando)
{
    // texto do próprio programa (db/migracoes), sem parâmetros: vai como está, sem a troca dos
    // ":NOME" dentro dos corpos de gatilhos e procedimentos, na transação da migração
    try {
        m_nativa->executarDireto(comando);
    } catch (const TFalhaNativa& falha) {
        lancarErroDoBanco(falha);
    }
}

bool TModuloDados::AplicarMigracao(const TMigracao& migracao)
{
    // base da versão 1: ganha a tabela da versão (em transações próprias: o Firebird não grava
    // numa tabela criada na mesma transação); outra estação pode estar fazendo o mesmo
    if (LerValor({QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VERSAO_ESQUEMA'")})
            .toInt() == 0) {
        try {
            EmTransacao([&] { executarRoteiro(kCriarVersaoEsquema); });
        } catch (const EErroBanco&) {
            if (LerValor(
                    {QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VERSAO_ESQUEMA'")})
                    .toInt() == 0)
                throw;
        }
    }
    try {
        Executar({QStringLiteral("INSERT INTO VERSAO_ESQUEMA (ID, VERSAO, ATUALIZADA_EM)"),
                  QStringLiteral("SELECT 1, 1, CURRENT_TIMESTAMP FROM RDB$DATABASE"),
                  QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM VERSAO_ESQUEMA)")});
    } catch (const EErroBanco& erro) {
        if (erro.codigoSql != kChaveDuplicada)
            throw;
    }

    bool aplicada = false;
    EmTransacao([&] {
        aplicada = false;
        // prende a linha: a outra estação espera aqui e, quando esta grava, vê a versão nova
        Executar({QStringLiteral("UPDATE VERSAO_ESQUEMA SET VERSAO = VERSAO WHERE ID = 1")});
        const int atual = LerValor({QStringLiteral("SELECT VERSAO FROM VERSAO_ESQUEMA WHERE ID = 1")}).toInt();
        if (atual != migracao.numero - 1)
            return;
        int n = 0;
        for (const QString& comando : migracao.comandos) {
            ++n;
            try {
                executarRoteiro(comando);
            } catch (const EErroBanco& erro) {
                const QString inicio = comando.simplified().left(80);
                throw EErroBanco(QStringLiteral("%1, comando %2 (%3): %4")
                                     .arg(migracao.arquivo)
                                     .arg(n)
                                     .arg(inicio, QString::fromStdString(erro.what()))
                                     .toStdString(),
                                 erro.codigoSql);
            }
        }
        Executar({QStringLiteral("UPDATE VERSAO_ESQUEMA SET VERSAO = :VERSAO, ATUALIZADA_EM = CURRENT_TIMESTAMP"),
                  QStringLiteral("WHERE ID = 1")},
                 {{QStringLiteral("VERSAO"), migracao.numero}});
        aplicada = true;
    });
    return aplicada;
}
