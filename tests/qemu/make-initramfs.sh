#!/usr/bin/env bash
# Packs a static busybox, the link check, the claim holder and the guest's /init into a gzip'd
# newc cpio archive, unless OUTPUT is already newer than all of them.
# usage: make-initramfs.sh LINKCHECK GUESTCLAIM INIT OUTPUT
set -euo pipefail
linkcheck=$1 guestclaim=$2 init=$3 output=$4

busybox=$(command -v busybox)
# A dynamic busybox would find no libraries in the guest.
if ldd "$busybox" >/dev/null 2>&1; then
    echo "make-initramfs.sh: $busybox is not statically linked; install busybox-static" >&2
    exit 1
fi

current=1
for input in "$linkcheck" "$guestclaim" "$init" "$busybox" "$0"; do
    [ "$output" -nt "$input" ] || current=0
done
[ "$current" -eq 0 ] || exit 0

root=$(mktemp -d "$output.root.XXXXXX")
trap 'rm -rf "$root" "$output.partial"' EXIT
chmod 755 "$root"
mkdir -p "$root"/{bin,dev,proc,sys}
cp "$busybox" "$root/bin/busybox"
for applet in sh mount mkfifo poweroff; do
    ln -s busybox "$root/bin/$applet"
done
cp "$linkcheck" "$root/zentrova-linkcheck"
cp "$guestclaim" "$root/zentrova-guestclaim"
cp "$init" "$root/init"
chmod 755 "$root/init" "$root/zentrova-linkcheck" "$root/zentrova-guestclaim"
(cd "$root" && find . | cpio --quiet -o -H newc -R 0:0) | gzip -1 >"$output.partial"
mv "$output.partial" "$output"
