#!/bin/bash
# Servidor Firebird 3 (pacote firebird3.0-server) para os testes de várias estações e do backup.
# "iniciar": sobe o servidor em 127.0.0.1 com a senha de SYSDBA que o programa usa e imprime no
# stdout o comando que o para, pelo número do processo. Não mexe no servidor instalado no sistema:
# usa a sua própria pasta (firebird.conf, base de segurança, travas, log).
#   OSV_FB_PORTA  porta (padrão 3051, para não brigar com um servidor do sistema na 3050)
#   OSV_FB_PASTA  pasta do servidor (padrão /tmp/osvendas-firebird-<porta>); o pid fica em firebird.pid
# Se já há nesta porta um servidor que aceita a senha, usa esse e imprime "true".
# Sem root: imprime "true" e os testes que precisam do servidor se pulam. Como root, um servidor que
# não sobe deixa o motivo em <pasta>/falhou e imprime "true": os testes que precisam dele falham.
[ "$1" = "iniciar" ] || { echo "uso: $0 iniciar" >&2; exit 1; }
PORTA="${OSV_FB_PORTA:-3051}"
PASTA="${OSV_FB_PASTA:-/tmp/osvendas-firebird-$PORTA}"
# a senha que o programa usa para o SYSDBA (src/core/u_ModuloDados.cpp)
SENHA="tulipvane"
SEGURANCA_DEBIAN=/var/lib/firebird/3.0/system/security3.fdb

if [ "$(id -u)" != 0 ]; then
    echo true
    exit 0
fi
mkdir -p "$PASTA"
rm -f "$PASTA/falhou"
falhar() {
    echo "$*" > "$PASTA/falhou"
    echo "firebird.sh: $*" >&2
    echo true
    exit 0
}
responde() {
    fbsvcmgr "127.0.0.1/$PORTA:service_mgr" -user SYSDBA -password "$SENHA" -info_server_version >/dev/null 2>&1
}

for programa in /usr/sbin/firebird fbsvcmgr isql-fb; do
    command -v "$programa" >/dev/null || falhar "falta $programa (pacotes firebird3.0-server e firebird3.0-utils; tools/instalar_dependencias.sh)"
done
if responde; then
    echo true
    exit 0
fi
if ss -ltn 2>/dev/null | grep -q "[:.]$PORTA "; then
    falhar "a porta $PORTA já está em uso por um servidor que não aceita a senha do programa"
fi

# configuração própria: só 127.0.0.1, base de segurança desta pasta
cat > "$PASTA/firebird.conf" <<EOF
RemoteServicePort = $PORTA
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $PASTA/security3.fdb
UdfAccess = None
EOF
mkdir -p "$PASTA/trava"
# o resto da instalação (conjuntos de caracteres, plugins, mensagens) vem da pasta do pacote
RAIZ_FB="$(ls -d /usr/lib/*/firebird/3.0 2>/dev/null | head -1)"
[ -d "$RAIZ_FB" ] || falhar "pasta do Firebird 3.0 não encontrada em /usr/lib/*/firebird/3.0"
for item in "$RAIZ_FB"/*; do
    case "$(basename "$item")" in
        firebird.conf | databases.conf) ;;
        # os conjuntos de caracteres só são aceitos de dentro da pasta do servidor: cópia, não atalho
        intl) [ -d "$PASTA/intl" ] || cp -r "$item" "$PASTA/intl" ;;
        *) ln -sfn "$item" "$PASTA/$(basename "$item")" ;;
    esac
done
if [ ! -f "$PASTA/security3.fdb" ]; then
    if [ -f "$SEGURANCA_DEBIAN" ]; then
        cp "$SEGURANCA_DEBIAN" "$PASTA/security3.fdb"
    else
        echo "CREATE DATABASE '$PASTA/security3.fdb' USER 'SYSDBA'; INPUT '/usr/share/firebird/3.0/security.sql'; COMMIT;" |
            FIREBIRD="$PASTA" FIREBIRD_LOCK="$PASTA/trava" isql-fb -q >"$PASTA/seguranca.log" 2>&1 ||
            falhar "não foi possível criar a base de segurança: $(cat "$PASTA/seguranca.log")"
    fi
    # a senha do SYSDBA vai pela entrada padrão, não pela linha de comando
    echo "CREATE OR ALTER USER SYSDBA PASSWORD '$SENHA'; COMMIT;" |
        FIREBIRD="$PASTA" FIREBIRD_LOCK="$PASTA/trava" isql-fb -q -user SYSDBA "$PASTA/security3.fdb" \
            >"$PASTA/seguranca.log" 2>&1
    if [ -s "$PASTA/seguranca.log" ]; then
        rm -f "$PASTA/security3.fdb"
        falhar "não foi possível definir a senha do SYSDBA: $(cat "$PASTA/seguranca.log")"
    fi
fi

# sem o guardião (fbguard): quem para é quem subiu, pelo número do processo
FIREBIRD="$PASTA" FIREBIRD_LOCK="$PASTA/trava" setsid /usr/sbin/firebird </dev/null >"$PASTA/firebird.log" 2>&1 &
PID=$!
echo "$PID" > "$PASTA/firebird.pid"
for _ in $(seq 100); do
    responde && break
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
done
if ! responde; then
    kill "$PID" 2>/dev/null
    falhar "o servidor não respondeu na porta $PORTA: $(cat "$PASTA/firebird.log" 2>/dev/null)"
fi
echo "kill $PID 2>/dev/null || true"
