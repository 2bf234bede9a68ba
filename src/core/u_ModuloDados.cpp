#include "core/u_ModuloDados.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <ibase.h>

#include "core/u_ArquivoIni.h"
#include "core/u_Backup.h"
#include "core/u_ConexaoNativa.h"
#include "core/u_Dialogos.h"
#include "core/u_Relogio.h"
#include "core/u_Valores.h"
#include "core/u_VigiaEspera.h"
#include "util/u_alicerce_com.h"

TModuloDados* ModuloDados = nullptr;

namespace {
const QString kSemValor = QStringLiteral("Erro ao ler o valor");
int g_conexoes = 0;

QString textoDoErro(const QSqlError& erro)
{
    QString texto = erro.text().trimmed();
    return texto.isEmpty() ? QStringLiteral("erro desconhecido do banco de dados") : texto;
}

// SQLCODE que o driver QIBASE põe em nativeErrorCode()
constexpr int kConflitoComOutraTransacao = -913; // deadlock / update conflicts with concurrent update
constexpr int kExcecaoDoEsquema = -836;          // EXCEPTION levantada por um gatilho ou procedimento
// nada foi gravado num conflito: a transação é refeita algumas vezes antes de desistir
constexpr int kTentativasNoConflito = 5;

const QString kConexaoPerdida =
    QStringLiteral("A conexão com o banco de dados foi perdida. A operação não foi concluída: confira se o servidor "
                   "está ligado e a rede funcionando, e faça a operação de novo (o programa reconecta sozinho).");
const QString kOutraEstacaoGravando = QStringLiteral("Outra estação está gravando; tente de novo.");
const QString kSemReconectar =
    QStringLiteral("A conexão com o banco de dados foi perdida e ainda não foi possível reconectar. Confira se o "
                   "servidor está ligado e a rede funcionando, e tente de novo.");

// Servidores antigos: todos com esta senha do SYSDBA. Só vale para um Config.ini sem Usuario/Senha
// e a barra de status avisa; tools/preparar_servidor.sh troca por um usuário da loja.
const QString kUsuarioAntigo = QStringLiteral("sysdba");
const QString kSenhaAntiga = QStringLiteral("tulipvane");
// O papel que tools/preparar_servidor.sh cria com os direitos do programa
const QString kPapelPadrao = QStringLiteral("OSVENDAS_PROGRAMA");
// Exceções do esquema de cada módulo de dados: nome -> frase.
QHash<const TModuloDados*, QHash<QString, QString>>& frasesDasRecusas()
{
    static QHash<const TModuloDados*, QHash<QString, QString>> frases;
    return frases;
}

std::string mensagemDeConexao(const QString& mensagem, const QString& detalhe)
{
    return (mensagem + QStringLiteral("\n\nDetalhe: ") + detalhe).toStdString();
}
} // namespace

TModuloDados::TModuloDados(QObject* parent) : QObject(parent), m_nativa(std::make_unique<TConexaoNativa>())
{
    ModuloDados = this;
    m_nomeConexao = QStringLiteral("ConexaoFD_%1").arg(++g_conexoes);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomeConexao);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252"));

    Qry_Cidades = novoDataset(QStringLiteral("Qry_Cidades"), {QStringLiteral("SELECT * FROM CIDADES ORDER BY CIDADE")});
    Qry_Clientes =
        novoDataset(QStringLiteral("Qry_Clientes"), {QStringLiteral("SELECT * FROM CLIENTES ORDER BY NOME")});
    Qry_Marcas = novoDataset(QStringLiteral("Qry_Marcas"), {});
    Qry_Servicos = novoDataset(QStringLiteral("Qry_Servicos"),
                               {QStringLiteral("SELECT * FROM SERVICOS"), QStringLiteral("ORDER BY SERVICO")});
    Qry_Servicos_OS =
        novoDataset(QStringLiteral("Qry_Servicos_OS"),
                    {QStringLiteral("SELECT * FROM ITENS_ORDEM_SERVICO"), QStringLiteral("WHERE NROS = :NROS")});
    Qry_Impressao_OS = novoDataset(QStringLiteral("Qry_Impressao_OS"),
                                   {QStringLiteral("SELECT * FROM V_IMPRESSAO_OS WHERE NROS = :NROS")});
    Qry_Estoque = novoDataset(QStringLiteral("Qry_Estoque"), {QStringLiteral("SELECT * FROM ESTOQUE")});
    Qry_Itens_Venda =
        novoDataset(QStringLiteral("Qry_Itens_Venda"),
                    {QStringLiteral("SELECT * FROM ITENS_VENDA I, ESTOQUE E"),
                     QStringLiteral("WHERE E.CDCONTROLE = I.CDPRODUTO"), QStringLiteral("AND I.NRVENDA = :NRVENDA")});
    Qry_Impressao_Vendas = novoDataset(QStringLiteral("Qry_Impressao_Vendas"),
                                       {QStringLiteral("SELECT * FROM V_IMPRESSAO_VENDA WHERE NRVENDA = :NRVENDA")});
    Qry_Fechamento_de_Ordem_de_Servico = novoDataset(QStringLiteral("Qry_Fechamento_de_Ordem_de_Servico"), {});
    Qry_Fechamento_de_Ordem_de_Servico_DEVOLVIDAS =
        novoDataset(QStringLiteral("Qry_Fechamento_de_Ordem_de_Servico_DEVOLVIDAS"), {});
    Qry_Relatorio_Vendas = novoDataset(QStringLiteral("Qry_Relatorio_Vendas"), {});
    Qry_Usuarios =
        novoDataset(QStringLiteral("Qry_Usuarios"), {QStringLiteral("SELECT CDLOGIN FROM USUARIOS ORDER BY CDLOGIN")});
    qry_Contas = novoDataset(
        QStringLiteral("qry_Contas"),
        {QStringLiteral("SELECT CDCONTROLE, CDCLIENTE, NRVENDA, DATA_DA_DIVIDA, DATA_RECEBIMENTO,"),
         QStringLiteral("  VALOR_DEVIDO, VALOR_PAGO"), QStringLiteral("FROM RECEBER WHERE CDCLIENTE=:CDCLIENTE")});
    Qry_CheckList = novoDataset(QStringLiteral("Qry_CheckList"), {QStringLiteral("SELECT * FROM CHECKLIST_PADRAO")});
    Qry_CheckLista_Entrada_OS = novoDataset(QStringLiteral("Qry_CheckLista_Entrada_OS"),
                                            {QStringLiteral("SELECT * FROM CHECKLIST_ENTRADA_OS WHERE NROS = :NROS")});
    Qry_fornecedores = novoDataset(QStringLiteral("Qry_fornecedores"), {QStringLiteral("SELECT * FROM FORNECEDOR")});

    // mudar a linha atual das listas de clientes e cidades escolhe o cliente / a cidade
    connect(Qry_Clientes, &TDataset::linhaAtualMudou, this, &TModuloDados::Ds_ClientesDataChange);
    connect(Qry_Cidades, &TDataset::linhaAtualMudou, this, &TModuloDados::Ds_CidadesDataChange);

    m_ok = DataModuleCreate();
}

TModuloDados::~TModuloDados()
{
    // os datasets seguram consultas da conexão: fecham antes dela
    const auto datasets = findChildren<TDataset*>();
    for (TDataset* ds : datasets)
        ds->clear();
    m_nativa->encerrar();
    {
        QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_nomeConexao);
    frasesDasRecusas().remove(this);
    if (ModuloDados == this)
        ModuloDados = nullptr;
}

TDataset* TModuloDados::novoDataset(const QString& nome, const QStringList& linhas)
{
    auto* ds = new TDataset(nome, this);
    ds->setObjectName(nome);
    ds->setSQL(linhas);
    return ds;
}

QSqlDatabase TModuloDados::ConexaoFD() const
{
    return QSqlDatabase::database(m_nomeConexao, false);
}

bool TModuloDados::DataModuleCreate()
{
    vp_caminho_aplicacao = PastaAplicacao();
    TArquivoIni config(vp_caminho_aplicacao + QStringLiteral("Config.ini"));
    if (!config.existe()) {
        Dialogos().mensagem(QStringLiteral("Arquivo de configuracao do banco de dados não encontrado"));
        return false;
    }
    const QString local = config.ler(QStringLiteral("CONEXAO"), QStringLiteral("StrCon"), kSemValor);
    vp_Modulo = config.ler(QStringLiteral("CONEXAO"), QStringLiteral("Modulo"), kSemValor);
    vp_Preview_Venda = config.ler(QStringLiteral("CONEXAO"), QStringLiteral("Preview_na_Venda"), kSemValor);

    // só caminhos locais são conferidos aqui; "servidor:/caminho" fica com a conexão
    const bool caminhoLocal = local.startsWith(QLatin1String("C:")) || local.startsWith(QLatin1String("c:")) ||
                              local.startsWith(QLatin1Char('/'));
    if (caminhoLocal && !QFileInfo::exists(local)) {
        Dialogos().mensagem(QStringLiteral("Arquivo de base de dados não existe no local : \n") + local);
        return false;
    }

    // Acesso: o do Config.ini (senha cifrada); sem ele, o motor embutido não pede senha e um servidor
    // antigo ainda aceita a senha de fábrica
    const QString usuario = config.ler(QStringLiteral("CONEXAO"), QStringLiteral("Usuario"), QString()).trimmed();
    const QString senhaCifrada = config.ler(QStringLiteral("CONEXAO"), QStringLiteral("Senha"), QString()).trimmed();
    QString senha;
    vp_senha_padrao = false;
    m_papel.clear();
    if (!usuario.isEmpty()) {
        try {
            senha = Crypt(QStringLiteral("D"), senhaCifrada);
        } catch (const EConversao&) {
            Dialogos().mensagem(QStringLiteral("Erro ocorrido : a senha de Config.ini (CONEXAO, Senha) não é um texto "
                                               "cifrado válido; copie de novo as linhas que tools/preparar_servidor.sh "
                                               "mostrou."));
            return false;
        }
        m_papel = config.ler(QStringLiteral("CONEXAO"), QStringLiteral("Papel"), kPapelPadrao).trimmed();
    }
    m_nativa->encerrar();
    QSqlDatabase db = ConexaoFD();
    db.close();
    if (!usuario.isEmpty()) {
        db.setUserName(usuario);
        db.setPassword(senha);
    } else if (LocalNoServidor(local)) {
        db.setUserName(kUsuarioAntigo);
        db.setPassword(kSenhaAntiga);
        vp_senha_padrao = true;
    } else {
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QString());
    }
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252") +
                         (m_papel.isEmpty() ? QString() : QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + m_papel));
    db.setDatabaseName(local);
    if (!db.open()) {
        Dialogos().mensagem(QStringLiteral("Erro ocorrido : ") + textoDoErro(db.lastError()));
        return false;
    }
    m_nativa->usarConexao(db.driver()->handle().value<isc_db_handle>());
    vp_conexao_estabelecida = local;
    // as frases das exceções do esquema, lidas uma vez: no caminho do erro a conexão não consulta
    QHash<QString, QString> frases;
    try {
        const auto linhas = LerRegistros(
            {QStringLiteral("SELECT TRIM(RDB$EXCEPTION_NAME), RDB$MESSAGE"), QStringLiteral("FROM RDB$EXCEPTIONS")});
        for (const QSqlRecord& r : linhas)
            frases.insert(r.value(0).toString().toUpper(), r.value(1).toString().trimmed());
    } catch (const EErroBanco&) {
        // sem as frases, as recusas chegam com o texto do motor
    }
    frasesDasRecusas().insert(this, frases);
    LimparAcoesAntigas();
    return true;
}

TOrigemBackup TModuloDados::OrigemDoBackup() const
{
    const QSqlDatabase db = ConexaoFD();
    TOrigemBackup origem;
    origem.local = db.databaseName();
    origem.usuario = db.userName();
    origem.senha = db.password();
    origem.papel = m_papel;
    return origem;
}

QString TModuloDados::PegaONomedoComputador() const
{
    return m_nomeEstacao.isEmpty() ? NomeDaEstacao() : m_nomeEstacao;
}

bool TModuloDados::ContemApenasNumeros(const QString& texto)
{
    for (const QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

//--------------------------------------------------------------------------------------------------
// Conexão perdida
//--------------------------------------------------------------------------------------------------

void TModuloDados::lancarErroDoBanco(const TFalhaNativa& erro)
{
    if (erro.conexaoCaiu) {
        m_conexaoPerdida = true;
        // as listas abertas são da conexão que caiu
        const auto datasets = findChildren<TDataset*>();
        for (TDataset* ds : datasets) {
            if (ds->ativo())
                ds->fechar();
        }
        throw EConexaoPerdida(mensagemDeConexao(kConexaoPerdida, erro.texto), erro.sqlcode);
    }
    const QString frase = fraseDaRecusa(erro);
    if (!frase.isEmpty())
        throw ERecusaDoBanco(frase.toStdString(), kExcecaoDoEsquema);
    const QString texto = erro.texto.trimmed();
    throw EErroBanco((texto.isEmpty() ? QStringLiteral("erro desconhecido do banco de dados") : texto).toStdString(),
                     erro.sqlcode);
}

QString TModuloDados::fraseDaRecusa(const TFalhaNativa& erro)
{
    if (erro.sqlcode != kExcecaoDoEsquema)
        return QString();
    // o texto do motor é "exception N - NOME - frase - At trigger ..."; a frase vem do cadastro
    // da exceção na base (no texto do erro ela chega com os acentos trocados)
    static const QRegularExpression kNome(QStringLiteral("exception\\s+\\d+\\s*-\\s*\"?([A-Za-z0-9_$]+)\"?"));
    const QRegularExpressionMatch achado = kNome.match(erro.texto);
    return achado.hasMatch() ? frasesDasRecusas().value(this).value(achado.captured(1).toUpper()) : QString();
}

void TModuloDados::garantirConexao()
{
    if (!m_conexaoPerdida)
        return;
    // só a conexão é refeita: a operação que falhou não é repetida
    if (!reabrirConexao()) {
        const QSqlError erro = ConexaoFD().lastError();
        throw EConexaoPerdida(mensagemDeConexao(kSemReconectar, textoDoErro(erro)), erro.nativeErrorCode().toInt());
    }
    m_conexaoPerdida = false;
}

bool TModuloDados::reabrirConexao()
{
    // os comandos preparados e a transação de leitura são da conexão que caiu
    m_nativa->encerrar();
    QSqlDatabase db = ConexaoFD();
    db.close();
    if (!db.open())
        return false;
    m_nativa->usarConexao(db.driver()->handle().value<isc_db_handle>());
    return true;
}

//--------------------------------------------------------------------------------------------------
// Escrita e leitura
//--------------------------------------------------------------------------------------------------

std::unique_ptr<TCursorNativo> TModuloDados::executarComando(const QStringList& linhas, const TParametros& parametros)
{
    const QString comando = linhas.join(QLatin1Char('\n'));
    // dentro de uma gravação, todo comando (uma escrita, um procedimento que grava) só espera pela
    // trava de outra estação até o prazo da transação
    const QSqlDatabase db = ConexaoFD();
    // a transação em curso é das sem espera (a de fora decide: um trecho sem espera dentro de uma
    // gravação comum continua vigiado)
    const bool semEspera = m_prazoDaTransacao == std::chrono::steady_clock::time_point::min();
    const bool vigiar = m_profundidadeTransacao > 0 && db.driver() && !semEspera;
    if (vigiar) {
        if (!m_vigia)
            m_vigia = std::make_unique<TVigiaEspera>();
        m_vigia->armar(static_cast<unsigned int>(db.driver()->handle().value<isc_db_handle>()), m_prazoDaTransacao);
    }
    std::unique_ptr<TCursorNativo> cursor;
    bool ok = true;
    TFalhaNativa falha;
    try {
        cursor = m_nativa->abrir(comando, parametros);
    } catch (const TFalhaNativa& f) {
        ok = false;
        falha = f;
    }
    if (vigiar && m_vigia->desarmar()) {
        // o cancelamento pode ter chegado com o comando já terminado: pendente, derrubaria o
        // comando seguinte (um número reservado e desfeito deixaria um buraco na numeração)
        ISC_STATUS_ARRAY status = {};
        isc_db_handle conexao = db.driver()->handle().value<isc_db_handle>();
        fb_cancel_operation(status, &conexao, fb_cancel_disable);
        fb_cancel_operation(status, &conexao, fb_cancel_enable);
        if (!ok)
            throw EEsperaEsgotada(kOutraEstacaoGravando.toStdString(), kConflitoComOutraTransacao);
    }
    if (!ok && semEspera && m_profundidadeTransacao > 0 && falha.travaOcupada)
        throw EEsperaEsgotada(kOutraEstacaoGravando.toStdString(), kConflitoComOutraTransacao);
    if (!ok)
        lancarErroDoBanco(falha);
    return cursor;
}

void TModuloDados::Executar(const QStringList& linhas, const TParametros& parametros)
{
    // toda escrita roda numa transação explícita: o commit automático do driver pode falhar calado
    if (m_profundidadeTransacao > 0)
        executarComando(linhas, parametros);
    else
        EmTransacao([&] { executarComando(linhas, parametros); });
}

void TModuloDados::EmTransacao(const std::function<void()>& trabalho)
{
    if (m_profundidadeTransacao > 0) {
        trabalho(); // já dentro de uma: a de fora decide
        return;
    }
    rodarTransacao(trabalho);
}

void TModuloDados::rodarTransacao(const std::function<void()>& trabalho)
{
    garantirConexao();
    // o prazo vale para a ação inteira, repetições incluídas: espera curta, nunca um congelamento.
    // Limite zero: transação sem espera, marcada pelo prazo mínimo (não se repete num conflito)
    const bool esperar = m_limiteEspera.count() > 0;
    m_prazoDaTransacao = esperar ? std::chrono::steady_clock::now() + m_limiteEspera
                                 : std::chrono::steady_clock::time_point::min();
    for (int tentativa = 1;; ++tentativa) {
        try {
            m_nativa->iniciarEscrita(esperar);
        } catch (const TFalhaNativa& falha) {
            lancarErroDoBanco(falha);
        }
        m_profundidadeTransacao = 1;
        try {
            trabalho();
            m_profundidadeTransacao = 0;
            if (m_antesDoCommit)
                m_antesDoCommit();
            try {
                m_nativa->confirmarEscrita();
            } catch (const TFalhaNativa& falha) {
                lancarErroDoBanco(falha);
            }
            return;
        } catch (const EEsperaEsgotada&) {
            m_profundidadeTransacao = 0;
            m_nativa->desfazerEscrita();
            throw;
        } catch (const EErroBanco& erro) {
            m_profundidadeTransacao = 0;
            m_nativa->desfazerEscrita();
            // outra estação gravou a mesma linha antes (estoque, contador): tudo foi desfeito
            if (erro.codigoSql == kConflitoComOutraTransacao && !dynamic_cast<const EConexaoPerdida*>(&erro)) {
                if (tentativa < kTentativasNoConflito && std::chrono::steady_clock::now() < m_prazoDaTransacao)
                    continue;
                throw EEsperaEsgotada(kOutraEstacaoGravando.toStdString(), kConflitoComOutraTransacao);
            }
            throw;
        } catch (...) {
            m_profundidadeTransacao = 0;
            m_nativa->desfazerEscrita();
            throw;
        }
    }
}

std::unique_ptr<TCursorNativo> TModuloDados::Consultar(const QStringList& linhas, const TParametros& parametros)
{
    if (m_profundidadeTransacao > 0)
        return executarComando(linhas, parametros);
    garantirConexao();
    try {
        return m_nativa->abrir(linhas.join(QLatin1Char('\n')), parametros);
    } catch (const TFalhaNativa& falha) {
        lancarErroDoBanco(falha);
    }
}

bool TModuloDados::ProximaLinha(TCursorNativo& cursor)
{
    try {
        return cursor.proxima();
    } catch (const TFalhaNativa& falha) {
        lancarErroDoBanco(falha);
    }
}

QSqlRecord TModuloDados::RegistroAtual(const TCursorNativo& cursor)
{
    QSqlRecord registro = cursor.estrutura();
    const QVector<QVariant>& valores = cursor.linha();
    for (int i = 0; i < registro.count(); ++i)
        registro.setValue(i, valores.value(i));
    return registro;
}

QSqlRecord TModuloDados::LerRegistro(const QStringList& linhas, const TParametros& parametros)
{
    std::unique_ptr<TCursorNativo> cursor = Consultar(linhas, parametros);
    if (!ProximaLinha(*cursor))
        return QSqlRecord();
    return RegistroAtual(*cursor);
}

QVariant TModuloDados::LerValor(const QStringList& linhas, const TParametros& parametros)
{
    const QSqlRecord registro = LerRegistro(linhas, parametros);
    return registro.isEmpty() ? QVariant() : registro.value(0);
}

QVector<QSqlRecord> TModuloDados::LerRegistros(const QStringList& linhas, const TParametros& parametros)
{
    std::unique_ptr<TCursorNativo> cursor = Consultar(linhas, parametros);
    QVector<QSqlRecord> registros;
    while (ProximaLinha(*cursor))
        registros.append(RegistroAtual(*cursor));
    return registros;
}
