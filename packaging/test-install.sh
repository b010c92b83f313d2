#!/bin/bash
# The packages as a laboratory's IT person meets them, on a fresh Debian 12
# system container (debootstrap + systemd-nspawn; works where PID 1 is not
# systemd): install, setup, another application's MariaDB data, an upgrade
# over real data from an older schema, remove and install again, purge.
#
#   packaging/test-install.sh [--debs DIR] [--keep]
#
# DIR holds quenlora_*.deb and quenlora-server_*.deb (default build/packages,
# made by ./run.sh package). The container's root file system is cached in
# ${QUENLORA_INSTALL_TEST_ROOT:-/var/tmp/quenlora-install-test} (debootstrap
# runs once); each run starts from a fresh copy of it. Needs root, the
# packages debootstrap and systemd-container, and Debian's mirror.
set -uo pipefail

ROOT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEBS="$ROOT_DIR/build/packages"
KEEP=0
while [ $# -gt 0 ]; do
  case "$1" in
    --debs) DEBS="$(cd "${2:?--debs needs a folder}" && pwd)"; shift 2 ;;
    --keep) KEEP=1; shift ;;
    *) echo "usage: $0 [--debs DIR] [--keep]" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" = 0 ] || { echo "run as root" >&2; exit 2; }
CACHE="${QUENLORA_INSTALL_TEST_ROOT:-/var/tmp/quenlora-install-test}"
MIRROR="${QUENLORA_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
server_deb="$(ls "$DEBS"/quenlora-server_*.deb 2>/dev/null | tail -1)"
client_deb="$(ls "$DEBS"/quenlora_*.deb 2>/dev/null | tail -1)"
[ -n "$server_deb" ] && [ -n "$client_deb" ] || { echo "no packages in $DEBS (./run.sh package)" >&2; exit 2; }

# shellcheck source=../tests/fixture/shell-test-support.sh
source "$ROOT_DIR/tests/fixture/shell-test-support.sh"
for tool in debootstrap systemd-nspawn nsenter; do
  command -v "$tool" >/dev/null || {
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap systemd-container >/dev/null
    break
  }
done

# ---- the system -------------------------------------------------------------------
if [ ! -f "$CACHE/base/.complete" ]; then
  echo "debootstrap bookworm into $CACHE/base (once) ..."
  rm -rf "$CACHE/base"; mkdir -p "$CACHE"
  debootstrap --variant=minbase --include=systemd,systemd-sysv,dbus,ca-certificates,procps,iproute2 \
    bookworm "$CACHE/base" "$MIRROR" >"$CACHE/debootstrap.log" 2>&1 ||
    { tail -20 "$CACHE/debootstrap.log"; exit 1; }
  echo "deb $MIRROR bookworm main" >"$CACHE/base/etc/apt/sources.list"
  touch "$CACHE/base/.complete"
fi
SYS="$CACHE/run"
rm -rf "$SYS"; cp -a "$CACHE/base" "$SYS"
mkdir -p "$SYS/root/debs"; cp "$server_deb" "$client_deb" "$SYS/root/debs/"
cp "$ROOT_DIR"/tests/migrations/fixtures/0-first-release.*.sql "$SYS/root/"
echo quenlora-test >"$SYS/etc/hostname"

systemd-nspawn -q -D "$SYS" --register=no --keep-unit -b >"$CACHE/container.log" 2>&1 &
NSPAWN=$!
stop_container() {
  [ -n "${LEADER:-}" ] && kill -RTMIN+3 "$LEADER" 2>/dev/null  # systemd: halt
  for _ in $(seq 1 60); do kill -0 "$NSPAWN" 2>/dev/null || break; sleep 0.5; done
  kill -9 "$NSPAWN" 2>/dev/null
  [ "$KEEP" = 1 ] || rm -rf "$SYS"
}
trap stop_container EXIT
LEADER=""
for _ in $(seq 1 60); do
  LEADER="$(pgrep -P "$NSPAWN" -x systemd | head -1)"
  [ -n "$LEADER" ] && break
  sleep 0.5
done
[ -n "$LEADER" ] || { cat "$CACHE/container.log"; echo "the container did not boot" >&2; exit 1; }
inside() { nsenter -t "$LEADER" -m -u -i -n -p -- /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
             HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive /bin/bash -c "$1"; }
for _ in $(seq 1 60); do
  state="$(inside 'systemctl is-system-running' 2>/dev/null)"
  case "$state" in running|degraded) break ;; esac
  sleep 1
done
says() { grep -q -- "$2" <<<"$1"; }

# ---- install and setup ----------------------------------------------------------------
inside 'apt-get update -qq && apt-get install -y -qq mariadb-server >/dev/null' >"$CACHE/apt.log" 2>&1 ||
  { tail "$CACHE/apt.log"; exit 1; }
# Another application on the same server, with a table name in capitals.
inside "mariadb -e 'CREATE DATABASE otherapp; CREATE TABLE otherapp.Clientes (id INT PRIMARY KEY); INSERT INTO otherapp.Clientes VALUES (7)'"
out="$(inside 'apt-get install -y -qq /root/debs/quenlora-server_*.deb /root/debs/quenlora_*.deb 2>&1')"
check "both packages install" inside 'dpkg -s quenlora-server quenlora >/dev/null'
check "installing changes nothing in MariaDB's settings" \
  inside '! grep -rq lower_case_table_names /etc/mysql/ && [ "$(mariadb -N -e "SELECT @@lower_case_table_names")" = 0 ]'

out="$(inside 'quenlora-server-setup --demo 2>&1')"; rc=$?
check "setup refuses a shared server whose tables have capital letters" test "$rc" = 1
check "... names the table and the choice" bash -c 'grep -q otherapp.Clientes <<<"$1" && grep -q -- --own-instance <<<"$1"' _ "$out"
check "... and MariaDB kept running with its setting" \
  inside '[ "$(mariadb -N -e "SELECT id FROM otherapp.Clientes")" = 7 ]'

out="$(inside 'quenlora-server-setup --demo --own-instance 2>&1')"; rc=$?
check "setup with its own instance" test "$rc" = 0
[ "$rc" = 0 ] || printf '%s\n' "$out"
check "... mariadb@quenlora active" inside 'systemctl is-active -q mariadb@quenlora'
check "... the shared server untouched" inside '[ "$(mariadb -N -e "SELECT id FROM otherapp.Clientes")" = 7 ]'
check "... the service active as user quenlora" \
  inside 'systemctl is-active -q quenlora-pooler && [ "$(ps -o user= -C quenlora-pooler)" = quenlora ]'
check "... configuration 0600 owned by quenlora" \
  inside '[ "$(stat -c "%a %U" /etc/quenlora/quenlora-pooler.conf)" = "600 quenlora" ]'
check "... --check reports the schema version" \
  inside 'quenlora-pooler --config /etc/quenlora/quenlora-pooler.conf --check | grep -q "up to date"'
check "... the service answers" inside 'for i in $(seq 20); do (exec 3<>/dev/tcp/127.0.0.1/8082) 2>/dev/null && exit 0; sleep 0.5; done; exit 1'
out="$(inside 'quenlora-server-setup 2>&1')"
check "setup again keeps everything, prints no secret" bash -c '! grep -q "password:" <<<"$1"' _ "$out"
out="$(inside 'quenlora-server-setup --port 8090 2>&1')"
check "setup with another port says so and serves there" \
  bash -c 'grep -q "Changed: port 8082 -> 8090" <<<"$1"' _ "$out"
check "... the client file follows" inside 'grep -q "^PoolerPort=8090$" /etc/quenlora/appConfig.ini'

# ---- upgrade over real data from an older schema ----------------------------------
# The database as the first release made it, with the lab's rows in it.
inside 'S=/run/mysqld/mysqld-quenlora.sock; systemctl stop quenlora-pooler;
        mariadb --socket=$S -e "DROP DATABASE quenlora; CREATE DATABASE quenlora CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci";
        mariadb --socket=$S quenlora < /root/0-first-release.schema.sql;
        mariadb --socket=$S quenlora < /root/0-first-release.demo.sql;
        mariadb --socket=$S quenlora -e "INSERT INTO cad_bancos (CODIGO, BANCO) VALUES (990, '"'"'Mantido'"'"')"'
out="$(inside 'apt-get install -y -qq --reinstall /root/debs/quenlora-server_*.deb 2>&1')"
check "the package's upgrade migrates the old database" \
  inside 'quenlora-pooler --config /etc/quenlora/quenlora-pooler.conf --check | grep -q "up to date"'
check "... after a copy of its tables" inside 'ls /var/lib/quenlora/backups/*.sql.gz >/dev/null'
check "... keeping the data" \
  inside '[ "$(mariadb --socket=/run/mysqld/mysqld-quenlora.sock -N -e "SELECT BANCO FROM quenlora.cad_bancos WHERE CODIGO = 990")" = Mantido ]'
check "... and the service runs again" inside 'sleep 2; systemctl is-active -q quenlora-pooler'

# ---- remove, install, purge ----------------------------------------------------------
inside 'apt-get remove -y -qq quenlora-server >/dev/null 2>&1'
check "remove stops the service" inside '! systemctl is-active -q quenlora-pooler'
inside 'apt-get install -y -qq /root/debs/quenlora-server_*.deb >/dev/null 2>&1'
check "install again: enabled and active again" \
  inside 'systemctl is-enabled -q quenlora-pooler && sleep 2 && systemctl is-active -q quenlora-pooler'
out="$(inside 'apt-get purge -y quenlora-server 2>&1')"
check "purge says what it keeps" bash -c 'grep -q "Kept, as the laboratory" <<<"$1"' _ "$out"
check "... keeps the client's file while the client is installed" inside '[ -f /etc/quenlora/appConfig.ini ]'
check "... removes the service configuration" inside '[ ! -e /etc/quenlora/quenlora-pooler.conf ]'
check "... keeps the database" \
  inside '[ -n "$(mariadb --socket=/run/mysqld/mysqld-quenlora.sock -N -e "SHOW DATABASES LIKE '"'"'quenlora'"'"'")" ]'

printf '%s failure(s)\n' "$failures"
[ "$failures" = 0 ]
