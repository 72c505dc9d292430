#!/usr/bin/env bash
# Makes the Wine prefix that the Windows command line's tests run in, once per build folder, and
# lets its COM2 stand for LINK, where each test's unit puts the link to its pseudo-terminal.
# usage: prefix-setup.sh PREFIX LINK
set -euo pipefail
prefix=${1:?usage: prefix-setup.sh PREFIX LINK}
link=${2:?usage: prefix-setup.sh PREFIX LINK}
windows=$(dirname "$0")/../../windows
# Wine's mount manager makes dosdevices/com2 anew at each start, from this value first.
bash "$windows/wine-prefix.sh" "$prefix" \
    "$windows/wine-start.sh" reg add 'HKLM\Software\Wine\Ports' /v COM2 /d "$link" /f
ln -sfn "$link" "$prefix/dosdevices/com2"
