#!/usr/bin/env bash
# Atalho do menu e ícones (tools/instalar_atalho.sh): o arquivo passa no desktop-file-validate, aponta
# para o executável compilado, o lançador do ambiente (gtk-launch) abre o programa na pasta dele
# (também numa pasta com espaço e caracteres reservados), rodar de novo atualiza e --remover tira tudo.
set -euo pipefail
RAIZ="$1"; BUILD="$2"
TMP="$(mktemp -d)"; trap 'rm -rf "$TMP"' EXIT
export XDG_DATA_HOME="$TMP/dados"
ATALHO="$XDG_DATA_HOME/applications/osvendas.desktop"
falha() { echo "FALHA: $*" >&2; exit 1; }

# Valor de uma chave do grupo [Desktop Entry], sem o escape geral (\\ -> \).
chave() {
    local v
    v="$(sed -n "s/^$1=//p" "$ATALHO" | head -1)"
    printf '%s' "${v//\\\\/\\}"
}
# Primeiro argumento da linha Exec, como o lançador o entende (aspas e \" \` \$ \\ dentro delas).
programa_do_exec() {
    local e r="" i c
    e="$(chave Exec)"
    e="${e#env }" # caminho com %: o atalho passa pelo env
    if [ "${e:0:1}" != '"' ]; then printf '%s' "${e%% *}"; return; fi
    for ((i = 1; i < ${#e}; i++)); do
        c="${e:i:1}"
        if [ "$c" = '\' ]; then i=$((i + 1)); r+="${e:i:1}"; continue; fi
        [ "$c" = '"' ] && break
        r+="$c"
    done
    printf '%s' "${r//%%/%}"
}
lado_png() { # largura gravada no cabeçalho IHDR do PNG
    od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}'
}

# 1. O modelo do repositório já é um atalho válido.
desktop-file-validate "$RAIZ/resources/osvendas.desktop" || falha "modelo inválido"

# 2. Instalado a partir da pasta de compilação: válido, no Office, executável que existe, ícones.
"$RAIZ/tools/instalar_atalho.sh" "$BUILD" >/dev/null
SAIDA="$(desktop-file-validate "$ATALHO" 2>&1)" || falha "desktop-file-validate: $SAIDA"
[ -z "$SAIDA" ] || falha "avisos do desktop-file-validate: $SAIDA"
grep -q '^Categories=.*\bOffice;' "$ATALHO" || falha "sem a categoria Office"
PROGRAMA="$(programa_do_exec)"
[ "$PROGRAMA" = "$(cd "$BUILD" && pwd)/osvendas" ] || falha "Exec aponta para '$PROGRAMA'"
[ -x "$PROGRAMA" ] || falha "$PROGRAMA não é executável"
[ "$(chave Path)" = "$(cd "$BUILD" && pwd)" ] || falha "Path '$(chave Path)'"
[ "$(chave Icon)" = osvendas ] || falha "Icon '$(chave Icon)'"
for t in 16 22 24 32 48 64 128 256; do
    png="$XDG_DATA_HOME/icons/hicolor/${t}x${t}/apps/osvendas.png"
    [ -f "$png" ] || falha "falta o ícone de $t px"
    [ "$(lado_png "$png")" = "$t" ] || falha "ícone de $t px tem $(lado_png "$png") px"
done
[ -f "$XDG_DATA_HOME/icons/hicolor/scalable/apps/osvendas.svg" ] || falha "falta o ícone SVG"

# 3. O lançador do ambiente abre o programa na pasta dele. Um programa de mentira no lugar do de
#    verdade anota a pasta em que foi aberto; pastas com caracteres que o Exec precisa citar.
lancar_em() {
    local pasta="$1" anotado="$TMP/anotado"
    mkdir -p "$pasta"
    printf '#!/bin/sh\npwd > "%s"\n' "$anotado" > "$pasta/osvendas"
    chmod +x "$pasta/osvendas"
    rm -f "$anotado"
    "$RAIZ/tools/instalar_atalho.sh" "$pasta" >/dev/null # rodar de novo atualiza o atalho
    SAIDA="$(desktop-file-validate "$ATALHO" 2>&1)" || falha "desktop-file-validate em '$pasta': $SAIDA"
    [ "$(programa_do_exec)" = "$pasta/osvendas" ] || falha "Exec de '$pasta' lido como '$(programa_do_exec)'"
    xvfb-run -a gtk-launch osvendas >/dev/null 2>&1 || falha "gtk-launch falhou para '$pasta'"
    for _ in $(seq 100); do [ -s "$anotado" ] && break; sleep 0.1; done
    [ -s "$anotado" ] || falha "o lançador não abriu o programa de '$pasta'"
    [ "$(cat "$anotado")" = "$pasta" ] || falha "abriu em '$(cat "$anotado")', e não em '$pasta'"
}
lancar_em "$TMP/loja"
lancar_em "$TMP/Meus programas/OS e vendas (loja 1)"
lancar_em "$TMP/pasta \$HOME 100% \"aspas\" \`crase\` \\barra"

# 4. Remover tira o atalho e os ícones.
"$RAIZ/tools/instalar_atalho.sh" --remover >/dev/null
[ ! -e "$ATALHO" ] || falha "o atalho ficou"
[ -z "$(find "$XDG_DATA_HOME/icons" -name 'osvendas.*')" ] || falha "ícones ficaram"
echo "atalho ok"
