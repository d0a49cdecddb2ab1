#!/usr/bin/env bash
# Start-up side by side: the floor (a bare Qt Widgets window with one label) and the programs
# are started in turn, round after round, on one private Xvfb display, so that every program
# meets the machine in the same state as the floor started just before it. Prints the median
# time from exec to first paint (bench/startwatch) and its ratio to the floor's. Never fails on
# the figures.
#
#   bench/startup.sh [--rounds N] [PROGRAM...]
#
# PROGRAM is a name (logoswap, deskclock, fakefault, Tikot: the build's own executable) or the
# path of an executable (another build of the same program, to compare two versions); the
# default is the four programs. BENCH_BUILD names the build folder as in bench/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

ROUNDS=21
if [ "${1:-}" = --rounds ]; then ROUNDS=$2; shift 2; fi
B=${BENCH_BUILD:-build-bench}
[ -f "$B/build.ninja" ] || cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCZDESK_BENCH=ON >/dev/null
grep -q '^CZDESK_BENCH:BOOL=ON' "$B/CMakeCache.txt" || cmake -S . -B "$B" -DCZDESK_BENCH=ON >/dev/null
cmake --build "$B" -j "$(nproc)" >/dev/null

declare -A BIN=([logoswap]=$B/logoswap/logoswap [deskclock]=$B/deskclock/deskclock
                [fakefault]=$B/fakefault/fakefault [Tikot]=$B/tikot/Tikot)
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(logoswap deskclock fakefault Tikot)
commands=("$B/bench/bench_floor")
for program in "${programs[@]}"; do commands+=("${BIN[$program]:-$program}"); done

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
runtime=$(mktemp -d)
times=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$display_file" "$runtime" "$times"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$display_file")
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$runtime LANG=cs_CZ.UTF-8 LC_ALL=C.UTF-8

for _ in $(seq "$ROUNDS"); do
    for i in "${!commands[@]}"; do
        # A start that never paints (a busy machine) is tried again, up to three times.
        for _ in 1 2 3; do
            read -r us _ < <("$B/bench/startwatch" "${commands[$i]}" 2>/dev/null) && break
        done
        echo "$us" >>"$times/$i"
    done
done

median() { sort -n "$1" | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }
floor=$(median "$times/0")
echo "## Start-up side by side ($ROUNDS rounds, medians; $(basename "$B"); Xvfb $DISPLAY)"
echo
echo "| program | start-up to first paint | ratio to floor |"
echo "|---|---|---|"
for i in "${!commands[@]}"; do
    name=floor; [ "$i" -gt 0 ] && name=${programs[$((i - 1))]}
    awk -v n="$name" -v s="$(median "$times/$i")" -v f="$floor" \
        'BEGIN {printf "| %s | %.1f ms | %.2f |\n", n, s / 1000, s / f}'
done
