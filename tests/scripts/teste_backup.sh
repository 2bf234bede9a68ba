#!/usr/bin/env bash
# Ida e volta de backup: base com dados -> backup -> restauração numa base nova -> mesmas linhas.
set -euo pipefail
RAIZ="$1"; MODELO="$2"
TMP="$(mktemp -d)"; trap 'rm -rf "$TMP"' EXIT
cp "$MODELO" "$TMP/orig.fdb"
# algumas linhas a mais, inclusive em tabelas com gatilhos
isql-fb -q -user SYSDBA "$TMP/orig.fdb" <<'SQL'
INSERT INTO ITENS_ORDEM_SERVICO (NROS, DEFEITO, SERVICO_EXECUTADO, VALOR) VALUES (1, 'TELA', 'TROCA', 150);
INSERT INTO ORDEM_SERVICO (NROS, CDCLIENTE, DATAOS, STATUS, VALOR_TOTAL) VALUES (1, 1, CURRENT_DATE, 'Aberta', 0);
COMMIT;
SQL
ESTATISTICA="SELECT 'SELETIVIDADE', RDB\$STATISTICS FROM RDB\$INDICES WHERE RDB\$INDEX_NAME = 'IDX_ITENS_ORDEM_SERVICO_NROS';"
isql-fb -q -user SYSDBA "$TMP/orig.fdb" <<< "SET STATISTICS INDEX IDX_ITENS_ORDEM_SERVICO_NROS; COMMIT;" >/dev/null
# a seletividade fica a de quando havia uma linha, como numa base que cresceu depois
isql-fb -q -user SYSDBA "$TMP/orig.fdb" <<< "INSERT INTO ITENS_ORDEM_SERVICO (NROS) VALUES (2); INSERT INTO ITENS_ORDEM_SERVICO (NROS) VALUES (3); COMMIT;"
ARQ="$("$RAIZ/tools/backup_base.sh" "$TMP/bk" "$TMP/orig.fdb" 2>/dev/null)"
# o backup recalcula a seletividade (3 números distintos: 1/3)
isql-fb -q -user SYSDBA "$TMP/orig.fdb" <<< "$ESTATISTICA" | grep SELETIVIDADE | grep -q '0.3333' \
    || { echo "o backup não atualizou as estatísticas dos índices"; exit 1; }
[ -s "$ARQ" ] || { echo "backup vazio"; exit 1; }
ls "$TMP/bk" | grep -q parcial && { echo "sobrou arquivo parcial"; exit 1; }
"$RAIZ/tools/restaurar_base.sh" "$ARQ" "$TMP/nova.fdb" > "$TMP/nova.txt"
"$RAIZ/tools/contar_linhas.sh" "$TMP/orig.fdb" > "$TMP/orig.txt"
diff "$TMP/orig.txt" "$TMP/nova.txt"
grep -q '^ORDEM_SERVICO 1$' "$TMP/nova.txt"
# restaurar por cima de uma base existente é recusado
if "$RAIZ/tools/restaurar_base.sh" "$ARQ" "$TMP/nova.fdb" 2>/dev/null; then echo "sobrescreveu"; exit 1; fi
# a pasta da base nova é criada; um arquivo que não é backup dá a falha em português
"$RAIZ/tools/restaurar_base.sh" "$ARQ" "$TMP/pasta/que/nao/existe/nova.fdb" > /dev/null
head -c 5000 /dev/urandom > "$TMP/lixo.fbk"
if "$RAIZ/tools/restaurar_base.sh" "$TMP/lixo.fbk" "$TMP/lixo/nova.fdb" 2> "$TMP/erro.txt"; then echo "restaurou lixo"; exit 1; fi
grep -q "^restaurar: A restauração de $TMP/lixo.fbk falhou" "$TMP/erro.txt" || { cat "$TMP/erro.txt"; exit 1; }
[ ! -e "$TMP/lixo/nova.fdb" ] || { echo "sobrou base pela metade"; exit 1; }
# só verificados contam: o backup é um BASE_*.fbk e nada mais ficou na pasta
[ "$(ls "$TMP/bk" | wc -l)" = 1 ] || { ls -la "$TMP/bk"; exit 1; }

# A mesma ida e volta com a base num servidor Firebird ("servidor:/caminho", senha em ISC_PASSWORD).
# O servidor de teste é o do test.sh; rodando sozinho, este teste sobe um e o para no fim.
PORTA="${OSV_FB_PORTA:-3051}"
SERVIDOR="127.0.0.1/$PORTA"
PARAR="$(OSV_FB_PORTA="$PORTA" "$RAIZ/tools/servicos_teste/firebird.sh" iniciar)"
trap 'sh -c "$PARAR"; rm -rf "$TMP"' EXIT
export ISC_PASSWORD=tulipvane # a senha de SYSDBA que o programa usa
if ! fbsvcmgr "$SERVIDOR:service_mgr" -user SYSDBA -password "$ISC_PASSWORD" -info_server_version >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ]; then
        echo "servidor Firebird de teste não subiu: $(cat "/tmp/osvendas-firebird-$PORTA/falhou" 2>/dev/null)"
        exit 1
    fi
    echo "ok (ida e volta no servidor pulada: o servidor de teste só sobe como root)"
    exit 0
fi
"$RAIZ/tools/criar_base.sh" "$SERVIDOR:$TMP/servidor.fdb" >/dev/null
isql-fb -q -user SYSDBA -password "$ISC_PASSWORD" "$SERVIDOR:$TMP/servidor.fdb" <<'SQL'
INSERT INTO ITENS_VENDA (NRVENDA, CDPRODUTO, VALOR_PRODUTO, QTDE, COMPUTADOR) VALUES (1, 1, 10, 2, 'BALCAO-1');
INSERT INTO VENDA (NRVENDA, DATA_VENDA, CLIENTE, CDCLIENTE, FORMA_PAGAMENTO) VALUES (1, CURRENT_DATE, 'ANA', 0, 'PIX');
INSERT INTO NUMEROS_RESERVADOS (TIPO, NUMERO, COMPUTADOR) VALUES ('OS', 1, 'BALCAO-2');
COMMIT;
SQL
ARQ="$("$RAIZ/tools/backup_base.sh" "$TMP/bk_servidor" "$SERVIDOR:$TMP/servidor.fdb")"
[ -s "$ARQ" ] || { echo "backup do servidor vazio"; exit 1; }
"$RAIZ/tools/restaurar_base.sh" "$ARQ" "$SERVIDOR:$TMP/servidor_nova.fdb" > "$TMP/servidor_nova.txt"
"$RAIZ/tools/contar_linhas.sh" "$SERVIDOR:$TMP/servidor.fdb" > "$TMP/servidor.txt"
diff "$TMP/servidor.txt" "$TMP/servidor_nova.txt"
grep -q '^VENDA 1$' "$TMP/servidor_nova.txt"
grep -q '^NUMEROS_RESERVADOS 1$' "$TMP/servidor_nova.txt"
if "$RAIZ/tools/restaurar_base.sh" "$ARQ" "$SERVIDOR:$TMP/servidor_nova.fdb" 2>/dev/null; then
    echo "sobrescreveu no servidor"; exit 1
fi
echo "ok"
