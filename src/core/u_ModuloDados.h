#pragma once
// O módulo de dados: a única conexão, todas as operações de dados (agrupadas por subsistema,
// implementadas na pasta de cada um: customers/dm_Clientes.cpp, ...), as consultas
// dedicadas e os campos de passagem entre as telas.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/u_Dataset.h"

class QSqlError;
class TVigiaEspera;
class TConexaoNativa;
class TCursorNativo;
struct TFalhaNativa;
struct TMigracao;
struct TOrigemBackup;

// Erro vindo do banco; what() traz o texto do próprio cliente do banco. codigoSql: o SQLCODE do
// Firebird (-803 chave duplicada, -913 conflito com outra transação, ...), 0 quando não há.
struct EErroBanco : std::runtime_error
{
    explicit EErroBanco(const std::string& texto, int codigo = 0) : std::runtime_error(texto), codigoSql(codigo) {}
    int codigoSql = 0;
};
// A conexão com o banco caiu (servidor parado, rede cortada): a operação não foi concluída e o
// módulo reconecta na próxima operação. what() é a mensagem para o usuário, em português.
struct EConexaoPerdida : EErroBanco
{
    using EErroBanco::EErroBanco;
};
// Recusa que a própria base faz (as exceções do esquema, como E_VENDA_COM_PAGAMENTO): what() é só
// a frase em português da exceção, sem o texto do motor. codigoSql -836.
struct ERecusaDoBanco : EErroBanco
{
    using EErroBanco::EErroBanco;
};
// A conexão caiu durante uma ação do usuário que grava e, conferido depois de reconectar, a ação
// não foi gravada: what() é a mensagem da ação ("A venda nº 1317 não foi gravada; ...").
struct EAcaoNaoGravada : EConexaoPerdida
{
    using EConexaoPerdida::EConexaoPerdida;
};
// Outra estação segurou a linha além do limite de espera: a transação foi desfeita, nada gravado.
struct EEsperaEsgotada : EErroBanco
{
    using EErroBanco::EErroBanco;
};

// Uma ação do usuário que grava (salvar a OS, a venda, uma quitação, ...), com as mensagens que
// dizem, depois de uma queda da conexão durante a gravação, se ela foi gravada ou não.
// identidade: a mesma ação tentada de novo tem a mesma ("VD 1317").
struct TAcaoUsuario
{
    QString identidade;
    QString gravada;    // "Venda nº 1317 gravada."
    QString naoGravada; // "A venda nº 1317 não foi gravada; os itens continuam na tela."
};

// Parâmetros por nome, na ordem em que aparecem. O tipo vem do QVariant:
// QString texto, int inteiro, double dinheiro/quantidade, QDate data, QDateTime data-hora,
// QByteArray blob. Nulo tipado: Nulo<QString>(), Nulo<QDate>(), ...
using TParametros = QVector<QPair<QString, QVariant>>;
template <typename T> QVariant Nulo()
{
    return QVariant(QMetaType::fromType<T>());
}

//==================================================================================================
// Tipos de registro (leitura de uma linha; código que não existe dá textos vazios e zeros)
//==================================================================================================

// --- clientes ---
// Um cliente (FCliente). CELULAR, CPF e RG como gravados, com a pontuação da máscara.
struct TCliente
{
    int var_CDCONTROLE = 0;
    QString var_NOME;
    QString var_ENDERECO;
    QString var_NUMERO;
    QString var_BAIRRO;
    int var_CDCIDADE = 0;
    QString var_CELULAR;
    QString var_CPF;
    QString var_RG;
    QString var_OBS;
};
// --- ordens de serviço ---
// Uma ordem de serviço (FOrdemServico). Datas como texto dd/MM/yyyy, vazio quando nulas.
struct TOrdemServico
{
    int fCDCONTROLE = 0;
    int fNROS = 0; // 0: não existe OS com o número pedido
    int fCDCLIENTE = 0;
    QString fDATAOS;
    QString fSTATUS;
    QString fTPAPARELHO; // "C" celular, "T" tablet
    QString fMARCA;
    QString fMODELO;
    QString fIMEI;
    QString fOBSERVACAO;
    // estado do aparelho na entrada: "S"/"N"
    QString fSEM_CHIP;
    QString fNAO_LIGA;
    QString fCARREGADOR;
    QString fSEM_TAMPA_BATERIA;
    QString fCARTAO_MEMORIA;
    QString fLENTE_RISCADA;
    QString fLENTE_TRINCADA;
    QString fDISPLAY_TRINCADO;
    QString fCARCACA_TRINCADA;
    QString fCARCACA_RISCADA;
    double fVALOR_TOTAL = 0;
    QString fRETORNO;
    QString fDATA_RETORNO;
    QString fDATA_FINALIZADO;
    QString fDATA_RETIRADA;
    QString fDATA_DEVOLUCAO;
    QString fDATA_PRAZO_RETIRAR;
    QString fDATA_PAGTO;
    QString fFORMA_PAGAMENTO;
    double fVALOR_PAGO = 0;
    double fVALOR_DEVOLVIDO = 0;
    QString fMOTIVO_RETORNO;
    QString fFUNCIONARIO;
    QString fHORA;
    QString fHORADEVOLUCAO;
    QByteArray fSIMBOLO_ACESSO; // não é lido por FOrdemServico: veja SimboloAcessoDaOS
    QString fSENHA;             // senha do aparelho, lida para que a alteração da OS a preserve
};
// --- vendas ---
// Uma venda (FVenda), pela chave CDCONTROLE; a data como texto dd/MM/yyyy.
struct TVenda
{
    int var_CDCONTROLE = 0;
    QString var_DATA_VENDA;
    QString var_CLIENTE;
    int var_CDCLIENTE = 0;
    QString var_FORMA_PAGAMENTO;
    double var_VALOR_DESCONTO = 0;
    QString var_NRVENDA;
    QString var_PAGO;
};
// --- estoque ---
// Um produto (FEstoque).
struct TEstoque
{
    int var_CDCONTROLE = 0;
    QString var_PRODUTO;
    QString var_UN;
    double var_QTDE_ATUAL = 0;
    double var_VALOR_VENDA = 0;
    double var_VALOR_CUSTO = 0; // custo médio mantido pela base a cada entrada
    QString var_REFERENCIA;
    QString var_CODBARRA;
    int var_CDFORNECEDOR_PADRAO = 0;
};
// O bipe de um código de barras na venda (BiparCodigoDeBarras).
struct TBipe
{
    bool achado = false; // false: nenhum produto com o código, nada gravado
    int nrVenda = 0;
    int cdProduto = 0;
    double total = 0; // da venda, com a linha nova
};
// --- compras (fornecedores, pedidos) ---
// Um fornecedor (Fornecedor).
struct TFornecedor
{
    int vCDCONTROLE = 0;
    QString vRAZAOSOCIAL;
    QString vENDERECO;
    QString vEMAIL;
    QString vCELULAR;
    QString vCEP;
    QString vCIDADE;
    QString vUF;
    QString vCNPJ;
    QString vIE;
};
// Um pedido de compra (FPedidoCompra). Pedido que não existe (ou cujo cliente sumiu): vazio.
struct TPedidoCompra
{
    int var_CDCONTROLE = 0;
    int var_CDCLIENTE = 0;
    QDate var_DATA_PEDIDO;
    QString var_MARCA;
    QString var_MODELO;
    QString var_MATERIALPEDIDO; // formato de u_MaterialPedido.h
    QString var_PEDIDOCOMPRADO;
    QString var_STATUS;
    QString var_NOMECLIENTE;
};
// --- empresa ---
// Os dados da loja (FEmpresa), a única linha de EMPRESA.
struct TEmpresa
{
    QString var_NOEMPRESA;
    QString var_Telefone;
    QString var_Endereco;
    QString var_Cidade;
    QString var_email;
    QString var_site;
    QString var_Bairro;
    QString var_LOGO; // caminho do arquivo da figura; a figura não vai para a base
    QString var_SUBtitulo;
    QString var_Frase;
    QString var_CNPJ;
    QString var_IE;
    QString var_UF;
    QString var_CEP;
    int var_DIAS_GARANTIA = 30; // garantia do conserto, contada da retirada
    QString var_PIX_CHAVE;      // normalizada (u_Pix.h); vazia: a loja não mostra QR
    QString var_PIX_NOME;
    QString var_PIX_CIDADE;
};
// --- histórico do aparelho ---
// Uma OS anterior do mesmo IMEI (HistoricoIMEI).
struct TOSAnterior
{
    int nros = 0;
    QDate data;
    QString status;
    QString aparelho; // marca e modelo
    QString servicos; // "defeito: serviço", um por linha de serviço
    double valor = 0;
    QDate retirada; // nula se não foi retirada
};

// --- backups ---
// O que a tabela BACKUPS diz: o último verificado e a última tentativa (SituacaoDosBackups).
struct TSituacaoBackup
{
    QDateTime ultimoVerificado; // inválido: nenhum ainda
    QDateTime ultimaTentativa;
    QChar ultimaSituacao; // 'A' em andamento, 'V' verificado, 'F' falhou; nulo sem nenhuma
    QString ultimaMensagem;
};

class TModuloDados : public QObject
{
    Q_OBJECT
public:
    // Cria o módulo e roda DataModuleCreate. Veja ok().
    explicit TModuloDados(QObject* parent = nullptr);
    ~TModuloDados() override;

    // false quando DataModuleCreate mostrou uma das suas mensagens: o programa deve terminar.
    bool ok() const { return m_ok; }

    //----------------------------------------------------------------------------------------------
    // Conexão e convenções de acesso
    //----------------------------------------------------------------------------------------------
    bool DataModuleCreate();
    QSqlDatabase ConexaoFD() const;
    // Nome desta estação: o de core (NomeDaEstacao), ou o dado a este módulo (testes com duas
    // estações num só processo).
    QString PegaONomedoComputador() const;
    void DefinirNomeDaEstacao(const QString& nome) { m_nomeEstacao = nome; }
    void Setaraparencia(); // implementada em mainwin/dm_Aparencia.cpp
    // Local e acesso desta conexão, para o backup abrir as suas (core/u_Backup.h).
    TOrigemBackup OrigemDoBackup() const;
    // Config.ini sem Usuario/Senha numa base de servidor: conectou com a senha antiga de fábrica
    // (a barra de status avisa).
    bool vp_senha_padrao = false;

    // A escrita: junta as linhas, liga os parâmetros por nome, executa numa transação e confere o
    // commit; qualquer falha desfaz a transação e lança EErroBanco. Dentro de EmTransacao, junta-se
    // à transação dela.
    void Executar(const QStringList& linhas, const TParametros& parametros = {});
    // Várias escritas numa só transação: tudo ou nada. Conflito com a transação de outra estação
    // (nada foi gravado): roda o trabalho de novo. Conexão perdida: EConexaoPerdida, sem repetir.
    void EmTransacao(const std::function<void()>& trabalho);
    bool EmTransacao() const { return m_profundidadeTransacao > 0; }
    // Uma ação do usuário numa transação, com uma chave única gravada junto (ACOES_GRAVADAS,
    // core/dm_AcoesGravadas.cpp). Se a conexão cai, reconecta e procura a chave: gravada, mostra
    // acao.gravada e volta normalmente; não gravada, lança EAcaoNaoGravada com acao.naoGravada.
    // Sem poder reconectar lança EConexaoPerdida e guarda a chave: a repetição da mesma ação
    // descobre primeiro se aquela foi gravada. Dentro de outra transação, só roda o trabalho.
    void GravarAcao(const TAcaoUsuario& acao, const std::function<void()>& trabalho);
    // O parâmetro CHAVE_ACAO do comando que grava a linha principal da ação (coluna CHAVE_ACAO de
    // ORDEM_SERVICO, VENDA, RECEBER, ENTRADA_ESTOQUE e PEDIDO_DE_COMPRA; o gatilho a passa para
    // ACOES_GRAVADAS): a chave vai no comando que a ação já manda, sem um comando a mais. Fora de
    // GravarAcao é nulo e o gatilho não grava nada.
    QPair<QString, QVariant> ParametroDaChaveDaAcao();
    // As chaves só servem para a conferência logo depois de uma queda: as de mais de 30 dias saem
    // ao conectar, para a tabela não crescer sem fim.
    void LimparAcoesAntigas();
    // Quanto uma ação espera pela trava de outra estação antes de desistir (EEsperaEsgotada).
    void DefinirLimiteDeEspera(std::chrono::milliseconds limite) { m_limiteEspera = limite; }
    // Testes: chamado logo antes de cada commit (o proxy dos testes corta a conexão ali).
    void DefinirAntesDoCommit(std::function<void()> gancho) { m_antesDoCommit = std::move(gancho); }

    // A leitura (Qry_Pesq): primeira linha como registro (vazio se não houver linha).
    QSqlRecord LerRegistro(const QStringList& linhas, const TParametros& parametros = {});
    // Primeira coluna da primeira linha (QVariant inválido se não houver linha).
    QVariant LerValor(const QStringList& linhas, const TParametros& parametros = {});
    // Todas as linhas.
    QVector<QSqlRecord> LerRegistros(const QStringList& linhas, const TParametros& parametros = {});
    // A consulta executada (a leitura de LerRegistro, LerRegistros e dos datasets), com o comando
    // preparado uma vez por conexão: dentro de EmTransacao, na transação dela; fora, na transação de
    // leitura que fica aberta (core/u_ConexaoNativa.h). Reconecta antes, se a conexão tinha caído;
    // erro do banco vira EErroBanco (EConexaoPerdida se a conexão caiu).
    std::unique_ptr<TCursorNativo> Consultar(const QStringList& linhas, const TParametros& parametros);
    // A próxima linha de um resultado aberto (false no fim); erro do banco como em Consultar.
    bool ProximaLinha(TCursorNativo& cursor);
    // A linha atual do resultado como registro.
    static QSqlRecord RegistroAtual(const TCursorNativo& cursor);

    static bool ContemApenasNumeros(const QString& texto);

    //----------------------------------------------------------------------------------------------
    // Consultas dedicadas (as fontes de dados Ds_ são os próprios datasets)
    //----------------------------------------------------------------------------------------------
    TDataset* Qry_Cidades = nullptr;
    TDataset* Qry_Clientes = nullptr;
    TDataset* Qry_Marcas = nullptr;
    TDataset* Qry_Servicos = nullptr;
    TDataset* Qry_Servicos_OS = nullptr;
    TDataset* Qry_Impressao_OS = nullptr;
    TDataset* Qry_Estoque = nullptr;
    TDataset* Qry_Itens_Venda = nullptr;
    TDataset* Qry_Impressao_Vendas = nullptr;
    TDataset* Qry_Fechamento_de_Ordem_de_Servico = nullptr;
    TDataset* Qry_Fechamento_de_Ordem_de_Servico_DEVOLVIDAS = nullptr;
    TDataset* Qry_Relatorio_Vendas = nullptr;
    TDataset* Qry_Usuarios = nullptr;
    TDataset* qry_Contas = nullptr;
    TDataset* Qry_CheckList = nullptr;
    TDataset* Qry_CheckLista_Entrada_OS = nullptr;
    TDataset* Qry_fornecedores = nullptr;

    //----------------------------------------------------------------------------------------------
    // Campos de passagem entre telas
    //----------------------------------------------------------------------------------------------
    QString vp_caminho_aplicacao;
    QString vp_conexao_estabelecida;
    QString vp_Modulo;
    QString vp_Preview_Venda;
    QString vAparencia;
    QString vp_usuario_conectado;
    int vp_cdusuario_conectado = 0;
    int vCDCONTROLE_CLIENTE = 0;
    int vp_cdcidade = 0;
    QString vCidade;
    QString vUF;
    int vNROS = 0;
    QString vServicoSelecionado;
    QString vValorServicoSelecionado;
    int vCdProdutoSelecionado = 0;
    int vCDCONTROLE_PEDIDO_DE_COMPRA = 0;
    int vp_CDFORNECEDOR = 0;
    int vp_cdproduto = 0;
    QDate vp_Data_inicio;
    QDate vp_Data_Fim;
    double vQtdeAlteradanaVenda = 0;
    double vValoralteradonaVenda = 0;

    //==============================================================================================
    // Operações por subsistema (cada bloco implementado na pasta do subsistema)
    //==============================================================================================

    // --- acesso (access/dm_Acesso.cpp) ---
    // Mostra a janela do administrador; true só quando a senha dela foi dada.
    bool PermissaoADMIN();
    // Reabre Qry_Usuarios: todos os logins em ordem alfabética, desativados inclusive.
    void AbrirUsuarios();
    bool UsuarioExiste(const QString& login);
    bool ExisteRegistrodeLancamentosdoUsuario(int cdUsuario);

    // --- janela principal e aparência (mainwin/dm_Aparencia.cpp) ---
    // Estilos desconhecidos já avisados neste módulo: o aviso sai uma vez, não a cada ativação.
    QStringList vEstilosJaAvisados;

    // --- clientes e cidades (customers/dm_Clientes.cpp) ---
    // Fecha e abre de novo a lista de cidades / a de clientes (a de clientes com o SQL e o
    // parâmetro que tinha: depois de uma busca, a mesma busca).
    void AbreCidades();
    void AbreClientes();
    // Qry_Clientes passa a ter os clientes cujo nome contém vNome (LIKE, diferencia a caixa).
    void BuscarCliente(const QString& vNome);
    // Lista compartilhada com os clientes da base inteira cujo nome começa pelo texto, por nome
    // (texto vazio: os primeiros clientes). A busca das caixas de cliente da OS e do pedido.
    void BuscarClientePeloInicio(const QString& vInicio);
    // true: vCDCONTROLE_CLIENTE fica com o primeiro cliente achado; false: não muda.
    bool ClienteJaExiste(const QString& vNome);
    bool VerificaCPFExistente(const QString& vCPF);
    TCliente FCliente(int vControle);
    void GravarCliente(const QString& vNome, const QString& vEndereco, const QString& vNumero, const QString& vBairro,
                       int vCdCidade, const QString& vCelular, const QString& vCPF, const QString& vRG,
                       const QString& vOBS, const QString& vCEP);
    void Alterarcliente(int vControle, const QString& vNome, const QString& vEndereco, const QString& vNumero,
                        const QString& vBairro, int vCdCidade, const QString& vCelular, const QString& vCPF,
                        const QString& vRG, const QString& vOBS, const QString& vCEP);
    void ExcluirCliente(int vControle);
    // Nome da cidade; guarda nome e UF em vCidade/vUF e o código em vp_cdcidade (mesmo sem cidade).
    QString NomedaCidade(int vCdcontrole);
    // Código da cidade com este CEP (comparado exatamente, com o traço); 0 quando não há.
    int RetornaCIDADE_CEP(const QString& vp_CEP);
    // Código da cidade pelo código do IBGE (CODCIDADE); 0 quando não há.
    int RetornaCIDADE_IBGE(const QString& vp_IBGE);
    // A linha atual das listas vira o cliente / a cidade atual.
    void Ds_ClientesDataChange();
    void Ds_CidadesDataChange();

    // --- ordens de serviço (serviceorders/dm_OrdemServico.cpp) ---
    // Numeração: o número novo é o maior NROS gravado + 1, ou o seguinte livre se outra estação
    // está com ele aberto; fica reservado para esta estação (NUMEROS_RESERVADOS) até a OS ser
    // gravada ou abandonada, e pedir de novo dá o mesmo número. CONTROLE_ORDENS só registra o
    // último número entregue, por quem e em que dia.
    int NumeroNovaOS();
    bool ExisteControledeOrdemdeServicoGerado();
    int UltimaOrdemdeServico(); // 0 sem nenhuma OS
    void IncrementaNovaOrdemnoControle();
    void CriaNovoControleOrdem();
    int RetornaUltimaOrdem();

    // Inclui a OS. Retorno e as quatro datas não são gravados (ficam nulos até AlterarOS);
    // HORA, o prazo de retirada e VALOR_TOTAL vêm da base. Figura: imagem BMP (vazia: nula).
    void GravarOS(int vNROS, int vCDCLIENTE, const QString& vDATAOS, const QString& vSTATUS, const QString& vTPAPARELHO,
                  const QString& vMARCA, const QString& vMODELO, const QString& vIMEI, const QString& vOBSERVACAO,
                  const QString& vSEM_CHIP, const QString& vNAO_LIGA, const QString& vCARREGADOR,
                  const QString& vSEM_TAMPA_BATERIA, const QString& vCARTAO_MEMORIA, const QString& vLENTE_RISCADA,
                  const QString& vLENTE_TRINCADA, const QString& vDISPLAY_TRINCADO, const QString& vCARCACA_TRINCADA,
                  const QString& vCARCACA_RISCADA, double vVALOR_TOTAL, const QString& vRETORNO,
                  const QString& vDATA_RETORNO, const QString& vDATA_FINALIZADO, const QString& vDATA_RETIRADA,
                  const QString& vDATA_DEVOLUCAO, const QString& vFUNCIONARIO, const QString& vSENHA,
                  const QByteArray& vSIMBOLO_ACESSO);
    // Altera a OS. Data vazia ("  /  /    ") não é gravada nem apagada; data inválida lança
    // EConversao antes de gravar. vVALOR_PAGO é o valor pago agora (regra em NovoValorPago:
    // acumula, quita, ou é recusado com ERegraOS). vVALOR_TOTAL não é usado.
    void AlterarOS(const QString& vNROS, const QString& vSTATUS, const QString& vTPAPARELHO, const QString& vMARCA,
                   const QString& vMODELO, const QString& vIMEI, const QString& vOBSERVACAO, const QString& vSEM_CHIP,
                   const QString& vNAO_LIGA, const QString& vCARREGADOR, const QString& vSEM_TAMPA_BATERIA,
                   const QString& vCARTAO_MEMORIA, const QString& vLENTE_RISCADA, const QString& vLENTE_TRINCADA,
                   const QString& vDISPLAY_TRINCADO, const QString& vCARCACA_TRINCADA, const QString& vCARCACA_RISCADA,
                   double vVALOR_TOTAL, const QString& vRETORNO, const QString& vDATA_RETORNO,
                   const QString& vDATA_FINALIZADO, const QString& vDATA_RETIRADA, const QString& vDATA_DEVOLUCAO,
                   const QString& vDATA_PAGTO, double vVALOR_DEVOLVIDO, const QString& vMOTIVO_RETORNO,
                   const QString& vFORMA_PAGAMENTO, double vVALOR_PAGO, const QString& vSENHA,
                   const QByteArray& vSIMBOLO_ACESSO);
    TOrdemServico FOrdemServico(int vNROS);
    QByteArray SimboloAcessoDaOS(int vNROS); // a figura do padrão de desbloqueio (BMP), vazia se não há
    void ExcluirOS(int vNROS);               // linhas e OS numa só transação; o checklist fica
    double ValorJaPago(int vNROS);           // nunca abaixo de 0

    // Linhas de serviço (Qry_Servicos_OS). As de uma OS nova são gravadas antes da OS.
    void AbreServicosOS(int vNROS);
    void GravarServicodaOS(const QString& vDefeito, const QString& vServico, double vValor, const QString& vFuncionario,
                           int vNROS);
    void AlterarServico(int vCdControle, double vValor);
    void ExcluiServicos_Da_OS(int vCdControle);
    bool ExisteServiconaOS(int vNROS);
    // Abandona a OS aberta desta estação: apaga as linhas e o checklist desta estação cujo número
    // não tem OS gravada e libera o número reservado. O que é de outra estação fica.
    void LimpaServicosSEMOS();

    // Catálogo de marcas: Qry_Marcas aberta (quem abre percorre e fecha); os modelos em ordem.
    void AbrirMarcas(const QString& vTipo);
    QStringList AbrirModelos(const QString& vTipo, const QString& vMarca);
    bool ExisteCheckListparaOS(int vNROS); // o checklist de entrada já foi gerado

    // Passagem para a tela do padrão de desbloqueio ("DesenharPIN"): a ordem de serviço põe aqui a
    // figura atual (imagem BMP, como em SIMBOLO_ACESSO; vazia se não há) e o número em vNROS antes
    // de abrir; a tela deixa aqui a figura desenhada ao fechar (ou não mexe, se nada foi desenhado)
    // e a ordem de serviço mostra o que encontrar aqui.
    QByteArray vImagemPIN;

    // lista, serviços e checklist (serviceorders/dm_Servicos.cpp, serviceorders/dm_CheckList.cpp)
    // Catálogo de serviços (Qry_Servicos, por descrição).
    void AbreServicos();
    void GravarServico(const QString& vServico, double vValor);
    void ExcluirServico(int vCdControle);
    // Pontos do checklist padrão (Qry_CheckList) e linhas do checklist de uma OS
    // (Qry_CheckLista_Entrada_OS, com o campo calculado CHECADO: "ü" quando APROVADO = "S").
    void AbrirCheckList();
    void AbrirCheckList_Entrada_OS(int vNROS);
    bool JaExisteItem(const QString& vItem);
    void InserirItemCheckList(const QString& vItem);
    void ExcluirItemdoCheckList(int vCdControle);
    void GerarCheckList_para_OS(int vNROS); // uma linha por ponto padrão; avisa "CheCklist gerado"
    void ExcluirCheckList_da_OS(int vNROS);
    // Marca a linha ("" ou "N" vira "S", o resto vira ""), com a data de hoje e o funcionário.
    void MarcarConferido(int vCdControle, const QString& vAprovado, const QString& vFuncionario);

    // Histórico do aparelho (serviceorders/dm_HistoricoIMEI.cpp): as OS com os mesmos algarismos
    // do IMEI (pontuação e espaços não contam), menos a de número nrosAtual; mais novas primeiro.
    // IMEI sem algarismos: nenhuma.
    QVector<TOSAnterior> HistoricoIMEI(const QString& imei, int nrosAtual);
    // As linhas de serviço de uma OS, lidas à parte: não mexe em Qry_Servicos_OS (a OS que está
    // sendo digitada continua com as suas).
    QVector<QSqlRecord> ServicosDaOS(int vNROS);

    // --- vendas (sales/dm_Vendas.cpp) ---
    // A venda aberta não tem linha em VENDA: são as linhas de ITENS_VENDA com o número que esta
    // estação tem reservado (o maior NRVENDA gravado + 1, ou o seguinte livre); cada chamada dá o
    // mesmo número até a venda ser gravada ou abandonada.
    int GerarNrodaVenda();
    void Gravar_Itens_da_Venda(int vNrVenda, int vCdProduto, double vValor_Produto, double vQTDE);
    // Reabre Qry_Itens_Venda com as linhas da venda (a linha de produto excluído não aparece).
    void AbrirItensVenda(int vNrVenda);
    // O bipe na tela de venda como uma ação só: acha o produto pelo código de barras, grava uma
    // linha (quantidade 1, preço de venda) na venda aberta desta estação e deixa Qry_Itens_Venda
    // com as linhas dela, tudo numa transação e, quando a estação já tem o número, num comando.
    TBipe BiparCodigoDeBarras(const QString& vCodBarra);
    double TotaldaVenda(int vp_NrVenda);        // soma de VALOR_PRODUTO x QTDE; 0 sem linhas
    int QuantidadeDeItensDaVenda(int vNrVenda); // linhas lançadas na venda
    void AlterarQtdeeValorVENDA(int vControle, double vQtde, double vValorUnitario);
    void ExcluirItemDaVenda(int vControle);
    // Estoque, contas a receber e PAGO ficam com os gatilhos da base.
    void Gravar_Venda(int vNrVenda, const QDate& vData_Venda, const QString& vCliente, int vCdCliente,
                      const QString& vForma_Pagamento, double vValor_Desconto);
    TVenda FVenda(int vCdControle);
    // Linhas e venda numa só transação (a base recusa a venda com pagamento recebido).
    void ExcluirVenda(int AValue);
    // Abandona a venda aberta desta estação: apaga as linhas desta estação cujo número não tem
    // venda gravada e libera o número reservado. As de outra estação ficam.
    void LimpaItenssemVENDA();
    // Número da venda que a tela "ImprimeVenda" imprime: quem pede põe aqui antes de abrir.
    int vNRVENDA_Impressao = 0;

    // --- estoque (stock/dm_Estoque.cpp) ---
    // Qry_Estoque com todos os produtos por nome / só os de um código de barras.
    void AbreEstoque();
    void AbreProdutoPelocodigodeBarra(const QString& vp_CodBarra);
    bool CodigoProdutoExiste(int vControle);
    bool ExisteCodigodeBarras(const QString& CodBarra);
    TEstoque FEstoque(int vCdControle);
    void GravarEstoque(const QString& vProduto, const QString& vUN, double vQTDE, double vValorVenda,
                       const QString& vReferencia, const QString& vCodBarras, int vCDFORNECEDOR_PADRAO);
    // REFERENCIA e VALOR_DE_CUSTO ficam como estão.
    void AlterarEstoque(int vControle, const QString& vProduto, const QString& vUN, double vQTDE, double vValor,
                        const QString& vCodBarra, int vCDFORNECEDOR_PADRAO);
    void ExcluirProduto(int VControle);
    // Uma linha de ENTRADA_ESTOQUE; a quantidade e o custo do produto são acertados pela base.
    void LancarEntradaEstoque(int vp_CdProduto, double vp_Valor_de_Custo, double vp_Qtde, const QDate& vp_Data);

    // --- compras: fornecedores e pedidos (purchasing/dm_Compras.cpp) ---
    // fornecedores (purchasing/dm_Fornecedores.cpp)
    // Qry_fornecedores de novo com a lista inteira (desfaz a busca do seletor).
    void AbrirFornecedores();
    // Qry_fornecedores com os fornecedores cuja razão social contém o texto (LIKE, diferencia a caixa).
    void BuscarFornecedor(const QString& vRazaoSocial);
    TFornecedor Fornecedor(int vCdControle);
    void CadastrarFornecedor(const QString& vRAZAOSOCIAL, const QString& vENDERECO, const QString& vEMAIL,
                             const QString& vCELULAR, const QString& vCEP, const QString& vCIDADE, const QString& vUF,
                             const QString& vCNPJ, const QString& vIE);
    void AlterarFornecedor(int vCdControle, const QString& vRAZAOSOCIAL, const QString& vENDERECO,
                           const QString& vEMAIL, const QString& vCELULAR, const QString& vCEP, const QString& vCIDADE,
                           const QString& vUF, const QString& vCNPJ, const QString& vIE);

    // pedidos de compra (purchasing/dm_PedidoCompra.cpp)
    // vData_Pedido dd/MM/yyyy; data inválida lança EConversao antes de gravar.
    void GravarPedidodeCompra(int vCdCliente, const QString& vData_Pedido, const QString& vMarca,
                              const QString& vModelo, const QString& vMaterial_Pedido, const QString& vPedidoComprado,
                              const QString& vStatus);
    // Cliente, data e PEDIDOCOMPRADO ficam como estão.
    void AlterarPedidoCompra(int vControle, const QString& vMarca, const QString& vModelo, const QString& vItens,
                             const QString& vStatus);
    void ExcluirPedidodeCompra(int vControle);
    TPedidoCompra FPedidoCompra(int vControle);
    int UltimoPedidoCompra(); // 0 sem nenhum pedido

    // --- empresa (company/dm_Empresa.cpp) ---
    // EMPRESA tem alguma linha (tenha ou não CNPJ).
    bool ExisteCNPJEmpresa();
    TEmpresa FEmpresa();
    void InserirEmpresa(const QString& vNOME, const QString& vENDERECO, const QString& vBAIRRO, const QString& vCIDADE,
                        const QString& vTELEFONE, const QString& vEMAIL, const QString& vSITE, const QString& vLOGO,
                        const QString& vSUBTITULO, const QString& vFRASE, const QString& vCNPJ, const QString& vIE,
                        const QString& vUF, const QString& vCEP);
    void SalvarDadosdaEmpresa(int vCdControle, const QString& vNomeEmpresa, const QString& vEndereco,
                              const QString& vBairro, const QString& vCidade, const QString& vTelefone,
                              const QString& vEmail, const QString& vSite, const QString& vLogo,
                              const QString& vSubtitulo, const QString& vFrase, const QString& vCnpj,
                              const QString& vIE, const QString& vUF, const QString& vCEP);
    // "logo.png" da pasta do programa, se existir; senão texto vazio (não lê EMPRESA).
    QString Logo();
    // Garantia em dias e o PIX da loja (chave já normalizada, ou vazia).
    void SalvarGarantiaEPix(int vDias, const QString& vChave, const QString& vNome, const QString& vCidade);
    // Modelos das mensagens do WhatsApp (company/dm_MensagensWhatsApp.cpp), pela chave da
    // situação (u_WhatsApp.h): o texto gravado pela loja, ou o padrão quando não há.
    QString MensagemWhatsApp(const QString& vSituacao);
    void GravarMensagemWhatsApp(const QString& vSituacao, const QString& vTexto);

    // --- contas a receber (customers/dm_Receber.cpp) ---
    // qry_Contas reaberta com todas as contas do cliente, quitadas inclusive.
    void AbrirContasReceber(int vp_CdCliente);
    // VALOR_PAGO passa a ser VALOR_DEVIDO.
    void QuitartotalReceber(int vp_Cdcontrole);
    // VALOR_PAGO passa a ser o valor dado (substitui, não soma).
    void QuitarpartetotalReceber(int vp_Cdcontrole, double vp_valor_Pago);

    // --- versões do esquema (core/dm_Versoes.cpp) ---
    // Versão gravada em VERSAO_ESQUEMA; 1 numa base do programa sem ela (o primeiro esquema);
    // 0 numa base sem as tabelas do programa.
    int VersaoDoEsquema();
    // Aplica a migração numa transação só, junto com a nova versão; a linha da versão fica presa
    // até o fim (outra estação que tente o mesmo espera). false: a base já não estava na versão
    // anterior (outra estação migrou antes), nada feito. Falha: tudo desfeito e EErroBanco.
    bool AplicarMigracao(const TMigracao& migracao);
    // --- backups (core/dm_Backup.cpp) ---
    // Reserva o backup diário de hoje para esta estação: o código da linha, ou 0 quando outra
    // estação já fez ou está fazendo (uma tentativa que falhou, ou parada há horas, é retomada).
    int ReservarBackupDoDia();
    int RegistrarBackupManual();
    void ConcluirBackup(int vCdControle, bool verificado, const QString& arquivo, const QString& mensagem);
    TSituacaoBackup SituacaoDosBackups();

    // --- impressão (printing/dm_Impressao.cpp) ---
    // Cupom da venda na impressora de vendas (Impressora.ini); visualiza se vp_Preview_Venda é "SIM".
    void ImprimeVenda(int NRVENDA);
    // OS completa (TIPO "PADRAO") ou compacta ("TERMICA"), direto na impressora da finalidade.
    void ImprimirOS(int NROS);
    // Recibo de entrada com o checklist, na tela; só com TIPO "TERMICA".
    void Imprimir_Recibo_Entrada_OS(int NROS);
    // Comprovante de retorno, na tela, com a impressora de vendas.
    void ImprimeRetornoOS(int NROS);
    // Recibo de pagamento da conta a receber; visualiza se vp_Preview_Venda é "SIM".
    void ImprimirRecibo(int CDCONTROLE);
    // Pedido de compra, sempre na tela, na impressora padrão.
    void ImprimePedidoCompra(int CDCONTROLE);
    // Reabre as três consultas do fechamento para o período (as duas pontas incluídas).
    void Relatorio_fechamento(const QDate& vDATAInicial, const QDate& vDATAfinal);

private:
    // Um comando na transação de gravação, com o vigia da espera armado.
    std::unique_ptr<TCursorNativo> executarComando(const QStringList& linhas, const TParametros& parametros);
    void executarRoteiro(const QString& comando); // comando de uma migração, sem parâmetros
    TDataset* novoDataset(const QString& nome, const QStringList& linhas);
    // Conexão perdida: reabre antes da próxima operação; erro do banco vira a exceção certa.
    void garantirConexao();
    [[noreturn]] void lancarErroDoBanco(const TFalhaNativa& erro);
    // A frase da exceção do esquema que a base levantou; vazio quando o erro é outro.
    QString fraseDaRecusa(const TFalhaNativa& erro);
    // Fecha a conexão do Qt (os comandos e a transação de leitura antes) e abre de novo.
    bool reabrirConexao();

    // Números abertos por estação (core/dm_NumerosReservados.cpp).
    enum class TNumeroAberto
    {
        OrdemServico,
        Venda
    };
    int reservarNumero(TNumeroAberto tipo);
    void liberarNumero(TNumeroAberto tipo, int numero); // na transação que grava a cabeça
    void liberarNumerosDaEstacao(TNumeroAberto tipo);   // na limpeza do que foi abandonado
    int numeroReservado(TNumeroAberto tipo);            // 0 quando esta estação não tem

    // A transação de EmTransacao e GravarAcao, com o limite de espera.
    void rodarTransacao(const std::function<void()>& trabalho);
    enum class TSituacaoAcao
    {
        Gravada,
        NaoGravada,
        Desconhecida
    };
    TSituacaoAcao conferirAcao(const QString& chave);
    bool reconectarComPrazo();
    // Limite de espera menor num trecho. Zero: transação sem espera nenhuma (a linha presa por outra
    // estação falha na hora com EEsperaEsgotada), para disputas que se resolvem indo ao seguinte.
    struct TEsperaCurta
    {
        TEsperaCurta(TModuloDados& dm, std::chrono::milliseconds limite) : m_dm(dm), m_antes(dm.m_limiteEspera)
        {
            dm.m_limiteEspera = limite;
        }
        ~TEsperaCurta() { m_dm.m_limiteEspera = m_antes; }
        TModuloDados& m_dm;
        std::chrono::milliseconds m_antes;
    };

    bool m_ok = false;
    int m_profundidadeTransacao = 0;
    std::chrono::milliseconds m_limiteEspera{2000};
    std::chrono::steady_clock::time_point m_prazoDaTransacao;
    std::unique_ptr<TVigiaEspera> m_vigia;
    std::function<void()> m_antesDoCommit;
    QHash<QString, QString> m_acoesPendentes; // identidade -> chave sem resposta
    QString m_chaveDaAcao;                    // a de GravarAcao em curso
    bool m_chaveLevada = false;               // algum comando da tentativa atual já levou a chave
    bool m_conexaoPerdida = false;
    QString m_nomeConexao;
    QString m_nomeEstacao;
    QString m_papel;                          // papel do banco com os direitos do programa (servidor preparado)
    std::unique_ptr<TConexaoNativa> m_nativa; // os comandos e as transações desta conexão
};

extern TModuloDados* ModuloDados;
