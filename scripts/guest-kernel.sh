#!/usr/bin/env bash
# Fetches Debian's cloud kernel image into CACHE_DIR for throwaway QEMU guests, once, and
# prints the path of its image. The package is only unpacked there, never installed.
# usage: guest-kernel.sh CACHE_DIR
set -euo pipefail
cache=${1:?usage: guest-kernel.sh CACHE_DIR}
image=$cache/vmlinuz

if [ -f "$image" ]; then
    echo "$image"
    exit 0
fi

# The release's own kernel, as the meta-package names it, rather than the newest series the
# archive holds (6.12 beside Debian 12's 6.1): the guests' checks are made against it.
package=$(apt-cache depends linux-image-cloud-amd64 2>/dev/null |
    sed -n 's/^ *Depends: \(linux-image-[0-9].*-cloud-amd64\)$/\1/p' | head -n 1)
# Otherwise the newest real image: the version part keeps out the meta-packages, the end the -dbg
# and -unsigned.
if [ -z "$package" ]; then
    package=$(apt-cache search --names-only '^linux-image-[0-9]+\.[0-9]+[.-].*-cloud-amd64$' |
        cut -d' ' -f1 | sort -V | tail -n 1)
fi
if [ -z "$package" ]; then
    echo "guest-kernel.sh: apt-cache knows no linux-image-*-cloud-amd64 package" >&2
    exit 1
fi

mkdir -p "$cache"
unpacked=$(mktemp -d "$cache/unpack.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
# Root's downloads would otherwise go through the _apt user, who may not write here.
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(-o APT::Sandbox::User=root)
(cd "$unpacked" && apt-get "${sandbox[@]}" download -q "$package" >&2)
dpkg-deb -x "$unpacked"/*.deb "$unpacked/root"

config=$(echo "$unpacked"/root/boot/config-*)
for option in CONFIG_X86_IOPL_IOPERM=y CONFIG_SERIAL_8250_CONSOLE=y CONFIG_BLK_DEV_INITRD=y CONFIG_RD_GZIP=y; do
    if ! grep -qx "$option" "$config"; then
        echo "guest-kernel.sh: $package lacks $option" >&2
        exit 1
    fi
done
cp "$config" "$cache/config"
echo "$package" >"$cache/package"
cp "$(echo "$unpacked"/root/boot/vmlinuz-*)" "$image.partial"
mv "$image.partial" "$image"
echo "$image"
