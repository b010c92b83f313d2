# Sourced by run.sh and test.sh: the Debian packages the build and the
# service need, and installing whichever of them are missing.

QUENLORA_PACKAGES=(qt6-base-dev dpkg-dev qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev
                   qt6-translations-l10n libgl-dev libmariadb-dev mariadb-server mariadb-client
                   zlib1g-dev libssl-dev ccache fonts-dejavu-core libquazip1-qt6-dev pkg-config
                   ninja-build cmake g++ openssl libmicrohttpd-dev libpoppler-qt6-dev libnss3-tools
                   galera-4 rsync)

# ensure_packages PACKAGE... : apt-get runs only when one is not installed.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  printf '%s\n' "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
