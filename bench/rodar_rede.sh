#!/bin/bash
# O balcão por uma rede lenta: sobe o servidor Firebird dos testes (tools/servicos_teste/firebird.sh,
# 127.0.0.1:3051), copia a base gerada da escala pedida para uma cópia de trabalho e roda
# build/bench/bench_rede, que liga o programa ao servidor por um proxy com 0, 5 e 20 ms de atraso
# em cada sentido. Precisa de root (o servidor de teste) e das bases do bench/rodar.sh.
#   bench/rodar_rede.sh [--escala 1.0] [opções do bench_rede, ex.: --vezes 10]
set -euo pipefail

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PASTA="${OSV_BUILD:-$RAIZ/build}"
ESCALA=1.0
if [ "${1:-}" = "--escala" ]; then ESCALA="$2"; shift 2; fi
BASE="$PASTA/bench/base_$ESCALA/BASE.FDB"
[ -f "$BASE" ] || { echo "rodar_rede: falta $BASE (gere com bench/rodar.sh --escala $ESCALA)" >&2; exit 1; }
[ -x "$PASTA/bench/bench_rede" ] || { echo "rodar_rede: compile o alvo bench_rede" >&2; exit 1; }

PARAR="$("$RAIZ/tools/servicos_teste/firebird.sh" iniciar)"
TRABALHO="$PASTA/bench/base_$ESCALA/REDE.FDB"
cp "$BASE" "$TRABALHO"
# o servidor abre o arquivo pelo usuário dele
chmod 666 "$TRABALHO"
trap 'rm -f "$TRABALHO"; eval "$PARAR" >/dev/null 2>&1 || true' EXIT

export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 QT_QPA_PLATFORM=offscreen
echo "== Rede lenta, escala $ESCALA ($(date '+%d/%m/%Y %H:%M'), carga: $(cut -d' ' -f1-3 /proc/loadavg))"
"$PASTA/bench/bench_rede" --base "$TRABALHO" "$@" | tee "$PASTA/bench/tabela_rede.md"
