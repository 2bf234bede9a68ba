#!/usr/bin/env bash
# O programa de verdade numa base de teste, com uma OS sendo digitada (uma linha de serviço já
# gravada sob o número aberto), recebe SIGTERM: tem de sair em até 2 s com código 0, e a base não
# pode guardar as linhas nem a reserva do número da OS não gravada. Roda num Xvfb próprio com openbox
# e é dirigido pelo teclado e mouse (xdotool), como no balcão.
#   teste_saida_por_sinal.sh <raiz do projeto> <base modelo> <programa osvendas>
set -euo pipefail
RAIZ="$1"; MODELO="$2"; PROGRAMA="$3"
for p in Xvfb openbox xdotool isql-fb; do
    command -v "$p" >/dev/null || { echo "sem $p: teste pulado"; exit 77; }
done
TMP="$(mktemp -d)"
PIDS=()
terminar() {
    for p in "${PIDS[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$TMP"
}
trap terminar EXIT

mkdir "$TMP/app"
cp "$PROGRAMA" "$TMP/app/osvendas"
cp "$RAIZ"/resources/pasta_programa/* "$TMP/app/"
cp "$MODELO" "$TMP/BASE.FDB"
printf '[CONEXAO]\r\nStrCon=%s\r\nModulo=C0M_ORDEM_DE_SERVICO\r\nPreview_na_Venda=SIM\r\n[APARENCIA]\r\nEstilo=Amakrits\r\n' \
    "$TMP/BASE.FDB" > "$TMP/app/Config.ini"
# a empresa já cadastrada e o ADMIN com a senha 1234 (cifrada como o programa grava)
isql-fb -q -user SYSDBA "$TMP/BASE.FDB" <<'SQL'
INSERT INTO EMPRESA (CDCONTROLE, NOME) VALUES (1, 'LOJA DE TESTE');
INSERT INTO USUARIOS (CDLOGIN, CDSENHA) VALUES ('ADMIN', '61C2C3A480');
COMMIT;
SQL

# um display livre (ou o de OSV_DISPLAY_TESTE, já com gerenciador de janelas)
if [ -n "${OSV_DISPLAY_TESTE:-}" ]; then
    export DISPLAY="$OSV_DISPLAY_TESTE"
else
    N=$((200 + RANDOM % 300))
    while [ -e "/tmp/.X$N-lock" ]; do N=$((N + 1)); done
    Xvfb ":$N" -screen 0 1366x768x24 >/dev/null 2>&1 &
    PIDS+=($!)
    export DISPLAY=":$N"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    PIDS+=($!)
    sleep 1
fi

esperar_janela() { # título (expressão)
    for _ in $(seq 100); do
        xdotool search --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    import -window root "${OSV_CAPTURA_FALHA:-/dev/null}" 2>/dev/null || true
    echo "a janela '$1' não apareceu"; exit 1
}
conferir() { # consulta -> número
    isql-fb -q -user SYSDBA "$TMP/BASE.FDB" <<< "$1" | awk 'NF == 1 && $1 ~ /^[0-9]+$/ { print $1 }'
}

LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 "$TMP/app/osvendas" > "$TMP/programa.log" 2>&1 &
PROGRAMA_PID=$!
PIDS+=($PROGRAMA_PID)
esperar_janela "^Acesso$"
sleep 1
xdotool search --name "^Acesso$" windowactivate --sync >/dev/null 2>&1 || true
xdotool type --delay 40 "ADMIN"; xdotool key Return; sleep 0.3
xdotool key ctrl+a BackSpace; xdotool type --delay 40 "1234"; xdotool key Return; sleep 0.3
xdotool key Return
sleep 3 # a janela principal (o título com acento não é achado com segurança pelo xdotool)
sleep 1
xdotool key F3
sleep 2
sleep 1
xdotool key alt+n; sleep 1
# Problema, Serviço e Valor da linha, e o Ok (a tela centrada em 1366x768)
xdotool mousemove 337 372 click 1; xdotool type --delay 30 "Tela quebrada"
xdotool mousemove 606 372 click 1; xdotool type --delay 30 "Troca de tela"
xdotool mousemove 821 372 click 1; xdotool type --delay 30 "150"
xdotool mousemove 1088 379 click 1
sleep 1.5
# (a base é do programa enquanto ele roda: a linha gravada se vê pela tela)
import -window root "$TMP/antes.png" 2>/dev/null || true

INICIO=$(date +%s%N)
kill -TERM "$PROGRAMA_PID"
RC=0
for _ in $(seq 100); do
    kill -0 "$PROGRAMA_PID" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$PROGRAMA_PID" 2>/dev/null; then
    echo "o programa não saiu em 5 s depois do SIGTERM"
    import -window root "${OSV_CAPTURA_FALHA:-/dev/null}" 2>/dev/null || true
    if [ -n "${OSV_PILHA_FALHA:-}" ]; then gdb -p "$PROGRAMA_PID" -batch -ex "thread apply all bt 25" > "$OSV_PILHA_FALHA" 2>&1 || true; fi
    kill -9 "$PROGRAMA_PID"
    exit 1
fi
wait "$PROGRAMA_PID" || RC=$?
MS=$(( ($(date +%s%N) - INICIO) / 1000000 ))
echo "saiu em $MS ms com código $RC"
[ "$RC" = 0 ] || { echo "código de saída $RC"; cat "$TMP/programa.log"; exit 1; }
[ "$MS" -le 2000 ] || { echo "demorou mais de 2 s"; exit 1; }
LINHAS=$(conferir "SELECT COUNT(*) FROM ITENS_ORDEM_SERVICO;")
RESERVAS=$(conferir "SELECT COUNT(*) FROM NUMEROS_RESERVADOS;")
ORDENS=$(conferir "SELECT COUNT(*) FROM ORDEM_SERVICO;")
echo "linhas de OS: $LINHAS, números reservados: $RESERVAS, OS gravadas: $ORDENS"
[ "$LINHAS" = 0 ] && [ "$RESERVAS" = 0 ] && [ "$ORDENS" = 0 ]
