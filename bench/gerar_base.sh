#!/bin/bash
# Gera a base de uma loja com dez anos de uso para as medições de desempenho.
#   bench/gerar_base.sh [--escala 1.0] [--saida caminho/BASE.FDB] [--so-clientes]
# Escala 1.0: 100 000 clientes, 20 000 produtos, 200 000 OS (600 000 linhas), 300 000 vendas
# (900 000 linhas), datas de 01/12/2016 a 30/11/2026. A mesma escala gera sempre a mesma base.
# A base parte do esquema do programa (tools/criar_base.sh) e os dados entram com os gatilhos
# ligados, na ordem em que o programa grava; no fim a geração confere a consistência.
# --so-clientes: só os clientes (a busca pelo nome medida com 1 000 000 de clientes na escala 10,
# sem esperar as OS e as vendas).
set -euo pipefail

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ESCALA="1.0"
SAIDA=""
SO_CLIENTES=0
while [ $# -gt 0 ]; do
    case "$1" in
        --escala) ESCALA="$2"; shift 2 ;;
        --saida) SAIDA="$2"; shift 2 ;;
        --so-clientes) SO_CLIENTES=1; shift ;;
        *) echo "uso: $0 [--escala 0.1|1.0] [--saida caminho/BASE.FDB] [--so-clientes]" >&2; exit 2 ;;
    esac
done
[[ "$ESCALA" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "gerar_base: escala inválida: $ESCALA" >&2; exit 2; }
[ -n "$SAIDA" ] || SAIDA="$RAIZ/build/bench/base_$ESCALA/BASE.FDB"
case "$SAIDA" in /*) ;; *) SAIDA="$PWD/$SAIDA" ;; esac

quantos() { awk -v e="$ESCALA" -v n="$1" 'BEGIN { q = int(n * e + 0.5); print (q < 1 ? 1 : q) }'; }
NC=$(quantos 100000)
NP=$(quantos 20000)
NOS=$(quantos 200000)
NV=$(quantos 300000)

# o motor embutido precisa de uma pasta de travas gravável (a mesma do programa, fora do root)
if [ "$(id -u)" != 0 ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
    export FIREBIRD_LOCK="/tmp/osvendas-fb-$(id -u)"
    mkdir -p "$FIREBIRD_LOCK"
fi

TEMP="$SAIDA.gerando"
rm -f "$TEMP"
mkdir -p "$(dirname "$SAIDA")"
trap 'rm -f "$TEMP"' EXIT

inicio=$SECONDS
"$RAIZ/tools/criar_base.sh" "$TEMP" >/dev/null
# carga sem gravação forçada; a base final volta a ter, como a de uma loja
gfix -user SYSDBA -write async "$TEMP"

BASE_SQL="'${TEMP//\'/\'\'}'"
# Roda um trecho de SQL na base; qualquer erro aborta a geração.
rodar() {
    local etapa="$1" saida
    local t0=$SECONDS
    saida="$( { echo "CONNECT $BASE_SQL USER 'SYSDBA';"; cat; echo "COMMIT;"; } | isql-fb -q -bail -ch UTF8 2>&1)" || {
        echo "$saida" >&2
        echo "gerar_base: falhou em: $etapa" >&2
        exit 1
    }
    if grep -q -E 'Statement failed|SQLSTATE|Dynamic SQL Error' <<<"$saida"; then
        echo "$saida" >&2
        echo "gerar_base: falhou em: $etapa" >&2
        exit 1
    fi
    printf '  %-34s %4ds\n' "$etapa" $((SECONDS - t0))
    [ -z "${MOSTRAR:-}" ] || echo "$saida"
}

# Chamadas de um procedimento em blocos de 'passo', cada bloco na sua transação.
em_blocos() {
    local proc="$1" total="$2" passo="$3" de=1
    while [ "$de" -le "$total" ]; do
        local ate=$((de + passo - 1))
        [ "$ate" -le "$total" ] || ate=$total
        echo "EXECUTE PROCEDURE $proc($de, $ate);"
        echo "COMMIT;"
        de=$((ate + 1))
    done
}

# A fila da busca por trecho (os nomes que os gatilhos do cadastro deixam para o índice dos restos),
# como o programa a passa em segundo plano, em blocos de 10 000 nomes por transação.
passar_fila() {
    local vezes=$(($1 / 10000 + 2)) i
    for ((i = 0; i < vezes; i++)); do
        echo "SELECT FEITOS FROM BUSCA_PENDENTES_GRAVAR(10000);"
        echo "COMMIT;"
    done
}

echo "Gerando base de escala $ESCALA em $SAIDA"
echo "  $NC clientes, $NP produtos, $NOS OS, $NV vendas"

rodar "procedimentos e listas" <<EOF
CREATE TABLE BENCH_PARAMETROS (NC INTEGER, NP INTEGER, NOS INTEGER, NV INTEGER, DATA0 DATE, DIAS INTEGER);
COMMIT;
INSERT INTO BENCH_PARAMETROS VALUES ($NC, $NP, $NOS, $NV, DATE '2016-12-01', 3652);
COMMIT;
INPUT '$RAIZ/bench/gerar_base.sql';
EOF
rodar "clientes" < <(em_blocos BENCH_CLIENTES "$NC" 10000)
rodar "busca dos clientes" < <(passar_fila "$NC")
if [ "$SO_CLIENTES" = 1 ]; then
    rodar "estatísticas" <<<"SET STATISTICS INDEX IDX_CLIENTES_NOME; SET STATISTICS INDEX IDX_BUSCA_SUFIXOS;"
else
rodar "empresa, fornecedores, produtos" <<EOF
EXECUTE PROCEDURE BENCH_CADASTROS;
EXECUTE PROCEDURE BENCH_PRODUTOS($NP);
EOF
rodar "busca dos fornecedores" < <(passar_fila 0)
rodar "ordens de serviço" < <(em_blocos BENCH_ORDENS "$NOS" 10000)
rodar "linhas das vendas" < <(em_blocos BENCH_ITENS_VENDA "$NV" 20000)
rodar "entradas de estoque" <<<"EXECUTE PROCEDURE BENCH_ENTRADAS;"
rodar "vendas" < <(em_blocos BENCH_VENDAS "$NV" 20000)
rodar "busca das vendas" < <(passar_fila "$NV")
rodar "contas quitadas" <<<"EXECUTE PROCEDURE BENCH_QUITACOES;"
MOSTRAR=1 rodar "conferência e estatísticas" <<<"INPUT '$RAIZ/bench/gerar_fim.sql';"
fi

# limpeza das versões antigas deixadas pelos gatilhos de estoque; depois, gravação forçada
gfix -user SYSDBA -sweep "$TEMP"
gfix -user SYSDBA -write sync "$TEMP"
chmod 600 "$TEMP"
mv -f "$TEMP" "$SAIDA"
trap - EXIT
echo "Base gerada em $((SECONDS - inicio))s: $SAIDA ($(du -h "$SAIDA" | cut -f1))"
