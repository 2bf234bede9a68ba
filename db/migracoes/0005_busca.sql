/* Versão 4 -> 5: busca por trecho do nome (clientes e fornecedores).
   A migração roda numa transação só, e o Firebird não grava numa tabela criada na mesma transação
   (nem compila procedimento que a use). Por isso cada passo roda numa transação autônoma, que já
   vê o passo anterior confirmado: a tabela e o índice, os procedimentos, os gatilhos e, por fim,
   os trechos dos nomes que a base já tem. Cada passo confere antes: se a migração for desfeita
   depois deles (a versão não gravou), rodar de novo não duplica nada. */

SET TERM ^ ;

EXECUTE BLOCK AS
DECLARE TABELA CHAR(1);
DECLARE K INTEGER;
DECLARE NOME VARCHAR(80);
BEGIN
    IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'BUSCA_TRECHOS')) THEN
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE STATEMENT 'CREATE TABLE BUSCA_TRECHOS (
    TABELA CHAR(1) NOT NULL,
    TRECHO VARCHAR(3) NOT NULL,
    NOME   VARCHAR(80) NOT NULL,
    CHAVE  INTEGER NOT NULL
)';
    IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_BUSCA_TRECHOS')) THEN
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE STATEMENT 'CREATE INDEX IDX_BUSCA_TRECHOS ON BUSCA_TRECHOS (TABELA, TRECHO, NOME, CHAVE)';
    IN AUTONOMOUS TRANSACTION DO
        EXECUTE STATEMENT 'CREATE OR ALTER PROCEDURE BUSCA_TRECHOS_GRAVAR (TABELA CHAR(1), CHAVE INTEGER, NOME VARCHAR(80), INCLUIR SMALLINT)
AS
DECLARE S VARCHAR(81);
DECLARE G VARCHAR(3);
DECLARE I INTEGER;
DECLARE N INTEGER;
BEGIN
    IF (NOME IS NULL OR CHAVE IS NULL) THEN EXIT;
    N = CHAR_LENGTH(NOME);
    S = NOME || ASCII_CHAR(1);
    I = 1;
    WHILE (I <= N) DO
    BEGIN
        G = SUBSTRING(S FROM I FOR 3);
        -- um trecho repetido no nome fica uma vez só (a busca não devolve o nome duas vezes)
        IF (POSITION(G IN S) = I) THEN
        BEGIN
            IF (INCLUIR = 1) THEN
                INSERT INTO BUSCA_TRECHOS (TABELA, TRECHO, NOME, CHAVE) VALUES (:TABELA, :G, :NOME, :CHAVE);
            ELSE
                DELETE FROM BUSCA_TRECHOS T
                WHERE T.TABELA = :TABELA AND T.TRECHO = :G AND T.NOME = :NOME AND T.CHAVE = :CHAVE;
        END
        I = I + 1;
    END
END';
    IN AUTONOMOUS TRANSACTION DO
        EXECUTE STATEMENT 'CREATE OR ALTER PROCEDURE BUSCA_TRECHO (TABELA CHAR(1), TEXTO VARCHAR(200))
RETURNS (CHAVE INTEGER)
AS
DECLARE PADRAO VARCHAR(202);
DECLARE N INTEGER;
DECLARE I INTEGER;
DECLARE Q INTEGER;
DECLARE MENOR INTEGER;
DECLARE G VARCHAR(3);
DECLARE MELHOR VARCHAR(3);
DECLARE NOME VARCHAR(80);
BEGIN
    PADRAO = ''%'' || TEXTO || ''%'';
    N = COALESCE(CHAR_LENGTH(TEXTO), 0);
    -- com % ou _ o texto é um padrão do LIKE, não um trecho: vai pelo LIKE inteiro
    IF (N > 0 AND POSITION(''%'' IN TEXTO) = 0 AND POSITION(''_'' IN TEXTO) = 0) THEN
    BEGIN
        IF (N >= 3) THEN
        BEGIN
            -- o trecho mais raro do texto (contado até 300: basta saber qual é raro); no empate
            -- fica o último: o começo de um nome (MAR, JOS) é o que mais se repete
            MENOR = -1;
            I = 1;
            WHILE (I <= N - 2) DO
            BEGIN
                G = SUBSTRING(TEXTO FROM I FOR 3);
                SELECT COUNT(*) FROM (SELECT FIRST 300 1 AS X FROM BUSCA_TRECHOS T
                                      WHERE T.TABELA = :TABELA AND T.TRECHO = :G)
                INTO :Q;
                IF (Q = 0) THEN EXIT;
                IF (MENOR < 0 OR Q <= MENOR) THEN
                BEGIN
                    MENOR = Q;
                    MELHOR = G;
                END
                I = I + 1;
            END
            FOR SELECT T.CHAVE FROM BUSCA_TRECHOS T
                WHERE T.TABELA = :TABELA AND T.TRECHO = :MELHOR AND T.NOME LIKE :PADRAO
                PLAN (T ORDER IDX_BUSCA_TRECHOS INDEX (IDX_BUSCA_TRECHOS))
                ORDER BY T.TABELA, T.TRECHO, T.NOME, T.CHAVE
                INTO :CHAVE
            DO
                SUSPEND;
            EXIT;
        END
        -- uma ou duas letras (sem espaço no fim, que o STARTING WITH não distingue): se poucos
        -- nomes as têm, lê esses e ordena; se muitos, o índice do nome acha as primeiras logo
        IF (RIGHT(TEXTO, 1) <> '' '') THEN
        BEGIN
            SELECT COUNT(*) FROM (SELECT FIRST 300 1 AS X FROM BUSCA_TRECHOS T
                                  WHERE T.TABELA = :TABELA AND T.TRECHO STARTING WITH :TEXTO)
            INTO :Q;
            IF (Q < 300) THEN
            BEGIN
                FOR SELECT DISTINCT T.NOME, T.CHAVE FROM BUSCA_TRECHOS T
                    WHERE T.TABELA = :TABELA AND T.TRECHO STARTING WITH :TEXTO AND T.NOME LIKE :PADRAO
                    ORDER BY T.NOME, T.CHAVE
                    INTO :NOME, :CHAVE
                DO
                    SUSPEND;
                EXIT;
            END
        END
    END
    IF (TABELA = ''C'') THEN
        FOR SELECT C.CDCONTROLE FROM CLIENTES C WHERE C.NOME LIKE :PADRAO ORDER BY C.NOME INTO :CHAVE DO
            SUSPEND;
    ELSE IF (TABELA = ''F'') THEN
        FOR SELECT F.CDCONTROLE FROM FORNECEDOR F WHERE F.RAZAOSOCIAL LIKE :PADRAO ORDER BY F.RAZAOSOCIAL
            INTO :CHAVE
        DO
            SUSPEND;
END';
    IN AUTONOMOUS TRANSACTION DO
        EXECUTE STATEMENT 'CREATE OR ALTER TRIGGER TG_CLIENTES_BUSCA FOR CLIENTES ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
BEGIN
    IF (UPDATING AND OLD.CDCONTROLE = NEW.CDCONTROLE AND OLD.NOME IS NOT DISTINCT FROM NEW.NOME
        AND CHAR_LENGTH(OLD.NOME) IS NOT DISTINCT FROM CHAR_LENGTH(NEW.NOME)) THEN EXIT;
    IF (NOT INSERTING) THEN EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(''C'', OLD.CDCONTROLE, OLD.NOME, 0);
    IF (NOT DELETING) THEN EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(''C'', NEW.CDCONTROLE, NEW.NOME, 1);
END';
    IN AUTONOMOUS TRANSACTION DO
        EXECUTE STATEMENT 'CREATE OR ALTER TRIGGER TG_FORNECEDOR_BUSCA FOR FORNECEDOR ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
BEGIN
    IF (UPDATING AND OLD.CDCONTROLE = NEW.CDCONTROLE AND OLD.RAZAOSOCIAL IS NOT DISTINCT FROM NEW.RAZAOSOCIAL
        AND CHAR_LENGTH(OLD.RAZAOSOCIAL) IS NOT DISTINCT FROM CHAR_LENGTH(NEW.RAZAOSOCIAL)) THEN EXIT;
    IF (NOT INSERTING) THEN EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(''F'', OLD.CDCONTROLE, OLD.RAZAOSOCIAL, 0);
    IF (NOT DELETING) THEN EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(''F'', NEW.CDCONTROLE, NEW.RAZAOSOCIAL, 1);
END';
    -- os nomes que ainda não têm trechos (um cliente gravado por outra estação durante a migração já
    -- os ganhou pelo gatilho); comandos dinâmicos: a tabela não existia quando este bloco foi compilado
    IN AUTONOMOUS TRANSACTION DO
    BEGIN
        FOR EXECUTE STATEMENT
            'SELECT ''C'', C.CDCONTROLE, C.NOME FROM CLIENTES C WHERE C.NOME IS NOT NULL AND NOT EXISTS(
                 SELECT 1 FROM BUSCA_TRECHOS T WHERE T.TABELA = ''C'' AND T.CHAVE = C.CDCONTROLE
                 AND T.TRECHO = SUBSTRING(C.NOME || ASCII_CHAR(1) FROM 1 FOR 3) AND T.NOME = C.NOME)
             UNION ALL
             SELECT ''F'', F.CDCONTROLE, F.RAZAOSOCIAL FROM FORNECEDOR F WHERE F.RAZAOSOCIAL IS NOT NULL AND NOT EXISTS(
                 SELECT 1 FROM BUSCA_TRECHOS T WHERE T.TABELA = ''F'' AND T.CHAVE = F.CDCONTROLE
                 AND T.TRECHO = SUBSTRING(F.RAZAOSOCIAL || ASCII_CHAR(1) FROM 1 FOR 3) AND T.NOME = F.RAZAOSOCIAL)'
            INTO :TABELA, :K, :NOME
        DO
            EXECUTE STATEMENT ('EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(?, ?, ?, 1)') (:TABELA, :K, :NOME);
    END
END^

SET TERM ; ^
