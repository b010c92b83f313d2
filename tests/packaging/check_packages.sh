#!/bin/bash
# Builds quenlora and quenlora-server with CPack into a temporary folder and
# checks what an administrator relies on. Usage: check_packages.sh BUILD_DIR
set -euo pipefail
BUILD="$1"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
fails=0
fail() { printf 'FAIL: %s\n' "$*"; fails=$((fails + 1)); }
need() { grep -q -- "$2" <<<"$1" || fail "$3"; }

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
[ -x "$BUILD/client/quenlora" ] && [ -x "$BUILD/server/quenlora-pooler" ] ||
  { echo "FAIL: build quenlora and quenlora-pooler first"; exit 1; }

(cd "$BUILD" && cpack --config CPackConfig.cmake -G DEB -B "$OUT") >"$OUT/cpack.log" 2>&1 ||
  { cat "$OUT/cpack.log"; echo "FAIL: cpack"; exit 1; }
client="$(ls "$OUT"/quenlora_*_amd64.deb 2>/dev/null | head -1)"
server="$(ls "$OUT"/quenlora-server_*_amd64.deb 2>/dev/null | head -1)"
[ -n "$client" ] && [ -n "$server" ] || { ls "$OUT"; echo "FAIL: both packages expected"; exit 1; }

# ---- quenlora ----
control="$(dpkg-deb -f "$client")"
need "$control" '^Package: quenlora$' "client package name"
need "$control" '^Architecture: amd64$' "client architecture"
need "$control" '^Depends:.*libqt6widgets6' "client depends on Qt widgets (shlibdeps)"
need "$control" '^Depends:.*qt6-qpa-plugins' "client depends on the Qt platform plugins"
need "$control" '^Depends:.*fonts-dejavu-core' "client depends on the report fonts"
need "$control" '^Recommends:.*qt6-translations-l10n' "client recommends Qt translations"
need "$control" '^Maintainer: .*<.*@.*>' "client maintainer"
need "$control" '^Description: .' "client description"
files="$(dpkg-deb -c "$client")"
need "$files" '^-rwxr-xr-x root/root .* ./usr/bin/quenlora$' "launcher /usr/bin/quenlora (0755 root)"
need "$files" '^-rwxr-xr-x root/root .* ./usr/lib/quenlora/quenlora$' "program in /usr/lib/quenlora"
need "$files" ' ./usr/share/applications/quenlora.desktop$' "desktop entry"
need "$files" ' ./usr/share/icons/hicolor/scalable/apps/quenlora.svg$' "icon"
need "$files" ' ./usr/share/quenlora/reports/Proposta/FO047/FO047.qrt$' "report templates"
need "$files" ' ./usr/share/quenlora/reports/Comum/Estilos.qrt$' "shared template pieces"
need "$files" ' ./usr/share/doc/quenlora/copyright$' "copyright file"
need "$files" ' ./usr/share/doc/quenlora/changelog.gz$' "client changelog"
need "$files" ' ./usr/share/man/man1/quenlora.1.gz$' "client manual page"
grep -q ' ./usr/share/quenlora/reports/README.md' <<<"$files" && fail "README among the templates"
x="$OUT/client"; dpkg-deb -x "$client" "$x"
desktop="$x/usr/share/applications/quenlora.desktop"
need "$(cat "$desktop")" '^Categories=Office;$' "desktop entry under Office"
need "$(cat "$desktop")" '^Exec=quenlora$' "desktop entry runs the launcher"
grep -q '^MimeType=' "$desktop" && fail "desktop entry must not claim MIME types"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
need "$(cat "$x/usr/bin/quenlora")" 'QUENLORA_REPORTS_DIR=.*/usr/share/quenlora/reports' "launcher points at the templates"
bash -n "$x/usr/bin/quenlora" || fail "launcher syntax"
# The launcher refreshes a user's copy that is older than the laboratory's
# file, keeping the user's own section, and keeps the log in the state folder.
home="$OUT/home"; mkdir -p "$home/cfg"
printf '[RDW]\nPassword=new\nPoolerPort=9\n\n[LOGIN]\nUserName=\n' >"$home/system.ini"
printf '[RDW]\nPassword=old\nPoolerPort=8\n\n[LOGIN]\nUserName=maria\nLembrarLogin=1\n' >"$home/cfg/appConfig.ini"
touch -d '1 hour ago' "$home/cfg/appConfig.ini"
sed "s|^SYSTEM_FILE=.*|SYSTEM_FILE=$home/system.ini|; s|^exec /usr/lib/quenlora/quenlora .*|exec printenv QUENLORA_LOG_FILE|" \
  "$x/usr/bin/quenlora" >"$home/launcher"
log="$(env -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u QUENLORA_LOG_FILE HOME="$home" \
       QUENLORA_CONFIG_DIR="$home/cfg" sh "$home/launcher" 2>&1 || true)"
[ "$log" = "$home/.local/state/quenlora/quenlora.log" ] || fail "launcher keeps the log in the user's state folder ($log)"
copy="$(cat "$home/cfg/appConfig.ini")"
need "$copy" '^Password=new$' "launcher refreshes a stale copy of the client file"
need "$copy" '^UserName=maria$' "launcher keeps the user's [LOGIN] section"
grep -q '^Password=old$' <<<"$copy" && fail "launcher left the stale password"

# ---- quenlora-server ----
control="$(dpkg-deb -f "$server")"
need "$control" '^Package: quenlora-server$' "server package name"
need "$control" '^Section: database$' "server section"
need "$control" '^Depends:.*libmariadb3' "server depends on MariaDB Connector/C (shlibdeps)"
need "$control" '^Depends:.*adduser' "server depends on adduser"
need "$control" '^Depends:.*mariadb-client' "server depends on the mariadb client (setup helper)"
need "$control" '^Recommends:.*mariadb-server' "server recommends mariadb-server"
files="$(dpkg-deb -c "$server")"
need "$files" '^-rwxr-xr-x root/root .* ./usr/bin/quenlora-pooler$' "service program"
need "$files" '^-rwxr-xr-x root/root .* ./usr/sbin/quenlora-server-setup$' "first-start helper (0755)"
need "$files" '^-rw-r--r-- root/root .* ./lib/systemd/system/quenlora-pooler.service$' "systemd unit (0644)"
need "$files" '^-rw-r--r-- root/root .* ./etc/quenlora/quenlora-pooler.example.conf$' "example configuration (0644, no secrets)"
grep -q ' ./etc/mysql/' <<<"$files" && fail "the package must not change MariaDB's settings by installing a file"
need "$files" ' ./usr/share/quenlora-server/schema.sql$' "schema for the helper"
need "$files" ' ./usr/share/quenlora-server/migrations/0002-pooler-request.sql$' "schema migrations"
need "$files" '^-rwxr-xr-x root/root .* ./usr/lib/quenlora-server/quenlora-migrate$' "migration tool"
need "$files" ' ./usr/share/man/man1/quenlora-pooler.1.gz$' "service manual page"
need "$files" ' ./usr/share/man/man8/quenlora-server-setup.8.gz$' "setup manual page"
need "$files" ' ./usr/share/doc/quenlora-server/changelog.gz$' "server changelog"
need "$files" ' ./usr/share/doc/quenlora-server/README.Debian$' "the packaged layout documented"
for m in "$SRC"/db/migrations/*.sql; do
  need "$files" " ./usr/share/quenlora-server/migrations/$(basename "$m")\$" "migration $(basename "$m") shipped"
done
grep -q ' ./etc/quenlora/quenlora-pooler.conf$' <<<"$files" && fail "the real configuration must not be shipped"
x="$OUT/server"; dpkg-deb -x "$server" "$x"; dpkg-deb -e "$server" "$x/DEBIAN"
unit="$(cat "$x/lib/systemd/system/quenlora-pooler.service")"
need "$unit" '^User=quenlora$' "service runs as its own user"
need "$unit" '^ExecStart=/usr/bin/quenlora-pooler --config /etc/quenlora/quenlora-pooler.conf$' "unit command"
need "$unit" '^ConditionPathExists=/etc/quenlora/quenlora-pooler.conf$' "unit waits for the setup"
need "$unit" '^WantedBy=multi-user.target$' "unit install target"
need "$unit" '^Documentation=man:quenlora-pooler(1)' "unit documentation is shipped"
grep -Eq 'password = (REPLACE)?$|basicPasswordHash = pbkdf2-sha256\$120000\$REPLACE' \
  "$x/etc/quenlora/quenlora-pooler.example.conf" || fail "the example carries placeholders only"
need "$(cat "$x/DEBIAN/conffiles")" '^/etc/quenlora/quenlora-pooler.example.conf$' "example is a conffile"
need "$(cat "$x/DEBIAN/postinst")" 'adduser --system --group' "postinst creates the system user"
need "$(cat "$x/DEBIAN/postinst")" 'quenlora-migrate' "postinst upgrades the database"
need "$(cat "$x/DEBIAN/postinst")" 'deb-systemd-helper' "postinst enables through deb-systemd-helper"
if grep -hE '(^|[;&|[:space:]])systemctl[[:space:]]' "$x/DEBIAN/postinst" "$x/DEBIAN/prerm" "$x/DEBIAN/postrm" |
   grep -v 'daemon-reload' | grep -q .; then
  fail "maintainer scripts call systemctl directly (deb-systemd-helper/deb-systemd-invoke)"
fi
for script in postinst prerm postrm; do
  [ -x "$x/DEBIAN/$script" ] || fail "$script executable"
  sh -n "$x/DEBIAN/$script" || fail "$script syntax"
done
bash -n "$x/usr/sbin/quenlora-server-setup" || fail "helper syntax"
# Lintian: no error and no warning. The overrides file lists the tags the
# project cannot mend, each with its reason.
if command -v lintian >/dev/null; then
  report="$(lintian --tag-display-limit 0 "$client" "$server" 2>&1 |
            grep -vFf <(grep -v '^#' "$SRC/packaging/debian/lintian-accepted" | sed '/^$/d') || true)"
  printf '%s\n' "$report" | grep -E '^(E|W):' && fail "lintian errors or warnings"
  printf '%s\n' "$report" | grep -E '^(I|P):' || true
else
  fail "lintian is not installed"
fi

[ "$fails" -eq 0 ] && echo "PASS: packages quenlora and quenlora-server" || exit 1
