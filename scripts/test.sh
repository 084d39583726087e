#!/bin/bash
# Installs what is missing, checks the includes against the library graph, then builds and runs every
# test through CTest twice: with AddressSanitizer and UndefinedBehaviorSanitizer (build-tests), and
# optimised (build-rel), where the compiler's freedom shows faults the debug build hides. The cases that
# play whole games (LONG_CASES in their folder's CMakeLists.txt) run in the optimised build only; one
# whole practice game of the 3D module stays under the sanitizers. Each phase prints its time.
# (Offscreen video and null audio: the tests set that themselves.)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
python3 "$root/scripts/check-includes.py"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
jobs=$(nproc)
started=$SECONDS
phase() { echo "test.sh: $1 took $((SECONDS - started)) s"; started=$SECONDS; }

sanitized="$root/build-tests"
optimised="$root/build-rel"
cmake -S "$root" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPV_SANITIZE=ON >/dev/null
cmake -S "$root" -B "$optimised" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_SANITIZE=OFF >/dev/null
cmake --build "$sanitized" -j"$jobs"
phase "building build-tests"

# The process tests spend much of their time waiting for the programs they drive, so the optimised
# build compiles beside them, at the lowest priority: it takes only the time the tests leave idle.
log="$optimised/build.log"
nice -n 19 ninja -C "$optimised" -j"$jobs" >"$log" 2>&1 &
builder=$!
stop_builder() { kill "$builder" 2>/dev/null || true; }
trap stop_builder EXIT
ctest --test-dir "$sanitized" --output-on-failure -j"$jobs"
phase "the tests of build-tests (build-rel compiling beside them)"
if ! wait "$builder"; then
    tail -n 60 "$log"
    echo "test.sh: building build-rel failed (whole log: $log)" >&2
    exit 1
fi
trap - EXIT
phase "the rest of building build-rel"
# Nothing compiles beside these: most of them wait for lobby timers and moving balls, so twice as many run
# as there are cores (a module's game counts as two).
ctest --test-dir "$optimised" --output-on-failure -j"$((2 * jobs))"
phase "the tests of build-rel"
