#!/usr/bin/env bash
# Builds the Debian package: build-package/zentrova_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q "install ok installed"; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends dpkg-dev
fi
export BUILD_DIR=${BUILD_DIR:-build-package}
# -O2: GCC 12 at -O3 warns falsely (-Wrestrict) on std::string concatenation.
BUILD_TYPE=RelWithDebInfo bash scripts/build.sh -DZENTROVA_BUILD_TESTS=OFF
(cd "$BUILD_DIR" && cpack -G DEB)
ls "$BUILD_DIR"/zentrova_*.deb
