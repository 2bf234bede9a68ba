/* Versão 7 -> 8: a busca por trecho do nome passa a guardar, para cada posição do nome que não é
   espaço, o resto do nome a partir dali (cortado em 20 letras), com o nome ao lado fora do índice,
   em BUSCA_SUFIXOS, no lugar dos trechos de três letras (BUSCA_TRECHOS, que tinha o nome no índice).
   Um texto digitado acha os nomes que o contêm com um STARTING WITH no índice: um texto que não
   existe custa uma leitura do índice, um raro só as suas linhas.
   Como em 0005, cada passo roda numa transação autônoma (o Firebird não grava numa tabela criada na
   mesma transação): a tabela nova, os procedimentos (que largam a antiga), os nomes que a base já
   tem e por fim o índice (criado depois da carga, que assim fica bem mais rápida). A tabela antiga
   sai na transação da migração: numa autônoma o Firebird a acha ainda em uso. Rodar de novo não
   duplica nada. */

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'BUSCA_SUFIXOS')) THEN
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE STATEMENT 'CREATE TABLE BUSCA_SUFIXOS (
    TABELA CHAR(1) NOT NULL,
    SUFIXO VARCHAR(20) NOT NULL,
    NOME   VARCHAR(80) NOT NULL,
    CHAVE  INTEGER NOT NULL
)';
    IN AUTONOMOUS TRANSACTION DO
        EXECUTE STATEMENT 'CREATE OR ALTER PROCEDURE BUSCA_TRECHOS_GRAVAR (TABELA CHAR(1), CHAVE INTEGER, NOME VARCHAR(80), INCLUIR SMALLINT)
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
        IF (SUBSTRING(NOME FROM I FOR 1) <> '' '') THEN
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
END';
    IN AUTONOMOUS TRANSACTION DO
        EXECUTE STATEMENT 'CREATE OR ALTER PROCEDURE BUSCA_TRECHO (TABELA CHAR(1), TEXTO VARCHAR(200), POUCOS INTEGER = 4000,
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
BEGIN
    PADRAO = ''%'' || TEXTO || ''%'';
    -- com % ou _ o texto é um padrão do LIKE, não um trecho: vai pelo LIKE inteiro
    IF (TEXTO IS NULL OR POSITION(''%'' IN TEXTO) > 0 OR POSITION(''_'' IN TEXTO) > 0) THEN
        INICIO = '''';
    ELSE
        -- todo nome que contém o texto tem um resto que começa por ele sem os espaços das pontas
        -- (cortado em 20); o LIKE confere o texto inteiro em cada um
        INICIO = TRIM(LEFT(TRIM(TEXTO), 20));
    IF (INICIO <> '''') THEN
    BEGIN
        -- poucos nomes (menos de POUCOS restos): ler esses e ordenar
        SELECT COUNT(*) FROM (SELECT FIRST (:POUCOS) 1 AS X FROM BUSCA_SUFIXOS T
                              WHERE T.TABELA = :TABELA AND T.SUFIXO STARTING WITH :INICIO)
        INTO :Q;
        IF (Q < POUCOS) THEN
        BEGIN
            FOR SELECT DISTINCT T.NOME, T.CHAVE FROM BUSCA_SUFIXOS T
                WHERE T.TABELA = :TABELA AND T.SUFIXO STARTING WITH :INICIO AND T.NOME LIKE :PADRAO
                ORDER BY 1, 2
                INTO :NOME, :CHAVE
            DO
                SUSPEND;
            EXIT;
        END
    END
    -- muitos nomes, ou um padrão: pelo índice do nome, conferindo cada um. Se JANELA nomes seguidos
    -- não dão 100 linhas (a primeira tela), os que têm o texto estão juntos mais adiante (um primeiro nome, como
    -- PAULO): o resto sai dos restos achados, ordenados, depois do último nome lido
    LIDOS = 0;
    ACHADOS = 0;
    ULTIMO = NULL;
    IF (TABELA = ''C'') THEN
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
            IF (LIDOS = JANELA AND INICIO <> '''' AND ULTIMO IS NULL) THEN
            BEGIN
                IF (ACHADOS < 100 AND NOME IS NOT NULL) THEN
                    ULTIMO = NOME;
                LIDOS = 0;
                ACHADOS = 0;
            END
        END
    ELSE IF (TABELA = ''F'') THEN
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
            IF (LIDOS = JANELA AND INICIO <> '''' AND ULTIMO IS NULL) THEN
            BEGIN
                IF (ACHADOS < 100 AND NOME IS NOT NULL) THEN
                    ULTIMO = NOME;
                LIDOS = 0;
                ACHADOS = 0;
            END
        END
    IF (ULTIMO IS NOT NULL) THEN
        FOR SELECT DISTINCT T.NOME, T.CHAVE FROM BUSCA_SUFIXOS T
            WHERE T.TABELA = :TABELA AND T.SUFIXO STARTING WITH :INICIO AND T.NOME LIKE :PADRAO
            AND T.NOME > :ULTIMO
            ORDER BY 1, 2
            INTO :NOME, :CHAVE
        DO
            SUSPEND;
END';
    -- sem o índice, a carga não terminou: apaga o que houver e grava os nomes que a base já tem, na
    -- mesma transação (um nome gravado por outra estação depois dela já passou pelo gatilho)
    IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_BUSCA_SUFIXOS')) THEN
    BEGIN
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE STATEMENT 'EXECUTE BLOCK AS
DECLARE K INTEGER;
DECLARE NOME VARCHAR(80);
BEGIN
    DELETE FROM BUSCA_SUFIXOS;
    FOR SELECT C.CDCONTROLE, C.NOME FROM CLIENTES C WHERE C.NOME IS NOT NULL INTO :K, :NOME DO
        EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(''C'', :K, :NOME, 1);
    FOR SELECT F.CDCONTROLE, F.RAZAOSOCIAL FROM FORNECEDOR F WHERE F.RAZAOSOCIAL IS NOT NULL INTO :K, :NOME DO
        EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(''F'', :K, :NOME, 1);
END';
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE STATEMENT 'CREATE INDEX IDX_BUSCA_SUFIXOS ON BUSCA_SUFIXOS (TABELA, SUFIXO)';
    END
END^

SET TERM ; ^

DROP TABLE BUSCA_TRECHOS;
