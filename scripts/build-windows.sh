#!/usr/bin/env bash
# Cross-builds the Windows programs into BUILD_DIR (default: build-windows): zentrova.exe (the
# window), zentrova-demo.exe (the window with the simulated unit) and zentrova-cli.exe, each one
# statically linked and stripped file with its icon and version information; then the per-user
# installer and a zip of the programs, README.md and LICENSE in BUILD_DIR/dist. Extra arguments
# go to the Windows build's CMake configure.
#
# The window's pictures and the icons are drawn by the Linux build's zentrova-pictures, which
# draws with Qt: the script builds that one host tool (in BUILD_DIR/host) and nothing else of the
# Linux programs, so it also installs Qt's development packages.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/apt-install.sh \
    cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis zip \
    g++ qt6-base-dev qt6-serialport-dev libgl-dev

build_dir=$(realpath -m "${BUILD_DIR:-build-windows}")
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$build_dir/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROVA_BUILD_TESTS=OFF
cmake --build "$build_dir/host" -j "$jobs" --target zentrova-resource-pictures
pictures=$build_dir/host/resource-pictures

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DZENTROVA_BUILD_TESTS=OFF \
    -DZENTROVA_RESOURCE_PICTURES="$pictures" "$@"
programs=()
for program in zentrova zentrova-demo zentrova-cli; do
    if cmake --build "$build_dir" --target help | grep -q "^$program:"; then
        programs+=("$program")
    else
        echo "warning: this tree has no $program target yet; the installer and zip go without it" >&2
    fi
done
cmake --build "$build_dir" -j "$jobs" --target "${programs[@]}"

dist=$build_dir/dist
bash packaging/windows/dist.sh "$build_dir" "$pictures" "$dist" "${programs[@]}"
ls -l "$dist"/*.zip "$dist"/*-setup.exe
