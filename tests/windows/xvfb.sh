#!/usr/bin/env bash
# One X server for the Windows tests' windows under Wine, started before them and stopped after.
# FILE holds "DISPLAY PID" while it runs.
# usage: xvfb.sh start|stop FILE
set -euo pipefail
action=${1:?usage: xvfb.sh start|stop FILE}
file=${2:?usage: xvfb.sh start|stop FILE}

case $action in
start)
    mkdir -p "$(dirname "$file")"
    # A display that a killed run left behind is stopped, unless its pid went to another program.
    if [ -s "$file" ]; then
        read -r _ old <"$file"
        if [ "$(cat "/proc/$old/comm" 2>/dev/null)" = Xvfb ]; then
            kill "$old" 2>/dev/null || true
        fi
    fi
    rm -f "$file" "$file.number"
    # Xvfb picks a free display and writes its number once it takes connections.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file.number" \
        </dev/null >"$file.log" 2>&1 &
    pid=$!
    for _ in $(seq 300); do
        if [ -s "$file.number" ]; then
            echo ":$(tr -d '\n' <"$file.number") $pid" >"$file"
            cat "$file"
            exit 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$file.log" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
    ;;
stop)
    if [ -s "$file" ]; then
        read -r _ pid <"$file"
        kill "$pid" 2>/dev/null || true
    fi
    rm -f "$file" "$file.number"
    ;;
*)
    echo "usage: xvfb.sh start|stop FILE" >&2
    exit 2
    ;;
esac
