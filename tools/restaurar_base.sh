#!/usr/bin/env bash
# Restaura uma cópia de segurança numa base NOVA e confere a base restaurada.
#   tools/restaurar_base.sh <arquivo.fbk> <nova/BASE.FDB>
# Nunca sobrescreve uma base existente; cria a pasta da base nova. Base local: pelo motor embutido,
# com as regras do programa. Servidor ("host:/caminho"): pelo gbak do servidor, com ISC_PASSWORD.
# Ao fim, valida a base e lista as linhas por tabela. Falhas em português, código 1.
set -euo pipefail
[ $# -eq 2 ] || { echo "uso: $0 <arquivo.fbk> <nova/BASE.FDB>" >&2; exit 2; }
RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ORIGEM="$1"
NOVA="$2"
[ -f "$ORIGEM" ] || { echo "restaurar: o arquivo de backup $ORIGEM não existe" >&2; exit 1; }
if [ "$(id -u)" != 0 ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
    export FIREBIRD_LOCK="/tmp/osvendas-fb-$(id -u)"
    mkdir -p "$FIREBIRD_LOCK"
fi
AUT=(-user "${ISC_USER:-SYSDBA}")
[ -n "${ISC_PASSWORD:-}" ] && AUT+=(-password "$ISC_PASSWORD")
case "$NOVA" in
    *:*)
        SAIDA="$(gbak -c "${AUT[@]}" "$ORIGEM" "$NOVA" 2>&1)" || {
            if echo "$SAIDA" | grep -q -i "already exists\|database .* exists"; then
                echo "restaurar: a base $NOVA já existe; a restauração nunca sobrescreve uma base" >&2
            else
                echo "restaurar: a restauração de $ORIGEM no servidor falhou:" >&2
                echo "$SAIDA" >&2
            fi
            exit 1
        }
        ;;
    *)
        FERRAMENTAS="${OSV_BUILD:-$RAIZ/build}/osv_ferramentas"
        [ -x "$FERRAMENTAS" ] || { echo "restaurar: compile antes (tools/compilar.sh): falta $FERRAMENTAS" >&2; exit 1; }
        "$FERRAMENTAS" restaurar "$ORIGEM" "$NOVA"
        ;;
esac
# validação completa: páginas, índices e registros
SAIDA="$(gfix -v -full -n "${AUT[@]}" "$NOVA" 2>&1 || true)"
if [ -n "$SAIDA" ]; then
    echo "restaurar: a validação encontrou problemas:" >&2
    echo "$SAIDA" >&2
    exit 1
fi
"$RAIZ/tools/contar_linhas.sh" "$NOVA"
