#!/usr/bin/env bash
# One Wine server for the whole run of the Windows tests in PREFIX. Left to itself, the server
# ends a few seconds after its last client, and a test that starts just then fails before its
# program runs ("wine client error: recvmsg: Connection reset by peer").
# usage: wine-server.sh start|stop PREFIX DISPLAY_FILE
set -uo pipefail
action=${1:?usage: wine-server.sh start|stop PREFIX DISPLAY_FILE}
prefix=$(realpath -m "${2:?usage: wine-server.sh start|stop PREFIX DISPLAY_FILE}")
display_file=${3:?usage: wine-server.sh start|stop PREFIX DISPLAY_FILE}
export WINEPREFIX=$prefix WINEDEBUG=-all

case $action in
start)
    # A server that is up in this prefix is one that a killed run left behind: it would never end,
    # and the wait below would hang.
    wineserver -k 2>/dev/null
    wineserver -w
    # Makes the prefix first, as the tests' own runs would. Nothing that Wine leaves running may
    # hold this script's output, or CTest would wait for it.
    log=$(mktemp)
    if ! bash "$(dirname "$0")/wine-run.sh" "$prefix" "$display_file" cmd /c exit 0 \
        </dev/null >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
    # The server of that run ends before the one that stays starts.
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    # Wine's services start with the first program and live as long as the server: started here,
    # they hold no test's output open.
    # On the tests' display, as the desktop that Wine may start with them serves every test.
    read -r display _ <"$display_file"
    DISPLAY=$display bash "$(dirname "$0")/wine-start.sh" cmd /c exit 0 </dev/null >/dev/null 2>&1
    ;;
stop)
    wineserver -k 2>/dev/null
    exit 0
    ;;
*)
    echo "usage: wine-server.sh start|stop PREFIX DISPLAY_FILE" >&2
    exit 2
    ;;
esac
