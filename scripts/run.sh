#!/bin/bash
# Installs what is missing, builds, assembles build/dist/ and starts the lobby client in a window
# with the local stand-in services.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)"
dist="$root/build/dist"
if [ ! -x "$dist/Druvel.exe" ]; then
    echo "The lobby client (Druvel.exe) is not built yet: nothing to start." >&2
    exit 1
fi
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
if [ -x "$root/build/bin/master-server" ]; then
    "$root/build/bin/master-server" --port 28000 >/dev/null 2>&1 & pids+=($!)
fi
if [ -x "$root/build/bin/web-service" ]; then
    "$root/build/bin/web-service" --port 28080 --root "$dist" >/dev/null 2>&1 & pids+=($!)
fi
cd "$dist"
./Druvel.exe window
