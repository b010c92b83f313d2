#!/bin/bash
# Growth benchmark: the laboratory's main listings and the overdue refresh on
# the small demo database and on ten years of data (generate.sql), before and
# after the history partitions and the rewritten searches, in one run on a
# private MariaDB sized as ./run.sh sizes it. Prints, per operation, the best
# of three times (server side, rows sent included), the rows the server read
# (Handler_read_*) and the rows returned.
#
#   bench/growth/run.sh [--scale S]     S = 1: ten years (default); 0.1 for a quick look
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SCALE=1
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) SCALE="${2:?}"; shift 2 ;;
    *) echo "usage: $0 [--scale S]" >&2; exit 2 ;;
  esac
done
# shellcheck source=../../tests/fixture/shell-test-support.sh
source "$ROOT/tests/fixture/shell-test-support.sh"
start_private_mariadb --lower-case-table-names=1 --innodb-buffer-pool-size=128M || exit 1

# A database at the version before the history partitions.
OLD="$WORK/db-before"; mkdir -p "$OLD/migrations"
cp "$ROOT/db/schema.sql" "$ROOT/db/demo.sql" "$OLD/"
for m in "$ROOT"/db/migrations/*.sql; do
  case "$(basename "$m")" in 0050-*) ;; *) cp "$m" "$OLD/migrations/" ;; esac
done
"$ROOT/db/quenlora-migrate" --socket "$SOCKET" --user root --dir "$OLD" --create --demo >/dev/null || exit 1

today="$(date +%F)"
month="$(date +%Y-%m-01)"
year_ago="$(date -d '1 year ago' +%Y-01-01)"; year_end="$(date -d '1 year ago' +%Y-12-31)"
wide_from="$(date -d '9 years ago' +%Y-01-01)"

# The searches as the windows send them: before (conditions OR'ed, the
# period repeated in each) and after (the period first, then the text).
prop_old="select P.*, C.Razao_Social, C.CNPJ, C.COD_INTERNO from proposta_comercial p left join cad_clientes C on C.Codigo = P.Cod_Cliente where (upper(C.Razao_Social) like upper(@consulta) and p.DATA between @de and @ate) or (C.CNPJ like @consulta and p.DATA between @de and @ate) or (P.N_PROPOSTA like @consulta and p.DATA between @de and @ate) order by P.N_Proposta desc, P.Data desc"
prop_new="select P.*, C.Razao_Social, C.CNPJ, C.COD_INTERNO from proposta_comercial p left join cad_clientes C on C.Codigo = P.Cod_Cliente where p.DATA between @de and @ate and (C.Razao_Social like @consulta or C.CNPJ like @consulta or P.N_PROPOSTA like @consulta) order by P.N_Proposta desc, P.Data desc, P.CODIGO desc limit 500"
# The window's statement now: the keys first, the numbers of the period from
# the (DATA, N_PROPOSTA) index and the proposals of the matching clients from
# the clients, then the rows by key (first page of 500, as the window reads).
prop_keys="select P.*, C.Razao_Social, C.CNPJ, C.COD_INTERNO from (select p.CODIGO from proposta_comercial p where p.DATA between @de and @ate and p.N_PROPOSTA like @consulta union select p.CODIGO from cad_clientes C straight_join proposta_comercial p on p.COD_CLIENTE = C.Codigo where (C.Razao_Social like @consulta or C.CNPJ like @consulta) and p.DATA between @de and @ate) k straight_join proposta_comercial p on p.CODIGO = k.CODIGO left join cad_clientes C on C.Codigo = P.Cod_Cliente order by P.N_Proposta desc, P.Data desc, P.CODIGO desc limit 500"
# Without a text the window lists the period alone, in its order.
prop_period="select P.*, C.Razao_Social, C.CNPJ, C.COD_INTERNO from proposta_comercial p left join cad_clientes C on C.Codigo = P.Cod_Cliente where p.DATA between @de and @ate order by P.N_Proposta desc, P.Data desc, P.CODIGO desc limit 500"
# The rows a client-name search shows, read from the clients through the
# client index: the least any plan can read for them.
prop_client_floor="select P.*, C.Razao_Social, C.CNPJ, C.COD_INTERNO from cad_clientes C straight_join proposta_comercial p on p.COD_CLIENTE = C.Codigo where (C.Razao_Social like @consulta or C.CNPJ like @consulta) and p.DATA between @de and @ate order by P.N_Proposta desc, P.Data desc, P.CODIGO desc limit 500"
cr_cols="R.*, C.Razao_Social, C.CNPJ, se.NUMERO_SOLICIT, cp.condicao_pagamento desc_Condicao_Pagamento, fp.forma_pagamento desc_Forma_Pagamento"
cr_from="from FINAN_CONTAS_RECEBER R left join solicitacao_ensaio se on se.CODIGO = R.SOLICITACAO left join cad_clientes C on C.Codigo = R.CLIENTE left join cad_condicao_pagamento cp on cp.codigo = R.condicao_pagamento left join cad_forma_pagamento fp on fp.codigo = R.forma_pagamento"
cr_old="select $cr_cols $cr_from where (UPPER(C.Razao_Social) like UPPER(@consulta) and R.DATA_VENCIMENTO between @de AND @ate and UPPER(R.SITUACAO) like UPPER(@situacao)) or (C.CNPJ like @consulta and R.DATA_VENCIMENTO between @de AND @ate and UPPER(R.SITUACAO) like UPPER(@situacao)) order by R.DATA_VENCIMENTO, R.codigo"
cr_new="select $cr_cols $cr_from where R.DATA_VENCIMENTO between @de AND @ate and R.SITUACAO like @situacao and (C.Razao_Social like @consulta or C.CNPJ like @consulta) order by R.DATA_VENCIMENTO, R.codigo"
# The floor: the same statement made to read its rows through the date
# index (the best index for a period); the plan of the window's statement
# should be no worse.
prop_floor="${prop_new/from proposta_comercial p/from proposta_comercial p force index (ix_proposta_comercial_data_numero)}"
cr_floor="${cr_new/from FINAN_CONTAS_RECEBER R/from FINAN_CONTAS_RECEBER R force index (ix_finan_cr_vencimento)}"

# measure DB LABEL SETUP QUERY: best of three, rows read, rows returned
measure() {
  local db="$1" label="$2" setup="$3" query="$4" best="" reads="" rows="" i out us
  for i in 1 2 3; do
    out="$(q "SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci; $setup; FLUSH STATUS; SET @t0 = NOW(6); CREATE TEMPORARY TABLE bench_result AS $query;
              SET @us = TIMESTAMPDIFF(MICROSECOND, @t0, NOW(6));
              SELECT @us, (SELECT SUM(VARIABLE_VALUE) FROM information_schema.SESSION_STATUS
                            WHERE VARIABLE_NAME LIKE 'HANDLER_READ%'), (SELECT COUNT(*) FROM bench_result)" "$db")"
    us="$(cut -f1 <<<"$out")"
    if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best="$us"; fi
    reads="$(cut -f2 <<<"$out")"; rows="$(cut -f3 <<<"$out")"
  done
  printf '%-52s %9.1f ms %10s rows read %8s rows\n' "$label" "$(bc -l <<<"$best/1000")" "$reads" "$rows"
}

searches() { # DB TITLE: the listings with the old and new statements
  local db="$1"
  echo "== $2"
  measure "$db" "proposals, this month (old statement)" "SET @de='$month', @ate='$today 23:59:59', @consulta='%'" "$prop_old"
  measure "$db" "proposals, this month (period first)" "SET @de='$month', @ate='$today 23:59:59', @consulta='%'" "$prop_new"
  measure "$db" "proposals, this month (period alone: the window's)" "SET @de='$month', @ate='$today 23:59:59'" "$prop_period"
  measure "$db" "proposals since $wide_from by client name (old)" "SET @de='$wide_from', @ate='$today 23:59:59', @consulta='%Ambiental Alfa%'" "$prop_old"
  measure "$db" "proposals since $wide_from by client name (period first)" "SET @de='$wide_from', @ate='$today 23:59:59', @consulta='%Ambiental Alfa%'" "$prop_new"
  measure "$db" "proposals since $wide_from by client name (keys first: the window's)" "SET @de='$wide_from', @ate='$today 23:59:59', @consulta='%Ambiental Alfa%'" "$prop_keys"
  measure "$db" "  floor: same rows through the date index" "SET @de='$wide_from', @ate='$today 23:59:59', @consulta='%Ambiental Alfa%'" "$prop_floor"
  measure "$db" "  floor: the clients' rows through the client index" "SET @de='$wide_from', @ate='$today 23:59:59', @consulta='%Ambiental Alfa%'" "$prop_client_floor"
  measure "$db" "proposals since $wide_from, no text (period first)" "SET @de='$wide_from', @ate='$today 23:59:59', @consulta='%'" "$prop_new"
  measure "$db" "proposals since $wide_from, no text (period alone: the window's)" "SET @de='$wide_from', @ate='$today 23:59:59'" "$prop_period"
  measure "$db" "receivables, this month (old statement)" "SET @de='$month', @ate='$today', @consulta='%', @situacao='%'" "$cr_old"
  measure "$db" "receivables, this month" "SET @de='$month', @ate='$today', @consulta='%', @situacao='%'" "$cr_new"
  measure "$db" "receivables of $year_ago's year (old statement)" "SET @de='$year_ago', @ate='$year_end', @consulta='%', @situacao='%'" "$cr_old"
  measure "$db" "receivables of $year_ago's year" "SET @de='$year_ago', @ate='$year_end', @consulta='%', @situacao='%'" "$cr_new"
  measure "$db" "  floor: same rows through the date index" "SET @de='$year_ago', @ate='$year_end', @consulta='%', @situacao='%'" "$cr_floor"
}

# The overdue refresh: the statement as one transaction, and in chunks of
# 1,000 rows each in its own transaction (what the client sends now).
refresh_once() {
  local db="$1" t0 t1
  t0="$(date +%s%N)"
  q "UPDATE finan_contas_receber cr SET cr.SITUACAO = 'V', cr.DATA_ALTERACAO = NOW() WHERE cr.SITUACAO = 'A' AND cr.DATA_PAGAMENTO IS NULL AND cr.DATA_VENCIMENTO <= '$today'" "$db"
  t1="$(date +%s%N)"
  printf '%-52s %9.1f ms (one transaction)\n' "overdue refresh, $2" "$(bc -l <<<"($t1-$t0)/1000000")"
}
refresh_chunked() {
  local db="$1" t0 t1 c0 c1 n worst=0 chunks=0
  t0="$(date +%s%N)"
  while :; do
    c0="$(date +%s%N)"
    n="$(q "UPDATE finan_contas_receber cr JOIN (SELECT CODIGO FROM finan_contas_receber WHERE SITUACAO = 'A' AND DATA_PAGAMENTO IS NULL AND DATA_VENCIMENTO <= '$today' ORDER BY SITUACAO, DATA_VENCIMENTO LIMIT 1000) vencidas ON vencidas.CODIGO = cr.CODIGO SET cr.SITUACAO = 'V', cr.DATA_ALTERACAO = NOW(); SELECT ROW_COUNT()" "$db")"
    c1="$(date +%s%N)"
    chunks=$((chunks + 1)); [ $((c1 - c0)) -gt "$worst" ] && worst=$((c1 - c0))
    [ "$n" -lt 1000 ] && break
  done
  t1="$(date +%s%N)"
  printf '%-52s %9.1f ms (%d chunks, longest %.1f ms)\n' "overdue refresh, $2" "$(bc -l <<<"($t1-$t0)/1000000")" \
    "$chunks" "$(bc -l <<<"$worst/1000000")"
}
reopen() { q "UPDATE finan_contas_receber SET SITUACAO = 'A' WHERE SITUACAO = 'V'" "$1"; }

command -v bc >/dev/null || { echo "needs bc" >&2; exit 2; }
searches quenlora "small demo database"
"$ROOT/db/quenlora-migrate" --socket "$SOCKET" --user root --database big --dir "$OLD" --create --demo >/dev/null || exit 1
t0="$(date +%s)"
(printf 'SET @scale = %s;\n' "$SCALE"; cat "$ROOT/bench/growth/generate.sql") | sql big >/dev/null || exit 1
echo "generated scale $SCALE in $(( $(date +%s) - t0 )) s: $(q 'SELECT COUNT(*) FROM proposta_parametro' big) proposal parameters, $(q "SELECT COUNT(*) FROM finan_contas_receber WHERE SITUACAO = 'A'" big) open receivables"

echo "== ten years, history in the same tables"
refresh_once big "$(q "SELECT COUNT(*) FROM finan_contas_receber WHERE SITUACAO='A'" big) due"
refresh_once big "nothing due"
searches big "ten years, history in the same tables (history rows: $(q 'SELECT COUNT(*) FROM finan_contas_receber FOR SYSTEM_TIME ALL' big) versions of receivables)"

# Versions of the three largest versioned tables, history included.
versions() {
  q "SELECT SUM(n) FROM (SELECT COUNT(*) n FROM proposta_comercial FOR SYSTEM_TIME ALL UNION ALL SELECT COUNT(*) FROM finan_contas_receber FOR SYSTEM_TIME ALL UNION ALL SELECT COUNT(*) FROM proposta_parametro FOR SYSTEM_TIME ALL) x" "$1"
}
versions_before="$(versions big)"
t0="$(date +%s)"
sql big <"$ROOT/db/migrations/0050-history-partitions.sql" || exit 1
versions_after="$(versions big)"
echo "history partitions added in $(( $(date +%s) - t0 )) s; versions kept: $versions_before before, $versions_after after"

reopen big
echo "== ten years, history in its own partitions"
refresh_chunked big "$(q "SELECT COUNT(*) FROM finan_contas_receber WHERE SITUACAO='A'" big) due"
refresh_chunked big "nothing due"
searches big "ten years, history in its own partitions"
