/* Versão 2 -> 3: histórico do aparelho pelo IMEI, garantia, PIX da loja e modelos das mensagens
   do WhatsApp.
   - EMPRESA ganha a garantia em dias (nula conta como 30) e a chave, o nome e a cidade do PIX;
   - MENSAGENS_WHATSAPP guarda os textos que a loja mudou (sem linha: o texto padrão);
   - SO_ALGARISMOS e o índice da expressão SO_ALGARISMOS(IMEI): as OS que já existem entram no
     índice quando ele é criado, sem coluna nova a preencher (a migração roda numa transação só,
     e o Firebird não grava numa coluna criada na mesma transação). */

ALTER TABLE EMPRESA ADD DIAS_GARANTIA INTEGER DEFAULT 30;
ALTER TABLE EMPRESA ADD PIX_CHAVE VARCHAR(77);
ALTER TABLE EMPRESA ADD PIX_NOME VARCHAR(25);
ALTER TABLE EMPRESA ADD PIX_CIDADE VARCHAR(15);

CREATE TABLE MENSAGENS_WHATSAPP (
    SITUACAO    VARCHAR(20) NOT NULL,
    TEXTO       VARCHAR(1000),
    CONSTRAINT PK_MENSAGENS_WHATSAPP PRIMARY KEY (SITUACAO)
);

SET TERM ^ ;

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

SET TERM ; ^

CREATE INDEX IDX_ORDEM_SERVICO_IMEI_DIGITOS ON ORDEM_SERVICO COMPUTED BY (SO_ALGARISMOS(IMEI));
