#!/usr/bin/env bash
# Starts Wine as every test and the bench do: `wine-start.sh ARGS...` is `wine ARGS...` without
# address randomisation, with the caller's environment.
# Debian's Wine has no preloader, so the heap of its loader (at 0x7d000000) starts anywhere in the
# gigabyte above it, and about one start in some thousands it covers the page where Wine maps the
# shared user data, 0x7ffe0000: the program then ends with status 1 before it runs ("failed to map
# the shared user data: c0000018"). Without address randomisation the heap starts right after the
# loader. Where the system refuses that, Wine starts as it is.
# usage: wine-start.sh PROGRAM [ARGS...]
if setarch -R true 2>/dev/null; then
    exec setarch -R wine "$@"
fi
exec wine "$@"
