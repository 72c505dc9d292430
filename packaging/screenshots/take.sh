#!/usr/bin/env bash
# Takes zentrova.png beside this script, the metainfo's screenshot: the window of the programs
# in BUILD (default: build) on a virtual X server, after its probe of zentrova-unit on a
# pseudo-terminal, linked as /tmp/ttyLaser as in the README (panel 3 shows it). No window
# manager, so no frame; the metadata is stripped so that a retake of the same window gives the
# same file.
# usage: take.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
bash scripts/apt-install.sh xvfb xauth x11-apps imagemagick
work=$(mktemp -d)
unit=
trap '[ -z "$unit" ] || kill "$unit"; rm -rf "$work"' EXIT
"$build/sim/zentrova-unit" --link /tmp/ttyLaser >"$work/unit.log" &
unit=$!
sleep 1
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    ZENTROVA_COM2=/tmp/ttyLaser "$2/app/zentrova" &
    window=$!
    sleep 4
    xwd -root -silent >"$1/screen.xwd"
    kill "$window"
    wait "$window" || true' take "$work" "$build"
convert "$work/screen.xwd" -trim +repage -strip packaging/screenshots/zentrova.png
echo "packaging/screenshots/zentrova.png: $(identify -format '%wx%h' packaging/screenshots/zentrova.png)"
