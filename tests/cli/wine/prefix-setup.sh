#!/usr/bin/env bash
# Makes the Wine prefix that the Windows command line's tests run in, once per build folder, and
# lets its COM2 stand for LINK, where each test's unit puts the link to its pseudo-terminal.
# usage: prefix-setup.sh PREFIX LINK
set -euo pipefail
prefix=${1:?usage: prefix-setup.sh PREFIX LINK}
link=${2:?usage: prefix-setup.sh PREFIX LINK}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No display is needed for console programs; a missing one must not make Wine wait for it.
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$(dirname "$prefix")"
if [ ! -f "$prefix/.zentrova-ready" ]; then
    rm -rf "$prefix"
    timeout 300 wineboot -i
    # Wine's mount manager makes dosdevices/com2 anew at each start, from this value first.
    timeout 120 wine reg add 'HKLM\Software\Wine\Ports' /v COM2 /d "$link" /f >/dev/null
    timeout 120 wineserver -w
    touch "$prefix/.zentrova-ready"
fi
ln -sfn "$link" "$prefix/dosdevices/com2"
