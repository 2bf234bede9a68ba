#!/bin/bash
# Roda as medições de desempenho e imprime a tabela.
#   bench/rodar.sh [--escala 0.1|1.0|ambas] [opções do Google Benchmark, ex.: --benchmark_filter=Lista]
# Compila o que falta, gera as bases (bench/gerar_base.sh) quando não existem ou quando o esquema
# ou o gerador mudaram, e mede sobre uma cópia nova da base a cada rodada (as medições gravam).
# A tabela com as escalas lado a lado fica também em build/bench/tabela.md.
set -euo pipefail

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PASTA="${OSV_BUILD:-$RAIZ/build}"
ESCALAS=(0.1 1.0)
EXTRAS=()
while [ $# -gt 0 ]; do
    case "$1" in
        --escala)
            case "${2:-}" in
                ambas) ESCALAS=(0.1 1.0) ;;
                [0-9]*) ESCALAS=("$2") ;;
                *) echo "uso: $0 [--escala 0.1|1.0|ambas] [opções do Google Benchmark]" >&2; exit 2 ;;
            esac
            shift 2 ;;
        *) EXTRAS+=("$1"); shift ;;
    esac
done

mkdir -p "$PASTA/bench"
if ! "$RAIZ/tools/compilar.sh" >"$PASTA/bench/compilacao.log" 2>&1; then
    tail -40 "$PASTA/bench/compilacao.log" >&2
    echo "rodar: a compilação falhou (saída inteira em $PASTA/bench/compilacao.log)" >&2
    exit 1
fi
BENCH="$PASTA/bench/bench_osvendas"
[ -x "$BENCH" ] || { echo "rodar: $BENCH não foi compilado (falta libbenchmark-dev?)" >&2; exit 1; }

export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="/tmp/osvendas-xdg-$(id -u)"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi

# A base é refeita quando muda qualquer arquivo de que ela depende.
carimbo() {
    cat "$RAIZ/db/schema.sql" "$RAIZ"/db/seed/*.sql "$RAIZ/tools/criar_base.sh" \
        "$RAIZ/bench/gerar_base.sh" "$RAIZ/bench/gerar_base.sql" "$RAIZ/bench/gerar_fim.sql" | sha256sum | cut -d' ' -f1
}

JUNTAR=()
for escala in "${ESCALAS[@]}"; do
    pasta="$PASTA/bench/base_$escala"
    if [ ! -f "$pasta/BASE.FDB" ] || [ "$(cat "$pasta/CARIMBO" 2>/dev/null)" != "$(carimbo)" ]; then
        rm -f "$pasta/BASE.FDB" "$pasta/CARIMBO"
        "$RAIZ/bench/gerar_base.sh" --escala "$escala" --saida "$pasta/BASE.FDB"
        carimbo >"$pasta/CARIMBO"
    fi
    cp "$pasta/BASE.FDB" "$pasta/TRABALHO.FDB"
    chmod 600 "$pasta/TRABALHO.FDB"
    echo
    echo "== Escala $escala ($(date '+%d/%m/%Y %H:%M'), carga: $(cut -d' ' -f1-3 /proc/loadavg))"
    "$BENCH" --base "$pasta/TRABALHO.FDB" --escala "$escala" --programa "$PASTA/osvendas" \
        --tsv "$PASTA/bench/resultado_$escala.tsv" "${EXTRAS[@]}"
    rm -f "$pasta/TRABALHO.FDB"
    JUNTAR+=("$escala=$PASTA/bench/resultado_$escala.tsv")
done

{
    echo "Máquina: $(LC_ALL=C lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) núcleos," \
         "$(LC_ALL=C free -g | awk '/^Mem:/ {print $2}') GB de memória; carga no fim: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    "$BENCH" --juntar "${JUNTAR[@]}"
} | tee "$PASTA/bench/tabela.md"
