#!/usr/bin/env bash
# How often a command line read, and a write with its read-back, fails against zentrova-unit on
# a pseudo-terminal and under Wine, and how many addresses answered only when asked again. Not a
# test: the figures depend on the machine and on what else runs on it, which is what --load and
# --user are for.
#
# usage: bench/reliability.sh [options] BUILD_DIR [WINDOWS_BUILD_DIR]
#   BUILD_DIR            a Linux build: sim/zentrova-unit and cli/zentrova-cli
#   WINDOWS_BUILD_DIR    a build of the Windows programs (cli/zentrova-cli.exe), such as the
#                        BUILD_DIR/windows that a Linux build with MinGW makes; without it the
#                        Wine route is left out
#   -n N                 reads on each route (default 20)
#   -m M                 writes with their read-back on the pseudo-terminal (default 10)
#   --user USER          the units and the programs run as USER, with RLIMIT_RTPRIO 0 and no
#                        capabilities, so without real-time priority (needs root)
#   --load[=spin|compile]
#                        a load beside the runs: two busy loops per CPU (spin, the default), or
#                        this source tree compiled again and again, one job per CPU (compile);
#                        in the runs' own session, so in their scheduler autogroup, where it
#                        competes with the program thread by thread, as a compile started from
#                        the same terminal does
#   --keep DIR           copies each failed run's exchange log, unit log and messages into DIR
#
# Each run has a zentrova-unit of its own. A run fails when the program exits other than 0 or a
# read brings other bytes than the unit holds. "second asks" counts the exchange log's "#ask"
# notes; "asked again" adds up the program's own "N addresses answered only when asked again".
set -euo pipefail

usage() {
    sed -n '/^# usage:/,/^# Each run/{/^# Each run/d;s/^# \{0,1\}//;p}' "${BASH_SOURCE[0]}"
}

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
reads=20
writes=10
user=""
load=""
keep=""
dirs=()
while [ $# -gt 0 ]; do
    case $1 in
        -n | -m | --user | --keep)
            [ $# -ge 2 ] || { usage >&2; exit 2; }
            case $1 in
                -n) reads=$2 ;;
                -m) writes=$2 ;;
                --user) user=$2 ;;
                --keep) keep=$2 ;;
            esac
            shift 2
            ;;
        --user=*) user=${1#*=}; shift ;;
        --keep=*) keep=${1#*=}; shift ;;
        --load) load=spin; shift ;;
        --load=*) load=${1#*=}; shift ;;
        -h | --help) usage; exit 0 ;;
        --) shift; dirs+=("$@"); break ;;
        -*) usage >&2; exit 2 ;;
        *) dirs+=("$1"); shift ;;
    esac
done
if [ ${#dirs[@]} -lt 1 ] || [ ${#dirs[@]} -gt 2 ] || ! [[ $reads =~ ^[0-9]+$ ]] ||
    ! [[ $writes =~ ^[0-9]+$ ]] || ! [[ $load =~ ^(|spin|compile)$ ]]; then
    usage >&2
    exit 2
fi

build=$(realpath "${dirs[0]}")
unit=$build/sim/zentrova-unit
cli=$build/cli/zentrova-cli
for program in "$unit" "$cli"; do
    [ -x "$program" ] || { echo "reliability: $program is not built" >&2; exit 2; }
done
cli_exe=""
if [ ${#dirs[@]} -eq 2 ]; then
    cli_exe=$(realpath "${dirs[1]}")/cli/zentrova-cli.exe
    [ -f "$cli_exe" ] || { echo "reliability: $cli_exe is not built" >&2; exit 2; }
    if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
        echo "reliability: the Wine route needs wine and wineserver" >&2
        exit 2
    fi
fi
if [ -n "$user" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "reliability: --user needs root" >&2; exit 2; }
    user_group=$(id -gn "$user") || exit 2
    user_home=$(getent passwd "$user" | cut -d: -f6)
fi
cpus=$(nproc)

# The words before a command that run it as USER: each of them execs the next, so that a
# command started in the background keeps the pid it is stopped by.
as_user=(env)
if [ -n "$user" ]; then
    as_user=(prlimit --rtprio=0:0 setpriv --reuid="$user" --regid="$user_group" --init-groups
        --inh-caps=-all env HOME="$user_home" USER="$user" LOGNAME="$user")
fi

spin() {
    while :; do :; done
}

# Stops its build with itself: killed alone, ninja would run on to the end of it.
compile_loop() {
    local child=""
    trap 'if [ -n "$child" ]; then kill "$child" 2>/dev/null; wait "$child"; fi; exit 0' TERM
    while :; do
        ninja -C "$1" -t clean >/dev/null 2>&1 || true
        ninja -C "$1" -j "$cpus" >/dev/null 2>&1 &
        child=$!
        wait "$child" || true
    done
}

start_load() {
    local i
    case $load in
        spin)
            for ((i = 0; i < 2 * cpus; i++)); do
                spin &
                load_pids+=("$!")
            done
            ;;
        compile)
            cmake -S "$source_dir" -B "$work/load-build" -G Ninja \
                -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTROVA_BUILD_TESTS=OFF \
                >"$work/load-configure.log" 2>&1 ||
                { echo "reliability: the load's build cannot be configured" >&2; exit 1; }
            compile_loop "$work/load-build" &
            load_pids+=("$!")
            ;;
    esac
}

stop_load() {
    local pid
    for pid in "${load_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    load_pids=()
}

start_unit() {
    local link=$1 log=$2 waited=0
    rm -f "$link"
    "${as_user[@]}" "$unit" --link "$link" >"$log" 2>&1 &
    unit_pid=$!
    until [ -L "$link" ] && grep -q '^Device:' "$log"; do
        if ! kill -0 "$unit_pid" 2>/dev/null || [ "$waited" -ge 500 ]; then
            echo "reliability: zentrova-unit did not start: $(cat "$log")" >&2
            exit 1
        fi
        sleep 0.01
        waited=$((waited + 1))
    done
}

stop_unit() {
    kill "$unit_pid" 2>/dev/null || true
    wait "$unit_pid" 2>/dev/null || true
    unit_pid=""
}

start_wine() {
    local prefix=$dir/wine-prefix
    wine_env=(WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=")
    if ! "${as_user[@]}" bash "$source_dir/tests/cli/wine/prefix-setup.sh" "$prefix" "$dir/com2" \
        >"$work/wine-setup.log" 2>&1; then
        echo "reliability: the Wine prefix could not be made:" >&2
        tail -n 20 "$work/wine-setup.log" >&2
        exit 1
    fi
    # One server for every run, so that no run pays for its start.
    "${as_user[@]}" "${wine_env[@]}" wineserver -f -p >/dev/null 2>&1 &
    wineserver_pid=$!
}

# The server ends the prefix's other processes (winedevice.exe and the like) with itself.
stop_wine() {
    if [ -n "$wineserver_pid" ]; then
        if ! "${as_user[@]}" "${wine_env[@]}" wineserver -k >/dev/null 2>&1; then
            kill "$wineserver_pid" 2>/dev/null || true
        fi
        wait "$wineserver_pid" 2>/dev/null || true
        wineserver_pid=""
    fi
}

second_asks() {
    if [ -f "$1" ]; then
        awk '$2 ~ /^#ask/ { asks++ } END { print asks + 0 }' "$1"
    else
        echo 0
    fi
}

asked_again() {
    cat "$@" | tr -d '\r' |
        { grep -oE '[0-9]+ address(es)? answered only when asked again' || true; } |
        awk '{ sum += $1 } END { print sum + 0 }'
}

rows=()
failures=()
notes=()
# ROUTE (pty|wine) COMMAND (read|write) COUNT LABEL
measure() {
    local route=$1 command=$2 count=$3 i failed=0 asks=0 again=0
    local base status link file said
    for ((i = 1; i <= count; i++)); do
        base=$dir/$route-$command-$i
        file=$base.bin
        [ "$command" = write ] && file=$work/written.bin
        status=0
        if [ "$route" = pty ]; then
            link=$dir/tty
            start_unit "$link" "$base.unit"
            "${as_user[@]}" ZENTROVA_TRACE="$base.log" timeout 300 \
                "$cli" -d "$link" -q "$command" "$file" >"$base.out" 2>"$base.err" || status=$?
        else
            link=$dir/com2
            start_unit "$link" "$base.unit"
            "${as_user[@]}" ZENTROVA_TRACE="Z:$base.log" "${wine_env[@]}" timeout 300 \
                wine "$cli_exe" --port COM2 -q "$command" "Z:$file" >"$base.out" 2>"$base.err" ||
                status=$?
        fi
        stop_unit
        if [ "$i" -eq 1 ]; then
            said=$(tr -d '\r' <"$base.err" |
                grep -m1 -o 'the exchanges keep normal priority ([^)]*)' || true)
            if [ -z "$said" ] && [ "$route" = wine ]; then
                said="no word on priority: Wine maps the thread priority the program asks for"
            fi
            notes+=("$route $command: ${said:-no word on priority: real-time priority was granted}")
        fi
        if [ "$status" -eq 0 ] && [ "$command" = read ] &&
            ! cmp -s "$file" "$work/expected.bin"; then
            status=read-wrong-bytes
        fi
        if [ "$status" != 0 ]; then
            failed=$((failed + 1))
            failures+=("$route $command run $i: exit $status: $(tr -d '\r' <"$base.err" |
                grep -v -e '^it looks like wine32' -e multiarch -e 'execute "dpkg' \
                    -e 'apt-get install' |
                tail -n 1)")
            if [ -n "$keep" ]; then
                cp "$base".* "$keep/" 2>/dev/null || true
            fi
        fi
        asks=$((asks + $(second_asks "$base.log")))
        again=$((again + $(asked_again "$base.out" "$base.err")))
    done
    rows+=("$(printf '%-22s %5d %7d %12d %12d' "$4" "$count" "$failed" "$asks" "$again")")
}

work=$(mktemp -d "${TMPDIR:-/tmp}/zentrova-reliability.XXXXXX")
# The runs' files live where the user they run as may write; the work folder stays root's.
dir=$work/runs
mkdir "$dir"
if [ -n "$user" ]; then
    chmod 711 "$work"
    chown "$user:$user_group" "$dir"
fi

unit_pid=""
wineserver_pid=""
load_pids=()
wine_env=()
cleanup() {
    local pid
    stop_wine
    for pid in "$unit_pid" "${load_pids[@]}"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -n "$keep" ]; then
    mkdir -p "$keep"
fi
# What the unit holds at its start, and a table that differs from it in almost every byte.
if ! "$cli" --demo -q read "$work/expected.bin" >/dev/null 2>"$work/expected.err"; then
    cat "$work/expected.err" >&2
    exit 1
fi
od -An -v -tx1 "$work/expected.bin" | tr -s ' ' '\n' | grep . | tac |
    while read -r byte; do printf '%b' "\\x$byte"; done >"$work/written.bin"
chmod 644 "$work/expected.bin" "$work/written.bin"

rtprio=$("${as_user[@]}" bash -c 'ulimit -r')
start_load
if [ -n "$load" ]; then
    # Under way before the first run: a compile spends its first seconds configuring.
    sleep 5
fi
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
measure pty read "$reads" "read, pty"
measure pty write "$writes" "write+verify, pty"
if [ -n "$cli_exe" ]; then
    start_wine
    measure wine read "$reads" "read, Wine COM2"
    stop_wine
fi
load_end=$(cut -d' ' -f1-3 /proc/loadavg)
stop_load

echo "build: $build${cli_exe:+, $cli_exe}"
if [ -n "$user" ]; then
    echo "as: $user (RLIMIT_RTPRIO $rtprio, no capabilities)"
else
    capabilities=""
    if [ "$(id -u)" -eq 0 ]; then
        capabilities=", but root's capabilities"
    fi
    echo "as: $(id -un) (RLIMIT_RTPRIO $rtprio$capabilities)"
fi
echo "load: ${load:-none} (load average $load_start at the start, $load_end at the end; $cpus CPUs)"
for note in "${notes[@]}"; do
    echo "  $note"
done
echo
printf '%-22s %5s %7s %12s %12s\n' route runs failed "second asks" "asked again"
for row in "${rows[@]}"; do
    echo "$row"
done
if [ ${#failures[@]} -gt 0 ]; then
    echo
    echo "failed runs:"
    for failure in "${failures[@]}"; do
        echo "  $failure"
    done
fi
