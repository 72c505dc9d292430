#!/bin/bash
# shipped-symbols.sh NM SUPPORT_LIBRARY PROGRAM...
# Fails when a shipped program holds a symbol of the tests' support library: its doubles,
# stand-ins and helpers, known by their names. The library itself must show them, so that a nm
# that reads nothing, or a renamed class, cannot pass unseen.
set -u
nm=$1
library=$2
shift 2
names='ScriptedOs|ScriptedCommApi|ScriptedComDevice|ScriptedRegistry|StandIn|MachineStalls'
names+='|TimedPortBackend|TimedAccess|ChildProcess|RunningProgram|UnitProcess|ReadExchangeLog'
names+='|LoggedEvent|winewindow::'

if ! "$nm" -C "$library" 2>/dev/null | grep -Eq "$names"; then
    echo "$library: none of the support library's names among its symbols ($names)"
    exit 1
fi
status=0
for program in "$@"; do
    if ! symbols=$("$nm" -C "$program" 2>&1) || [ -z "$symbols" ]; then
        echo "$program: no symbols read: $symbols"
        status=1
        continue
    fi
    found=$(grep -E "$names" <<<"$symbols" | sort -u)
    if [ -n "$found" ]; then
        echo "$program holds the tests' support code:"
        head -n 20 <<<"$found"
        status=1
    fi
done
exit $status
