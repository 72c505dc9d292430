#!/usr/bin/env bash
# Checks a built package: lintian finds no error, the installed metainfo, desktop entries and
# icons agree, and every program in it starts from the unpacked package.
# usage: check-package.sh [DEB] (default: the one in build-package/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/apt-install.sh lintian appstream
deb=${1:-$(ls build-package/zentrova_*.deb)}

lintian --fail-on error --display-info "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
appstreamcli validate-tree --no-net "$root"
for program in "$root"/usr/bin/*; do
    QT_QPA_PLATFORM=offscreen "$program" --version
done
