#!/bin/bash
# Builds an optimised tree and runs the Google Benchmark programs of bench/ (all of them, or those named,
# e.g. "bash scripts/bench.sh bench_physics"). Figures depend on the machine; run it on an idle one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "$#" -gt 0 ]; then
    cmake --build "$build" --target "$@"
    programs=("$@")
else
    cmake --build "$build" --target benchmarks
    programs=()
    for program in "$build"/bench/*; do
        [ -f "$program" ] && [ -x "$program" ] && programs+=("$(basename "$program")")
    done
fi
for program in "${programs[@]}"; do
    "$build/bench/$program"
done
