#!/usr/bin/env bash
# A program's manual page renders without a warning and names every option and environment
# variable of the program's --help.
# usage: check-manual.sh PROGRAM PAGE
set -euo pipefail
program=$1
page=$2
if ! command -v groff >/dev/null; then
    echo "SKIPPED: groff is not installed" >&2
    exit 77
fi

warnings=$(groff -man -Tutf8 -wall -z "$page" 2>&1)
if [ -n "$warnings" ]; then
    echo "$page: groff warns:" >&2
    echo "$warnings" >&2
    exit 1
fi

source=$(sed 's/\\-/-/g' "$page")
missing=0
for word in $("$program" --help | grep -oE -- '--[a-z][a-z-]*|\bZENTROVA_[A-Z0-9_]+' | sort -u); do
    if ! grep -qF -- "$word" <<<"$source"; then
        echo "$page does not name $word" >&2
        missing=1
    fi
done
exit "$missing"
