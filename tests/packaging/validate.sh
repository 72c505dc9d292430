#!/usr/bin/env bash
# Runs a validator on files that ship, or reports the test skipped where it is not installed.
# usage: validate.sh TOOL [ARGUMENT...]
set -euo pipefail
if ! command -v "$1" >/dev/null; then
    echo "SKIPPED: $1 is not installed" >&2
    exit 77
fi
exec "$@"
