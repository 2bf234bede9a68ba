/* Versão 3 -> 4: a chave única de cada ação do usuário que grava (salvar OS, venda, quitação,
   entrada de estoque, pedido de compra), gravada na mesma transação da ação, para saber depois de
   uma queda da conexão durante o commit se a ação foi gravada. */

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ACOES_GRAVADAS')) THEN
        EXECUTE STATEMENT
            'CREATE TABLE ACOES_GRAVADAS (
                CHAVE       VARCHAR(36) NOT NULL,
                GRAVADA_EM  TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
                CONSTRAINT PK_ACOES_GRAVADAS PRIMARY KEY (CHAVE)
            )';
END^

SET TERM ; ^
