#!/usr/bin/env bash
# Runs a Windows test program under Wine, in the Windows tests' own prefix, on the run's Xvfb (or
# one of its own when run outside CTest's fixture). Wine's \r\n become \n, so that CTest can read
# the list of cases.
# usage: wine-run.sh PREFIX DISPLAY_FILE PROGRAM.exe [ARGS...]
set -uo pipefail
prefix=$(realpath -m "${1:?usage: wine-run.sh PREFIX DISPLAY_FILE PROGRAM.exe [ARGS...]}")
display_file=${2:?usage: wine-run.sh PREFIX DISPLAY_FILE PROGRAM.exe [ARGS...]}
shift 2
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY

on_display=(xvfb-run -a -s "-screen 0 1280x1024x24")
if [ -s "$display_file" ]; then
    read -r display pid <"$display_file"
    if kill -0 "$pid" 2>/dev/null; then
        export DISPLAY=$display
        on_display=()
    fi
fi

# The first run makes the prefix; runs side by side wait for it.
if [ ! -f "$prefix/.zentrova-ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/.zentrova-ready" ]; then
            rm -rf "$prefix"
            timeout 300 "${on_display[@]}" sh -c 'wineboot -i && wineserver -w' >/dev/null 2>&1 &&
                touch "$prefix/.zentrova-ready"
        fi
    ) 9>"$prefix.lock"
    if [ ! -f "$prefix/.zentrova-ready" ]; then
        echo "wine-run.sh: could not make the Wine prefix $prefix" >&2
        exit 1
    fi
fi

# Whether the prefix's Wine server runs: waiting for its end takes no time when there is none.
server_up() {
    ! timeout 0.2 wineserver -w
}

if [ ${#on_display[@]} -eq 0 ]; then
    wine "$@" | tr -d '\r'
    status=${PIPESTATUS[0]}
    if [ "$status" -ne 0 ]; then
        # A program that Wine never ran, or that lost its server, may fail without a word of its
        # own: its status and the server's state are what is left to tell it from a failed test.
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
    'wine "$@" | tr -d "\r"; status=$?; [ "$OWN_SERVER" = no ] || wineserver -w; exit $status' \
    wine-run "$@"
