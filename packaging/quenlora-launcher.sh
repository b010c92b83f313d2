#!/bin/sh
# Starts the Quenlora client installed by the Debian package.
#
# Each user keeps the settings in ~/.config/quenlora and the log in
# ~/.local/state/quenlora (XDG folders). The laboratory's client file
# /etc/quenlora/appConfig.ini (the server's address and the enciphered
# service password, written by quenlora-server-setup or copied there by the
# administrator) is copied in on the first start, and again whenever it is
# newer than the user's copy: then its [RDW] section replaces the user's,
# and the user's own sections ([LOGIN]) are kept.
set -e
SYSTEM_FILE=/etc/quenlora/appConfig.ini
CONFIG_DIR="${QUENLORA_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/quenlora}"
STATE_DIR="${XDG_STATE_HOME:-$HOME/.local/state}/quenlora"
mkdir -p "$CONFIG_DIR" "$STATE_DIR"
chmod 700 "$CONFIG_DIR" "$STATE_DIR"
USER_FILE="$CONFIG_DIR/appConfig.ini"
if [ -r "$SYSTEM_FILE" ]; then
  if [ ! -f "$USER_FILE" ]; then
    (umask 077 && cp "$SYSTEM_FILE" "$USER_FILE")
  elif [ "$SYSTEM_FILE" -nt "$USER_FILE" ]; then
    tmp="$(mktemp "$CONFIG_DIR/.appConfig.ini.XXXXXX")"
    {
      awk '/^\[/ { keep = ($0 == "[RDW]") } keep' "$SYSTEM_FILE"
      awk '/^\[/ { keep = ($0 != "[RDW]") } keep' "$USER_FILE"
    } >"$tmp"
    chmod 600 "$tmp"
    mv -f "$tmp" "$USER_FILE"
  fi
fi
export QUENLORA_CONFIG_DIR="$CONFIG_DIR"
export QUENLORA_LOG_FILE="${QUENLORA_LOG_FILE:-$STATE_DIR/quenlora.log}"
export QUENLORA_REPORTS_DIR="${QUENLORA_REPORTS_DIR:-/usr/share/quenlora/reports}"
exec /usr/lib/quenlora/quenlora "$@"
