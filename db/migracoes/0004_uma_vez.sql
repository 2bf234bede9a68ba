/* Chave única de cada ação do usuário que grava, para saber depois de uma queda da conexão
   durante o commit se a ação foi gravada. */
CREATE TABLE ACOES_GRAVADAS (
    CHAVE       VARCHAR(36) NOT NULL,
    GRAVADA_EM  TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_ACOES_GRAVADAS PRIMARY KEY (CHAVE)
);
COMMIT;
