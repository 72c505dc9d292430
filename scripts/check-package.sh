#!/usr/bin/env bash
# Builds the Debian packages twice, in two folders, and checks them: the two builds are byte
# for byte the same, lintian finds no error and no warning in the source or binary packages,
# the installed metainfo, desktop entries and icons agree, and each package installs into a
# clean Debian 12 root, where every program starts; the command line's package pulls in no Qt.
# The root is made once and kept in FOLDER as a tarball.
# usage: check-package.sh [FOLDER] (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/apt-install.sh lintian appstream debootstrap
folder=$(realpath -m "${1:-build-package}")
version=$(dpkg-parsechangelog -S Version)

echo "=== Two builds ==="
bash scripts/package.sh "$folder"
bash scripts/package.sh "$folder/again"
built=0
for package in "$folder"/*_"$version"_*.deb; do
    cmp "$package" "$folder/again/${package##*/}"
    built=$((built + 1))
done
echo "$built packages alike in both builds"

echo "=== lintian ==="
lintian --pedantic --fail-on error,warning --display-info \
    "$folder/zentrova_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"

echo "=== AppStream ==="
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for package in zentrova zentrova-sim; do
    dpkg-deb -x "$folder/${package}_${version}_"*.deb "$unpacked/$package"
    appstreamcli validate-tree --no-net "$unpacked/$package"
done

echo "=== A clean Debian 12 root ==="
# The mirror apt here uses.
mirror=$(sed -n 's|^URIs: *\([^ ]*debian\)/*$|\1|p; s|^deb  *\(https\{0,1\}://[^ ]*debian\)/* bookworm .*|\1|p' \
    /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null | head -n 1 || true)
tarball=$folder/bookworm-minbase.tar
if [ ! -f "$tarball" ]; then
    rm -rf "$folder/bootstrap"
    debootstrap --variant=minbase bookworm "$folder/bootstrap" "${mirror:-http://deb.debian.org/debian}"
    tar -C "$folder/bootstrap" -cf "$tarball.part" .
    mv "$tarball.part" "$tarball"
    rm -rf "$folder/bootstrap"
fi
root=$folder/root
rm -rf "$root"
mkdir "$root"
tar -C "$root" -xf "$tarball"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"; rm -rf "$unpacked"' EXIT
cp "$folder"/*_"$version"_*.deb "$root/tmp/"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        QT_QPA_PLATFORM=offscreen "$@"
}
in_root apt-get update -qq
in_root sh -c "cd /tmp && apt-get install -y -qq ./zentrova-cli_${version}_*.deb"
qt=$(in_root dpkg-query -W -f '${Package}\n' | grep -i qt || true)
if [ -n "$qt" ]; then
    echo "zentrova-cli pulled in Qt: $qt" >&2
    exit 1
fi
in_root ldd /usr/bin/zentrova-cli
in_root zentrova-cli --version
in_root zentrova-cli --demo probe
in_root cat /etc/security/limits.d/zentrova.conf
in_root sh -c "cd /tmp && apt-get install -y -qq ./zentrova_${version}_*.deb ./zentrova-sim_${version}_*.deb"
for program in zentrova zentrova-cli zentrova-demo zentrova-unit; do
    in_root "$program" --version
done
