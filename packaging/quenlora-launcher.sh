#!/bin/sh
# Starts the Quenlora client installed by the Debian package.
#
# Each user keeps the settings and the log in ~/.config/quenlora. On the first
# start the laboratory's client file /etc/quenlora/appConfig.ini (the
# server's address and the enciphered service password, written by
# quenlora-server-setup or copied there by the administrator) is copied in.
set -e
CONFIG_DIR="${QUENLORA_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/quenlora}"
mkdir -p "$CONFIG_DIR"
chmod 700 "$CONFIG_DIR"
if [ ! -f "$CONFIG_DIR/appConfig.ini" ] && [ -r /etc/quenlora/appConfig.ini ]; then
  (umask 077 && cp /etc/quenlora/appConfig.ini "$CONFIG_DIR/appConfig.ini")
fi
export QUENLORA_CONFIG_DIR="$CONFIG_DIR"
export QUENLORA_REPORTS_DIR="${QUENLORA_REPORTS_DIR:-/usr/share/quenlora/reports}"
exec /usr/lib/quenlora/quenlora "$@"
