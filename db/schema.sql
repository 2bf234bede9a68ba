/* Esquema da base do programa (Firebird 3, dialeto 3, base em WIN1252).
   Rodado pelo tools/criar_base.sh logo depois do CREATE DATABASE.
   Regras de uso:
   - linhas (itens da OS, checklist, itens da venda) são gravadas ANTES da cabeça: nenhuma chave
     estrangeira liga uma linha à sua cabeça;
   - o que a base calcula (hora de abertura, prazo de retirada, totais, contas a receber, estoque)
     fica nos gatilhos abaixo; o programa só lê esses valores;
   - quantidades e valores nulos contam como zero em todos os gatilhos. */

SET SQL DIALECT 3;

/*==================================================================================================
  Exceções
==================================================================================================*/

CREATE EXCEPTION E_VENDA_COM_PAGAMENTO 'Venda com pagamento recebido não pode ser excluída';

/*==================================================================================================
  Tabelas
==================================================================================================*/

CREATE TABLE CIDADES (
    CONTROLE    INTEGER NOT NULL,
    CIDADE      VARCHAR(100) NOT NULL,
    UF          VARCHAR(2) NOT NULL,
    CEP         VARCHAR(9) NOT NULL,
    PAIS        VARCHAR(100),
    CODCIDADE   INTEGER,
    CODIGOPAIS  INTEGER,
    CONSTRAINT PK_CIDADES PRIMARY KEY (CONTROLE)
);

CREATE TABLE CLIENTES (
    CDCONTROLE  INTEGER NOT NULL,
    NOME        VARCHAR(80),
    ENDERECO    VARCHAR(80),
    NUMERO      VARCHAR(10),
    BAIRRO      VARCHAR(60),
    CDCIDADE    INTEGER,
    CELULAR     VARCHAR(20),
    CPF         VARCHAR(20),
    RG          VARCHAR(20),
    OBS         VARCHAR(300),
    CEP         VARCHAR(9),
    CONSTRAINT PK_CLIENTES PRIMARY KEY (CDCONTROLE)
);

CREATE TABLE ORDEM_SERVICO (
    CDCONTROLE              INTEGER NOT NULL,
    NROS                    INTEGER,
    CDCLIENTE               INTEGER,
    DATAOS                  DATE,
    STATUS                  VARCHAR(20),
    TPAPARELHO              VARCHAR(1),
    MARCA                   VARCHAR(30),
    MODELO                  VARCHAR(30),
    IMEI                    VARCHAR(30),
    OBSERVACAO              VARCHAR(100),
    SEM_CHIP                VARCHAR(1),
    NAO_LIGA                VARCHAR(1),
    CARREGADOR              VARCHAR(1),
    SEM_TAMPA_BATERIA       VARCHAR(1),
    CARTAO_MEMORIA          VARCHAR(1),
    LENTE_RISCADA           VARCHAR(1),
    LENTE_TRINCADA          VARCHAR(1),
    DISPLAY_TRINCADO        VARCHAR(1),
    CARCACA_TRINCADA        VARCHAR(1),
    CARCACA_RISCADA         VARCHAR(1),
    VALOR_TOTAL             NUMERIC(18,2) DEFAULT 0 NOT NULL,
    FUNCIONARIO             VARCHAR(30),
    COMPUTADOR              VARCHAR(260),
    SENHA                   VARCHAR(10),
    SIMBOLO_ACESSO          BLOB SUB_TYPE 0,
    RETORNO                 VARCHAR(1),
    DATA_RETORNO            DATE,
    DATA_FINALIZADO         DATE,
    DATA_RETIRADA           DATE,
    DATA_DEVOLUCAO          DATE,
    DATA_PAGTO              DATE,
    FORMA_PAGAMENTO         VARCHAR(30),
    VALOR_PAGO              NUMERIC(18,2),
    VALOR_DEVOLVIDO         NUMERIC(18,2),
    MOTIVO_RETORNO          VARCHAR(50),
    DATA_PRAZO_PARA_RETIRAR DATE,
    HORA                    VARCHAR(5),
    HORA_DEVOLUCAO          VARCHAR(5),
    -- chave da ação que gravou a linha: o gatilho a passa para ACOES_GRAVADAS e a deixa nula
    CHAVE_ACAO              VARCHAR(36),
    CONSTRAINT PK_ORDEM_SERVICO PRIMARY KEY (CDCONTROLE),
    -- índice descendente: serve à busca por número e ao MAX(NROS) da numeração
    CONSTRAINT UQ_ORDEM_SERVICO_NROS UNIQUE (NROS) USING DESCENDING INDEX UQ_ORDEM_SERVICO_NROS
);

CREATE TABLE ITENS_ORDEM_SERVICO (
    CDCONTROLE          INTEGER NOT NULL,
    NROS                INTEGER,
    DEFEITO             VARCHAR(80),
    SERVICO_EXECUTADO   VARCHAR(80),
    VALOR               NUMERIC(18,2),
    FUNCIONARIO         VARCHAR(30),
    COMPUTADOR          VARCHAR(260),
    CONSTRAINT PK_ITENS_ORDEM_SERVICO PRIMARY KEY (CDCONTROLE)
);

CREATE TABLE CONTROLE_ORDENS (
    NRO_DA_ULTIMA_ORDEM INTEGER,
    COMPUTADOR_GEROU    VARCHAR(260),
    DATAEHORAGERACAO    TIMESTAMP
);

CREATE TABLE MARCAS (
    TIPO        VARCHAR(10),
    NOMEMARCA   VARCHAR(30),
    MODELO      VARCHAR(30)
);

CREATE TABLE SERVICOS (
    CDCONTROLE  INTEGER NOT NULL,
    SERVICO     VARCHAR(50),
    VALOR       NUMERIC(18,2),
    CONSTRAINT PK_SERVICOS PRIMARY KEY (CDCONTROLE)
);

CREATE TABLE CHECKLIST_PADRAO (
    CDCONTROLE  INTEGER NOT NULL,
    DESCRICAO   VARCHAR(40),
    LISTA_ATIVA VARCHAR(1),
    CONSTRAINT PK_CHECKLIST_PADRAO PRIMARY KEY (CDCONTROLE)
);

CREATE TABLE CHECKLIST_ENTRADA_OS (
    CDCONTROLE  INTEGER NOT NULL,
    NROS        INTEGER,
    ITEM        VARCHAR(40),
    APROVADO    VARCHAR(1),
    DATA        DATE,
    FUNCIONARIO VARCHAR(30),
    COMPUTADOR  VARCHAR(260),
    CONSTRAINT PK_CHECKLIST_ENTRADA_OS PRIMARY KEY (CDCONTROLE)
);

CREATE TABLE ESTOQUE (
    CDCONTROLE          INTEGER NOT NULL,
    PRODUTO             VARCHAR(50),
    UN                  VARCHAR(2),
    QTDE_ATUAL          NUMERIC(18,2),
    VALOR_VENDA         NUMERIC(18,2),
    VALOR_DE_CUSTO      NUMERIC(18,2),
    REFERENCIA          VARCHAR(20),
    CODBARRA            VARCHAR(14),
    CDFORNECEDOR_PADRAO INTEGER,
    CONSTRAINT PK_ESTOQUE PRIMARY KEY (CDCONTROLE)
);

-- CDCONTROLE é só a chave da linha; o programa grava DATA, CDPRODUTO, QTDE e VALOR_DE_CUSTO
CREATE TABLE ENTRADA_ESTOQUE (
    CDCONTROLE      INTEGER NOT NULL,
    DATA            DATE,
    CDPRODUTO       INTEGER,
    QTDE            NUMERIC(18,2),
    VALOR_DE_CUSTO  NUMERIC(18,2),
    -- chave da ação que gravou a linha: o gatilho a passa para ACOES_GRAVADAS e a deixa nula
    CHAVE_ACAO      VARCHAR(36),
    CONSTRAINT PK_ENTRADA_ESTOQUE PRIMARY KEY (CDCONTROLE)
);

CREATE TABLE VENDA (
    CDCONTROLE      INTEGER NOT NULL,
    NRVENDA         INTEGER,
    DATA_VENDA      DATE,
    CLIENTE         VARCHAR(60),
    CDCLIENTE       INTEGER,
    FORMA_PAGAMENTO VARCHAR(30),
    VALOR_DESCONTO  NUMERIC(18,2),
    PAGO            VARCHAR(1),
    -- chave da ação que gravou a linha: o gatilho a passa para ACOES_GRAVADAS e a deixa nula
    CHAVE_ACAO      VARCHAR(36),
    CONSTRAINT PK_VENDA PRIMARY KEY (CDCONTROLE),
    -- descendente: busca por número e COALESCE(MAX(NRVENDA),0)+1 da venda aberta
    CONSTRAINT UQ_VENDA_NRVENDA UNIQUE (NRVENDA) USING DESCENDING INDEX UQ_VENDA_NRVENDA
);

CREATE TABLE ITENS_VENDA (
    CDCONTROLE      INTEGER NOT NULL,
    NRVENDA         INTEGER,
    CDPRODUTO       INTEGER,
    VALOR_PRODUTO   NUMERIC(18,2),
    QTDE            NUMERIC(18,2),
    VALOR_TOTAL     NUMERIC(18,2),
    COMPUTADOR      VARCHAR(260),
    CONSTRAINT PK_ITENS_VENDA PRIMARY KEY (CDCONTROLE)
);

CREATE TABLE RECEBER (
    CDCONTROLE          INTEGER NOT NULL,
    CDCLIENTE           INTEGER,
    NRVENDA             INTEGER,
    DATA_DA_DIVIDA      DATE,
    DATA_RECEBIMENTO    DATE,
    VALOR_DEVIDO        NUMERIC(18,2),
    VALOR_PAGO          NUMERIC(18,2),
    -- chave da ação que gravou a linha: o gatilho a passa para ACOES_GRAVADAS e a deixa nula
    CHAVE_ACAO          VARCHAR(36),
    CONSTRAINT PK_RECEBER PRIMARY KEY (CDCONTROLE)
);

CREATE TABLE FORNECEDOR (
    CDCONTROLE  INTEGER NOT NULL,
    RAZAOSOCIAL VARCHAR(80),
    ENDERECO    VARCHAR(50),
    EMAIL       VARCHAR(100),
    CELULAR     VARCHAR(20),
    CEP         VARCHAR(8),
    CIDADE      VARCHAR(80),
    UF          VARCHAR(2),
    CNPJ        VARCHAR(30),
    IE          VARCHAR(15),
    CONSTRAINT PK_FORNECEDOR PRIMARY KEY (CDCONTROLE)
);

CREATE TABLE PEDIDO_DE_COMPRA (
    CDCONTROLE      INTEGER NOT NULL,
    CDCLIENTE       INTEGER,
    DATA_PEDIDO     DATE,
    MARCA           VARCHAR(30),
    MODELO          VARCHAR(30),
    MATERIAL_PEDIDO VARCHAR(300),
    PEDIDOCOMPRADO  VARCHAR(1),
    STATUS          VARCHAR(20),
    -- chave da ação que gravou a linha: o gatilho a passa para ACOES_GRAVADAS e a deixa nula
    CHAVE_ACAO      VARCHAR(36),
    -- descendente: o programa pede MAX(CDCONTROLE) para saber o último pedido
    CONSTRAINT PK_PEDIDO_DE_COMPRA PRIMARY KEY (CDCONTROLE) USING DESCENDING INDEX PK_PEDIDO_DE_COMPRA
);

CREATE TABLE EMPRESA (
    CDCONTROLE  INTEGER NOT NULL,
    NOME        VARCHAR(60),
    ENDERECO    VARCHAR(80),
    BAIRRO      VARCHAR(50),
    CIDADE      VARCHAR(80),
    TELEFONE    VARCHAR(14),
    EMAIL       VARCHAR(100),
    SITE        VARCHAR(100),
    LOGO        VARCHAR(260),
    SUBTITULO   VARCHAR(30),
    FRASE       VARCHAR(30),
    CNPJ        VARCHAR(18),
    IE          VARCHAR(20),
    UF          VARCHAR(2),
    CEP         VARCHAR(9),
    -- garantia do conserto em dias, contada da retirada; a chave PIX e o nome e a cidade do
    -- recebedor que o banco pede no QR
    DIAS_GARANTIA INTEGER DEFAULT 30,
    PIX_CHAVE   VARCHAR(77),
    PIX_NOME    VARCHAR(25),
    PIX_CIDADE  VARCHAR(15),
    CONSTRAINT PK_EMPRESA PRIMARY KEY (CDCONTROLE)
);

/* Modelos das mensagens do WhatsApp, um por situação da OS (RECEBIDA, FINALIZADA, SEM_REPARO,
   RETORNO, RETIRADO). Situação sem linha: o programa usa o seu texto padrão. */
CREATE TABLE MENSAGENS_WHATSAPP (
    SITUACAO    VARCHAR(20) NOT NULL,
    TEXTO       VARCHAR(1000),
    CONSTRAINT PK_MENSAGENS_WHATSAPP PRIMARY KEY (SITUACAO)
);

CREATE TABLE USUARIOS (
    CDUSUARIO   INTEGER NOT NULL,
    CDLOGIN     VARCHAR(10),
    CDSENHA     VARCHAR(80),
    AOATIVO     VARCHAR(1),
    CONSTRAINT PK_USUARIOS PRIMARY KEY (CDUSUARIO)
);

CREATE TABLE LANCAMENTOS (
    CDFUNCIONARIO INTEGER
);

/* Números de OS e de venda em uso numa estação: cada número aberto (OS ou venda ainda não
   gravada) pertence a uma só estação. A chave primária decide quem fica com o número quando duas
   estações pedem o mesmo ao mesmo tempo; cada estação tem no máximo um número aberto de cada tipo.
   A linha sai quando a cabeça é gravada (na mesma transação) ou quando a estação abandona o número.
   TIPO: 'OS' ordem de serviço, 'VD' venda. */
CREATE TABLE NUMEROS_RESERVADOS (
    TIPO        VARCHAR(2) NOT NULL,
    NUMERO      INTEGER NOT NULL,
    COMPUTADOR  VARCHAR(260) NOT NULL,
    RESERVADO_EM TIMESTAMP,
    CONSTRAINT PK_NUMEROS_RESERVADOS PRIMARY KEY (TIPO, NUMERO),
    -- também é o índice da busca do número desta estação
    CONSTRAINT UQ_NUMEROS_RESERVADOS_ESTACAO UNIQUE (TIPO, COMPUTADOR)
);

/* Ações do usuário gravadas (salvar OS, venda, quitação, entrada de estoque, pedido de compra):
   cada uma grava a sua chave única na mesma transação (pela coluna CHAVE_ACAO da linha que a ação
   grava e o seu gatilho). Se a conexão cai durante o commit, o programa reconecta e procura a
   chave para saber se a ação foi gravada. */
CREATE TABLE ACOES_GRAVADAS (
    CHAVE       VARCHAR(36) NOT NULL,
    GRAVADA_EM  TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_ACOES_GRAVADAS PRIMARY KEY (CHAVE)
);

/*==================================================================================================
  Índices: um para cada busca, junção, filtro de data e MAX() que o programa faz
==================================================================================================*/

CREATE INDEX IDX_CIDADES_CIDADE ON CIDADES (CIDADE);
CREATE INDEX IDX_CIDADES_CEP ON CIDADES (CEP);

CREATE INDEX IDX_CLIENTES_NOME ON CLIENTES (NOME);
CREATE INDEX IDX_CLIENTES_CPF ON CLIENTES (CPF);

-- lista de OS por período, mais novas primeiro (no mesmo dia, o número maior): a ordem sai do índice
CREATE DESCENDING INDEX IDX_ORDEM_SERVICO_DATAOS ON ORDEM_SERVICO (DATAOS, NROS);
CREATE INDEX IDX_ORDEM_SERVICO_CDCLIENTE ON ORDEM_SERVICO (CDCLIENTE);
-- fechamento: pagas e devolvidas no período
CREATE INDEX IDX_ORDEM_SERVICO_DT_PAGTO ON ORDEM_SERVICO (DATA_PAGTO);
CREATE INDEX IDX_ORDEM_SERVICO_DT_DEVOLUCAO ON ORDEM_SERVICO (DATA_DEVOLUCAO);
-- histórico do aparelho (OS anteriores com os mesmos algarismos do IMEI): índice pela expressão
-- SO_ALGARISMOS(IMEI), criado depois da função, no fim dos gatilhos

CREATE INDEX IDX_ITENS_ORDEM_SERVICO_NROS ON ITENS_ORDEM_SERVICO (NROS);
CREATE INDEX IDX_CHECKLIST_ENTRADA_OS_NROS ON CHECKLIST_ENTRADA_OS (NROS);
CREATE INDEX IDX_CHECKLIST_PADRAO_DESCRICAO ON CHECKLIST_PADRAO (DESCRICAO);

CREATE INDEX IDX_MARCAS_TIPO_NOMEMARCA ON MARCAS (TIPO, NOMEMARCA);
CREATE INDEX IDX_SERVICOS_SERVICO ON SERVICOS (SERVICO);

CREATE INDEX IDX_ESTOQUE_CODBARRA ON ESTOQUE (CODBARRA);
CREATE INDEX IDX_ESTOQUE_PRODUTO ON ESTOQUE (PRODUTO);
CREATE INDEX IDX_ENTRADA_ESTOQUE_CDPRODUTO ON ENTRADA_ESTOQUE (CDPRODUTO);

-- a ordem da lista de vendas e do fechamento (data e número), sem ordenar
CREATE INDEX IDX_VENDA_DATA_VENDA ON VENDA (DATA_VENDA, NRVENDA);
-- as vendas de um nome achado pela busca por trecho
CREATE INDEX IDX_VENDA_CLIENTE ON VENDA (CLIENTE);
CREATE INDEX IDX_ITENS_VENDA_NRVENDA ON ITENS_VENDA (NRVENDA);

CREATE INDEX IDX_RECEBER_CDCLIENTE ON RECEBER (CDCLIENTE);
CREATE INDEX IDX_RECEBER_NRVENDA ON RECEBER (NRVENDA);

CREATE INDEX IDX_FORNECEDOR_RAZAOSOCIAL ON FORNECEDOR (RAZAOSOCIAL);

-- lista de pedidos por período, mais novos primeiro
CREATE DESCENDING INDEX IDX_PEDIDO_DE_COMPRA_DATA ON PEDIDO_DE_COMPRA (DATA_PEDIDO);
CREATE INDEX IDX_PEDIDO_DE_COMPRA_CDCLIENTE ON PEDIDO_DE_COMPRA (CDCLIENTE);

CREATE INDEX IDX_USUARIOS_CDLOGIN ON USUARIOS (CDLOGIN);
CREATE INDEX IDX_LANCAMENTOS_CDFUNCIONARIO ON LANCAMENTOS (CDFUNCIONARIO);

-- várias estações: a limpeza de cada estação procura as suas linhas ainda sem cabeça
CREATE INDEX IDX_ITENS_OS_COMPUTADOR ON ITENS_ORDEM_SERVICO (COMPUTADOR);
CREATE INDEX IDX_CHECKLIST_OS_COMPUTADOR ON CHECKLIST_ENTRADA_OS (COMPUTADOR);
CREATE INDEX IDX_ITENS_VENDA_COMPUTADOR ON ITENS_VENDA (COMPUTADOR);

/*==================================================================================================
  Geradores e chaves geradas
==================================================================================================*/

CREATE SEQUENCE GEN_CLIENTES;
CREATE SEQUENCE GEN_ORDEM_SERVICO;
CREATE SEQUENCE GEN_ITENS_ORDEM_SERVICO;
CREATE SEQUENCE GEN_SERVICOS;
CREATE SEQUENCE GEN_CHECKLIST_PADRAO;
CREATE SEQUENCE GEN_CHECKLIST_ENTRADA_OS;
CREATE SEQUENCE GEN_ESTOQUE;
CREATE SEQUENCE GEN_ENTRADA_ESTOQUE;
CREATE SEQUENCE GEN_VENDA;
CREATE SEQUENCE GEN_ITENS_VENDA;
CREATE SEQUENCE GEN_RECEBER;
CREATE SEQUENCE GEN_FORNECEDOR;
CREATE SEQUENCE GEN_PEDIDO_DE_COMPRA;
CREATE SEQUENCE GEN_USUARIOS;

SET TERM ^ ;

CREATE TRIGGER TG_CLIENTES_CHAVE FOR CLIENTES ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_CLIENTES;
END^

CREATE TRIGGER TG_ORDEM_SERVICO_CHAVE FOR ORDEM_SERVICO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_ORDEM_SERVICO;
END^

CREATE TRIGGER TG_ITENS_ORDEM_SERVICO_CHAVE FOR ITENS_ORDEM_SERVICO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_ITENS_ORDEM_SERVICO;
END^

CREATE TRIGGER TG_SERVICOS_CHAVE FOR SERVICOS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_SERVICOS;
END^

CREATE TRIGGER TG_CHECKLIST_PADRAO_CHAVE FOR CHECKLIST_PADRAO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_CHECKLIST_PADRAO;
END^

CREATE TRIGGER TG_CHECKLIST_ENTRADA_OS_CHAVE FOR CHECKLIST_ENTRADA_OS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_CHECKLIST_ENTRADA_OS;
END^

CREATE TRIGGER TG_ESTOQUE_CHAVE FOR ESTOQUE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_ESTOQUE;
END^

CREATE TRIGGER TG_ENTRADA_ESTOQUE_CHAVE FOR ENTRADA_ESTOQUE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_ENTRADA_ESTOQUE;
END^

CREATE TRIGGER TG_VENDA_CHAVE FOR VENDA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_VENDA;
END^

CREATE TRIGGER TG_ITENS_VENDA_CHAVE FOR ITENS_VENDA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_ITENS_VENDA;
END^

CREATE TRIGGER TG_RECEBER_CHAVE FOR RECEBER ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_RECEBER;
END^

CREATE TRIGGER TG_FORNECEDOR_CHAVE FOR FORNECEDOR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_FORNECEDOR;
END^

CREATE TRIGGER TG_PEDIDO_DE_COMPRA_CHAVE FOR PEDIDO_DE_COMPRA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_PEDIDO_DE_COMPRA;
END^

CREATE TRIGGER TG_USUARIOS_CHAVE FOR USUARIOS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDUSUARIO IS NULL) THEN NEW.CDUSUARIO = NEXT VALUE FOR GEN_USUARIOS;
END^

/*==================================================================================================
  Ordem de serviço: hora de abertura, prazo de retirada, hora da devolução e total
==================================================================================================*/

/* O total da OS é sempre a soma das suas linhas. Quem calcula é só o gatilho da própria OS
   (na inclusão e em toda alteração); os gatilhos das linhas apenas "tocam" a OS para que ele
   rode. As linhas de uma OS nova são gravadas antes dela, por isso a soma já vale na inclusão. */

CREATE TRIGGER TG_ORDEM_SERVICO_INCLUSAO FOR ORDEM_SERVICO ACTIVE BEFORE INSERT POSITION 10 AS
BEGIN
    IF (NEW.HORA IS NULL) THEN
        NEW.HORA = SUBSTRING(CAST(CURRENT_TIME AS VARCHAR(20)) FROM 1 FOR 5);
    IF (NEW.DATA_PRAZO_PARA_RETIRAR IS NULL) THEN
        NEW.DATA_PRAZO_PARA_RETIRAR = NEW.DATAOS + 90;
    IF (NEW.DATA_DEVOLUCAO IS NOT NULL AND NEW.HORA_DEVOLUCAO IS NULL) THEN
        NEW.HORA_DEVOLUCAO = SUBSTRING(CAST(CURRENT_TIME AS VARCHAR(20)) FROM 1 FOR 5);
    NEW.VALOR_TOTAL = COALESCE((SELECT SUM(I.VALOR) FROM ITENS_ORDEM_SERVICO I WHERE I.NROS = NEW.NROS), 0);
END^

/* Só os algarismos de um texto (o IMEI digitado com pontos, traços ou espaços); vazio dá nulo.
   O índice IDX_ORDEM_SERVICO_IMEI_DIGITOS é desta expressão: vale para as OS que já existiam
   quando ele foi criado, sem coluna a preencher. */
CREATE FUNCTION SO_ALGARISMOS (TEXTO VARCHAR(30)) RETURNS VARCHAR(30) DETERMINISTIC AS
DECLARE I INTEGER = 1;
DECLARE C CHAR(1);
DECLARE R VARCHAR(30) = '';
BEGIN
    IF (TEXTO IS NULL) THEN
        RETURN NULL;
    WHILE (I <= CHAR_LENGTH(TEXTO)) DO
    BEGIN
        C = SUBSTRING(TEXTO FROM I FOR 1);
        IF (C BETWEEN '0' AND '9') THEN
            R = R || C;
        I = I + 1;
    END
    RETURN NULLIF(R, '');
END^

CREATE TRIGGER TG_ORDEM_SERVICO_ALTERACAO FOR ORDEM_SERVICO ACTIVE BEFORE UPDATE POSITION 10 AS
BEGIN
    IF (NEW.DATAOS IS DISTINCT FROM OLD.DATAOS) THEN
        NEW.DATA_PRAZO_PARA_RETIRAR = NEW.DATAOS + 90;
    -- a hora da devolução é a de quando a data da devolução foi dada
    IF (OLD.DATA_DEVOLUCAO IS NULL AND NEW.DATA_DEVOLUCAO IS NOT NULL
        AND NEW.HORA_DEVOLUCAO IS NOT DISTINCT FROM OLD.HORA_DEVOLUCAO) THEN
        NEW.HORA_DEVOLUCAO = SUBSTRING(CAST(CURRENT_TIME AS VARCHAR(20)) FROM 1 FOR 5);
    NEW.VALOR_TOTAL = COALESCE((SELECT SUM(I.VALOR) FROM ITENS_ORDEM_SERVICO I WHERE I.NROS = NEW.NROS), 0);
END^

CREATE TRIGGER TG_ITENS_ORDEM_SERVICO_TOTAL FOR ITENS_ORDEM_SERVICO ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
    IF (DELETING OR (UPDATING AND OLD.NROS IS DISTINCT FROM NEW.NROS)) THEN
    BEGIN
        IF (OLD.NROS IS NOT NULL) THEN
            UPDATE ORDEM_SERVICO SET VALOR_TOTAL = VALOR_TOTAL WHERE NROS = OLD.NROS;
    END
    IF (INSERTING OR (UPDATING AND (OLD.NROS IS DISTINCT FROM NEW.NROS OR OLD.VALOR IS DISTINCT FROM NEW.VALOR))) THEN
    BEGIN
        IF (NEW.NROS IS NOT NULL) THEN
            UPDATE ORDEM_SERVICO SET VALOR_TOTAL = VALOR_TOTAL WHERE NROS = NEW.NROS;
    END
END^

/*==================================================================================================
  Venda: total da linha, contas a receber, PAGO e estoque
==================================================================================================*/

/* Regra do estoque da venda: só as linhas de uma venda gravada (existe a linha de VENDA com o
   número) tiram do estoque; as linhas da venda aberta não mexem nele.
   - incluir a VENDA tira as linhas que ela tem; excluir a VENDA devolve as linhas que ainda
     existem naquele momento;
   - incluir, alterar ou excluir uma linha mexe no estoque só se a VENDA dela existe.
   Assim cada linha sai do estoque uma vez e volta uma vez, qualquer que seja a ordem da exclusão:
   linhas antes da VENDA (cada linha devolve, a VENDA não acha mais linhas) ou a VENDA antes
   (a VENDA devolve, as linhas já não têm venda). */

CREATE TRIGGER TG_ITENS_VENDA_VALOR FOR ITENS_VENDA ACTIVE BEFORE INSERT OR UPDATE POSITION 10 AS
BEGIN
    NEW.VALOR_TOTAL = COALESCE(NEW.VALOR_PRODUTO, 0) * COALESCE(NEW.QTDE, 0);
END^

CREATE TRIGGER TG_VENDA_INCLUSAO FOR VENDA ACTIVE BEFORE INSERT POSITION 10 AS
BEGIN
    -- a prazo fica em aberto até a conta ser quitada; as outras formas nascem pagas
    IF (NEW.FORMA_PAGAMENTO = 'PRAZO') THEN
        NEW.PAGO = IIF(COALESCE((SELECT SUM(COALESCE(I.VALOR_PRODUTO, 0) * COALESCE(I.QTDE, 0))
                                 FROM ITENS_VENDA I WHERE I.NRVENDA = NEW.NRVENDA), 0) > 0, 'N', 'S');
    ELSE
        NEW.PAGO = 'S';
END^

CREATE TRIGGER TG_VENDA_GRAVADA FOR VENDA ACTIVE AFTER INSERT POSITION 10 AS
DECLARE VARIABLE vProduto INTEGER;
DECLARE VARIABLE vQtde NUMERIC(18,2);
BEGIN
    FOR SELECT I.CDPRODUTO, SUM(COALESCE(I.QTDE, 0)) FROM ITENS_VENDA I
        WHERE I.NRVENDA = NEW.NRVENDA GROUP BY I.CDPRODUTO
        INTO :vProduto, :vQtde DO
        UPDATE ESTOQUE SET QTDE_ATUAL = COALESCE(QTDE_ATUAL, 0) - :vQtde WHERE CDCONTROLE = :vProduto;

    IF (NEW.FORMA_PAGAMENTO = 'PRAZO') THEN
        INSERT INTO RECEBER (CDCLIENTE, NRVENDA, DATA_DA_DIVIDA, VALOR_DEVIDO, VALOR_PAGO)
        VALUES (NEW.CDCLIENTE, NEW.NRVENDA, NEW.DATA_VENDA,
                COALESCE((SELECT SUM(COALESCE(I.VALOR_PRODUTO, 0) * COALESCE(I.QTDE, 0))
                          FROM ITENS_VENDA I WHERE I.NRVENDA = NEW.NRVENDA), 0),
                0);
END^

CREATE TRIGGER TG_VENDA_ANTES_EXCLUIR FOR VENDA ACTIVE BEFORE DELETE POSITION 10 AS
BEGIN
    IF (EXISTS(SELECT 1 FROM RECEBER R WHERE R.NRVENDA = OLD.NRVENDA AND COALESCE(R.VALOR_PAGO, 0) > 0)) THEN
        EXCEPTION E_VENDA_COM_PAGAMENTO;
END^

CREATE TRIGGER TG_VENDA_EXCLUIDA FOR VENDA ACTIVE AFTER DELETE POSITION 10 AS
DECLARE VARIABLE vProduto INTEGER;
DECLARE VARIABLE vQtde NUMERIC(18,2);
BEGIN
    DELETE FROM RECEBER WHERE NRVENDA = OLD.NRVENDA;

    FOR SELECT I.CDPRODUTO, SUM(COALESCE(I.QTDE, 0)) FROM ITENS_VENDA I
        WHERE I.NRVENDA = OLD.NRVENDA GROUP BY I.CDPRODUTO
        INTO :vProduto, :vQtde DO
        UPDATE ESTOQUE SET QTDE_ATUAL = COALESCE(QTDE_ATUAL, 0) + :vQtde WHERE CDCONTROLE = :vProduto;
END^

-- apagar as linhas de uma venda já paga (toda ou em parte) seria apagá-la pela metade
CREATE TRIGGER TG_ITENS_VENDA_ANTES_EXCLUIR FOR ITENS_VENDA ACTIVE BEFORE DELETE POSITION 10 AS
BEGIN
    IF (EXISTS(SELECT 1 FROM VENDA V WHERE V.NRVENDA = OLD.NRVENDA)
        AND EXISTS(SELECT 1 FROM RECEBER R WHERE R.NRVENDA = OLD.NRVENDA AND COALESCE(R.VALOR_PAGO, 0) > 0)) THEN
        EXCEPTION E_VENDA_COM_PAGAMENTO;
END^

CREATE TRIGGER TG_ITENS_VENDA_MOVIMENTO FOR ITENS_VENDA ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
DECLARE VARIABLE vVendaAntiga SMALLINT = 0;
DECLARE VARIABLE vVendaNova SMALLINT = 0;
BEGIN
    IF (UPDATING AND OLD.NRVENDA IS NOT DISTINCT FROM NEW.NRVENDA
        AND OLD.CDPRODUTO IS NOT DISTINCT FROM NEW.CDPRODUTO
        AND OLD.QTDE IS NOT DISTINCT FROM NEW.QTDE
        AND OLD.VALOR_PRODUTO IS NOT DISTINCT FROM NEW.VALOR_PRODUTO) THEN
        EXIT;

    IF (NOT INSERTING) THEN
        IF (EXISTS(SELECT 1 FROM VENDA V WHERE V.NRVENDA = OLD.NRVENDA)) THEN vVendaAntiga = 1;
    IF (NOT DELETING) THEN
        IF (EXISTS(SELECT 1 FROM VENDA V WHERE V.NRVENDA = NEW.NRVENDA)) THEN vVendaNova = 1;

    -- estoque: devolve o que a linha antiga tirou e tira o que a nova tira
    IF (vVendaAntiga = 1) THEN
        UPDATE ESTOQUE SET QTDE_ATUAL = COALESCE(QTDE_ATUAL, 0) + COALESCE(OLD.QTDE, 0)
        WHERE CDCONTROLE = OLD.CDPRODUTO;
    IF (vVendaNova = 1) THEN
        UPDATE ESTOQUE SET QTDE_ATUAL = COALESCE(QTDE_ATUAL, 0) - COALESCE(NEW.QTDE, 0)
        WHERE CDCONTROLE = NEW.CDPRODUTO;

    -- a conta a receber de uma venda a prazo acompanha o total da venda
    IF (vVendaAntiga = 1) THEN
        UPDATE RECEBER SET VALOR_DEVIDO =
            COALESCE((SELECT SUM(COALESCE(I.VALOR_PRODUTO, 0) * COALESCE(I.QTDE, 0))
                      FROM ITENS_VENDA I WHERE I.NRVENDA = OLD.NRVENDA), 0)
        WHERE NRVENDA = OLD.NRVENDA;
    IF (vVendaNova = 1 AND (vVendaAntiga = 0 OR OLD.NRVENDA IS DISTINCT FROM NEW.NRVENDA)) THEN
        UPDATE RECEBER SET VALOR_DEVIDO =
            COALESCE((SELECT SUM(COALESCE(I.VALOR_PRODUTO, 0) * COALESCE(I.QTDE, 0))
                      FROM ITENS_VENDA I WHERE I.NRVENDA = NEW.NRVENDA), 0)
        WHERE NRVENDA = NEW.NRVENDA;
END^

-- PAGO da venda a prazo segue a conta: quitada (pago >= devido) é 'S', senão 'N'
CREATE TRIGGER TG_RECEBER_PAGO FOR RECEBER ACTIVE AFTER UPDATE POSITION 10 AS
DECLARE VARIABLE vPago VARCHAR(1);
BEGIN
    IF (NEW.NRVENDA IS NULL) THEN EXIT;
    IF (OLD.VALOR_PAGO IS NOT DISTINCT FROM NEW.VALOR_PAGO
        AND OLD.VALOR_DEVIDO IS NOT DISTINCT FROM NEW.VALOR_DEVIDO
        AND OLD.NRVENDA IS NOT DISTINCT FROM NEW.NRVENDA) THEN EXIT;
    vPago = IIF(COALESCE(NEW.VALOR_PAGO, 0) >= COALESCE(NEW.VALOR_DEVIDO, 0), 'S', 'N');
    UPDATE VENDA SET PAGO = :vPago WHERE NRVENDA = NEW.NRVENDA AND PAGO IS DISTINCT FROM :vPago;
END^

/*==================================================================================================
  Entrada de estoque: quantidade e custo médio
==================================================================================================*/

/* Custo médio ponderado: (qtde antiga x custo antigo + qtde x custo) / (qtde antiga + qtde).
   Sem estoque (qtde antiga <= 0) vale o custo da entrada. Uma entrada de quantidade zero ou
   negativa (acerto) só mexe na quantidade: não há custo de compra nela para entrar na média. */
CREATE TRIGGER TG_ENTRADA_ESTOQUE_INCLUSAO FOR ENTRADA_ESTOQUE ACTIVE AFTER INSERT POSITION 10 AS
DECLARE VARIABLE vQtdeAntiga NUMERIC(18,2);
DECLARE VARIABLE vCustoAntigo NUMERIC(18,2);
DECLARE VARIABLE vQtde NUMERIC(18,2);
DECLARE VARIABLE vCusto NUMERIC(18,2);
BEGIN
    SELECT COALESCE(E.QTDE_ATUAL, 0), E.VALOR_DE_CUSTO FROM ESTOQUE E WHERE E.CDCONTROLE = NEW.CDPRODUTO
        INTO :vQtdeAntiga, :vCustoAntigo;
    IF (ROW_COUNT = 0) THEN EXIT;
    vQtde = COALESCE(NEW.QTDE, 0);
    vCusto = COALESCE(NEW.VALOR_DE_CUSTO, 0);

    IF (vQtde > 0) THEN
    BEGIN
        IF (vQtdeAntiga <= 0) THEN
            vCustoAntigo = vCusto;
        ELSE
            vCustoAntigo = CAST((vQtdeAntiga * CAST(COALESCE(vCustoAntigo, 0) AS DOUBLE PRECISION) + vQtde * vCusto)
                                / (vQtdeAntiga + vQtde) AS NUMERIC(18,2));
    END

    UPDATE ESTOQUE SET QTDE_ATUAL = :vQtdeAntiga + :vQtde, VALOR_DE_CUSTO = :vCustoAntigo
    WHERE CDCONTROLE = NEW.CDPRODUTO;
END^

-- corrigir ou apagar uma entrada corrige a quantidade; o custo médio já apurado fica
CREATE TRIGGER TG_ENTRADA_ESTOQUE_CORRECAO FOR ENTRADA_ESTOQUE ACTIVE AFTER UPDATE OR DELETE POSITION 10 AS
BEGIN
    IF (UPDATING AND OLD.CDPRODUTO IS NOT DISTINCT FROM NEW.CDPRODUTO
        AND OLD.QTDE IS NOT DISTINCT FROM NEW.QTDE) THEN EXIT;
    UPDATE ESTOQUE SET QTDE_ATUAL = COALESCE(QTDE_ATUAL, 0) - COALESCE(OLD.QTDE, 0)
    WHERE CDCONTROLE = OLD.CDPRODUTO;
    IF (UPDATING) THEN
        UPDATE ESTOQUE SET QTDE_ATUAL = COALESCE(QTDE_ATUAL, 0) + COALESCE(NEW.QTDE, 0)
        WHERE CDCONTROLE = NEW.CDPRODUTO;
END^

-- A chave da ação do usuário chega no próprio comando que grava a linha (sem um comando a mais
-- pela rede) e vai para ACOES_GRAVADAS na mesma transação; a linha não a guarda.
CREATE TRIGGER TG_ORDEM_SERVICO_ACAO FOR ORDEM_SERVICO ACTIVE BEFORE INSERT OR UPDATE POSITION 30 AS
BEGIN
    IF (NEW.CHAVE_ACAO IS NOT NULL) THEN
    BEGIN
        INSERT INTO ACOES_GRAVADAS (CHAVE) VALUES (NEW.CHAVE_ACAO);
        NEW.CHAVE_ACAO = NULL;
    END
END^

CREATE TRIGGER TG_ENTRADA_ESTOQUE_ACAO FOR ENTRADA_ESTOQUE ACTIVE BEFORE INSERT OR UPDATE POSITION 30 AS
BEGIN
    IF (NEW.CHAVE_ACAO IS NOT NULL) THEN
    BEGIN
        INSERT INTO ACOES_GRAVADAS (CHAVE) VALUES (NEW.CHAVE_ACAO);
        NEW.CHAVE_ACAO = NULL;
    END
END^

CREATE TRIGGER TG_VENDA_ACAO FOR VENDA ACTIVE BEFORE INSERT OR UPDATE POSITION 30 AS
BEGIN
    IF (NEW.CHAVE_ACAO IS NOT NULL) THEN
    BEGIN
        INSERT INTO ACOES_GRAVADAS (CHAVE) VALUES (NEW.CHAVE_ACAO);
        NEW.CHAVE_ACAO = NULL;
    END
END^

CREATE TRIGGER TG_RECEBER_ACAO FOR RECEBER ACTIVE BEFORE INSERT OR UPDATE POSITION 30 AS
BEGIN
    IF (NEW.CHAVE_ACAO IS NOT NULL) THEN
    BEGIN
        INSERT INTO ACOES_GRAVADAS (CHAVE) VALUES (NEW.CHAVE_ACAO);
        NEW.CHAVE_ACAO = NULL;
    END
END^

CREATE TRIGGER TG_PEDIDO_DE_COMPRA_ACAO FOR PEDIDO_DE_COMPRA ACTIVE BEFORE INSERT OR UPDATE POSITION 30 AS
BEGIN
    IF (NEW.CHAVE_ACAO IS NOT NULL) THEN
    BEGIN
        INSERT INTO ACOES_GRAVADAS (CHAVE) VALUES (NEW.CHAVE_ACAO);
        NEW.CHAVE_ACAO = NULL;
    END
END^

SET TERM ; ^

-- histórico do aparelho: OS anteriores com os mesmos algarismos do IMEI
CREATE INDEX IDX_ORDEM_SERVICO_IMEI_DIGITOS ON ORDEM_SERVICO COMPUTED BY (SO_ALGARISMOS(IMEI));

/*==================================================================================================
  Visões
==================================================================================================*/

-- uma linha por serviço da OS; a OS sem serviços não aparece. O cliente é LEFT JOIN para que a
-- OS de um cliente excluído continue nas listas e no fechamento.
CREATE VIEW V_IMPRESSAO_OS (
    NROS, CDCLIENTE, DATAOS, DATA_RETORNO, DATA_FINALIZADO, DATA_RETIRADA, DATA_DEVOLUCAO,
    DATA_PRAZO_PARA_RETIRAR, DATA_PAGTO, FUNCIONARIO, VALOR_TOTAL, VALOR_DEVOLVIDO, VALOR_PAGO,
    MARCA, MODELO, IMEI, OBSERVACAO,
    SEM_CHIP, NAO_LIGA, CARREGADOR, SEM_TAMPA_BATERIA, CARTAO_MEMORIA, LENTE_RISCADA,
    LENTE_TRINCADA, DISPLAY_TRINCADO, CARCACA_TRINCADA, CARCACA_RISCADA, RETORNO,
    STATUS, MOTIVO_RETORNO, HORA, HORA_DEVOLUCAO, APARELHO, NOME, CELULAR,
    DEFEITO, SERVICO_EXECUTADO, VALOR
) AS
SELECT
    OS.NROS, OS.CDCLIENTE, OS.DATAOS, OS.DATA_RETORNO, OS.DATA_FINALIZADO, OS.DATA_RETIRADA,
    OS.DATA_DEVOLUCAO, OS.DATA_PRAZO_PARA_RETIRAR, OS.DATA_PAGTO, OS.FUNCIONARIO, OS.VALOR_TOTAL,
    OS.VALOR_DEVOLVIDO, CAST(OS.VALOR_PAGO AS DOUBLE PRECISION),
    OS.MARCA, OS.MODELO, OS.IMEI, OS.OBSERVACAO,
    OS.SEM_CHIP, OS.NAO_LIGA, OS.CARREGADOR, OS.SEM_TAMPA_BATERIA, OS.CARTAO_MEMORIA,
    OS.LENTE_RISCADA, OS.LENTE_TRINCADA, OS.DISPLAY_TRINCADO, OS.CARCACA_TRINCADA,
    OS.CARCACA_RISCADA, OS.RETORNO,
    OS.STATUS, OS.MOTIVO_RETORNO, OS.HORA, OS.HORA_DEVOLUCAO,
    -- VARCHAR e não CHAR: o driver QIBASE do Qt se conecta em UTF8 e um CHAR(7) chegaria
    -- completado com brancos até 28 posições
    CAST(CASE OS.TPAPARELHO WHEN 'C' THEN 'Celular' WHEN 'T' THEN 'Tablet' END AS VARCHAR(7)),
    C.NOME, C.CELULAR,
    I.DEFEITO, I.SERVICO_EXECUTADO, I.VALOR
FROM ORDEM_SERVICO OS
JOIN ITENS_ORDEM_SERVICO I ON I.NROS = OS.NROS
LEFT JOIN CLIENTES C ON C.CDCONTROLE = OS.CDCLIENTE;

-- uma linha por item da venda gravada. O produto é LEFT JOIN: o item de um produto excluído
-- continua contando no total da venda e no fechamento.
CREATE VIEW V_IMPRESSAO_VENDA (
    CDCONTROLE, NRVENDA, CDCLIENTE, DATA_VENDA, CLIENTE, FORMA_PAGAMENTO, PAGO,
    CDPRODUTO, PRODUTO, VALOR_PRODUTO, QTDE, VALOR_TOTAL
) AS
SELECT
    V.CDCONTROLE, V.NRVENDA, V.CDCLIENTE, V.DATA_VENDA, V.CLIENTE, V.FORMA_PAGAMENTO, V.PAGO,
    I.CDPRODUTO, CAST(E.PRODUTO AS VARCHAR(55)), I.VALOR_PRODUTO, I.QTDE, I.VALOR_TOTAL
FROM VENDA V
JOIN ITENS_VENDA I ON I.NRVENDA = V.NRVENDA
LEFT JOIN ESTOQUE E ON E.CDCONTROLE = I.CDPRODUTO;

-- o pedido de um cliente excluído continua na lista (com NOME vazio)
CREATE VIEW V_PEDIDO_DE_COMPRA (
    CDCONTROLE, CDCLIENTE, DATA_PEDIDO, MARCA, MODELO, MATERIAL_PEDIDO, PEDIDOCOMPRADO, STATUS, NOME
) AS
SELECT
    PC.CDCONTROLE, PC.CDCLIENTE, PC.DATA_PEDIDO, PC.MARCA, PC.MODELO, PC.MATERIAL_PEDIDO,
    PC.PEDIDOCOMPRADO, PC.STATUS, C.NOME
FROM PEDIDO_DE_COMPRA PC
LEFT JOIN CLIENTES C ON C.CDCONTROLE = PC.CDCLIENTE;

-- Busca por trecho do nome (clientes e fornecedores). Cada nome guarda aqui, para cada posição que
-- não é espaço, o resto do nome a partir dali, cortado em 20 letras (SUFIXO), com o nome ao lado
-- (fora do índice: ordenar os achados não lê o cadastro). Todo nome que contém um texto tem um
-- resto que começa por ele: o índice em (TABELA, SUFIXO, CHAVE) acha esses nomes com um STARTING
-- WITH, sem ler os outros (um texto que não existe custa uma leitura do índice); a CHAVE no índice
-- deixa apagar o resto de um nome sem ler os de todos os nomes que terminam igual ("A").
-- TABELA: 'C' clientes, 'F' fornecedores, 'V' os nomes escritos nas vendas (chave 0, um por nome).
CREATE TABLE BUSCA_SUFIXOS (
    TABELA CHAR(1) NOT NULL,
    SUFIXO VARCHAR(20) NOT NULL,
    NOME   VARCHAR(80) NOT NULL,
    CHAVE  INTEGER NOT NULL
);

CREATE INDEX IDX_BUSCA_SUFIXOS ON BUSCA_SUFIXOS (TABELA, SUFIXO, CHAVE);
-- Os restos de cada começo de três letras na ordem do nome: um texto comum acha a primeira tela
-- andando só pelos nomes que têm o seu começo (veja BUSCA_TRECHO).
CREATE INDEX IDX_BUSCA_GRAMA ON BUSCA_SUFIXOS COMPUTED BY (TABELA || RPAD(SUBSTRING(SUFIXO FROM 1 FOR 3), 3) || NOME);

-- Os nomes gravados que ainda não passaram para BUSCA_SUFIXOS: o gatilho do cadastro grava só esta
-- linha (os ~20 restos de um nome caem em ~20 páginas do índice, e com a gravação forçada cada uma
-- custaria no commit do cliente) e BUSCA_PENDENTES_GRAVAR, chamado por uma linha do programa em
-- segundo plano, passa a fila para o índice. A busca lê também a fila, pelo nome atual: o que uma
-- estação grava a outra acha assim que é confirmado. NOME_ANTIGO: o nome de antes (alteração ou
-- exclusão), cujos restos saem. Sem índice: a fila fica com poucas linhas.
CREATE TABLE BUSCA_PENDENTES (
    TABELA      CHAR(1) NOT NULL,
    CHAVE       INTEGER NOT NULL,
    NOME_ANTIGO VARCHAR(80)
);

SET TERM ^ ;

-- INCLUIR = 1 grava os restos do nome; 0 apaga os que esse nome gravou.
CREATE PROCEDURE BUSCA_TRECHOS_GRAVAR (TABELA CHAR(1), CHAVE INTEGER, NOME VARCHAR(80), INCLUIR SMALLINT)
AS
DECLARE I INTEGER;
DECLARE N INTEGER;
BEGIN
    IF (NOME IS NULL OR CHAVE IS NULL) THEN EXIT;
    N = CHAR_LENGTH(NOME);
    I = 1;
    WHILE (I <= N) DO
    BEGIN
        -- a busca tira os espaços da ponta do texto: o resto a partir de um espaço não é procurado
        IF (SUBSTRING(NOME FROM I FOR 1) <> ' ') THEN
        BEGIN
            IF (INCLUIR = 1) THEN
                INSERT INTO BUSCA_SUFIXOS (TABELA, SUFIXO, NOME, CHAVE)
                VALUES (:TABELA, SUBSTRING(:NOME FROM :I FOR 20), :NOME, :CHAVE);
            ELSE
                DELETE FROM BUSCA_SUFIXOS T
                WHERE T.TABELA = :TABELA AND T.SUFIXO = SUBSTRING(:NOME FROM :I FOR 20) AND T.CHAVE = :CHAVE;
        END
        I = I + 1;
    END
END^

-- As chaves dos nomes que contêm TEXTO, na ordem do nome: as mesmas linhas, na mesma ordem, de
-- NOME LIKE '%TEXTO%' ORDER BY NOME. Os restos de um nome alterado ou excluído e ainda na fila são
-- do nome de antes: cada linha que sai deles é conferida com o nome atual (o atual vem da fila;
-- o DISTINCT olha também o tamanho, porque para o SQL 'X' e 'X ' são iguais).
CREATE PROCEDURE BUSCA_TRECHO (TABELA CHAR(1), TEXTO VARCHAR(200), POUCOS INTEGER = 1000,
                                        JANELA INTEGER = 5000)
RETURNS (CHAVE INTEGER)
AS
DECLARE PADRAO VARCHAR(202);
DECLARE INICIO VARCHAR(20);
DECLARE Q INTEGER;
DECLARE NOME VARCHAR(80);
DECLARE K INTEGER;
DECLARE LIDOS INTEGER;
DECLARE ACHADOS INTEGER;
DECLARE ULTIMO VARCHAR(80);
DECLARE VELHOS BOOLEAN;
DECLARE GRAMA VARCHAR(4);
DECLARE VISTOS VARCHAR(2000);
DECLARE ANTERIOR VARCHAR(80);
DECLARE I INTEGER;
DECLARE J INTEGER;
DECLARE MELHOR INTEGER;
DECLARE FUNCTION E_O_NOME_ATUAL (TABELA CHAR(1), CHAVE INTEGER, NOME VARCHAR(80)) RETURNS BOOLEAN
AS
DECLARE ATUAL VARCHAR(80);
BEGIN
    IF (TABELA = 'C') THEN
        SELECT C.NOME FROM CLIENTES C WHERE C.CDCONTROLE = :CHAVE INTO :ATUAL;
    ELSE
        SELECT F.RAZAOSOCIAL FROM FORNECEDOR F WHERE F.CDCONTROLE = :CHAVE INTO :ATUAL;
    RETURN ATUAL = NOME AND CHAR_LENGTH(ATUAL) = CHAR_LENGTH(NOME);
END
BEGIN
    -- só um nome alterado ou excluído ainda na fila deixa restos velhos no índice
    VELHOS = EXISTS(SELECT 1 FROM BUSCA_PENDENTES P WHERE P.TABELA = :TABELA AND P.NOME_ANTIGO IS NOT NULL);
    PADRAO = '%' || TEXTO || '%';
    -- com % ou _ o texto é um padrão do LIKE, não um trecho: vai pelo LIKE inteiro
    IF (TEXTO IS NULL OR POSITION('%' IN TEXTO) > 0 OR POSITION('_' IN TEXTO) > 0) THEN
        INICIO = '';
    ELSE
        -- todo nome que contém o texto tem um resto que começa por ele sem os espaços das pontas
        -- (cortado em 20); o LIKE confere o texto inteiro em cada um
        INICIO = TRIM(LEFT(TRIM(TEXTO), 20));
    IF (INICIO <> '') THEN
    BEGIN
        -- poucos nomes (menos de POUCOS restos): ler esses e os da fila e ordenar
        -- pela ordem do índice: para no limite sem juntar antes todo o trecho (duas letras
        -- comuns são meio milhão de restos num cadastro grande)
        SELECT COUNT(*) FROM (SELECT FIRST (:POUCOS) 1 AS X FROM BUSCA_SUFIXOS T
                              WHERE T.TABELA = :TABELA AND T.SUFIXO STARTING WITH :INICIO
                              ORDER BY T.TABELA, T.SUFIXO)
        INTO :Q;
        IF (Q < POUCOS) THEN
        BEGIN
            FOR SELECT DISTINCT A.NOME, A.CHAVE, CHAR_LENGTH(A.NOME) FROM (
                    SELECT T.NOME, T.CHAVE FROM BUSCA_SUFIXOS T
                    WHERE T.TABELA = :TABELA AND T.SUFIXO STARTING WITH :INICIO AND T.NOME LIKE :PADRAO
                    UNION ALL
                    SELECT C.NOME, C.CDCONTROLE FROM BUSCA_PENDENTES P JOIN CLIENTES C ON C.CDCONTROLE = P.CHAVE
                    WHERE :TABELA = 'C' AND P.TABELA = 'C' AND C.NOME LIKE :PADRAO
                    UNION ALL
                    SELECT F.RAZAOSOCIAL, F.CDCONTROLE FROM BUSCA_PENDENTES P JOIN FORNECEDOR F ON F.CDCONTROLE = P.CHAVE
                    WHERE :TABELA = 'F' AND P.TABELA = 'F' AND F.RAZAOSOCIAL LIKE :PADRAO) A
                ORDER BY 1, 2, 3
                INTO :NOME, :CHAVE, :K
            DO
                IF (NOT VELHOS OR E_O_NOME_ATUAL(TABELA, CHAVE, NOME)) THEN
                    SUSPEND;
            EXIT;
        END
        -- muitos nomes e a fila vazia (nenhum nome gravado ainda fora do índice, nenhum resto
        -- velho): os restos que começam por três letras do texto já estão na ordem do nome no
        -- índice IDX_BUSCA_GRAMA; anda por eles conferindo o texto inteiro. O custo é o da fração
        -- dos nomes com essas três letras que têm o texto, não o tamanho do cadastro. Um nome com
        -- as três letras duas vezes aparece duas vezes seguidas: sai uma. Se JANELA restos
        -- seguidos não dão 100 linhas, o texto é raro entre eles: termina o nome lido e o resto
        -- sai dos restos achados, ordenados, como no índice do nome abaixo
        IF (CHAR_LENGTH(INICIO) >= 3 AND NOT EXISTS(SELECT 1 FROM BUSCA_PENDENTES P WHERE P.TABELA = :TABELA)) THEN
        BEGIN
            -- qual trio de letras do texto (o do fim, o do meio, o do começo; nenhum começa num
            -- espaço): o que tem mais nomes com o texto entre os 200 primeiros restos da sua
            -- lista, que é onde a primeira tela está (MARIA anda por ARI, MARCO por RCO)
            MELHOR = -1;
            VISTOS = ',';
            J = 0;
            WHILE (J < 3) DO
            BEGIN
                I = IIF(J = 0, CHAR_LENGTH(INICIO) - 2, IIF(J = 1, (CHAR_LENGTH(INICIO) - 1) / 2, 1));
                WHILE (SUBSTRING(INICIO FROM I FOR 1) = ' ') DO
                    I = I - 1;
                IF (POSITION(',' || I || ',' IN VISTOS) = 0) THEN
                BEGIN
                    VISTOS = VISTOS || I || ',';
                    SELECT COUNT(*) FROM (SELECT FIRST 200 T.NOME FROM BUSCA_SUFIXOS T
                        WHERE T.TABELA || RPAD(SUBSTRING(T.SUFIXO FROM 1 FOR 3), 3) || T.NOME
                              STARTING WITH :TABELA || SUBSTRING(:INICIO FROM :I FOR 3)
                        ORDER BY T.TABELA || RPAD(SUBSTRING(T.SUFIXO FROM 1 FOR 3), 3) || T.NOME) X
                    WHERE X.NOME LIKE :PADRAO
                    INTO :Q;
                    IF (Q > MELHOR) THEN
                    BEGIN
                        MELHOR = Q;
                        GRAMA = TABELA || SUBSTRING(INICIO FROM I FOR 3);
                    END
                END
                J = J + 1;
            END
            VISTOS = ',';
            LIDOS = 0;
            ACHADOS = 0;
            FOR SELECT T.NOME, T.CHAVE FROM BUSCA_SUFIXOS T
                WHERE T.TABELA || RPAD(SUBSTRING(T.SUFIXO FROM 1 FOR 3), 3) || T.NOME STARTING WITH :GRAMA
                ORDER BY T.TABELA || RPAD(SUBSTRING(T.SUFIXO FROM 1 FOR 3), 3) || T.NOME
                INTO :NOME, :CHAVE
            DO
            BEGIN
                IF (ULTIMO IS NOT NULL AND NOME <> ULTIMO) THEN
                    LEAVE;
                IF (NOME LIKE PADRAO) THEN
                BEGIN
                    IF (ANTERIOR IS NULL OR NOME <> ANTERIOR OR CHAR_LENGTH(NOME) <> CHAR_LENGTH(ANTERIOR)) THEN
                    BEGIN
                        ANTERIOR = NOME;
                        VISTOS = ',';
                    END
                    IF (POSITION(',' || CHAVE || ',' IN VISTOS) = 0) THEN
                    BEGIN
                        VISTOS = VISTOS || CHAVE || ',';
                        ACHADOS = ACHADOS + 1;
                        SUSPEND;
                    END
                END
                LIDOS = LIDOS + 1;
                IF (LIDOS = JANELA AND ULTIMO IS NULL) THEN
                BEGIN
                    IF (ACHADOS < 100) THEN
                        ULTIMO = NOME;
                    LIDOS = 0;
                    ACHADOS = 0;
                END
            END
            IF (ULTIMO IS NULL) THEN
                EXIT;
        END
    END
    -- muitos nomes (texto de uma ou duas letras, ou fila com nomes), ou um padrão: pelo índice do
    -- nome, conferindo cada um. Se JANELA nomes seguidos não dão 100 linhas (a primeira tela), os
    -- que têm o texto estão juntos mais adiante (um primeiro nome, como PAULO): o resto sai dos
    -- restos achados e da fila, ordenados, depois do último nome lido
    IF (ULTIMO IS NULL) THEN
    BEGIN
        LIDOS = 0;
        ACHADOS = 0;
        ULTIMO = NULL;
        IF (TABELA = 'C') THEN
            FOR SELECT C.NOME, C.CDCONTROLE FROM CLIENTES C ORDER BY C.NOME INTO :NOME, :K DO
            BEGIN
                IF (ULTIMO IS NOT NULL AND NOME <> ULTIMO) THEN
                    LEAVE;
                IF (NOME LIKE PADRAO) THEN
                BEGIN
                    CHAVE = K;
                    SUSPEND;
                    ACHADOS = ACHADOS + 1;
                END
                LIDOS = LIDOS + 1;
                IF (LIDOS = JANELA AND INICIO <> '' AND ULTIMO IS NULL) THEN
                BEGIN
                    IF (ACHADOS < 100 AND NOME IS NOT NULL) THEN
                        ULTIMO = NOME;
                    LIDOS = 0;
                    ACHADOS = 0;
                END
            END
        ELSE IF (TABELA = 'F') THEN
            FOR SELECT F.RAZAOSOCIAL, F.CDCONTROLE FROM FORNECEDOR F ORDER BY F.RAZAOSOCIAL INTO :NOME, :K DO
            BEGIN
                IF (ULTIMO IS NOT NULL AND NOME <> ULTIMO) THEN
                    LEAVE;
                IF (NOME LIKE PADRAO) THEN
                BEGIN
                    CHAVE = K;
                    SUSPEND;
                    ACHADOS = ACHADOS + 1;
                END
                LIDOS = LIDOS + 1;
                IF (LIDOS = JANELA AND INICIO <> '' AND ULTIMO IS NULL) THEN
                BEGIN
                    IF (ACHADOS < 100 AND NOME IS NOT NULL) THEN
                        ULTIMO = NOME;
                    LIDOS = 0;
                    ACHADOS = 0;
                END
            END
    END
    IF (ULTIMO IS NOT NULL) THEN
        FOR SELECT DISTINCT A.NOME, A.CHAVE, CHAR_LENGTH(A.NOME) FROM (
                SELECT T.NOME, T.CHAVE FROM BUSCA_SUFIXOS T
                WHERE T.TABELA = :TABELA AND T.SUFIXO STARTING WITH :INICIO AND T.NOME LIKE :PADRAO
                UNION ALL
                SELECT C.NOME, C.CDCONTROLE FROM BUSCA_PENDENTES P JOIN CLIENTES C ON C.CDCONTROLE = P.CHAVE
                WHERE :TABELA = 'C' AND P.TABELA = 'C' AND C.NOME LIKE :PADRAO
                UNION ALL
                SELECT F.RAZAOSOCIAL, F.CDCONTROLE FROM BUSCA_PENDENTES P JOIN FORNECEDOR F ON F.CDCONTROLE = P.CHAVE
                WHERE :TABELA = 'F' AND P.TABELA = 'F' AND F.RAZAOSOCIAL LIKE :PADRAO) A
            WHERE A.NOME > :ULTIMO
            ORDER BY 1, 2, 3
            INTO :NOME, :CHAVE, :K
        DO
            IF (NOT VELHOS OR E_O_NOME_ATUAL(TABELA, CHAVE, NOME)) THEN
                SUSPEND;
END^


-- Passa até LIMITE linhas da fila para BUSCA_SUFIXOS: tira os restos do nome de antes e grava os do
-- nome atual (o mesmo nome na fila duas vezes não grava em dobro). Devolve quantas passou. Cada
-- linha sai da fila antes do resto: duas estações que pegam a mesma param nela (conflito) ou, se
-- a outra já a tirou, a pulam, sem gravar nada dela. O nome de uma venda entra uma vez só, com a
-- chave 0, e não sai: um nome que ficou sem vendas não acha venda nenhuma.
CREATE PROCEDURE BUSCA_PENDENTES_GRAVAR (LIMITE INTEGER)
RETURNS (FEITOS INTEGER)
AS
DECLARE LINHA CHAR(8) CHARACTER SET OCTETS;
DECLARE TABELA CHAR(1);
DECLARE CHAVE INTEGER;
DECLARE ANTIGO VARCHAR(80);
DECLARE NOME VARCHAR(80);
BEGIN
    FEITOS = 0;
    FOR SELECT FIRST (:LIMITE) P.RDB$DB_KEY, P.TABELA, P.CHAVE, P.NOME_ANTIGO FROM BUSCA_PENDENTES P
        INTO :LINHA, :TABELA, :CHAVE, :ANTIGO
    DO
    BEGIN
        DELETE FROM BUSCA_PENDENTES P WHERE P.RDB$DB_KEY = :LINHA;
        IF (ROW_COUNT = 0) THEN
            CONTINUE;
        IF (ANTIGO IS NOT NULL) THEN
            EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(:TABELA, :CHAVE, :ANTIGO, 0);
        NOME = NULL;
        IF (TABELA = 'C') THEN
            SELECT C.NOME FROM CLIENTES C WHERE C.CDCONTROLE = :CHAVE INTO :NOME;
        ELSE IF (TABELA = 'F') THEN
            SELECT F.RAZAOSOCIAL FROM FORNECEDOR F WHERE F.CDCONTROLE = :CHAVE INTO :NOME;
        ELSE IF (TABELA = 'V') THEN
        BEGIN
            -- sem apagar antes: com a chave 0 de todos, apagaria os restos de 'X ' ao gravar 'X'
            SELECT V.CLIENTE FROM VENDA V WHERE V.CDCONTROLE = :CHAVE INTO :NOME;
            IF (NOT EXISTS(SELECT 1 FROM BUSCA_SUFIXOS T
                           WHERE T.TABELA = 'V' AND T.SUFIXO = LEFT(TRIM(LEADING FROM :NOME), 20)
                           AND T.NOME = :NOME AND CHAR_LENGTH(T.NOME) = CHAR_LENGTH(:NOME))) THEN
                EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR('V', 0, :NOME, 1);
            NOME = NULL;
        END
        IF (NOME IS NOT NULL) THEN
        BEGIN
            EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(:TABELA, :CHAVE, :NOME, 0);
            EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(:TABELA, :CHAVE, :NOME, 1);
        END
        FEITOS = FEITOS + 1;
    END
    SUSPEND;
END^

-- A mudança do nome vai para a fila na mesma transação (BUSCA_PENDENTES). Mudou só o espaço do fim
-- também conta (a comparação do SQL o ignora).
CREATE TRIGGER TG_CLIENTES_BUSCA FOR CLIENTES ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
BEGIN
    IF (UPDATING AND OLD.CDCONTROLE = NEW.CDCONTROLE AND OLD.NOME IS NOT DISTINCT FROM NEW.NOME
        AND CHAR_LENGTH(OLD.NOME) IS NOT DISTINCT FROM CHAR_LENGTH(NEW.NOME)) THEN EXIT;
    IF (NOT INSERTING) THEN
        INSERT INTO BUSCA_PENDENTES (TABELA, CHAVE, NOME_ANTIGO) VALUES ('C', OLD.CDCONTROLE, OLD.NOME);
    IF (INSERTING OR (UPDATING AND NEW.CDCONTROLE IS DISTINCT FROM OLD.CDCONTROLE)) THEN
        INSERT INTO BUSCA_PENDENTES (TABELA, CHAVE, NOME_ANTIGO) VALUES ('C', NEW.CDCONTROLE, NULL);
END^

CREATE TRIGGER TG_FORNECEDOR_BUSCA FOR FORNECEDOR ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
BEGIN
    IF (UPDATING AND OLD.CDCONTROLE = NEW.CDCONTROLE AND OLD.RAZAOSOCIAL IS NOT DISTINCT FROM NEW.RAZAOSOCIAL
        AND CHAR_LENGTH(OLD.RAZAOSOCIAL) IS NOT DISTINCT FROM CHAR_LENGTH(NEW.RAZAOSOCIAL)) THEN EXIT;
    IF (NOT INSERTING) THEN
        INSERT INTO BUSCA_PENDENTES (TABELA, CHAVE, NOME_ANTIGO) VALUES ('F', OLD.CDCONTROLE, OLD.RAZAOSOCIAL);
    IF (INSERTING OR (UPDATING AND NEW.CDCONTROLE IS DISTINCT FROM OLD.CDCONTROLE)) THEN
        INSERT INTO BUSCA_PENDENTES (TABELA, CHAVE, NOME_ANTIGO) VALUES ('F', NEW.CDCONTROLE, NULL);
END^


-- O nome de uma venda que a busca ainda não conhece vai para a fila; o do consumidor padrão e o de
-- um cliente que já comprou não gravam nada além da venda.
CREATE TRIGGER TG_VENDA_BUSCA FOR VENDA ACTIVE AFTER INSERT OR UPDATE POSITION 20 AS
BEGIN
    IF (NEW.CLIENTE IS NULL OR TRIM(NEW.CLIENTE) = '') THEN EXIT;
    IF (UPDATING AND OLD.CLIENTE IS NOT DISTINCT FROM NEW.CLIENTE
        AND CHAR_LENGTH(OLD.CLIENTE) IS NOT DISTINCT FROM CHAR_LENGTH(NEW.CLIENTE)) THEN EXIT;
    IF (NOT EXISTS(SELECT 1 FROM BUSCA_SUFIXOS T
                   WHERE T.TABELA = 'V' AND T.SUFIXO = LEFT(TRIM(LEADING FROM NEW.CLIENTE), 20)
                   AND T.NOME = NEW.CLIENTE AND CHAR_LENGTH(T.NOME) = CHAR_LENGTH(NEW.CLIENTE))) THEN
        INSERT INTO BUSCA_PENDENTES (TABELA, CHAVE, NOME_ANTIGO) VALUES ('V', NEW.CDCONTROLE, NULL);
END^

-- As vendas cujo CLIENTE contém TEXTO (no período, se DTINICIAL não for nula), na ordem da lista de
-- vendas (data e número): as mesmas de CLIENTE LIKE '%TEXTO%' ORDER BY DATA_VENDA, NRVENDA. Com
-- poucas vendas dos nomes achados pelos restos ('V', mais os da fila), lê essas pelo índice do
-- CLIENTE e ordena; com muitas, ou um padrão do LIKE, anda pelo índice da data conferindo cada uma.
-- O limite entre as duas (POUCAS, se não vier) cresce com a raiz do número de vendas: ler e ordenar
-- S vendas custa ~8 S leituras, andar pela data até a primeira tela ~130 N / S; as duas contas se
-- encontram em S = raiz de 16 N (~2 200 vendas numa loja de 300 000).
CREATE PROCEDURE VENDAS_POR_CLIENTE (TEXTO VARCHAR(200), DTINICIAL DATE, DTFINAL DATE,
                                              POUCAS INTEGER = NULL, AMOSTRA INTEGER = 2000)
RETURNS (NRVENDA INTEGER)
AS
DECLARE PADRAO VARCHAR(202);
DECLARE INICIO VARCHAR(20);
DECLARE Q INTEGER;
DECLARE ACHADAS INTEGER;
BEGIN
    PADRAO = '%' || TEXTO || '%';
    IF (TEXTO IS NULL OR POSITION('%' IN TEXTO) > 0 OR POSITION('_' IN TEXTO) > 0) THEN
        INICIO = '';
    ELSE
        INICIO = TRIM(LEFT(TRIM(TEXTO), 20));
    IF (INICIO <> '') THEN
    BEGIN
        IF (POUCAS IS NULL) THEN
            POUCAS = MAXVALUE(500, CAST(SQRT(16 * COALESCE((SELECT MAX(V.NRVENDA) FROM VENDA V), 0)) AS INTEGER));
        SELECT COUNT(*) FROM (SELECT FIRST (:POUCAS) 1 AS X FROM BUSCA_SUFIXOS T
                              WHERE T.TABELA = 'V' AND T.SUFIXO STARTING WITH :INICIO
                              ORDER BY T.TABELA, T.SUFIXO)
        INTO :Q;
        -- as primeiras AMOSTRA vendas na ordem da lista: se o texto está em mais de 16 / POUCAS
        -- delas (a fração em que os dois caminhos custam o mesmo), andar pela data dá a primeira
        -- tela logo, sem contar as vendas dos nomes
        IF (Q > 0 AND Q < POUCAS AND AMOSTRA > 0) THEN
        BEGIN
            IF (DTINICIAL IS NULL) THEN
                SELECT COUNT(*) FROM (SELECT FIRST (:AMOSTRA) V.CLIENTE FROM VENDA V
                                      ORDER BY V.DATA_VENDA, V.NRVENDA) X
                WHERE X.CLIENTE LIKE :PADRAO
                INTO :ACHADAS;
            ELSE
                SELECT COUNT(*) FROM (SELECT FIRST (:AMOSTRA) V.CLIENTE FROM VENDA V
                                      WHERE V.DATA_VENDA BETWEEN :DTINICIAL AND :DTFINAL
                                      ORDER BY V.DATA_VENDA, V.NRVENDA) X
                WHERE X.CLIENTE LIKE :PADRAO
                INTO :ACHADAS;
            IF (ACHADAS * POUCAS >= 16 * AMOSTRA) THEN
                Q = POUCAS;
        END
        IF (Q < POUCAS) THEN
            SELECT COUNT(*) FROM (SELECT FIRST (:POUCAS) 1 AS X FROM (
                    SELECT T.NOME FROM BUSCA_SUFIXOS T
                    WHERE T.TABELA = 'V' AND T.SUFIXO STARTING WITH :INICIO AND T.NOME LIKE :PADRAO
                    UNION
                    SELECT V.CLIENTE FROM BUSCA_PENDENTES P JOIN VENDA V ON V.CDCONTROLE = P.CHAVE
                    WHERE P.TABELA = 'V' AND V.CLIENTE LIKE :PADRAO) N
                JOIN VENDA V ON V.CLIENTE = N.NOME)
            INTO :Q;
        IF (Q < POUCAS) THEN
        BEGIN
            -- o = do SQL não vê espaços do fim: o LIKE confere de novo cada venda
            FOR SELECT V.NRVENDA FROM (
                    SELECT T.NOME FROM BUSCA_SUFIXOS T
                    WHERE T.TABELA = 'V' AND T.SUFIXO STARTING WITH :INICIO AND T.NOME LIKE :PADRAO
                    UNION
                    SELECT V.CLIENTE FROM BUSCA_PENDENTES P JOIN VENDA V ON V.CDCONTROLE = P.CHAVE
                    WHERE P.TABELA = 'V' AND V.CLIENTE LIKE :PADRAO) N
                JOIN VENDA V ON V.CLIENTE = N.NOME
                WHERE V.CLIENTE LIKE :PADRAO AND (:DTINICIAL IS NULL OR V.DATA_VENDA BETWEEN :DTINICIAL AND :DTFINAL)
                ORDER BY V.DATA_VENDA, V.NRVENDA
                INTO :NRVENDA
            DO
                SUSPEND;
            EXIT;
        END
    END
    IF (DTINICIAL IS NULL) THEN
        FOR SELECT V.NRVENDA FROM VENDA V WHERE V.CLIENTE LIKE :PADRAO
            ORDER BY V.DATA_VENDA, V.NRVENDA
            INTO :NRVENDA
        DO
            SUSPEND;
    ELSE
        FOR SELECT V.NRVENDA FROM VENDA V
            WHERE V.CLIENTE LIKE :PADRAO AND V.DATA_VENDA BETWEEN :DTINICIAL AND :DTFINAL
            ORDER BY V.DATA_VENDA, V.NRVENDA
            INTO :NRVENDA
        DO
            SUSPEND;
END^


-- O bipe de um código de barras na tela de venda, numa chamada só (numa rede lenta cada comando
-- custa uma ida e volta): acha o produto, grava uma linha com o preço de venda na venda aberta desta
-- estação e devolve as linhas dela (as de Qry_Itens_Venda: ITENS_VENDA com ESTOQUE) e o total.
-- SITUACAO 0: código não achado; 2: o número aberto desta estação não serve ou o seguinte ao maior
-- é de outra estação (o programa faz a reserva completa e chama de novo, com o NUMERO que
-- reservou); nesses dois, nada é gravado e volta uma linha só. 1: linha gravada. O número aberto serve nas mesmas condições em que
-- o programa o reaproveita (dm_NumerosReservados.cpp).
CREATE PROCEDURE VENDA_BIPE (CODBARRA TYPE OF COLUMN ESTOQUE.CODBARRA,
                             COMPUTADOR TYPE OF COLUMN NUMEROS_RESERVADOS.COMPUTADOR, AGORA TIMESTAMP,
                             NUMERO INTEGER)
RETURNS (SITUACAO SMALLINT, NRVENDA INTEGER, CDPRODUTO_BIPE INTEGER, TOTAL NUMERIC(18,4),
         I_CDCONTROLE TYPE OF COLUMN ITENS_VENDA.CDCONTROLE, I_CDPRODUTO TYPE OF COLUMN ITENS_VENDA.CDPRODUTO,
         I_VALOR_PRODUTO TYPE OF COLUMN ITENS_VENDA.VALOR_PRODUTO, I_QTDE TYPE OF COLUMN ITENS_VENDA.QTDE,
         I_VALOR_TOTAL TYPE OF COLUMN ITENS_VENDA.VALOR_TOTAL, I_COMPUTADOR TYPE OF COLUMN ITENS_VENDA.COMPUTADOR,
         E_PRODUTO TYPE OF COLUMN ESTOQUE.PRODUTO, E_UN TYPE OF COLUMN ESTOQUE.UN,
         E_QTDE_ATUAL TYPE OF COLUMN ESTOQUE.QTDE_ATUAL, E_VALOR_VENDA TYPE OF COLUMN ESTOQUE.VALOR_VENDA,
         E_VALOR_DE_CUSTO TYPE OF COLUMN ESTOQUE.VALOR_DE_CUSTO, E_REFERENCIA TYPE OF COLUMN ESTOQUE.REFERENCIA,
         E_CODBARRA TYPE OF COLUMN ESTOQUE.CODBARRA,
         E_CDFORNECEDOR_PADRAO TYPE OF COLUMN ESTOQUE.CDFORNECEDOR_PADRAO)
AS
DECLARE VALOR NUMERIC(18,2);
DECLARE MAIOR INTEGER;
DECLARE GRAVADO SMALLINT;
DECLARE OCUPADO SMALLINT;
BEGIN
    SITUACAO = 0;
    SELECT FIRST 1 E.CDCONTROLE, E.VALOR_VENDA FROM ESTOQUE E WHERE E.CODBARRA = :CODBARRA
    ORDER BY E.CDCONTROLE
    INTO :CDPRODUTO_BIPE, :VALOR;
    IF (CDPRODUTO_BIPE IS NULL) THEN
    BEGIN
        SUSPEND;
        EXIT;
    END
    IF (NUMERO IS NOT NULL) THEN
        NRVENDA = NUMERO; -- acabado de reservar pelo programa
    ELSE
    BEGIN
        SELECT (SELECT COALESCE(MAX(V.NRVENDA), 0) FROM VENDA V), R.NUMERO,
               IIF(EXISTS(SELECT 1 FROM VENDA C WHERE C.NRVENDA = R.NUMERO), 1, 0),
               IIF(EXISTS(SELECT 1 FROM ITENS_VENDA X WHERE X.NRVENDA = R.NUMERO), 1, 0)
        FROM RDB$DATABASE
        LEFT JOIN NUMEROS_RESERVADOS R ON R.TIPO = 'VD' AND R.COMPUTADOR = :COMPUTADOR
        INTO :MAIOR, :NRVENDA, :GRAVADO, :OCUPADO;
        IF (NRVENDA IS NULL) THEN
        BEGIN
            -- a primeira linha da venda: reserva o número seguinte ao maior gravado; se outra estação
            -- já o tem, o programa faz a reserva completa (que passa ao número seguinte)
            NRVENDA = MAIOR + 1;
            BEGIN
                INSERT INTO NUMEROS_RESERVADOS (TIPO, NUMERO, COMPUTADOR, RESERVADO_EM)
                VALUES ('VD', :NRVENDA, :COMPUTADOR, :AGORA);
                WHEN GDSCODE unique_key_violation DO
                BEGIN
                    NRVENDA = NULL;
                    SITUACAO = 2;
                    SUSPEND;
                    EXIT;
                END
            END
        END
        ELSE IF (GRAVADO = 1 OR (OCUPADO = 0 AND NRVENDA > MAIOR + 1)) THEN
        BEGIN
            SITUACAO = 2;
            SUSPEND;
            EXIT;
        END
    END
    INSERT INTO ITENS_VENDA (NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE, COMPUTADOR)
    VALUES (:NRVENDA, :CDPRODUTO_BIPE, :VALOR, 1, :COMPUTADOR);
    SELECT SUM(I.VALOR_PRODUTO * I.QTDE) FROM ITENS_VENDA I WHERE I.NRVENDA = :NRVENDA INTO :TOTAL;
    SITUACAO = 1;
    -- a linha de produto excluído não aparece, como em Qry_Itens_Venda
    FOR SELECT I.CDCONTROLE, I.CDPRODUTO, I.VALOR_PRODUTO, I.QTDE, I.VALOR_TOTAL, I.COMPUTADOR,
               E.PRODUTO, E.UN, E.QTDE_ATUAL, E.VALOR_VENDA, E.VALOR_DE_CUSTO, E.REFERENCIA, E.CODBARRA,
               E.CDFORNECEDOR_PADRAO
        FROM ITENS_VENDA I JOIN ESTOQUE E ON E.CDCONTROLE = I.CDPRODUTO
        WHERE I.NRVENDA = :NRVENDA
        ORDER BY I.CDCONTROLE
        INTO :I_CDCONTROLE, :I_CDPRODUTO, :I_VALOR_PRODUTO, :I_QTDE, :I_VALOR_TOTAL, :I_COMPUTADOR,
             :E_PRODUTO, :E_UN, :E_QTDE_ATUAL, :E_VALOR_VENDA, :E_VALOR_DE_CUSTO, :E_REFERENCIA, :E_CODBARRA,
             :E_CDFORNECEDOR_PADRAO
    DO
        SUSPEND;
END^

SET TERM ; ^

/*==================================================================================================
  Versão do esquema
==================================================================================================*/

/* Uma linha só (ID 1). A versão é a da última migração de db/migracoes: uma base criada por este
   arquivo e uma base antiga levada pelas migrações até aqui são iguais. Quem muda o esquema muda
   este arquivo E escreve a migração seguinte, e acerta o número abaixo. */
CREATE TABLE VERSAO_ESQUEMA (
    ID              SMALLINT NOT NULL,
    VERSAO          INTEGER NOT NULL,
    ATUALIZADA_EM   TIMESTAMP,
    CONSTRAINT PK_VERSAO_ESQUEMA PRIMARY KEY (ID)
);
INSERT INTO VERSAO_ESQUEMA (ID, VERSAO, ATUALIZADA_EM) VALUES (1, 12, CURRENT_TIMESTAMP);

COMMIT;

/*==================================================================================================
  Backups feitos pelo programa
==================================================================================================*/

/* Uma linha por tentativa. DIA só no backup diário e único: a primeira estação do dia que grava a
   linha faz o backup, as outras veem que já foi feito (ou está em andamento). O manual tem DIA nulo.
   SITUACAO: 'A' em andamento, 'V' verificado, 'F' falhou. */
CREATE TABLE BACKUPS (
    CDCONTROLE  INTEGER NOT NULL,
    DIA         DATE,
    ESTACAO     VARCHAR(260),
    INICIO      TIMESTAMP NOT NULL,
    FIM         TIMESTAMP,
    SITUACAO    CHAR(1) NOT NULL,
    ARQUIVO     VARCHAR(1000),
    MENSAGEM    VARCHAR(2000),
    CONSTRAINT PK_BACKUPS PRIMARY KEY (CDCONTROLE),
    CONSTRAINT UQ_BACKUPS_DIA UNIQUE (DIA),
    CONSTRAINT CK_BACKUPS_SITUACAO CHECK (SITUACAO IN ('A', 'V', 'F'))
);
CREATE SEQUENCE GEN_BACKUPS;
-- o último verificado e a última tentativa, lidos do fim do índice
CREATE DESCENDING INDEX IDX_BACKUPS_FIM ON BACKUPS (FIM);
CREATE DESCENDING INDEX IDX_BACKUPS_INICIO ON BACKUPS (INICIO);
SET TERM ^ ;
CREATE TRIGGER TG_BACKUPS_CHAVE FOR BACKUPS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_BACKUPS;
END^
SET TERM ; ^

COMMIT;
