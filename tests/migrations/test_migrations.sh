#!/bin/bash
# The schema migrations against a private MariaDB: every schema this project
# has shipped (fixtures/N-*.schema.sql with its demo data) is upgraded and must
# end equal to a new database, with every row kept and a copy taken first; the
# tool refuses what it must not touch; the service refuses a database whose
# version it does not know.
#
#   test_migrations.sh SOURCE_DIR BUILD_DIR
set -uo pipefail

SRC="$(cd "${1:?source dir}" && pwd)"
BUILD="$(cd "${2:?build dir}" && pwd)"
MIGRATE="$SRC/db/quenlora-migrate"
POOLER="$BUILD/server/quenlora-pooler"
FIXTURES="$SRC/tests/migrations/fixtures"
ME="$(id -un)"
# shellcheck source=../fixture/shell-test-support.sh
source "$SRC/tests/fixture/shell-test-support.sh"
start_private_mariadb --lower-case-table-names=1 || exit 1
migrate() { "$MIGRATE" --socket "$SOCKET" --user root "$@"; }

# Everything a statement of the client can depend on: tables and whether they
# keep history, columns with type, nullability and default, and indexes.
shape() {
  q "SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$1' ORDER BY 1;
     SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COALESCE(COLUMN_DEFAULT, '~'), EXTRA,
            COLLATION_NAME
       FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '$1' ORDER BY 1, 2;
     SELECT TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE
       FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '$1' ORDER BY 1, 2, 3;
     SELECT DISTINCT TABLE_NAME, PARTITION_METHOD FROM information_schema.PARTITIONS
      WHERE TABLE_SCHEMA = '$1' AND PARTITION_NAME IS NOT NULL ORDER BY 1;
     SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '$1' ORDER BY 1"
}
counts() {
  local t
  for t in $(q "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$1'
                AND TABLE_NAME <> 'schema_migration' ORDER BY 1"); do
    printf '%s %s\n' "$t" "$(q "SELECT COUNT(*) FROM \`$1\`.\`$t\`")"
  done
}

# Every table of the old database keeps its count; tables the upgrade added
# start empty.
rows_kept() {
  local line
  while read -r line; do grep -Fxq "$line" "$2" || return 1; done <"$1"
  ! grep -Fvxf "$1" "$2" | grep -qv ' 0$'
}

# ---- a new database -----------------------------------------------------------
migrate --database fresh --create --demo >"$WORK/fresh.out" 2>&1
check "a new database is created with the demo data" test "$(q 'SELECT COUNT(*) FROM fresh.cad_usuario')" -gt 0
# Numbers are reserved in ranges per piece of work, so they have gaps: the
# count of files and the highest number are two different things.
migrations="$(ls "$SRC"/db/migrations/[0-9][0-9][0-9][0-9]-*.sql | wc -l)"
latest="$(ls "$SRC"/db/migrations/[0-9][0-9][0-9][0-9]-*.sql | sed 's#.*/##; s/-.*//' | sort -n | tail -1 | sed 's/^0*//')"
check "every migration is recorded for a new database" \
  test "$(q 'SELECT COUNT(*) FROM fresh.schema_migration')" = "$migrations"
shape fresh >"$WORK/fresh.shape"
migrate --database fresh --status >/dev/null
check "--status of an up-to-date database exits 0" test $? = 0
before="$(q 'SELECT MAX(APPLIED_AT), COUNT(*) FROM fresh.schema_migration')"
migrate --database fresh >/dev/null 2>&1
check "running again changes nothing" test "$before" = "$(q 'SELECT MAX(APPLIED_AT), COUNT(*) FROM fresh.schema_migration')"

# ---- every schema shipped before ---------------------------------------------
for schema in "$FIXTURES"/*.schema.sql; do
  name="$(basename "$schema" .schema.sql)"
  db="old_$(printf '%s' "$name" | tr -c 'A-Za-z0-9\n' '_')"
  q "CREATE DATABASE $db CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
  sql "$db" <"$schema" && sql "$db" <"$FIXTURES/$name.demo.sql" || { fail "$name: fixture did not load"; continue; }
  # Work done after installation, so that the upgrade has rows of its own to keep.
  q "INSERT INTO cad_clientes (NOME_DO_CLIENTE) VALUES ('Cliente criado antes da atualização');
     UPDATE cad_clientes SET NOME_DO_CLIENTE = CONCAT(NOME_DO_CLIENTE, ' (alterado)') WHERE CODIGO = 1" "$db"
  counts "$db" >"$WORK/$name.before"
  migrate --database "$db" --status >/dev/null
  check "$name: --status reports pending migrations (exit 10)" test $? = 10
  migrate --database "$db" --backup-dir "$WORK/backups-$name" >"$WORK/$name.out" 2>&1
  rc=$?
  check "$name: upgrade succeeds" test $rc = 0
  [ $rc = 0 ] || cat "$WORK/$name.out"
  shape "$db" >"$WORK/$name.shape"
  if diff "$WORK/fresh.shape" "$WORK/$name.shape" >"$WORK/$name.diff"; then
    pass "$name: upgraded schema equals a new database's"
  else
    fail "$name: upgraded schema differs from a new database's:"
    head -40 "$WORK/$name.diff"
  fi
  counts "$db" >"$WORK/$name.after"
  # Tables the upgrade added start empty; every table that was there keeps its rows.
  check "$name: every row kept" rows_kept "$WORK/$name.before" "$WORK/$name.after"
  q "UPDATE cad_clientes SET CIDADE = 'Depois da atualização' WHERE CODIGO = 1" "$db"
  check "$name: a change's history goes to a partition apart from the current rows" \
    sh -c '[ "$1" = "$2" ] && [ "$3" -gt "$2" ]' _ "$(q "SELECT COUNT(*) FROM $db.cad_clientes PARTITION (pn)")" \
    "$(q "SELECT COUNT(*) FROM $db.cad_clientes")" "$(q "SELECT COUNT(*) FROM $db.cad_clientes FOR SYSTEM_TIME ALL")"
  check "$name: the changed client kept its name" \
    test "$(q "SELECT COUNT(*) FROM $db.cad_clientes WHERE NOME_DO_CLIENTE LIKE '% (alterado)'")" = 1
  backup="$(ls "$WORK/backups-$name"/*.sql.gz 2>/dev/null | head -1)"
  check "$name: a copy of the tables was taken first" \
    sh -c "[ -n '$backup' ] && gzip -dc '$backup' | grep -q 'CREATE TABLE .cad_usuario.'"
  check "$name: the copy is readable by its owner only" test "$(stat -c %a "$WORK/backups-$name")" = 700
  migrate --database "$db" --backup-dir "$WORK/backups-$name" >/dev/null 2>&1
  check "$name: a second run is a no-op (no second copy)" test "$(ls "$WORK/backups-$name" | wc -l)" = 1
done

# ---- what the tool must refuse, changing nothing --------------------------------
q "UPDATE fresh.schema_migration SET CHECKSUM = REPEAT('0', 64) WHERE VERSION = 2"
out="$(migrate --database fresh 2>&1)"; rc=$?
check "an edited migration is refused" sh -c "[ $rc = 1 ] && printf '%s' \"\$1\" | grep -q 'differs'" _ "$out"
q "UPDATE fresh.schema_migration s JOIN (SELECT 1) x SET s.CHECKSUM = '$(sha256sum "$SRC"/db/migrations/0002-*.sql | cut -c1-64)' WHERE VERSION = 2"
q "INSERT INTO fresh.schema_migration VALUES (9999, 'from-the-future', REPEAT('a', 64), NOW(), 'applied')"
out="$(migrate --database fresh 2>&1)"; rc=$?
check "a database upgraded by a newer version is refused" \
  sh -c "[ $rc = 1 ] && printf '%s' \"\$1\" | grep -q 'newer'" _ "$out"

q "CREATE DATABASE otherapp; CREATE TABLE otherapp.t (id INT PRIMARY KEY)"
migrate --database otherapp >/dev/null 2>&1
check "a database of another application is refused" test $? = 1
check "... and left as it was" test "$(q "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'otherapp'")" = 1
migrate --database missing >/dev/null 2>&1; rc=$?
check "a missing database is not created without --create" \
  sh -c "[ $rc = 1 ] && [ -z \"\$1\" ]" _ "$(q "SHOW DATABASES LIKE 'missing'")"

# A broken migration on a new database leaves no half-made database behind.
mkdir -p "$WORK/broken/migrations"
cp "$SRC/db/schema.sql" "$SRC/db/demo.sql" "$WORK/broken/"
cp "$SRC"/db/migrations/*.sql "$WORK/broken/migrations/"
printf 'ALTER TABLE no_such_table ADD COLUMN x INT;\n' >"$WORK/broken/migrations/9000-broken.sql"
migrate --dir "$WORK/broken" --database halfmade --create >/dev/null 2>&1
check "a new database whose migration fails is refused" test $? = 1
check "... and removed again" test -z "$(q "SHOW DATABASES LIKE 'halfmade'")"

# ---- the service and the version ----------------------------------------------
if [ -x "$POOLER" ]; then
  q "DELETE FROM fresh.schema_migration WHERE VERSION = 9999"
  conf="$WORK/pooler.conf"
  (umask 077 && cat >"$conf" <<CONF
[server]
address = 127.0.0.1
port = $((20000 + RANDOM % 20000))
[auth]
mode = none
[pooler:quenlora]
socket = $SOCKET
database = fresh
user = root
CONF
)
  out="$("$POOLER" --config "$conf" --check 2>&1)"
  check "--check reports the schema version" sh -c "printf '%s' \"\$1\" | grep -q 'schema version 0*$latest'" _ "$out"
  q "INSERT INTO fresh.schema_migration VALUES (9999, 'from-the-future', REPEAT('a', 64), NOW(), 'applied')"
  out="$(timeout 20 "$POOLER" --config "$conf" 2>&1)"; rc=$?
  check "the service refuses a newer database" \
    sh -c "[ $rc = 1 ] && printf '%s' \"\$1\" | grep -q 'newer'" _ "$out"
  q "DELETE FROM fresh.schema_migration WHERE VERSION IN (9999, $latest)"
  out="$(timeout 20 "$POOLER" --config "$conf" 2>&1)"; rc=$?
  check "the service refuses a database with pending migrations" \
    sh -c "[ $rc = 1 ] && printf '%s' \"\$1\" | grep -q 'quenlora-migrate\|quenlora-server-setup'" _ "$out"
  out="$("$POOLER" --config "$conf" --check 2>&1)"; rc=$?
  check "--check fails on pending migrations" test $rc = 1
fi

printf '%s failure(s)\n' "$failures"
[ "$failures" = 0 ]
