#!/bin/bash
# Installs what is missing, builds, assembles build/dist/ and starts the lobby client in a window,
# with local stand-ins of the master server and the web service on this machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target programs
dist="$root/build/dist"
if [ ! -x "$dist/Druvel.exe" ]; then
    echo "The lobby client (Druvel.exe) is not built yet: nothing to start." >&2
    exit 1
fi

# The stand-in web site speaks HTTPS with a certificate of its own, which only this run trusts.
run="$root/build/run"
mkdir -p "$run/updates"
if [ ! -f "$run/site.crt" ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=127.0.0.1" \
        -addext "subjectAltName=IP:127.0.0.1" -keyout "$run/site.key" -out "$run/site.crt" 2>/dev/null
fi
export SSL_CERT_FILE="$run/site.crt"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
if [ -x "$root/build/bin/master-server" ]; then
    "$root/build/bin/master-server" --port 28000 --name "Local" --db "$run/accounts.db" >/dev/null 2>&1 & pids+=($!)
fi
if [ -x "$root/build/bin/web-service" ]; then
    "$root/build/bin/web-service" --port 28443 --http-port 28080 --cert "$run/site.crt" --key "$run/site.key" \
        --updates "$run/updates" --server "IP:127.0.0.1:28000|Local" >/dev/null 2>&1 & pids+=($!)
fi
cd "$dist"
./Druvel.exe window
