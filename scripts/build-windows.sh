#!/usr/bin/env bash
# Cross-builds zentrova-cli.exe for 64-bit Windows into BUILD_DIR (default: build-windows), one
# statically linked program. Extra arguments go to CMake's configure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${BUILD_DIR:-build-windows}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DZENTROVA_BUILD_TESTS=OFF "$@"
cmake --build "$build_dir" -j "$(nproc)" --target zentrova-cli
ls "$build_dir/cli/zentrova-cli.exe"
