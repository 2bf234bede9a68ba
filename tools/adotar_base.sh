#!/usr/bin/env bash
# Traz uma base de fora (tabelas e colunas que o programa usa, de outro sistema ou de um Firebird
# 2.5/3) para uma base NOVA no esquema do programa, sem mexer nas linhas que ela já tem.
#   tools/adotar_base.sh ORIGEM DESTINO
# ORIGEM: cópia .fbk (gbak do Firebird 2.5 ou 3) ou arquivo .FDB do Firebird 3. DESTINO: arquivo novo.
# Mostra o que falta (e não adota) quando faltam tabelas ou colunas; no fim, as linhas de cada
# tabela antes e depois e a conferência dos valores que a base fornece.
set -euo pipefail
[ $# -eq 2 ] || { echo "uso: $0 ORIGEM DESTINO" >&2; exit 2; }
RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ORIGEM="$1"
DESTINO="$2"
ADOTAR="${OSV_ADOTAR:-${OSV_BUILD:-$RAIZ/build}/tools/adotar/osv_adotar_base}"
[ -f "$ORIGEM" ] || { echo "adotar: $ORIGEM não existe" >&2; exit 1; }
[ -e "$DESTINO" ] && { echo "adotar: $DESTINO já existe; não vou sobrescrever" >&2; exit 1; }
[ -x "$ADOTAR" ] || { echo "adotar: $ADOTAR não encontrado (compile com tools/compilar.sh)" >&2; exit 1; }
case "$DESTINO" in /*) ;; *) DESTINO="$PWD/$DESTINO" ;; esac
if [ "$(id -u)" != 0 ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
    export FIREBIRD_LOCK="/tmp/osvendas-fb-$(id -u)"
    mkdir -p "$FIREBIRD_LOCK"
fi
AUT=(-user SYSDBA)
[ -n "${ISC_PASSWORD:-}" ] && AUT+=(-password "$ISC_PASSWORD")

TEMP="$(mktemp -d)"
OK=0
terminar() {
    # adoção pela metade não fica para trás
    [ "$OK" = 1 ] || rm -f "$DESTINO"
    rm -rf "$TEMP"
}
trap terminar EXIT
umask 077

case "${ORIGEM,,}" in
    *.fbk) COPIA="$ORIGEM" ;;
    *)
        # o .FDB passa por uma cópia: o original não é aberto para escrita
        COPIA="$TEMP/origem.fbk"
        if ! gbak -b -g "${AUT[@]}" "$ORIGEM" "$COPIA" 2>"$TEMP/erro"; then
            cat "$TEMP/erro" >&2
            if grep -qi "unsupported on-disk structure" "$TEMP/erro"; then
                echo "adotar: $ORIGEM é de um Firebird mais antigo; faça a cópia .fbk com o gbak da versão dele e traga a cópia" >&2
            fi
            exit 1
        fi
        ;;
esac
echo "Restaurando $ORIGEM em $DESTINO"
gbak -c "${AUT[@]}" "$COPIA" "$DESTINO"
chmod 600 "$DESTINO"

# base de referência: o esquema de hoje, como uma base nova
"$RAIZ/tools/criar_base.sh" "$TEMP/REFERENCIA.FDB" >/dev/null

set +e
"$ADOTAR" "$DESTINO" "$TEMP/REFERENCIA.FDB" "$RAIZ/db/schema.sql" "$RAIZ/db/adocao/colunas_exigidas.txt"
RC=$?
set -e
[ "$RC" = 0 ] || exit "$RC"
"$RAIZ/tools/atualizar_estatisticas.sh" "$DESTINO" >/dev/null 2>&1 || echo "adotar: as estatísticas dos índices não foram atualizadas" >&2
OK=1
