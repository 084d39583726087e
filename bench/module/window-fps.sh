#!/usr/bin/env bash
# Frames per second of the 3D module in a real window: a practice game started from the lobby client's
# test mode under Xvfb (1024 x 768) with the openbox window manager, the module pinned to two cores with
# llvmpipe on two threads. Mesa's frame-rate log (GALLIUM_HUD's fps graph, dumped, not drawn) is read
# over two stretches that the module's test mode marks in its report: the aiming camera at rest, and the
# break with the balls running. Prints the median of each, and the module's processor time per frame
# (all its threads; the X server's copy of the frame not counted).
#
#   bash bench/module/window-fps.sh [BUILD_FOLDER] [CORES]     (defaults: build-rel, 6,7)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-rel}" && pwd)
cores=${2:-6,7}
dist=$build/dist
for needed in Druvel.exe Kestrine.bin BuilderData; do
    [[ -e $dist/$needed ]] || { echo "missing $dist/$needed: build the programs target first" >&2; exit 2; }
done
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "needs Xvfb and openbox" >&2; exit 2; }

work=$(mktemp -d /tmp/pv-window-fps.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The player's folder: the installation linked in, the files the programs write kept apart.
player=$work/player
mkdir -p "$player" "$work/hud"
for entry in "$dist"/*; do
    case $(basename "$entry") in *.cmp | *.dat | Updates) ;; *) ln -s "$entry" "$player/" ;; esac
done

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.txt" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
openbox >"$work/openbox.txt" 2>&1 &
pids+=($!)

cat >"$work/lobby.txt" <<'SCRIPT'
await 1 20000
click 36
await 7 10000
type Anna
key 9
type Boris
click 53
awaitmodule 60000
awaitnomodule 300000
quit
SCRIPT
# Marks: the first two "state" lines bound the stretch at rest, "shoot ... struck" and the third the break.
cat >"$work/module.txt" <<'SCRIPT'
await turn 180000
report
wait 8000
report
shoot 1 6000
wait 4000
report
await rest 60000
close
SCRIPT

report=$work/report.txt
: >"$report"
(
    cd "$player"
    export SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null PV_TEST_MODE=1 LP_NUM_THREADS=2
    export PV_RUNNING_COPY_DIR=$player PV_LOBBY_SCRIPT=$work/lobby.txt
    export PV_MODULE_SCRIPT=$work/module.txt PV_MODULE_REPORT=$report
    export GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=0.25 GALLIUM_HUD_DUMP_DIR=$work/hud
    exec taskset -c "$cores" ./Druvel.exe window
) >"$work/lobby-output.txt" 2>&1 &
lobby=$!
pids+=($lobby)

# The number of frame-rate samples so far, and the module's processor time (all its threads, in clock
# ticks), at each mark of the report.
samples() { [[ -f $work/hud/fps ]] && wc -l <"$work/hud/fps" || echo 0; }
module=
ticks() { [[ -n $module ]] && awk '{print $14 + $15}' "/proc/$module/stat" 2>/dev/null || echo 0; }
marks=()
cpu=()
seen=0
while kill -0 "$lobby" 2>/dev/null && ((${#marks[@]} < 4)); do
    lines=$(grep -cE '^state|^shoot 1 struck' "$report" || true)
    [[ -n $module ]] || module=$(pgrep -P "$lobby" -x Kestrine.bin | head -n1 || true)
    while ((seen < lines)); do
        marks+=("$(samples)")
        cpu+=("$(ticks)")
        seen=$((seen + 1))
    done
    sleep 0.05
done
wait "$lobby" || true
if ((${#marks[@]} < 4)); then
    echo "the game did not reach its marks; module report:" >&2
    cat "$report" >&2
    tail -n 20 "$work/lobby-output.txt" >&2
    exit 1
fi

# The median of the samples between two marks, the first of each stretch left out (it spans the mark).
median() {
    sed -n "$(($1 + 2)),$(($2))p" "$work/hud/fps" | awk '{print $NF}' | sort -g |
        awk '{v[NR] = $1} END {if (NR == 0) print "none"; else printf "%.1f (%d samples of 0.25 s, %.1f to %.1f)\n", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), NR, v[1], v[NR]}'
}
# The module's processor time per frame over a stretch: on a busy machine it moves far less than the
# frame rate, which waits for cores that other work holds.
per_frame() {
    local frames
    frames=$(sed -n "$(($1 + 1)),$(($2))p" "$work/hud/fps" | awk '{s += $NF * 0.25} END {print s}')
    awk -v t=$(($4 - $3)) -v f="$frames" -v hz="$(getconf CLK_TCK)" \
        'BEGIN {if (f > 0) printf "%.1f ms of processor time per frame\n", t * 1000 / hz / f; else print "none"}'
}
echo "at rest: $(median "${marks[0]}" "${marks[1]}") fps; $(per_frame "${marks[0]}" "${marks[1]}" "${cpu[0]}" "${cpu[1]}")"
echo "break:   $(median "${marks[2]}" "${marks[3]}") fps; $(per_frame "${marks[2]}" "${marks[3]}" "${cpu[2]}" "${cpu[3]}")"
