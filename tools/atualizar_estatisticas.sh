#!/usr/bin/env bash
# Recalcula a seletividade de todos os índices da base.
#   tools/atualizar_estatisticas.sh <caminho_da_base>      (servidor: "host:/caminho", senha em ISC_PASSWORD)
# O Firebird só calcula a seletividade quando o índice é criado (numa base nova, com as tabelas
# vazias) e numa restauração; com os números zerados o otimizador escolhe mal a ordem das junções
# quando a loja já tem muitos dados. O backup diário chama este comando depois de copiar a base.
set -euo pipefail
[ $# -eq 1 ] || { echo "uso: $0 <caminho_da_base>" >&2; exit 2; }
BASE="$1"
if [ "$(id -u)" != 0 ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
    export FIREBIRD_LOCK="/tmp/osvendas-fb-$(id -u)"
    mkdir -p "$FIREBIRD_LOCK"
fi
AUT=(-user SYSDBA)
[ -n "${ISC_PASSWORD:-}" ] && AUT+=(-password "$ISC_PASSWORD")
isql-fb -q -bail "${AUT[@]}" "$BASE" <<'SQL'
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE NOME VARCHAR(63);
BEGIN
    FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :NOME DO
        EXECUTE STATEMENT 'SET STATISTICS INDEX "' || NOME || '"';
END^
SET TERM ; ^
COMMIT;
SQL
