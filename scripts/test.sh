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
phase() { echo "test.sh: $1 took $((SECONDS - started)) s"; started=$SECONDS; }
for variant in "build-tests -DCMAKE_BUILD_TYPE=Debug -DPV_SANITIZE=ON" "build-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_SANITIZE=OFF"; do
    read -r folder options <<<"$variant"
    build="$root/$folder"
    started=$SECONDS
    # shellcheck disable=SC2086
    cmake -S "$root" -B "$build" -G Ninja $options >/dev/null
    cmake --build "$build" -j"$(nproc)"
    phase "building $folder"
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
    phase "the tests of $folder"
done
