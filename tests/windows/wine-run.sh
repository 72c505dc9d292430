#!/usr/bin/env bash
# Runs a Windows test program under Wine, in the Windows tests' own prefix, on the run's Xvfb (or
# one of its own when run outside CTest's fixture). Wine's \r\n become \n, so that CTest can read
# the list of cases.
# usage: wine-run.sh PREFIX DISPLAY_FILE PROGRAM.exe [ARGS...]
set -uo pipefail
prefix=$(realpath -m "${1:?usage: wine-run.sh PREFIX DISPLAY_FILE PROGRAM.exe [ARGS...]}")
display_file=${2:?usage: wine-run.sh PREFIX DISPLAY_FILE PROGRAM.exe [ARGS...]}
shift 2
# Wine's own errors stay on: a program that Wine fails to start has nothing else to say.
export WINEPREFIX=$prefix WINEDEBUG=-all,err+all WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY

here=$(dirname "$0")
start=$here/wine-start.sh

on_display=(xvfb-run -a -s "-screen 0 1280x1024x24")
if [ -s "$display_file" ]; then
    read -r display pid <"$display_file"
    if kill -0 "$pid" 2>/dev/null; then
        export DISPLAY=$display
        on_display=()
    fi
fi

bash "$here/wine-prefix.sh" "$prefix" || exit 1

# Whether the prefix's Wine server runs: waiting for its end takes no time when there is none.
server_up() {
    ! timeout 0.2 wineserver -w
}

if [ ${#on_display[@]} -eq 0 ]; then
    # Both outputs pass through as they come, and are kept to tell what failed.
    out=$(mktemp) err=$(mktemp)
    trap 'rm -f "$out" "$err"' EXIT
    {
        "$start" "$@" | tr -d '\r' | tee "$out"
        status=${PIPESTATUS[0]}
    } 2> >(tee "$err" >&2)
    wait "$!"
    if [ "$status" -ne 0 ]; then
        # A program that printed nothing while Wine reported an error of its own, other than an
        # exception in the program's code, never ran: that is Wine's start, not the test.
        if [ ! -s "$out" ] && grep -q '^err:\|^wine' "$err" && ! grep -q '^wine: Unhandled' "$err"; then
            echo "wine-run.sh: Wine failed to start $1 (status $status, Wine's error above);" \
                "the test did not run" >&2
            exit 125
        fi
        # A program that lost its server may fail without a word of its own: its status and the
        # server's state are what is left to tell it from a failed test.
        server=gone
        if server_up; then
            server=up
        fi
        echo "wine-run.sh: $1 ended with status $status; the prefix's Wine server is $server" >&2
    fi
    exit "$status"
fi
# On an X server of its own, Wine's lingering processes end before it does. A server that is up
# already is another run's, or a persistent one that a killed run left behind, which never ends:
# only a server that this run starts is waited for.
own_server=yes
if server_up; then
    own_server=no
fi
# shellcheck disable=SC2016
OWN_SERVER=$own_server "${on_display[@]}" bash -o pipefail -c \
    '"$0" "$@" | tr -d "\r"; status=$?; [ "$OWN_SERVER" = no ] || wineserver -w; exit $status' \
    "$start" "$@"
