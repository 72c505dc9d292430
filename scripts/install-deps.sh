#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Zentrova need, if missing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/apt-install.sh \
    cmake ninja-build g++ pkg-config \
    qt6-base-dev qt6-serialport-dev libgl-dev \
    libgtest-dev libgmock-dev libdbus-1-dev dbus-daemon \
    fonts-liberation2 fonts-dejavu-core \
    xvfb xauth \
    qemu-system-x86 busybox-static cpio \
    appstream desktop-file-utils groff-base \
    g++-mingw-w64-x86-64-posix wine wine64 googletest
