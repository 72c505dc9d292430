#!/usr/bin/env bash
# Boots a throwaway QEMU guest whose COM2 leads to zentrova-unit's pseudo-terminal, runs
# zentrova-linkcheck in it, and checks what the guest printed and what the unit received.
# usage: guest-linkcheck.sh LINKCHECK GUESTCLAIM UNIT WORK_DIR [--device GUEST_DEVICE]
#        [FORGOTTEN_ADDRESS]
# With --device the check goes through that guest device (/dev/ttyS1) and the guest kernel's
# serial driver instead of the UART's registers, after a claim of it (GUESTCLAIM) was killed.
# With FORGOTTEN_ADDRESS the unit keeps no writes there, and the check has to fail on it. Exits 77
# when QEMU, a static busybox, cpio or a guest kernel cannot be had.
set -euo pipefail

linkcheck=$1 guestclaim=$2 unit=$3 work=$4
shift 4
guestDevice=''
if [ "${1:-}" = --device ]; then
    guestDevice=$2
    shift 2
fi
forgotten=${1:-}
here=$(cd "$(dirname "$0")" && pwd)

# Every byte crosses the host twice (QEMU's write, then the pseudo-terminal's kernel worker)
# before the unit stamps it, and a host busy elsewhere can hold one back for milliseconds, at
# times a tenth of a second: enough to miss the program's 5 ms wait for a reply, or the unit's
# half-frame timeout. A fault in the program shows in every run, the host's hiccups do not, so
# a failed run is repeated.
attempts=3

skip() {
    echo "SKIPPED: $*" >&2
    exit 77
}

for tool in qemu-system-x86_64 busybox cpio; do
    command -v "$tool" >/dev/null ||
        skip "$tool not found; install the Debian packages qemu-system-x86 busybox-static cpio"
done
kernel=$(bash "$here/../../scripts/guest-kernel.sh" "$work/kernel") ||
    skip "no guest kernel: the linux-image-*-cloud-amd64 package could not be fetched"
initramfs=$work/initramfs.cpio.gz
bash "$here/make-initramfs.sh" "$linkcheck" "$guestclaim" "$here/init" "$initramfs" ||
    skip "no initramfs could be packed"

accel=tcg
if [ -w /dev/kvm ]; then
    accel=kvm
fi

# Neither the unit nor a guest may outlive the test.
unitPid='' guestPid=''
trap 'kill $unitPid $guestPid 2>/dev/null || true' EXIT
trap 'exit 1' INT TERM

# Runs the guest once with the unit on its COM2; leaves console.txt, qemu.log and unit.log in $1.
runGuest() {
    local run=$1 fromUnit first device logger status=0 started=$SECONDS
    exec {fromUnit}< <(exec "$unit" ${forgotten:+--forget "$forgotten"} 2>&1)
    unitPid=$!
    if ! IFS= read -r -t 10 first <&"$fromUnit" || [ "${first#Device: }" = "$first" ]; then
        echo "zentrova-unit printed no device: ${first:-nothing}"
        exec {fromUnit}<&-
        kill "$unitPid" 2>/dev/null || true
        return 1
    fi
    device=${first#Device: }
    echo "$first" >"$run/unit.log"
    cat <&"$fromUnit" >>"$run/unit.log" &
    logger=$!
    exec {fromUnit}<&-

    timeout 80 qemu-system-x86_64 -accel "$accel" -nodefaults -m 256 -display none \
        -monitor none -vga none -no-reboot -kernel "$kernel" -initrd "$initramfs" \
        -append "console=ttyS0 quiet panic=-1${guestDevice:+ zentrova.device=$guestDevice}" \
        -serial stdio -serial "$device" \
        </dev/null >"$run/console.log" 2>"$run/qemu.log" &
    guestPid=$!
    wait "$guestPid" || status=$?
    guestPid=''
    kill "$unitPid"
    unitPid=''
    wait "$logger"
    tr -d '\r' <"$run/console.log" >"$run/console.txt"
    echo "guest ran for $((SECONDS - started)) s ($accel)"
    # Some nested hosts offer /dev/kvm yet stop the guest before its first word (an emulation
    # failure, or nothing at all): the next attempts emulate the CPU instead.
    if [ "$accel" = kvm ] && [ ! -s "$run/console.txt" ]; then
        echo "KVM gave a guest that said nothing; the next attempt runs without it"
        accel=tcg
    fi
    if [ "$status" -ne 0 ] || ! grep -q '^LINKCHECK-EXIT=' "$run/console.txt"; then
        echo "the guest did not finish the check (qemu exit status $status)"
        return 1
    fi
}

# The check's report, in order, with its exit status; each line a pattern of its own.
checkReport() {
    local run=$1 expected reported i
    if [ -z "$forgotten" ]; then
        expected=("iir 0xC1 ok" "probe 0x4F ok" "write\+verify 0x55 ok" "write\+verify 0xAA ok"
            "read 128 bytes ok" "LINKCHECK-EXIT=0")
    else
        # The unit still holds there what it held before the check, whatever that was.
        local kept="at address $forgotten \(read 0x[0-9A-F]{2}\)"
        expected=("iir 0xC1 ok" "probe 0x4F ok" "FAIL write\+verify 0x55 $kept"
            "FAIL write\+verify 0xAA $kept" "FAIL read 128 bytes $kept" "LINKCHECK-EXIT=1")
    fi
    if [ -n "$guestDevice" ]; then
        # The 8250 driver's receive trigger as the guest had it: the check must pass at the
        # default, where a lone reply byte waits for the UART's receive timeout. Before it, a
        # claim held the device exclusively, and its kill -9 took the flag along.
        expected=("RX-TRIGGER=[0-9]+" "HOLD exclusive=1" "AFTER-KILL exclusive=0"
            "${expected[@]}")
    fi
    mapfile -t reported < <(grep -E -e '^(FAIL )?(iir|probe|write\+verify|read) ' \
        -e '^LINKCHECK-EXIT=|^RX-TRIGGER=|^HOLD |^AFTER-KILL ' "$run/console.txt")
    grep -E '^(RX-TRIGGER=|HOLD |AFTER-KILL )' "$run/console.txt" || true
    for ((i = 0; i < ${#expected[@]} || i < ${#reported[@]}; ++i)); do
        if ! [[ ${reported[i]-} =~ ^${expected[i]-}$ ]]; then
            echo "the check reported \"${reported[i]-nothing}\" where \"${expected[i]-nothing}\" belongs"
            return 1
        fi
    done
}

# Every frame the check sends, in order: the probe, each write with its verifying reads, the
# full read.
expectedFrames() {
    local mask a
    echo "45 00 00"
    for mask in 0x55 0xAA; do
        for ((a = 0; a < 128; a++)); do
            printf '57 %02X %02X\n' "$a" $((mask ^ a))
        done
        for ((a = 0; a < 128; a++)); do
            printf '52 %02X 00\n' "$a"
        done
    done
    for ((a = 0; a < 128; a++)); do
        printf '52 %02X %02X\n' "$a" "$a"
    done
}

# All of them must arrive whole, at 4800 8N1, and be executed.
checkFrames() {
    local run=$1 lines
    lines=$(grep '^line ' "$run/unit.log" | sort -u)
    if [ "$lines" != "line 4800 8N1" ]; then
        echo "the unit saw the line set to: ${lines:-nothing}"
        return 1
    fi
    if ! diff <(expectedFrames) <(awk '$2 == "s" {
            frame = ""
            for (i = 3; i <= NF && $i ~ /^[0-9A-F][0-9A-F]$/; ++i) {
                frame = frame (frame == "" ? "" : " ") $i
            }
            print $NF == "executed" ? frame : frame " (" $NF ")"
        }' "$run/unit.log") >"$run/frames.diff"; then
        head -n 10 "$run/frames.diff"
        echo "the unit received other frames than the check sends (expected < > received)"
        return 1
    fi
}

# The unit stamps a byte on arrival, so a byte the host held back shortens the gap after it and
# single gaps prove little. A pause the program cuts short shortens that gap in every frame,
# though. So, per place in the frame: half the gaps reach the nominal pause, and all but 5 %
# reach it less 1 ms, the slack for the guest's timer and the host's usual delivery jitter (a
# few tenths of a millisecond). No upper bound: the guest's timer may wake late.
checkGaps() {
    awk '$2 == "s" && $6 == "gaps" {
        nominal = $3 == "57" ? 10 : 5
        for (i = 7; i <= 8; ++i) {
            place = nominal " ms pause " (i - 6)
            ++count[place]
            below[place] += $i < nominal
            short[place] += $i < nominal - 1
            if (!(place in least) || $i < least[place]) {
                least[place] = $i
            }
        }
    }
    END {
        for (place in count) {
            ok = below[place] * 2 <= count[place] && short[place] * 20 <= count[place]
            printf "%s: %d gaps, %d below nominal, %d below it less 1 ms, shortest %.2f ms%s\n",
                place, count[place], below[place], short[place], least[place], ok ? "" : "  CUT SHORT"
            failed = failed || !ok
        }
        exit failed || length(count) != 4
    }' "$1/unit.log"
}

for ((attempt = 1; attempt <= attempts; ++attempt)); do
    run=$work/run${guestDevice:+-device}${forgotten:+-forget-$forgotten}/$attempt
    rm -rf "$run"
    mkdir -p "$run"
    echo "attempt $attempt, logs in $run"
    if runGuest "$run" && checkReport "$run" && checkFrames "$run" &&
        { [ -n "$forgotten" ] || checkGaps "$run"; }; then
        exit 0
    fi
done

echo "--- guest console"
cat "$run/console.txt"
echo "--- qemu"
cat "$run/qemu.log"
echo "--- unit, last lines"
tail -n 10 "$run/unit.log"
echo "FAIL: no clean run in $attempts; host load: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
exit 1
