#!/usr/bin/env bash
# Installs what is missing, builds and starts zentrova-demo: the program with a simulated unit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
TARGET=zentrova-demo bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting the demo on a virtual X display (xvfb-run)." >&2
    exec xvfb-run -a -s "-screen 0 1024x768x24" build/demo/zentrova-demo
fi
exec build/demo/zentrova-demo
