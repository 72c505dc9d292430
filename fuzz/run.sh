#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given seconds (default 30) on a copy of
# its seed corpus, so the repository's corpus never grows. Fails when any target finds a crash;
# crashing inputs are kept in BUILD_DIR/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build_dir=${BUILD_DIR:-build-fuzz}
targets=(strtoint_fuzz patternfile_fuzz unit_fuzz uart_fuzz)

bash scripts/apt-install.sh clang libclang-rt-14-dev cmake ninja-build

cmake -S fuzz -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build_dir" -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build_dir/artifacts"
mkdir -p "$artifacts"

failed=0
for target in "${targets[@]}"; do
    cp -r "fuzz/corpus/$target" "$work/$target"
    log="$work/$target.log"
    if "$build_dir/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$work/$target" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
        echo "$target: ok, $runs runs in ${seconds} s, ${coverage:-cov: ?}," \
            "$(find "$work/$target" -type f | wc -l) inputs"
    else
        failed=1
        tail -n 40 "$log"
        echo "$target: FAILED, input kept in $artifacts/"
    fi
done
exit "$failed"
