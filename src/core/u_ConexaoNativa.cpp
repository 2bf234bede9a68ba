/*
 * Wraps the Firebird client API in a connection that caches prepared statements by their text and
 * hands out cursors over them. abrir takes a cached or newly prepared TComandoNativo and binds
 * parameters by name to the ':NOME' placeholders that were rewritten to '?'. It runs the command
 * in the open write transaction or in a shared read transaction, and retries in a write
 * transaction of its own when the read attempt fails with somenteLeitura. A cursor owns its
 * command until fechar returns it to the cache. m_geracao rises each time the connection ends, and
 * cursors or commands stamped with an older value stop talking to the server and are deleted
 * instead of cached.
 */
#include "core/u_ConexaoNativa.h"

#include <QSqlField>
#include <cstdlib>
#include <ibase.h>

#include "core/u_ValoresNativos.h"

using namespace nativo;

namespace {
// um comando preparado a mais que isso por conexão já é texto montado fora das constantes
constexpr int kMaximoDeLivres = 400;

XSQLDA* novoSqlda(int colunas)
{
    // The block always has room for at least one variable, so a command with no parameters still
    // gets a valid SQLDA. calloc zeroes it, and TComandoNativo's destructor frees it with
    // std::free.
    const int n = colunas < 1 ? 1 : colunas;
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<ISC_SHORT>(n);
    return da;
}

// ":NOME" vira "?" fora de textos entre aspas e comentários; devolve os nomes na ordem
QString trocarParametros(const QString& comando, QVector<QString>& nomes)
{
    QString saida;
    saida.reserve(comando.size());
    const int n = static_cast<int>(comando.size());
    for (int i = 0; i < n;) {
        const QChar c = comando.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int fim = comando.indexOf(c, i + 1);
            const int ate = fim < 0 ? n : fim + 1;
            saida += comando.mid(i, ate - i);
            i = ate;
        } else if (c == QLatin1Char('-') && i + 1 < n && comando.at(i + 1) == QLatin1Char('-')) {
            const int fim = comando.indexOf(QLatin1Char('\n'), i);
            const int ate = fim < 0 ? n : fim;
            saida += comando.mid(i, ate - i);
            i = ate;
        } else if (c == QLatin1Char('/') && i + 1 < n && comando.at(i + 1) == QLatin1Char('*')) {
            const int fim = comando.indexOf(QStringLiteral("*/"), i + 2);
            const int ate = fim < 0 ? n : fim + 2;
            saida += comando.mid(i, ate - i);
            i = ate;
        } else if (c == QLatin1Char(':') && i + 1 < n &&
                   (comando.at(i + 1).isLetterOrNumber() || comando.at(i + 1) == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (comando.at(j).isLetterOrNumber() || comando.at(j) == QLatin1Char('_')))
                ++j;
            nomes.append(comando.mid(i + 1, j - i - 1).toUpper());
            saida += QLatin1Char('?');
            i = j;
        } else {
            saida += c;
            ++i;
        }
    }
    return saida;
}
} // namespace

//--------------------------------------------------------------------------------------------------
// Comando preparado
//--------------------------------------------------------------------------------------------------

class TComandoNativo
{
public:
    ~TComandoNativo()
    {
        std::free(entrada);
        std::free(saida);
    }

    QString texto;
    isc_stmt_handle handle = 0;
    // The connection generation at the time of preparation. devolver deletes the command instead
    // of caching it once the connection has moved on.
    unsigned int geracao = 0;
    int tipo = 0;
    QVector<QString> nomes; // nome do parâmetro de cada "?"
    XSQLDA* entrada = nullptr;
    XSQLDA* saida = nullptr;
    // executarEm overwrites sqltype, sqldata and sqlind on each run, and restores each variable
    // from this copy before filling it.
    QVector<XSQLVAR> descritos; // a entrada como o servidor descreveu (os tipos mudam a cada execução)
    // dadosDeSaida and nulosDeSaida back every output column's sqldata and sqlind pointers, so
    // they must not be reallocated after prepararSaida.
    QByteArray dadosDeSaida;
    QVector<short> nulosDeSaida;
    QSqlRecord estrutura;

    bool ehConsulta() const { return tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd; }
    void prepararSaida();
    QVector<QVariant> linhaAtual(isc_db_handle* conexao, isc_tr_handle* transacao) const;
};

void TComandoNativo::prepararSaida()
{
    int total = 0;
    for (int i = 0; i < saida->sqld; ++i)
        total += (tamanhoDoValor(saida->sqlvar[i]) + 7) & ~7;
    dadosDeSaida = QByteArray(total, '\0');
    nulosDeSaida = QVector<short>(saida->sqld, 0);
    estrutura = QSqlRecord();
    int pos = 0;
    for (int i = 0; i < saida->sqld; ++i) {
        XSQLVAR& v = saida->sqlvar[i];
        v.sqldata = dadosDeSaida.data() + pos;
        v.sqlind = &nulosDeSaida[i];
        pos += (tamanhoDoValor(v) + 7) & ~7;
        const QString nome = QString::fromUtf8(v.aliasname, v.aliasname_length);
        // The field is recorded with the type as the server described it, before the null flag is
        // added to sqltype below.
        estrutura.append(QSqlField(nome, tipoDoValor(v), QString::fromUtf8(v.relname, v.relname_length)));
        v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1); // sempre com o indicador de nulo
    }
}

QVector<QVariant> TComandoNativo::linhaAtual(isc_db_handle* conexao, isc_tr_handle* transacao) const
{
    QVector<QVariant> linha(saida->sqld);
    for (int i = 0; i < saida->sqld; ++i) {
        const XSQLVAR& v = saida->sqlvar[i];
        // A negative indicator means SQL NULL, which becomes a null QVariant of the column's type.
        if (*v.sqlind < 0) {
            linha[i] = QVariant(tipoDoValor(v));
            continue;
        }
        linha[i] = valorDaSaida(v, conexao, transacao);
    }
    return linha;
}

//--------------------------------------------------------------------------------------------------
// Cursor
//--------------------------------------------------------------------------------------------------

TCursorNativo::~TCursorNativo()
{
    fechar();
}

const QSqlRecord& TCursorNativo::estrutura() const
{
    return m_comando->estrutura;
}

QString TCursorNativo::comando() const
{
    return m_comando->texto;
}

void TCursorNativo::fechar()
{
    if (!m_comando)
        return;
    // The server cursor is closed only if it is still open and belongs to the current connection
    // generation. After encerrar the handle belongs to a finished connection and is left alone.
    if (m_aberto && m_conexao && m_geracao == m_conexao->m_geracao) {
        ISC_STATUS_ARRAY status = {};
        isc_dsql_free_statement(status, &m_comando->handle, DSQL_close);
    }
    m_aberto = false;
    // The command goes back to the cache, and devolver deletes it if the generation changed.
    // Without a connection it is deleted here.
    if (m_conexao)
        m_conexao->devolver(m_comando);
    else
        delete m_comando;
    m_comando = nullptr;
}

bool TCursorNativo::proxima()
{
    // In-memory cursors replay the rows fetched when the command ran. m_linha is cleared at the
    // end, so a finished cursor shows no row.
    if (m_naMemoria) {
        if (m_proximaNaMemoria >= m_linhas.size()) {
            m_linha.clear();
            return false;
        }
        m_linha = m_linhas.at(m_proximaNaMemoria++);
        return true;
    }
    if (!m_aberto)
        return false;
    if (m_geracao != m_conexao->m_geracao)
        throw TFalhaNativa{QStringLiteral("a conexão foi refeita com a consulta aberta"), -904, true};
    ISC_STATUS_ARRAY status = {};
    const ISC_STATUS r = isc_dsql_fetch(status, &m_comando->handle, SQLDA_VERSION1, m_comando->saida);
    // A return of 100 marks the end of the result set. The server cursor is closed right away, and
    // later calls return false without fetching.
    if (r == 100) {
        m_linha.clear();
        isc_dsql_free_statement(status, &m_comando->handle, DSQL_close);
        m_aberto = false;
        return false;
    }
    conferir(status);
    isc_tr_handle transacao = m_transacao;
    isc_db_handle conexao = m_conexao->m_conexao;
    m_linha = m_comando->linhaAtual(&conexao, &transacao);
    return true;
}

//--------------------------------------------------------------------------------------------------
// Conexão
//--------------------------------------------------------------------------------------------------

TConexaoNativa::TConexaoNativa() = default;

TConexaoNativa::~TConexaoNativa()
{
    encerrar();
}

void TConexaoNativa::usarConexao(unsigned int handle)
{
    // Adopting the handle already in use keeps the cache and transactions. A different handle
    // first ends all state tied to the old one.
    if (handle == m_conexao)
        return;
    encerrar();
    m_conexao = handle;
}

void TConexaoNativa::esquecerComandos()
{
    ISC_STATUS_ARRAY status = {};
    // Every cached statement is dropped on the server and deleted, and the count restarts at zero.
    // Commands held by open cursors are not in m_livres and are not touched.
    for (auto& lista : m_livres) {
        for (TComandoNativo* c : lista) {
            if (c->handle)
                isc_dsql_free_statement(status, &c->handle, DSQL_drop);
            delete c;
        }
    }
    m_livres.clear();
    m_quantosLivres = 0;
}

void TConexaoNativa::encerrar()
{
    ISC_STATUS_ARRAY status = {};
    esquecerComandos();
    if (m_leitura) {
        isc_tr_handle t = m_leitura;
        // The read transaction only reads, so it is committed. If the commit fails it is rolled
        // back so the handle is not left open.
        if (isc_commit_transaction(status, &t))
            isc_rollback_transaction(status, &t);
        m_leitura = 0;
    }
    if (m_escrita) {
        isc_tr_handle t = m_escrita;
        // An open write transaction is always rolled back here, never committed.
        isc_rollback_transaction(status, &t);
        m_escrita = 0;
    }
    // cursores ainda abertos são da conexão que acabou: não falam mais com o servidor
    ++m_geracao;
    m_conexao = 0;
}

void TConexaoNativa::iniciarEscrita(bool esperar)
{
    // no_auto_undo: desfeita, a transação fica marcada como morta em vez de desfazer linha a linha e
    // se confirmar vazia. Com oito estações disputando números, o INSERT recusado por chave repetida
    // às vezes ficava confirmado fora do índice (uma reserva que ninguém achava nem apagava).
    static const char kSemEspera[] = {isc_tpb_version3, isc_tpb_write,  isc_tpb_read_committed,
                                      isc_tpb_rec_version, isc_tpb_nowait, isc_tpb_no_auto_undo};
    ISC_STATUS_ARRAY status = {};
    isc_db_handle conexao = m_conexao;
    isc_tr_handle t = 0;
    // sem parâmetros: concurrency, escrita, espera (a transação de sempre do programa)
    if (esperar)
        isc_start_transaction(status, &t, 1, &conexao, 0, nullptr);
    else
        isc_start_transaction(status, &t, 1, &conexao, static_cast<short>(sizeof kSemEspera), kSemEspera);
    conferir(status);
    m_escrita = t;
}

void TConexaoNativa::confirmarEscrita()
{
    ISC_STATUS_ARRAY status = {};
    isc_tr_handle t = m_escrita;
    isc_commit_transaction(status, &t);
    if (falhou(status))
        throw falhaDe(status); // continua aberta: quem chamou desfaz
    m_escrita = 0;
}

void TConexaoNativa::desfazerEscrita() noexcept
{
    if (!m_escrita)
        return;
    ISC_STATUS_ARRAY status = {};
    isc_tr_handle t = m_escrita;
    isc_rollback_transaction(status, &t);
    m_escrita = 0;
}

void TConexaoNativa::iniciarLeitura()
{
    // The read transaction is started once and reused by every later read until encerrar ends it.
    if (m_leitura)
        return;
    static const char kLeitura[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                    isc_tpb_nowait};
    ISC_STATUS_ARRAY status = {};
    isc_db_handle conexao = m_conexao;
    isc_tr_handle t = 0;
    isc_start_transaction(status, &t, 1, &conexao, static_cast<short>(sizeof kLeitura), kLeitura);
    conferir(status);
    m_leitura = t;
}

TComandoNativo* TConexaoNativa::comandoPreparado(const QString& texto)
{
    auto it = m_livres.find(texto);
    // A cached command for the same text is taken out of the cache while in use, so two cursors
    // never share one.
    if (it != m_livres.end() && !it->isEmpty()) {
        --m_quantosLivres;
        return it->takeLast();
    }
    // At the limit the whole cache is dropped, not just a single entry.
    if (m_quantosLivres >= kMaximoDeLivres)
        esquecerComandos();

    auto comando = std::make_unique<TComandoNativo>();
    comando->texto = texto;
    comando->geracao = m_geracao;
    const QByteArray sql = trocarParametros(texto, comando->nomes).toUtf8();
    ISC_STATUS_ARRAY status = {};
    isc_db_handle conexao = m_conexao;
    isc_dsql_allocate_statement(status, &conexao, &comando->handle);
    conferir(status);
    // Preparation uses the write transaction when one is open, otherwise the shared read
    // transaction, which is started on demand.
    isc_tr_handle transacao = m_escrita;
    if (!transacao) {
        iniciarLeitura();
        transacao = m_leitura;
    }
    // Drops the server statement before throwing. The unique_ptr then frees the command and its
    // SQLDAs.
    auto liberarEFalhar = [&](const ISC_STATUS* s) {
        const TFalhaNativa falha = falhaDe(s);
        ISC_STATUS_ARRAY outro = {};
        isc_dsql_free_statement(outro, &comando->handle, DSQL_drop);
        throw falha;
    };
    // descreve as colunas (ou os parâmetros)
    auto descrever = [&](XSQLDA* da, bool parametros) {
        if (parametros)
            isc_dsql_describe_bind(status, &comando->handle, SQLDA_VERSION1, da);
        else
            isc_dsql_describe(status, &comando->handle, SQLDA_VERSION1, da);
        if (falhou(status))
            liberarEFalhar(status);
    };
    // mais do que o previsto: de novo, com espaço para todas
    auto caberTodas = [&](XSQLDA*& da, bool parametros) {
        // sqld reports how many variables the server needs. If that exceeds the allocated sqln,
        // the block is reallocated with exactly that many and described again.
        if (da->sqld <= da->sqln)
            return;
        const int n = da->sqld;
        std::free(da);
        da = novoSqlda(n);
        descrever(da, parametros);
    };
    // Room for twenty output columns is allocated up front, so most commands need a single
    // describe. Wider results go through caberTodas.
    comando->saida = novoSqlda(20);
    isc_dsql_prepare(status, &transacao, &comando->handle, 0, sql.constData(), SQL_DIALECT_V6, comando->saida);
    if (falhou(status))
        liberarEFalhar(status);
    caberTodas(comando->saida, false);
    comando->entrada = novoSqlda(static_cast<int>(comando->nomes.size()));
    if (!comando->nomes.isEmpty()) {
        descrever(comando->entrada, true);
        caberTodas(comando->entrada, true);
        for (int i = 0; i < comando->entrada->sqld; ++i)
            comando->descritos.append(comando->entrada->sqlvar[i]);
    } else {
        // With no named parameters the input block is not described and is marked as carrying zero
        // variables.
        comando->entrada->sqld = 0;
    }
    const char pedido[] = {isc_info_sql_stmt_type};
    char resposta[16] = {};
    isc_dsql_sql_info(status, &comando->handle, sizeof pedido, pedido, sizeof resposta, resposta);
    if (falhou(status))
        liberarEFalhar(status);
    // The info reply is the item tag, then a 2-byte length decoded by isc_vax_integer, then a
    // value of that length. Any other first byte leaves tipo at 0, so the command is not treated
    // as a query.
    if (resposta[0] == isc_info_sql_stmt_type) {
        const short tamanho = static_cast<short>(isc_vax_integer(resposta + 1, 2));
        comando->tipo = static_cast<int>(isc_vax_integer(resposta + 3, tamanho));
    }
    comando->prepararSaida();
    // Ownership passes to the caller and comes back through devolver.
    return comando.release();
}

void TConexaoNativa::devolver(TComandoNativo* comando)
{
    if (comando->geracao != m_geracao) {
        delete comando; // de uma conexão que acabou
        return;
    }
    // Several commands may be cached under one text, one for each cursor that used it.
    m_livres[comando->texto].append(comando);
    ++m_quantosLivres;
}

std::unique_ptr<TCursorNativo> TConexaoNativa::abrir(const QString& texto, const TParametrosNativos& parametros)
{
    if (!m_conexao)
        throw TFalhaNativa{QStringLiteral("sem conexão com o banco de dados"), -904, true};
    TComandoNativo* comando = comandoPreparado(texto);
    // Inside an open write transaction the command runs there and is left for the caller to
    // confirm.
    if (m_escrita) {
        isc_tr_handle t = m_escrita;
        return executarEm(&t, comando, parametros);
    }
    iniciarLeitura();
    isc_tr_handle t = m_leitura;
    try {
        return executarEm(&t, comando, parametros);
    } catch (const TFalhaNativa& falha) {
        // Only a failure flagged somenteLeitura is retried; any other goes up unchanged.
        // Destroying the failed cursor already returned its command to the cache, so the retry
        // below can take it back from there.
        if (!falha.somenteLeitura)
            throw;
    }
    // o comando grava (um procedimento, um gerador): roda numa transação própria, como antes
    iniciarEscrita();
    try {
        isc_tr_handle propria = m_escrita;
        std::unique_ptr<TCursorNativo> cursor = executarEm(&propria, comandoPreparado(texto), parametros);
        // The commit happens at once, because executarEm already read the whole result into
        // memory: the transaction was not the read one.
        confirmarEscrita();
        return cursor;
    } catch (...) {
        // Any failure, including one in the commit, rolls back the command's own transaction
        // before rethrowing.
        desfazerEscrita();
        throw;
    }
}

std::unique_ptr<TCursorNativo> TConexaoNativa::executarEm(isc_tr_handle* transacao, TComandoNativo* comando,
                                                          const TParametrosNativos& parametros)
{
    std::unique_ptr<TCursorNativo> cursor(new TCursorNativo);
    cursor->m_conexao = this;
    cursor->m_comando = comando; // volta ao cache quando o cursor fechar, mesmo numa falha
    cursor->m_geracao = m_geracao;
    cursor->m_transacao = *transacao;
    isc_db_handle conexao = m_conexao;

    // os valores dos parâmetros, convertidos para o tipo descrito (como o QIBASE)
    XSQLDA* entrada = comando->entrada;
    // valores and nulos hold the bound data and must stay alive until the execute call below.
    QVector<QByteArray> valores(entrada->sqld);
    QVector<short> nulos(entrada->sqld, 0);
    for (int i = 0; i < entrada->sqld; ++i) {
        XSQLVAR& v = entrada->sqlvar[i];
        // The description is restored first, because the previous execution left its own sqltype
        // and buffer pointers in this variable.
        v = comando->descritos.at(i);
        const QString& nome = comando->nomes.value(i);
        QVariant valor;
        // Parameters match by name, ignoring case and an optional leading ':'. The first match
        // wins, and a name with no match keeps an empty QVariant.
        for (const auto& p : parametros) {
            const QString chave = p.first.startsWith(QLatin1Char(':')) ? p.first.mid(1) : p.first;
            if (chave.compare(nome, Qt::CaseInsensitive) == 0) {
                valor = p.second;
                break;
            }
        }
        v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);
        v.sqlind = &nulos[i];
        if (valorNulo(valor)) {
            // A null still gets a zeroed buffer of the column's size, so sqldata points at
            // allocated memory.
            nulos[i] = -1;
            valores[i] = QByteArray(tamanhoDoValor(v), '\0');
            v.sqldata = valores[i].data();
            continue;
        }
        valorDeEntrada(v, valor, nome, valores[i], &conexao, transacao);
    }

    ISC_STATUS_ARRAY status = {};
    if (comando->ehConsulta()) {
        isc_dsql_execute(status, transacao, &comando->handle, SQLDA_VERSION1, entrada);
        conferir(status);
        cursor->m_aberto = true;
        // Only a query in the shared read transaction keeps a live server cursor for proxima.
        if (*transacao == m_leitura)
            return cursor;
        // numa gravação o resultado é lido já: o cursor não sobreviveria ao commit
        cursor->m_naMemoria = true;
        for (;;) {
            const ISC_STATUS r = isc_dsql_fetch(status, &comando->handle, SQLDA_VERSION1, comando->saida);
            if (r == 100)
                break;
            conferir(status);
            cursor->m_linhas.append(comando->linhaAtual(&conexao, transacao));
        }
        isc_dsql_free_statement(status, &comando->handle, DSQL_close);
        cursor->m_aberto = false;
        return cursor;
    }
    // A non-query with output columns gets its single row back through execute2. Without columns,
    // no output block is passed.
    XSQLDA* saida = comando->saida->sqld > 0 ? comando->saida : nullptr;
    isc_dsql_execute2(status, transacao, &comando->handle, SQLDA_VERSION1, entrada, saida);
    conferir(status);
    cursor->m_naMemoria = true;
    if (saida)
        cursor->m_linhas.append(comando->linhaAtual(&conexao, transacao));
    return cursor;
}

void TConexaoNativa::executarDireto(const QString& comando)
{
    // um roteiro pode mudar tabelas e procedimentos que os comandos guardados usam
    esquecerComandos();
    const QByteArray sql = comando.toUtf8();
    ISC_STATUS_ARRAY status = {};
    isc_db_handle conexao = m_conexao;
    // The statement runs in whatever write transaction handle m_escrita holds now, and conferir
    // turns a server error into an exception.
    isc_tr_handle t = m_escrita;
    isc_dsql_execute_immediate(status, &conexao, &t, 0, sql.constData(), SQL_DIALECT_V6, nullptr);
    conferir(status);
}
