/* Versão 11 -> 12: num servidor, o papel do programa ganha o procedimento da lista de vendas pelo
   nome (criado em 0011, só existe para outra transação depois que aquela migração termina). */

SET TERM ^ ;

-- como em 0010: quem migra sem direito de dar direitos deixa para o preparar_servidor.sh
EXECUTE BLOCK AS
BEGIN
    IF (EXISTS(SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'OSVENDAS_PROGRAMA')) THEN
        EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE VENDAS_POR_CLIENTE TO ROLE OSVENDAS_PROGRAMA';
    WHEN ANY DO
        EXIT;
END^

SET TERM ; ^
