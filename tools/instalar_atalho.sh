#!/usr/bin/env bash
# Põe o programa no menu do ambiente gráfico do usuário que roda o script (sem root):
#   ~/.local/share/applications/osvendas.desktop      o atalho, que abre o executável na pasta dele
#   ~/.local/share/icons/hicolor/NxN/apps/osvendas.png o ícone, de 16 a 256 px (e o SVG em scalable)
# Uso: instalar_atalho.sh PASTA_DO_EXECUTAVEL   instala ou atualiza (rodar de novo troca tudo)
#      instalar_atalho.sh --remover             tira o atalho e os ícones
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
DADOS="${XDG_DATA_HOME:-$HOME/.local/share}"
APLICACOES="$DADOS/applications"
ICONES="$DADOS/icons/hicolor"
TAMANHOS=(16 22 24 32 48 64 128 256)

atualizar_caches() {
    # o menu e o tema leem de novo; sem as ferramentas, o ambiente percebe sozinho na próxima sessão
    command -v update-desktop-database >/dev/null && update-desktop-database -q "$APLICACOES" 2>/dev/null || true
    touch "$ICONES" 2>/dev/null || true
    # um cache antigo esconderia o ícone novo; só se refaz o que já existe
    if [ -f "$ICONES/icon-theme.cache" ] && command -v gtk-update-icon-cache >/dev/null; then
        gtk-update-icon-cache -q -f -t "$ICONES" 2>/dev/null || true
    fi
}

if [ "${1:-}" = "--remover" ]; then
    rm -f "$APLICACOES/osvendas.desktop" "$ICONES/scalable/apps/osvendas.svg"
    for t in "${TAMANHOS[@]}"; do rm -f "$ICONES/${t}x${t}/apps/osvendas.png"; done
    atualizar_caches
    echo "Atalho e ícones do programa removidos"
    exit 0
fi

[ $# -eq 1 ] || { echo "uso: $0 PASTA_DO_EXECUTAVEL | --remover" >&2; exit 2; }
PASTA="$(cd "$1" && pwd)"
PROGRAMA="$PASTA/osvendas"
[ -x "$PROGRAMA" ] || { echo "instalar_atalho.sh: $PROGRAMA não existe (compile antes)" >&2; exit 1; }

# Texto de um arquivo .desktop: a barra invertida se escreve dobrada.
texto_desktop() {
    local t="$1"
    printf '%s' "${t//\\/\\\\}"
}
# Argumento da linha Exec: entre aspas quando tem caractere reservado, com \ " ` $ escapados
# dentro delas; % vira %% (senão seria um código de campo).
argumento_exec() {
    local a="${1//%/%%}"
    if [[ "$a" =~ [[:space:]\"\'\\\<\>~\|\&\;\$\*\?\#\(\)\`] ]]; then
        a="${a//\\/\\\\}"
        a="${a//\"/\\\"}"
        a="${a//\`/\\\`}"
        a="${a//\$/\\\$}"
        a="\"$a\""
    fi
    texto_desktop "$a"
}

mkdir -p "$APLICACOES"
for t in "${TAMANHOS[@]}"; do
    mkdir -p "$ICONES/${t}x${t}/apps"
    install -m 0644 "$RAIZ/resources/icones/hicolor/${t}x${t}/osvendas.png" "$ICONES/${t}x${t}/apps/osvendas.png"
done
mkdir -p "$ICONES/scalable/apps"
install -m 0644 "$RAIZ/resources/osvendas.svg" "$ICONES/scalable/apps/osvendas.svg"

# o modelo do repositório com o caminho deste executável; grava num temporário e troca de uma vez
TEMP="$(mktemp "$APLICACOES/.osvendas.XXXXXX")"
trap 'rm -f "$TEMP"' EXIT
{
    grep -v -E '^(Exec|TryExec|Path)=' "$RAIZ/resources/osvendas.desktop"
    printf 'TryExec=%s\n' "$(texto_desktop "$PROGRAMA")"
    # com % no caminho, o lançador do GLib procura o programa antes de trocar %% por % e não o acha:
    # o env é achado, e recebe o caminho já trocado
    if [[ "$PROGRAMA" == *%* ]]; then
        printf 'Exec=env %s\n' "$(argumento_exec "$PROGRAMA")"
    else
        printf 'Exec=%s\n' "$(argumento_exec "$PROGRAMA")"
    fi
    printf 'Path=%s\n' "$(texto_desktop "$PASTA")"
} > "$TEMP"
chmod 0644 "$TEMP"
mv -f "$TEMP" "$APLICACOES/osvendas.desktop"
trap - EXIT
atualizar_caches
echo "Atalho do programa no menu: $APLICACOES/osvendas.desktop"
