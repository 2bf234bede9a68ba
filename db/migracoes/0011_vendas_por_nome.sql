/* Versão 10 -> 11: a lista de vendas pelo nome do cliente por índice. Os nomes escritos nas vendas
   entram na busca por trecho (BUSCA_SUFIXOS, TABELA 'V', um por nome, pela fila, que
   BUSCA_PENDENTES_GRAVAR de 0010 já passa); VENDAS_POR_CLIENTE
   acha as vendas desses nomes pelo novo índice do CLIENTE. O índice da data ganha o número: a lista
   e o fechamento saem na ordem de data e número sem ordenar. Os nomes que a base já tem entram aqui. */

DROP INDEX IDX_VENDA_DATA_VENDA;
CREATE INDEX IDX_VENDA_DATA_VENDA ON VENDA (DATA_VENDA, NRVENDA);
CREATE INDEX IDX_VENDA_CLIENTE ON VENDA (CLIENTE);

SET TERM ^ ;


-- O nome de uma venda que a busca ainda não conhece vai para a fila; o do consumidor padrão e o de
-- um cliente que já comprou não gravam nada além da venda.
CREATE OR ALTER TRIGGER TG_VENDA_BUSCA FOR VENDA ACTIVE AFTER INSERT OR UPDATE POSITION 20 AS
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
CREATE OR ALTER PROCEDURE VENDAS_POR_CLIENTE (TEXTO VARCHAR(200), DTINICIAL DATE, DTFINAL DATE,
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

-- os nomes das vendas que a base já tem ('X' e 'X ' são dois nomes para o LIKE)
EXECUTE BLOCK AS
DECLARE NOME VARCHAR(60);
DECLARE N INTEGER;
BEGIN
    DELETE FROM BUSCA_SUFIXOS WHERE TABELA = 'V';
    FOR SELECT DISTINCT V.CLIENTE, CHAR_LENGTH(V.CLIENTE) FROM VENDA V
        WHERE V.CLIENTE IS NOT NULL AND TRIM(V.CLIENTE) <> ''
        INTO :NOME, :N
    DO
        EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR('V', 0, :NOME, 1);
END^

SET TERM ; ^
