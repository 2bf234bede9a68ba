/* Versão 6 -> 7: a chave da ação do usuário passa a ir no próprio comando que grava a linha da
   ação (coluna CHAVE_ACAO), e um gatilho de cada tabela a grava em ACOES_GRAVADAS: a gravação não
   paga mais um comando pela rede só para a chave. A coluna fica sempre nula.
   O Firebird não compila um gatilho sobre uma coluna criada na mesma transação: cada passo roda
   numa transação autônoma e confere antes, para que rodar de novo não repita nada. */

SET TERM ^ ;

EXECUTE BLOCK AS
DECLARE TABELA VARCHAR(63);
BEGIN
    FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
        WHERE RDB$RELATION_NAME IN ('ORDEM_SERVICO', 'ENTRADA_ESTOQUE', 'VENDA', 'RECEBER', 'PEDIDO_DE_COMPRA')
        INTO :TABELA DO
    BEGIN
        IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS
                       WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = 'CHAVE_ACAO')) THEN
            IN AUTONOMOUS TRANSACTION DO
                EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD CHAVE_ACAO VARCHAR(36)';
        IN AUTONOMOUS TRANSACTION DO
            EXECUTE STATEMENT 'CREATE OR ALTER TRIGGER TG_' || TABELA || '_ACAO FOR ' || TABELA ||
                ' ACTIVE BEFORE INSERT OR UPDATE POSITION 30 AS
BEGIN
    IF (NEW.CHAVE_ACAO IS NOT NULL) THEN
    BEGIN
        INSERT INTO ACOES_GRAVADAS (CHAVE) VALUES (NEW.CHAVE_ACAO);
        NEW.CHAVE_ACAO = NULL;
    END
END';
    END
END^

SET TERM ; ^
