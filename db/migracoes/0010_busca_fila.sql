/* Versão 9 -> 10: os restos do nome saem do commit do cadastro. O gatilho de clientes e de
   fornecedores grava só uma linha na fila BUSCA_PENDENTES; BUSCA_PENDENTES_GRAVAR (chamado pelo
   programa em segundo plano) passa a fila para BUSCA_SUFIXOS, e BUSCA_TRECHO lê também a fila.
   O índice dos restos ganha a CHAVE: apagar os restos de um nome (alteração, exclusão) era ler as
   linhas de todos os nomes com o mesmo fim ("A": um terço dos nomes). Um texto comum anda pelos
   restos de um trio de letras dele já na ordem do nome (IDX_BUSCA_GRAMA, por expressão).
   Como em 0008, cada passo roda numa transação autônoma (um procedimento não acha uma tabela
   criada numa transação que ainda não terminou): a tabela nova, a troca do índice (largado e
   criado de novo com o mesmo nome), o índice do trio, os dois procedimentos (já como 0011 os usa:
   a fila passa também os nomes das vendas) e os dois gatilhos, como estão comentados em
   schema.sql. Rodar de novo não muda nada. */

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'BUSCA_PENDENTES')) THEN
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE STATEMENT 'CREATE TABLE BUSCA_PENDENTES (
    TABELA      CHAR(1) NOT NULL,
    CHAVE       INTEGER NOT NULL,
    NOME_ANTIGO VARCHAR(80)
)';
    IF (NOT EXISTS(SELECT 1 FROM RDB$INDEX_SEGMENTS
                   WHERE RDB$INDEX_NAME = 'IDX_BUSCA_SUFIXOS' AND RDB$FIELD_NAME = 'CHAVE')) THEN
    BEGIN
        IF (EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_BUSCA_SUFIXOS')) THEN
            IN AUTONOMOUS TRANSACTION DO
                EXECUTE STATEMENT 'DROP INDEX IDX_BUSCA_SUFIXOS';
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE STATEMENT 'CREATE INDEX IDX_BUSCA_SUFIXOS ON BUSCA_SUFIXOS (TABELA, SUFIXO, CHAVE)';
    END
    IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_BUSCA_GRAMA')) THEN
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE STATEMENT 'CREATE INDEX IDX_BUSCA_GRAMA ON BUSCA_SUFIXOS COMPUTED BY (TABELA || RPAD(SUBSTRING(SUFIXO FROM 1 FOR 3), 3) || NOME)';
    IN AUTONOMOUS TRANSACTION DO
        EXECUTE STATEMENT 'CREATE OR ALTER PROCEDURE BUSCA_TRECHO (TABELA CHAR(1), TEXTO VARCHAR(200), POUCOS INTEGER = 1000,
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
    IF (TABELA = ''C'') THEN
        SELECT C.NOME FROM CLIENTES C WHERE C.CDCONTROLE = :CHAVE INTO :ATUAL;
    ELSE
        SELECT F.RAZAOSOCIAL FROM FORNECEDOR F WHERE F.CDCONTROLE = :CHAVE INTO :ATUAL;
    RETURN ATUAL = NOME AND CHAR_LENGTH(ATUAL) = CHAR_LENGTH(NOME);
END
BEGIN
    -- só um nome alterado ou excluído ainda na fila deixa restos velhos no índice
    VELHOS = EXISTS(SELECT 1 FROM BUSCA_PENDENTES P WHERE P.TABELA = :TABELA AND P.NOME_ANTIGO IS NOT NULL);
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
                    WHERE :TABELA = ''C'' AND P.TABELA = ''C'' AND C.NOME LIKE :PADRAO
                    UNION ALL
                    SELECT F.RAZAOSOCIAL, F.CDCONTROLE FROM BUSCA_PENDENTES P JOIN FORNECEDOR F ON F.CDCONTROLE = P.CHAVE
                    WHERE :TABELA = ''F'' AND P.TABELA = ''F'' AND F.RAZAOSOCIAL LIKE :PADRAO) A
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
            VISTOS = '','';
            J = 0;
            WHILE (J < 3) DO
            BEGIN
                I = IIF(J = 0, CHAR_LENGTH(INICIO) - 2, IIF(J = 1, (CHAR_LENGTH(INICIO) - 1) / 2, 1));
                WHILE (SUBSTRING(INICIO FROM I FOR 1) = '' '') DO
                    I = I - 1;
                IF (POSITION('','' || I || '','' IN VISTOS) = 0) THEN
                BEGIN
                    VISTOS = VISTOS || I || '','';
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
            VISTOS = '','';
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
                        VISTOS = '','';
                    END
                    IF (POSITION('','' || CHAVE || '','' IN VISTOS) = 0) THEN
                    BEGIN
                        VISTOS = VISTOS || CHAVE || '','';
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
    END
    IF (ULTIMO IS NOT NULL) THEN
        FOR SELECT DISTINCT A.NOME, A.CHAVE, CHAR_LENGTH(A.NOME) FROM (
                SELECT T.NOME, T.CHAVE FROM BUSCA_SUFIXOS T
                WHERE T.TABELA = :TABELA AND T.SUFIXO STARTING WITH :INICIO AND T.NOME LIKE :PADRAO
                UNION ALL
                SELECT C.NOME, C.CDCONTROLE FROM BUSCA_PENDENTES P JOIN CLIENTES C ON C.CDCONTROLE = P.CHAVE
                WHERE :TABELA = ''C'' AND P.TABELA = ''C'' AND C.NOME LIKE :PADRAO
                UNION ALL
                SELECT F.RAZAOSOCIAL, F.CDCONTROLE FROM BUSCA_PENDENTES P JOIN FORNECEDOR F ON F.CDCONTROLE = P.CHAVE
                WHERE :TABELA = ''F'' AND P.TABELA = ''F'' AND F.RAZAOSOCIAL LIKE :PADRAO) A
            WHERE A.NOME > :ULTIMO
            ORDER BY 1, 2, 3
            INTO :NOME, :CHAVE, :K
        DO
            IF (NOT VELHOS OR E_O_NOME_ATUAL(TABELA, CHAVE, NOME)) THEN
                SUSPEND;
END';
    IN AUTONOMOUS TRANSACTION DO
        EXECUTE STATEMENT 'CREATE OR ALTER PROCEDURE BUSCA_PENDENTES_GRAVAR (LIMITE INTEGER)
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
        IF (TABELA = ''C'') THEN
            SELECT C.NOME FROM CLIENTES C WHERE C.CDCONTROLE = :CHAVE INTO :NOME;
        ELSE IF (TABELA = ''F'') THEN
            SELECT F.RAZAOSOCIAL FROM FORNECEDOR F WHERE F.CDCONTROLE = :CHAVE INTO :NOME;
        ELSE IF (TABELA = ''V'') THEN
        BEGIN
            -- sem apagar antes: com a chave 0 de todos, apagaria os restos de ''X '' ao gravar ''X''
            SELECT V.CLIENTE FROM VENDA V WHERE V.CDCONTROLE = :CHAVE INTO :NOME;
            IF (NOT EXISTS(SELECT 1 FROM BUSCA_SUFIXOS T
                           WHERE T.TABELA = ''V'' AND T.SUFIXO = LEFT(TRIM(LEADING FROM :NOME), 20)
                           AND T.NOME = :NOME AND CHAR_LENGTH(T.NOME) = CHAR_LENGTH(:NOME))) THEN
                EXECUTE PROCEDURE BUSCA_TRECHOS_GRAVAR(''V'', 0, :NOME, 1);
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
END';
    IN AUTONOMOUS TRANSACTION DO
        EXECUTE STATEMENT '
CREATE OR ALTER TRIGGER TG_CLIENTES_BUSCA FOR CLIENTES ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
BEGIN
    IF (UPDATING AND OLD.CDCONTROLE = NEW.CDCONTROLE AND OLD.NOME IS NOT DISTINCT FROM NEW.NOME
        AND CHAR_LENGTH(OLD.NOME) IS NOT DISTINCT FROM CHAR_LENGTH(NEW.NOME)) THEN EXIT;
    IF (NOT INSERTING) THEN
        INSERT INTO BUSCA_PENDENTES (TABELA, CHAVE, NOME_ANTIGO) VALUES (''C'', OLD.CDCONTROLE, OLD.NOME);
    IF (INSERTING OR (UPDATING AND NEW.CDCONTROLE IS DISTINCT FROM OLD.CDCONTROLE)) THEN
        INSERT INTO BUSCA_PENDENTES (TABELA, CHAVE, NOME_ANTIGO) VALUES (''C'', NEW.CDCONTROLE, NULL);
END';
    IN AUTONOMOUS TRANSACTION DO
        EXECUTE STATEMENT '
CREATE OR ALTER TRIGGER TG_FORNECEDOR_BUSCA FOR FORNECEDOR ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
BEGIN
    IF (UPDATING AND OLD.CDCONTROLE = NEW.CDCONTROLE AND OLD.RAZAOSOCIAL IS NOT DISTINCT FROM NEW.RAZAOSOCIAL
        AND CHAR_LENGTH(OLD.RAZAOSOCIAL) IS NOT DISTINCT FROM CHAR_LENGTH(NEW.RAZAOSOCIAL)) THEN EXIT;
    IF (NOT INSERTING) THEN
        INSERT INTO BUSCA_PENDENTES (TABELA, CHAVE, NOME_ANTIGO) VALUES (''F'', OLD.CDCONTROLE, OLD.RAZAOSOCIAL);
    IF (INSERTING OR (UPDATING AND NEW.CDCONTROLE IS DISTINCT FROM OLD.CDCONTROLE)) THEN
        INSERT INTO BUSCA_PENDENTES (TABELA, CHAVE, NOME_ANTIGO) VALUES (''F'', NEW.CDCONTROLE, NULL);
END';
END^

-- Num servidor, o papel do programa já pode gravar na fila e passá-la: sem isso, até alguém rodar de
-- novo tools/preparar_servidor.sh, a gravação de um cliente pararia no gatilho. Quem migra sem
-- direito de dar direitos deixa para o preparar_servidor.sh.
EXECUTE BLOCK AS
BEGIN
    -- numa autônoma, como a tabela: a transação da migração não a vê
    IF (EXISTS(SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'OSVENDAS_PROGRAMA')) THEN
        IN AUTONOMOUS TRANSACTION DO
        BEGIN
            EXECUTE STATEMENT 'GRANT SELECT, INSERT, UPDATE, DELETE ON BUSCA_PENDENTES TO ROLE OSVENDAS_PROGRAMA';
            EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE BUSCA_PENDENTES_GRAVAR TO ROLE OSVENDAS_PROGRAMA';
        END
    WHEN ANY DO
        EXIT;
END^

SET TERM ; ^
