#!/usr/bin/env bash
# Puts the built Windows programs, stripped, with README.md and LICENSE into a zip and the
# per-user installer: DIST/Zentrova-<version>.zip and DIST/Zentrova-<version>-setup.exe.
# usage: dist.sh WINDOWS_BUILD_DIR PICTURES_DIR DIST PROGRAM...
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(realpath "${1:?usage: dist.sh WINDOWS_BUILD_DIR PICTURES_DIR DIST PROGRAM...}")
pictures=$(realpath "${2:?usage: dist.sh WINDOWS_BUILD_DIR PICTURES_DIR DIST PROGRAM...}")
dist=$(realpath -m "${3:?usage: dist.sh WINDOWS_BUILD_DIR PICTURES_DIR DIST PROGRAM...}")
shift 3
version=$(sed -n 's/^set(ZENTROVA_VERSION_TEXT \(.*\))$/\1/p' "$source_dir/CMakeLists.txt")
version_number=$(sed -n 's/^project(zentrova VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt").0
declare -A folder=([zentrova]=app [zentrova-demo]=demo [zentrova-cli]=cli)

name=Zentrova-$version
stage=$dist/$name
rm -rf "$stage" "$dist/$name.zip" "$dist/$name-setup.exe"
mkdir -p "$stage"
for program in "$@"; do
    x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$build_dir/${folder[$program]}/$program.exe"
done
cp "$source_dir/README.md" "$source_dir/LICENSE" "$stage/"

(cd "$dist" && zip -q -r "$name.zip" "$name")
makensis -V2 -DVERSION="$version" -DVERSION_NUMBER="$version_number" -DSTAGE="$stage" \
    -DICON="$pictures/zentrova.ico" -DOUTFILE="$dist/$name-setup.exe" \
    "$source_dir/packaging/windows/zentrova.nsi"
