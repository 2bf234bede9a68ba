/* Versão 5 -> 6: a tabela dos backups feitos pelo programa (um diário por dia, o manual à parte),
   de onde a barra de status lê o último verificado e o login avisa quando param. */

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'BACKUPS')) THEN
    BEGIN
        EXECUTE STATEMENT
            'CREATE TABLE BACKUPS (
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
                CONSTRAINT CK_BACKUPS_SITUACAO CHECK (SITUACAO IN (''A'', ''V'', ''F'')))';
        EXECUTE STATEMENT 'CREATE SEQUENCE GEN_BACKUPS';
        EXECUTE STATEMENT 'CREATE DESCENDING INDEX IDX_BACKUPS_FIM ON BACKUPS (FIM)';
        EXECUTE STATEMENT 'CREATE DESCENDING INDEX IDX_BACKUPS_INICIO ON BACKUPS (INICIO)';
        EXECUTE STATEMENT
            'CREATE TRIGGER TG_BACKUPS_CHAVE FOR BACKUPS ACTIVE BEFORE INSERT POSITION 0 AS
             BEGIN
                 IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_BACKUPS;
             END';
    END
END^

SET TERM ; ^
