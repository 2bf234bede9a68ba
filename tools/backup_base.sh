#!/usr/bin/env bash
# Backup verificado da base configurada (motor embutido ou servidor), com as regras do programa:
# o arquivo só conta depois de restaurado numa base temporária e com as linhas conferidas; ficam os
# 30 últimos verificados e os mais velhos só saem depois de um novo verificado; uma falha não apaga
# nada e sai com código 1 (a mensagem vai para o stderr: o cron manda por e-mail).
#   tools/backup_base.sh [pasta_destino] [caminho_da_base] [pasta_da_copia]
# Sem caminho, lê StrCon do Config.ini ao lado do executável (build/Config.ini).
# Servidor ("host:/caminho"): usuário e senha em ISC_USER/ISC_PASSWORD (o SYSDBA, ou o usuário do
# backup com OSV_PAPEL=RDB\$ADMIN).
set -euo pipefail
RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PASTA_BUILD="${OSV_BUILD:-$RAIZ/build}"
BASE="${2:-}"
if [ -z "$BASE" ]; then
    CONFIG="$PASTA_BUILD/Config.ini"
    [ -f "$CONFIG" ] || { echo "backup: $CONFIG não encontrado" >&2; exit 1; }
    BASE="$(tr -d '\r' < "$CONFIG" | sed -n 's/^[[:space:]]*StrCon[[:space:]]*=[[:space:]]*//Ip' | head -1)"
fi
[ -n "$BASE" ] || { echo "backup: caminho da base vazio" >&2; exit 1; }
case "$BASE" in
    /*) PADRAO="$(dirname "$BASE")/backups" ;;
    *) PADRAO="${XDG_DATA_HOME:-$HOME/.local/share}/osvendas/backups" ;;
esac
DESTINO="${1:-$PADRAO}"
FERRAMENTAS="$PASTA_BUILD/osv_ferramentas"
[ -x "$FERRAMENTAS" ] || { echo "backup: compile antes (tools/compilar.sh): falta $FERRAMENTAS" >&2; exit 1; }
[ -n "${ISC_USER:-}" ] || export ISC_USER=SYSDBA
ARQUIVO="$("$FERRAMENTAS" backup "$DESTINO" "$BASE" ${3:+"$3"})"
# a cópia está completa; aproveita a hora quieta para o otimizador conhecer os dados de hoje
"$RAIZ/tools/atualizar_estatisticas.sh" "$BASE" >&2 || echo "backup: as estatísticas dos índices não foram atualizadas" >&2
echo "$ARQUIVO"
