#!/usr/bin/env bash
# Makes a Wine prefix for the tests or the bench, once: runs side by side wait for the first.
# A program that crashes ends at once with Wine's crash report on stderr, where winedbg's dialog
# would wait on the display for a click that never comes. COMMAND, when given, runs once in the
# new prefix before it counts as made.
# usage: wine-prefix.sh PREFIX [COMMAND [ARGS...]]
set -uo pipefail
prefix=$(realpath -m "${1:?usage: wine-prefix.sh PREFIX [COMMAND [ARGS...]]}")
shift
ready=$prefix/.zentrova-prefix
[ -f "$ready" ] && exit 0

start=$(dirname "$0")/wine-start.sh
export WINEPREFIX=$prefix WINEDEBUG=-all,err+all WINEDLLOVERRIDES="mscoree,mshtml="
# Making a prefix needs no display; a missing one must not make Wine wait for it.
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$(dirname "$prefix")"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(
    flock 9
    [ -f "$ready" ] && exit 0
    rm -rf "$prefix"
    timeout 300 "$start" wineboot -i &&
        timeout 120 "$start" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog \
            /t REG_DWORD /d 0 /f &&
        { [ $# -eq 0 ] || timeout 120 "$@"; } &&
        timeout 120 wineserver -w &&
        touch "$ready"
) 9>"$prefix.lock" >"$log" 2>&1
if [ ! -f "$ready" ]; then
    cat "$log" >&2
    echo "wine-prefix.sh: could not make the Wine prefix $prefix" >&2
    exit 1
fi
