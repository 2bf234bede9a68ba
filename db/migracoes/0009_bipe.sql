/* Versão 8 -> 9: o bipe do código de barras numa chamada só (VENDA_BIPE). */

SET TERM ^ ;

-- O bipe de um código de barras na tela de venda, numa chamada só (numa rede lenta cada comando
-- custa uma ida e volta): acha o produto, grava uma linha com o preço de venda na venda aberta desta
-- estação e devolve as linhas dela (as de Qry_Itens_Venda: ITENS_VENDA com ESTOQUE) e o total.
-- SITUACAO 0: código não achado; 2: o número aberto desta estação não serve ou o seguinte ao maior
-- é de outra estação (o programa faz a reserva completa e chama de novo, com o NUMERO que
-- reservou); nesses dois, nada é gravado e volta uma linha só. 1: linha gravada. O número aberto serve nas mesmas condições em que
-- o programa o reaproveita (dm_NumerosReservados.cpp).
CREATE OR ALTER PROCEDURE VENDA_BIPE (CODBARRA TYPE OF COLUMN ESTOQUE.CODBARRA,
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
