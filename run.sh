#!/usr/bin/env bash
# Quenlora: build and run.
#
#   ./run.sh          database + service + client on this machine
#   ./run.sh server   database + service only (the lab's server machine)
#   ./run.sh client   the client only, against the configured service
#   ./run.sh cluster  three local MariaDB Galera nodes and two instances of
#                     the service over them (the laboratory without a single
#                     server to lose; see docs/operations.md)
#   ./run.sh stop     stop what ./run.sh started (by pid)
#   ./run.sh package  build the Debian packages quenlora and quenlora-server
#                     into build/packages
#
# Data and settings live in ${QUENLORA_HOME:-$HOME/.quenlora}. The first start
# creates the database with the demo laboratory, generates every credential
# and prints the ones a person needs once. Nothing secret is kept in clear.
#
# Environment: QUENLORA_HOME, QUENLORA_PORT (service port, 8082),
# QUENLORA_DB_PORT (private MariaDB port, 3307), QUENLORA_ADDRESS (service
# address, 127.0.0.1), QUENLORA_CIPHER_KEY (client cipher key),
# QUENLORA_DB_BUFFER_POOL (MariaDB's buffer pool; default a quarter of memory),
# QUENLORA_CLUSTER_PORT (cluster: node I listens on this + I, 3310).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$ROOT/build"
HOME_DIR="${QUENLORA_HOME:-$HOME/.quenlora}"
DATA="$HOME_DIR/mariadb"
RUN="$HOME_DIR/run"
CONF="$HOME_DIR/quenlora-pooler.conf"
SOCKET="$RUN/mariadb.sock"
PORT="${QUENLORA_PORT:-8082}"
DB_PORT="${QUENLORA_DB_PORT:-3307}"
ADDRESS="${QUENLORA_ADDRESS:-127.0.0.1}"
POOLER="$BUILD/server/quenlora-pooler"
CLIENT="$BUILD/client/quenlora"
APPCONFIG="$BUILD/client/appConfig.ini"
ME="$(id -un)"
CLUSTER_TOOL="$ROOT/db/quenlora-cluster"
CLUSTER_PORT="${QUENLORA_CLUSTER_PORT:-3310}"

say() { printf '%s\n' "$*"; }
die() { printf 'run.sh: %s\n' "$*" >&2; exit 1; }

# shellcheck source=ensure-packages.sh
source "$ROOT/ensure-packages.sh"

build() {
  ensure_packages "${QUENLORA_PACKAGES[@]}"
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$BUILD" -j2 --target "$@"
}

alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

random_secret() { head -c 64 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c "${1:-24}"; }

sql() { mariadb --no-defaults --socket="$SOCKET" --user="$ME" "$@"; }

# MariaDB's buffer pool, where the working set of the laboratory's data must
# fit: a quarter of the machine's memory, from 128 MiB up to 8 GiB;
# QUENLORA_DB_BUFFER_POOL (e.g. 2G) sets it instead.
buffer_pool() {
  if [ -n "${QUENLORA_DB_BUFFER_POOL:-}" ]; then printf '%s' "$QUENLORA_DB_BUFFER_POOL"; return; fi
  local kib
  kib="$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo 2>/dev/null)"
  local mib=$(( ${kib:-524288} / 4096 ))
  [ "$mib" -lt 128 ] && mib=128
  [ "$mib" -gt 8192 ] && mib=8192
  printf '%sM' "$mib"
}

start_database() {
  mkdir -p "$RUN"
  chmod 700 "$HOME_DIR"
  if alive "$RUN/mariadb.pid"; then return 0; fi
  if [ ! -d "$DATA/mysql" ]; then
    say "Creating the database in $DATA ..."
    mariadb-install-db --no-defaults --datadir="$DATA" --user="$ME" --skip-test-db \
      --lower-case-table-names=1 >"$RUN/install.log" 2>&1 || die "mariadb-install-db failed, see $RUN/install.log"
  fi
  mariadbd --no-defaults --datadir="$DATA" --socket="$SOCKET" --port="$DB_PORT" \
    --innodb-buffer-pool-size="$(buffer_pool)" \
    --bind-address=127.0.0.1 --lower-case-table-names=1 --character-set-server=utf8mb4 \
    --collation-server=utf8mb4_unicode_ci --skip-log-bin --user="$ME" \
    --pid-file="$RUN/mariadb.pid" --log-error="$RUN/mariadb.err" >/dev/null 2>&1 &
  for _ in $(seq 1 120); do
    mariadb-admin --no-defaults --socket="$SOCKET" --user="$ME" ping >/dev/null 2>&1 && break
    kill -0 $! 2>/dev/null || die "the database did not start, see $RUN/mariadb.err"
    sleep 0.5
  done
  mariadb-admin --no-defaults --socket="$SOCKET" --user="$ME" ping >/dev/null 2>&1 ||
    die "the database did not answer, see $RUN/mariadb.err"
  # The schema evolves by versioned migrations, applied here on every start:
  # a database made by an older version is brought up to date (after a copy
  # of its tables in $HOME_DIR/backups), a new one gets the demo laboratory.
  local demo=()
  [ -f "$HOME_DIR/.loaded" ] || demo=(--create --demo)
  "$ROOT/db/quenlora-migrate" --socket "$SOCKET" --user "$ME" --dir "$ROOT/db" \
    --backup-dir "$HOME_DIR/backups" "${demo[@]}" || die "the database could not be brought up to date"
  touch "$HOME_DIR/.loaded"
}

# The users' database roles, and the service's account narrowed to what it
# needs before it switches into them (docs/access-control.md). On every
# start: an installation made by an earlier version is narrowed too.
apply_roles() {
  { echo "SET @quenlora_conta = 'quenlora', @quenlora_hosts = 'localhost';"; cat "$ROOT/db/roles.sql"; } |
    sql quenlora || die "cannot set the rights of the service's database account"
}

# The service's own database account, a new password each time the
# configuration is written.
write_pooler_config() {
  local db_password basic_password
  db_password="$(random_secret 24)"
  basic_password="$1"
  sql -e "CREATE OR REPLACE USER 'quenlora'@'localhost' IDENTIFIED BY '$db_password';"
  write_pooler_file "$CONF" "$basic_password" "$db_password" "socket = $SOCKET"
}

# write_pooler_file FILE BASIC_PASSWORD DB_PASSWORD "socket = …"|"nodes = …"
write_pooler_file() {
  local hash
  hash="$(printf '%s\n' "$2" | "$POOLER" --hash-password)"
  umask 077
  cat >"$1" <<CONF
# Written by run.sh; see server/quenlora-pooler.example.conf for every key.
[server]
address = $ADDRESS
port = $PORT
workers = 0
maxBodyBytes = 16777216

[auth]
mode = basic
basicUser = quenlora
basicPasswordHash = $hash

[pooler:quenlora]
$4
database = quenlora
user = quenlora
password = $3
CONF
  chmod 600 "$1"
}

write_app_config() {
  local enciphered
  enciphered="$(printf '%s\n' "$1" | "$POOLER" --config "$CONF" --encipher -)"
  mkdir -p "$(dirname "$APPCONFIG")"
  cat >"$APPCONFIG" <<INI
[RDW]
AuthOptions=rdwAOBasic
Compression=False
Encoding=esUtf8
GrantCodeEvent=
GrantTokenEvent=
Key=
Password=$enciphered
PoolerName=quenlora
PoolerPort=$PORT
PoolerService=$ADDRESS
Token=
TokenType=
TokenEvent=
TokenRequestType=
UserName=quenlora

[LOGIN]
UserName=
LembrarLogin=0
INI
}

start_server() {
  build quenlora-pooler
  start_database
  local first_admin=0 basic_password=""
  if [ ! -f "$CONF" ] || [ ! -f "$APPCONFIG" ]; then
    # New service credentials: the old ones (if any) are known to nobody
    # once the client's file is gone.
    basic_password="$(random_secret 20)"
    write_pooler_config "$basic_password"
    write_app_config "$basic_password"
  fi
  apply_roles
  if [ ! -f "$HOME_DIR/.admin" ]; then
    first_admin=1
  fi
  if ! alive "$RUN/pooler.pid"; then
    "$POOLER" --config "$CONF" >>"$RUN/pooler.log" 2>&1 &
    echo $! >"$RUN/pooler.pid"
    for _ in $(seq 1 50); do
      grep -q "listening" "$RUN/pooler.log" 2>/dev/null && break
      kill -0 "$(cat "$RUN/pooler.pid")" 2>/dev/null || die "the service did not start, see $RUN/pooler.log"
      sleep 0.2
    done
  fi
  say ""
  say "Quenlora service: http://$ADDRESS:$PORT  (pooler 'quenlora', basic authentication)"
  say "  configuration:  $CONF"
  say "  client file:    $APPCONFIG"
  say "  database:       $DATA (socket $SOCKET, port $DB_PORT on 127.0.0.1)"
  say "  logs:           $RUN/pooler.log, $RUN/mariadb.err"
  if [ -n "$basic_password" ]; then
    say "  service user 'quenlora', password: $basic_password"
    say "    (shown only this once; it is also in the client file above, enciphered:"
    say "     copy that file beside the client on the lab's other machines)"
  fi
  if [ "$first_admin" = 1 ]; then
    say ""
    "$POOLER" --config "$CONF" --init-admin
    touch "$HOME_DIR/.admin"
  fi
  say ""
}

# The cluster's nodes live in $HOME_DIR/cluster. They run as an unprivileged
# user (mysql, when this runs as root), who must reach that folder; when it
# cannot (root's home is closed to others), they live in
# /var/lib/quenlora-cluster/<user>-<hash of $HOME_DIR> with $HOME_DIR/cluster
# pointing there.
cluster_dir() {
  local dir="$HOME_DIR/cluster"
  if [ "$(id -u)" -eq 0 ] && [ ! -L "$dir" ] && [ ! -d "$dir" ]; then
    mkdir -p "$HOME_DIR"
    if ! runuser -u mysql -- test -x "$HOME_DIR" 2>/dev/null; then
      mkdir -p /var/lib/quenlora-cluster
      chmod 755 /var/lib/quenlora-cluster
      ln -s "/var/lib/quenlora-cluster/$ME-$(printf '%s' "$HOME_DIR" | sha256sum | cut -c1-12)" "$dir"
    fi
  fi
  if [ -L "$dir" ]; then
    mkdir -p "$(readlink "$dir")"
    dir="$(readlink -f "$dir")"
  fi
  printf '%s' "$dir"
}

start_cluster() {
  build quenlora-pooler
  mkdir -p "$RUN"
  chmod 700 "$HOME_DIR"
  local dir
  dir="$(cluster_dir)"
  say "Starting three database nodes in $dir ..."
  "$CLUSTER_TOOL" start "$dir" --nodes 3 --base-port "$CLUSTER_PORT" --buffer-pool "$(buffer_pool)" ||
    die "the cluster did not start"
  SOCKET="$("$CLUSTER_TOOL" socket "$dir" 1)"
  # The schema and the demo laboratory go in through one node; the others
  # receive them by replication.
  local demo=()
  [ -f "$HOME_DIR/.cluster-loaded" ] || demo=(--create --demo)
  "$ROOT/db/quenlora-migrate" --socket "$SOCKET" --user "$ME" --dir "$ROOT/db" \
    --backup-dir "$HOME_DIR/backups" "${demo[@]}" || die "the database could not be brought up to date"
  touch "$HOME_DIR/.cluster-loaded"
  local conf="$HOME_DIR/quenlora-pooler-cluster.conf" basic_password=""
  if [ ! -f "$conf" ] || [ ! -f "$APPCONFIG" ] || ! grep -q '^PoolerService=.*,' "$APPCONFIG"; then
    basic_password="$(random_secret 20)"
    local db_password nodes="" n
    db_password="$(random_secret 24)"
    # The nodes see the service over TCP from 127.0.0.1.
    sql -e "CREATE OR REPLACE USER 'quenlora'@'localhost' IDENTIFIED BY '$db_password';
            CREATE OR REPLACE USER 'quenlora'@'127.0.0.1' IDENTIFIED BY '$db_password';"
    for n in 1 2 3; do nodes="$nodes${nodes:+, }127.0.0.1:$("$CLUSTER_TOOL" port "$dir" "$n")"; done
    write_pooler_file "$conf" "$basic_password" "$db_password" "nodes = $nodes"
    CONF="$conf"
    write_app_config "$basic_password"
    # Both instances of the service, the client tries them in turn.
    sed -i "s/^PoolerService=.*/PoolerService=$ADDRESS:$PORT, $ADDRESS:$((PORT + 1))/" "$APPCONFIG"
  fi
  CONF="$conf"
  { echo "SET @quenlora_conta = 'quenlora', @quenlora_hosts = 'localhost,127.0.0.1';"; cat "$ROOT/db/roles.sql"; } |
    sql quenlora || die "cannot set the rights of the service's database account"
  local i port
  for i in 1 2; do
    port=$((PORT + i - 1))
    if ! alive "$RUN/pooler$i.pid"; then
      "$POOLER" --config "$conf" --port "$port" >>"$RUN/pooler$i.log" 2>&1 &
      echo $! >"$RUN/pooler$i.pid"
      for _ in $(seq 1 50); do
        grep -q "listening" "$RUN/pooler$i.log" 2>/dev/null && break
        kill -0 "$(cat "$RUN/pooler$i.pid")" 2>/dev/null || die "the service did not start, see $RUN/pooler$i.log"
        sleep 0.2
      done
    fi
  done
  say ""
  say "Quenlora on a cluster: services http://$ADDRESS:$PORT and http://$ADDRESS:$((PORT + 1))"
  "$CLUSTER_TOOL" status "$dir" | sed 's/^/  /'
  say "  configuration:  $conf"
  say "  client file:    $APPCONFIG (names both services)"
  say "  logs:           $RUN/pooler1.log, $RUN/pooler2.log, $dir/node*/mariadb.err"
  if [ -n "$basic_password" ]; then
    say "  service user 'quenlora', password: $basic_password (shown only this once)"
  fi
  if [ ! -f "$HOME_DIR/.cluster-admin" ]; then
    say ""
    "$POOLER" --config "$conf" --init-admin
    touch "$HOME_DIR/.cluster-admin"
  fi
  say ""
  say "Stop with: ./run.sh stop"
}

start_client() {
  if [ ! -x "$CLIENT" ]; then
    say "The client is not built yet; the server side is running."
    return 0
  fi
  [ -f "$APPCONFIG" ] || die "no $APPCONFIG: start the server side first (./run.sh server) or copy the lab's file there"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    say "No graphical display here: the client was not started (the server side is running)."
    return 0
  fi
  mkdir -p "$RUN"
  say "Starting the client ..."
  "$CLIENT" &
  echo $! >"$RUN/client.pid"
  wait "$(cat "$RUN/client.pid")" || true
  rm -f "$RUN/client.pid"
}

stop_pid() {
  local file="$1" name="$2"
  if alive "$file"; then
    local pid
    pid="$(cat "$file")"
    kill "$pid"
    for _ in $(seq 1 120); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
    say "stopped $name ($pid)"
  fi
  rm -f "$file"
}

case "${1:-all}" in
  server)
    start_server
    say "Stop with: ./run.sh stop"
    ;;
  client)
    build quenlora || die "the client did not build"
    start_client
    ;;
  all)
    start_server
    if build quenlora; then
      start_client
    else
      say "The client did not build; the server side is running."
    fi
    say "The service keeps running; stop it with: ./run.sh stop"
    ;;
  package)
    ensure_packages dpkg-dev
    build quenlora quenlora-pooler
    (cd "$BUILD" && cpack --config CPackConfig.cmake -G DEB) >"$BUILD/cpack.log" 2>&1 ||
      die "cpack failed, see $BUILD/cpack.log"
    say "Packages:"
    ls -1 "$BUILD"/packages/*.deb
    ;;
  cluster)
    alive "$RUN/mariadb.pid" && die "the single database runs; stop it first (./run.sh stop)"
    start_cluster
    ;;
  stop)
    stop_pid "$RUN/client.pid" "client"
    stop_pid "$RUN/pooler.pid" "service"
    stop_pid "$RUN/pooler1.pid" "service 1"
    stop_pid "$RUN/pooler2.pid" "service 2"
    stop_pid "$RUN/mariadb.pid" "database"
    if [ -f "$HOME_DIR/cluster/cluster.conf" ]; then
      "$CLUSTER_TOOL" stop "$(readlink -f "$HOME_DIR/cluster")" && say "stopped the cluster's nodes"
    fi
    ;;
  *)
    die "usage: ./run.sh [server|client|cluster|stop|package]"
    ;;
esac
