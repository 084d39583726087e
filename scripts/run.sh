#!/bin/bash
# Installs what is missing, builds what the installation needs (the programs, the stand-in services and
# the data; no tests), starts the stand-in master server and web service on this machine, waits until
# both answer, and runs the lobby client in a window pointed at them. Closing the lobby stops both.
#   scripts/run.sh [--no-build] [--build DIR] [--run-folder DIR] [--ports MASTER,HTTPS,HTTP] [--wait SECONDS]
#     --no-build    start what DIR holds as it stands (no package check, no build)
#     --build       build folder (build); the installation is DIR/dist, the services DIR/bin
#     --run-folder  the services' certificate, accounts, update folder and logs (DIR/run)
#     --ports       UDP port of the master server, HTTPS and HTTP ports of the web service
#                   (28000,28443,28080; 0 lets the system choose)
#     --wait        how long the services may take to answer (20)
# The services write to master-server.log and web-service.log in the run folder (the run before keeps
# its logs as *.previous.log). Extra settings of the lobby client (a test script, a running-copy
# folder) pass through the environment.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
run=""
do_build=1
ports="28000,28443,28080"
wait_seconds=20
while [ "$#" -gt 0 ]; do
    case $1 in
    --no-build) do_build=0 ;;
    --build) build="$(realpath -m "$2")"; shift ;;
    --run-folder) run="$(realpath -m "$2")"; shift ;;
    --ports) ports=$2; shift ;;
    --wait) wait_seconds=$2; shift ;;
    -h | --help) sed -n '5,11p' "$0"; exit 0 ;;
    *) sed -n '5,11p' "$0" >&2; exit 2 ;;
    esac
    shift
done
IFS=, read -r master_port web_port news_port <<<"$ports"
run="${run:-$build/run}"
dist="$build/dist"

if [ "$do_build" = 1 ]; then
    bash "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_TESTS=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target programs
fi
for program in "$dist/Druvel.exe" "$build/bin/master-server" "$build/bin/web-service"; do
    if [ ! -x "$program" ]; then
        echo "run: $program is not built." >&2
        exit 1
    fi
done

# One run per run folder: a second one would only find the ports taken.
mkdir -p "$run/updates"
exec {run_lock}>"$run/run.lock"
if ! flock -n "$run_lock"; then
    echo "PellowVuva Billiards is already running from $run (started by an earlier scripts/run.sh)." >&2
    echo "Close its lobby window first; that also stops its master server and web service." >&2
    exit 3
fi

# The stand-in web site speaks HTTPS with a certificate of its own, which only this run trusts.
if [ ! -f "$run/site.crt" ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=127.0.0.1" \
        -addext "subjectAltName=IP:127.0.0.1" -keyout "$run/site.key" -out "$run/site.crt" 2>/dev/null
fi

# A server query (type 8, any server) padded to the 528 bytes the master's answers are held to.
{ printf '\x08\x01'; head -c 526 /dev/zero; } >"$run/server-query.bin"

master_pid=""
web_pid=""
lobby_pid=""
stop_service() {
    local pid=$1 name=$2
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "run: $name stopped." >&2
}
cleanup() {
    if [ -n "$lobby_pid" ]; then
        kill -TERM "$lobby_pid" 2>/dev/null
        wait "$lobby_pid" 2>/dev/null || true
    fi
    stop_service "$web_pid" "web service"
    stop_service "$master_pid" "master server"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The first value a service printed after the tag (its port), once it is there.
logged_port() { sed -n "s/^$2 \([0-9]*\)$/\1/p" "$1" | head -n1; }

# A server query (information packet 8, "no token" flag set) is answered by packet 9.
master_answers() {
    local fd reply=""
    exec {fd}<>"/dev/udp/127.0.0.1/$1" 2>/dev/null || return 1
    # The master answers no query smaller than its answer could be: the query goes out padded, in one
    # datagram (cat writes the file at once).
    cat "$run/server-query.bin" >&"$fd"
    IFS= read -r -t 0.3 -N 1 -u "$fd" reply 2>/dev/null || true
    exec {fd}>&-
    [ "$reply" = $'\x09' ]
}

web_answers() {
    openssl s_client -connect "127.0.0.1:$1" -CAfile "$run/site.crt" -verify_return_error -brief \
        </dev/null >/dev/null 2>&1 || return 1
    local fd status=""
    exec {fd}<>"/dev/tcp/127.0.0.1/$2" 2>/dev/null || return 1
    printf 'HEAD /DailyNews/latest.aspx HTTP/1.0\r\n\r\n' >&"$fd"
    IFS= read -r -t 2 -u "$fd" status 2>/dev/null || true
    exec {fd}>&-
    [[ "$status" == HTTP/1.* ]]
}

# Polls until the check passes with the ports the service printed; fails when the service ends or the
# time runs out, showing the end of its log.
await_service() {
    local name=$1 pid=$2 log=$3 check=$4
    shift 4
    local deadline=$((SECONDS + wait_seconds))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "run: the $name ended at start-up; the end of $log:" >&2
            tail -n 5 "$log" >&2
            exit 1
        fi
        local found=() tag port
        for tag in "$@"; do
            port=$(logged_port "$log" "$tag")
            [ -n "$port" ] && found+=("$port")
        done
        if [ "${#found[@]}" -eq "$#" ] && "$check" "${found[@]}"; then
            echo "${found[*]}"
            return 0
        fi
        sleep 0.2
    done
    echo "run: the $name did not answer within $wait_seconds s; the end of $log:" >&2
    tail -n 5 "$log" >&2
    exit 1
}

# The previous run's logs stay beside the new ones, for a problem noticed only after a restart.
for log in master-server web-service; do
    if [ -f "$run/$log.log" ]; then
        mv -f "$run/$log.log" "$run/$log.previous.log"
    fi
done
# Children get no copy of the run lock: it goes when this script ends.
"$build/bin/master-server" --port "$master_port" --name "Local" --db "$run/accounts.db" \
    >"$run/master-server.log" 2>&1 {run_lock}>&- &
master_pid=$!
master_port=$(await_service "master server" "$master_pid" "$run/master-server.log" master_answers port)
"$build/bin/web-service" --port "$web_port" --http-port "$news_port" --cert "$run/site.crt" --key "$run/site.key" \
    --updates "$run/updates" --server "IP:127.0.0.1:$master_port|Local" >"$run/web-service.log" 2>&1 {run_lock}>&- &
web_pid=$!
web_ports=$(await_service "web service" "$web_pid" "$run/web-service.log" web_answers "listening https" "listening http")
read -r web_port news_port <<<"$web_ports"
echo "run: master server on UDP port $master_port, web service on ports $web_port (HTTPS) and $news_port (HTTP);" \
    "their logs are in $run." >&2

export SSL_CERT_FILE="$run/site.crt"
# The lobby, the installer it starts and the lobby that one starts again all carry this mark: the
# programs of this run, told apart from other lobbies started from the same installation.
export PV_RUN_MARK="$run"
export PV_WEB_SITE_URL="https://127.0.0.1:$web_port"
export PV_WEB_NEWS_URL="http://127.0.0.1:$news_port/DailyNews/latest.aspx"
# The player's own browser opens the registration and cashier pages and does not trust this run's
# certificate, so both go to the plain HTTP port; the lobby's own HTTPS requests keep their checks.
export PV_WEB_REGISTER_URL="http://127.0.0.1:$news_port/CreateMemberWizard.aspx"
export PV_WEB_CASHIER_URL="http://127.0.0.1:$news_port/MemberPages/CashierPage.aspx"
cd "$dist"
./Druvel.exe window {run_lock}>&- &
lobby_pid=$!
status=0
wait "$lobby_pid" || status=$?
lobby_pid=""

# An installed update ends the lobby and starts it again through the installer: the services stay
# while a program of this run still runs. A lobby that another run or the player started from the same
# installation does not hold them.
installation_runs() {
    local exe target process
    for exe in /proc/[0-9]*/exe; do
        target=$(readlink "$exe" 2>/dev/null) || continue
        [ "$target" = "$dist/Druvel.exe" ] || [ "$target" = "$dist/Zevevavudu.bin" ] || continue
        process=${exe%/exe}
        tr '\0' '\n' <"$process/environ" 2>/dev/null | grep -qxF "PV_RUN_MARK=$run" && return 0
    done
    return 1
}
while installation_runs; do
    sleep 1
done
exit "$status"
