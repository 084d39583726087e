#!/bin/bash
# Longer fuzz campaigns: builds the fuzz targets of fuzz/ with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (folder build-fuzz), and fuzzes the named targets (all when none is named)
# for the given time each, starting from their seeds and regression inputs. Findings go to
# build-fuzz/findings/<target>/; the corpus grows in build-fuzz/corpus/<target>/.
#   scripts/fuzz.sh [-t SECONDS] [-j PARALLEL] [-n] [-l] [TARGET...]
#     -t  seconds per target (600)    -j  targets fuzzed at once (1)
#     -n  no build: fuzz the targets as last built    -l  list the targets
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds=600
parallel=1
list=0
build_first=1
while getopts "t:j:nl" option; do
    case $option in
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    n) build_first=0 ;;
    l) list=1 ;;
    *) sed -n '2,8p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

all=$(sed -n 's/^pv_fuzz_target(\([a-z_]*\) .*/\1/p' "$root/fuzz/CMakeLists.txt")
if [ "$list" = 1 ]; then
    echo "$all"
    exit 0
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && mapfile -t targets <<<"$all"

if [ "$build_first" = 1 ]; then
    bash "$root/scripts/install-deps.sh"
    if ! command -v clang++ >/dev/null; then
        SUDO=""
        [ "$(id -u)" -ne 0 ] && SUDO="sudo"
        $SUDO apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang
    fi
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_FUZZ=ON >/dev/null
    cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")
fi

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
campaign() {
    local target=$1
    local corpus="$build/corpus/$target" findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    PV_FUZZ_CORPUS="$corpus" PV_FUZZ_REGRESSIONS="$root/fuzz/regressions/$target" "$build/fuzz/fuzz_$target"
    "$build/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 >"$build/findings/$target.log" 2>&1 || true
    local cases
    cases=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/findings/$target.log")
    local found
    found=$(find "$findings" -type f | wc -l)
    echo "$target: ${cases:-?} cases in ${seconds} s, $found findings"
}
running=0
for target in "${targets[@]}"; do
    campaign "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait
