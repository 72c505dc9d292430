#!/usr/bin/env bash
# Builds the Debian package: build-package/zentrova_<version>_<arch>.deb. Extra arguments go to
# CMake's configure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/apt-install.sh dpkg-dev
export BUILD_DIR=${BUILD_DIR:-build-package}
# Debian's hardening: stack protector, fortified C functions, relocations read-only from start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
# -O2: GCC 12 at -O3 warns falsely (-Wrestrict) on std::string concatenation.
BUILD_TYPE=RelWithDebInfo bash scripts/build.sh -DZENTROVA_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@"
(cd "$BUILD_DIR" && cpack -G DEB)
ls "$BUILD_DIR"/zentrova_*.deb
