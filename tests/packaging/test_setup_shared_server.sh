#!/bin/bash
# quenlora-server-setup on a MariaDB server that compares table names by
# letter case (lower_case_table_names=0) and serves other applications: it
# must leave that server as it is and explain the choice, never change the
# setting or restart the server unasked.
#   test_setup_shared_server.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
SRC="$(cd "${1:?source dir}" && pwd)"
BUILD="$(cd "${2:?build dir}" && pwd)"
# shellcheck source=../fixture/shell-test-support.sh
source "$SRC/tests/fixture/shell-test-support.sh"
start_private_mariadb --lower-case-table-names=0 || exit 1

setup() {
  QUENLORA_SETUP_ETC="$WORK/etc" QUENLORA_SETUP_STATE="$WORK/state" QUENLORA_SETUP_SHARE="$SRC/db" \
  QUENLORA_SETUP_POOLER="$BUILD/server/quenlora-pooler" QUENLORA_SETUP_MIGRATE="$SRC/db/quenlora-migrate" \
  QUENLORA_SETUP_SOCKET="$SOCKET" QUENLORA_SETUP_DBADMIN=root QUENLORA_SETUP_NO_SYSTEMD=1 \
  QUENLORA_SETUP_MARIADB_CONF="$WORK/60-quenlora.cnf" \
    bash "$SRC/packaging/quenlora-server-setup" "$@" 2>&1
}
untouched() {
  [ ! -e "$WORK/60-quenlora.cnf" ] && [ ! -e "$WORK/etc/quenlora-pooler.conf" ] &&
    [ -z "$(q "SHOW DATABASES LIKE 'quenlora'")" ] && [ "$(q 'SELECT @@lower_case_table_names')" = 0 ]
}

# mentions TEXT WORD...: every word appears in the text.
mentions() {
  local text="$1" word; shift
  for word in "$@"; do grep -qF -- "$word" <<<"$text" || return 1; done
}

q "CREATE DATABASE otherapp; CREATE TABLE otherapp.Clientes (id INT PRIMARY KEY); INSERT INTO otherapp.Clientes VALUES (7)"
out="$(setup --demo)"; rc=$?
check "mixed-case tables of another application: refused" test $rc = 1
check "... naming the table and the own-instance choice" mentions "$out" otherapp.Clientes --own-instance
check "... and the server, its setting and its tables are untouched" untouched
check "... otherapp.Clientes still readable" test "$(q 'SELECT id FROM otherapp.Clientes')" = 7
out="$(setup --restart-mariadb)"; rc=$?
check "--restart-mariadb does not override the mixed-case refusal" test $rc = 1
check "... still untouched" untouched

q "DROP DATABASE otherapp; CREATE DATABASE otherapp; CREATE TABLE otherapp.clientes (id INT PRIMARY KEY)"
out="$(setup --demo)"; rc=$?
check "other databases in lower case: no restart without being asked" test $rc = 1
check "... the message offers --restart-mariadb and --own-instance" mentions "$out" --restart-mariadb --own-instance
check "... untouched" untouched

printf '%s failure(s)\n' "$failures"
[ "$failures" = 0 ]
