#!/usr/bin/env bash
# Prepara o servidor Firebird da loja. Roda como root no próprio servidor:
#   tools/preparar_servidor.sh <caminho/BASE.FDB> <endereço de escuta>[/porta] [--nova-senha]
# - cria a base no servidor, se ainda não existe (dona: o usuário firebird, modo 0600);
# - cria o usuário OSVENDAS com uma senha sorteada e o papel OSVENDAS_PROGRAMA com os direitos do
#   programa nas tabelas, visões, procedimentos, geradores e exceções da base (db/permissoes.sql);
# - cria o usuário OSVENDAS_BACKUP, administrador só desta base (o Firebird 3 só deixa o dono ou um
#   administrador da base fazer backup), para as estações que fazem o backup diário;
# - liga a criptografia da conexão (WireCrypt = Required) e escuta só no endereço dado;
# - mostra as linhas do Config.ini das estações.
# Rodar de novo (depois de atualizar o programa) dá os direitos aos objetos novos e mantém as
# senhas; --nova-senha sorteia senhas novas (e mostra as linhas novas).
# A senha do SYSDBA continua a que o pacote do Debian gerou (/etc/firebird/3.0/SYSDBA.password).
# Testes: OSV_FB_CONF (firebird.conf a editar), OSV_FB_SERVIDOR (servidor[/porta] para conectar),
# OSV_FB_REINICIAR=nao (não reinicia o serviço).
set -euo pipefail
RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

uso() { echo "uso: $0 <caminho/BASE.FDB> <endereço de escuta> [--nova-senha]" >&2; exit 2; }
BASE=""; ENDERECO=""; NOVA=0
for arg in "$@"; do
    case "$arg" in
        --nova-senha) NOVA=1 ;;
        -*) uso ;;
        *) if [ -z "$BASE" ]; then BASE="$arg"; elif [ -z "$ENDERECO" ]; then ENDERECO="$arg"; else uso; fi ;;
    esac
done
[ -n "$BASE" ] && [ -n "$ENDERECO" ] || uso
case "$BASE" in /*) ;; *) echo "preparar_servidor: o caminho da base precisa ser absoluto" >&2; exit 2 ;; esac
[[ "$ENDERECO" =~ ^[A-Za-z0-9.:-]+(/[0-9]+)?$ ]] || { echo "preparar_servidor: endereço inválido: $ENDERECO" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "preparar_servidor: rode como root no servidor" >&2; exit 1; }

CONF="${OSV_FB_CONF:-/etc/firebird/3.0/firebird.conf}"
SERVIDOR="${OSV_FB_SERVIDOR:-localhost}"
if [ -z "${ISC_PASSWORD:-}" ] && [ -r /etc/firebird/3.0/SYSDBA.password ]; then
    ISC_PASSWORD="$(sed -n 's/^ISC_PASSWORD=//p' /etc/firebird/3.0/SYSDBA.password | tr -d '"')"
fi
[ -n "${ISC_PASSWORD:-}" ] || { echo "preparar_servidor: senha do SYSDBA não encontrada (ISC_PASSWORD)" >&2; exit 1; }
export ISC_USER=SYSDBA ISC_PASSWORD
FERRAMENTAS="${OSV_BUILD:-$RAIZ/build}/osv_ferramentas"
[ -x "$FERRAMENTAS" ] || { echo "preparar_servidor: compile antes (tools/compilar.sh): falta $FERRAMENTAS" >&2; exit 1; }

SAIDA="$(mktemp)"; trap 'rm -f "$SAIDA"' EXIT
# a senha vai no texto SQL pela entrada padrão, nunca na linha de comando
isql() {
    isql-fb -q -bail -user SYSDBA -password "$ISC_PASSWORD" "$@" >"$SAIDA" 2>&1 || { cat "$SAIDA" >&2; return 1; }
    ! grep -q -E 'Statement failed|SQLSTATE|Dynamic SQL Error' "$SAIDA" || { cat "$SAIDA" >&2; return 1; }
}
sorteada() { head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 20; }
existe_usuario() {
    # a saída inteira primeiro: com pipefail, o grep -q que sai cedo faria o isql "falhar"
    local resposta
    resposta="$(isql-fb -q -user SYSDBA -password "$ISC_PASSWORD" "$SERVIDOR:$BASE" <<< \
        "SELECT 'EXISTE' FROM SEC\$USERS WHERE SEC\$USER_NAME = '$1';" 2>/dev/null || true)"
    [[ "$resposta" == *EXISTE* ]]
}

# 1. a base
if [ ! -e "$BASE" ]; then
    "$RAIZ/tools/criar_base.sh" "$SERVIDOR:$BASE" >&2
fi
if id firebird >/dev/null 2>&1; then
    chown firebird:firebird "$BASE"
fi
chmod 600 "$BASE"

# 2. o papel e os direitos (de novo a cada execução: objetos novos das migrações)
isql "$SERVIDOR:$BASE" -i "$RAIZ/db/permissoes.sql"

# 3. os usuários: o do programa (só o papel) e o do backup (administrador só desta base)
LINHAS=()
for USUARIO in OSVENDAS OSVENDAS_BACKUP; do
    if existe_usuario "$USUARIO" && [ "$NOVA" = 0 ]; then
        continue
    fi
    SENHA="$(sorteada)"
    [ ${#SENHA} -ge 16 ] || { echo "preparar_servidor: não consegui sortear a senha" >&2; exit 1; }
    isql "$SERVIDOR:$BASE" <<< "CREATE OR ALTER USER $USUARIO PASSWORD '$SENHA' USING PLUGIN Srp; COMMIT;"
    CIFRADA="$(printf '%s\n' "$SENHA" | "$FERRAMENTAS" cifrar)"
    LINHAS+=("$USUARIO" "$CIFRADA")
done
isql "$SERVIDOR:$BASE" <<< "GRANT OSVENDAS_PROGRAMA TO USER OSVENDAS; GRANT RDB\$ADMIN TO USER OSVENDAS_BACKUP; COMMIT;"

# 4. a conexão: criptografada e só no endereço da loja
ajustar() {
    local chave="$1" valor="$2"
    if grep -q -E "^[[:space:]]*$chave[[:space:]]*=" "$CONF"; then
        sed -i -E "s|^[[:space:]]*$chave[[:space:]]*=.*|$chave = $valor|" "$CONF"
    else
        printf '%s = %s\n' "$chave" "$valor" >> "$CONF"
    fi
}
ajustar WireCrypt Required
ajustar RemoteBindAddress "${ENDERECO%%/*}"
ajustar AuthServer Srp
if [ "${OSV_FB_REINICIAR:-sim}" != nao ]; then
    systemctl restart firebird3.0 2>/dev/null || service firebird3.0 restart
fi

# 5. as linhas do Config.ini
if [ ${#LINHAS[@]} -eq 0 ]; then
    echo "Direitos atualizados; as senhas continuam as de antes (--nova-senha sorteia outras)."
    exit 0
fi
echo "Linhas do Config.ini das estações (o arquivo deve ficar com modo 0600):"
echo "[CONEXAO]"
echo "StrCon=$ENDERECO:$BASE"
for ((i = 0; i < ${#LINHAS[@]}; i += 2)); do
    if [ "${LINHAS[i]}" = OSVENDAS ]; then
        echo "Usuario=OSVENDAS"
        echo "Senha=${LINHAS[i + 1]}"
        echo "Papel=OSVENDAS_PROGRAMA"
    fi
done
for ((i = 0; i < ${#LINHAS[@]}; i += 2)); do
    if [ "${LINHAS[i]}" = OSVENDAS_BACKUP ]; then
        echo "[BACKUP]"
        echo "; só nas estações que fazem o backup diário"
        echo "Usuario=OSVENDAS_BACKUP"
        echo "Senha=${LINHAS[i + 1]}"
    fi
done
