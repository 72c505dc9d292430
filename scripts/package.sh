#!/usr/bin/env bash
# Builds the Debian source and binary packages from a copy of the source tree in FOLDER
# (default: build-package): FOLDER/zentrova_<version>.dsc and .tar.xz, and FOLDER/zentrova,
# zentrova-cli and zentrova-sim_<version>_<arch>.deb.
# usage: package.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/apt-install.sh debhelper dpkg-dev fakeroot
folder=$(realpath -m "${1:-build-package}")
version=$(dpkg-parsechangelog -S Version)
source=$folder/zentrova-$version

# The tree as git sees it, without build folders or other leftovers.
rm -rf "$source" "$folder"/zentrova*_"$version"*
mkdir -p "$source"
git ls-files -z --cached --others --exclude-standard |
    xargs -0 -I{} find {} -maxdepth 0 -type f -print0 2>/dev/null |
    tar -c --null -T - | tar -x -C "$source"
if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi
(cd "$source" && dpkg-buildpackage -us -uc)
ls "$folder"/*.deb
