#!/usr/bin/env bash
# Benchmarks of the four programs against a floor: a bare Qt Widgets window with one label,
# built in the same release build with the same flags. Prints figures; never fails on them.
#
#   bench/run.sh [--runs N] [--idle SECONDS] [--meter SECONDS]
#
# Start-up and memory: bench/startwatch starts each program on a private Xvfb display and
# times exec → first paint of its first top-level window (DAMAGE extension); the program is
# then ended and its peak resident set read. Idle cost: the program runs untouched for the
# idle span; CPU time and context switches (all threads) come from /proc. Zorivka is measured
# at the same time as its lean peer, `xclock -digital -update 1` (x11-apps), and so is the
# floor of a clock (`bench_floor --tick`) in a second pair. Tikot is measured
# idle and metering (Start pressed with the keyboard); while metering, perf records who wakes
# Tikot's UI thread: a timer, or Qt's X event thread handing over what the X server sent. Timekeeping: while metering, the
# elapsed time in Tikot's title is compared with the monotonic clock. Catch-up: bench_catchup
# runs the meter on a simulated clock through a 30-day pause (offscreen, no display needed).
# Wake-ups under a window manager: Tikot metering once more with openbox on the display, which
# answers every title change with properties of its own on the window. Memory with About open:
# bench_aboutweek runs the meter with its About window on a simulated clock for a week, on
# the display, and reads the heap and the resident set every simulated hour.
#
# BENCH_BUILD names the build folder (default build-bench); it is configured with
# -DCZDESK_BENCH=ON when it has not been configured yet.
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=9
IDLE=60
METER=60
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) RUNS=$2; shift 2 ;;
        --idle) IDLE=$2; shift 2 ;;
        --meter) METER=$2; shift 2 ;;
        *) echo "usage: bench/run.sh [--runs N] [--idle SECONDS] [--meter SECONDS]" >&2; exit 2 ;;
    esac
done

PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          fonts-liberation2 fonts-dejavu-core xvfb xauth xdotool libxcb1-dev libxcb-damage0-dev x11-apps linux-perf openbox)
missing=()
for pkg in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

B=${BENCH_BUILD:-build-bench}
[ -f "$B/build.ninja" ] || cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCZDESK_BENCH=ON >/dev/null
grep -q '^CZDESK_BENCH:BOOL=ON' "$B/CMakeCache.txt" || cmake -S . -B "$B" -DCZDESK_BENCH=ON >/dev/null
cmake --build "$B" -j "$(nproc)" >/dev/null

# A private display; the programs take whatever platform the environment selects (xcb here).
# Xvfb picks a free display number itself and writes it to the descriptor once it is ready.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
display=:$(head -n1 "$display_file")
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR; XDG_RUNTIME_DIR=$(mktemp -d)
export LANG=cs_CZ.UTF-8 LC_ALL=C.UTF-8

declare -A BIN=(
    [floor]=$B/bench/bench_floor
    [logoswap]=$B/logoswap/logoswap
    [deskclock]=$B/deskclock/deskclock
    [fakefault]=$B/fakefault/fakefault
    [Tikot]=$B/tikot/Tikot
)
ORDER=(floor logoswap deskclock fakefault Tikot)
# The lean peer of the clock: an X11 client that draws its digital clock once a second.
PEER=(xclock -digital -update 1)

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# cpu_ns PID, switches PID: summed over all threads of the process. The scheduler's own
# run time (schedstat, nanoseconds) is exact where the tick-sampled utime/stime would
# charge a whole 10 ms tick to whoever happens to run when it falls.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {s += $2} END {print s}'; }
# The UI thread's own voluntary switches: each is one wake-up from a wait.
ui_wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }

declare -A START RSS
for name in "${ORDER[@]}"; do
    starts=(); rss=()
    for _ in $(seq "$RUNS"); do
        # A start that never paints (a busy machine) is tried again, up to three times.
        for _ in 1 2 3; do
            read -r us kb < <("$B/bench/startwatch" "${BIN[$name]}" 2>/dev/null) && break
        done
        starts+=("$us"); rss+=("$kb")
    done
    START[$name]=$(printf '%s\n' "${starts[@]}" | median)
    RSS[$name]=$(printf '%s\n' "${rss[@]}" | median)
done

# idle NAME [meter]: prints "cpu_percent ui_wakeups_per_second all_switches_per_second [ticks_off shown]";
# NAME xclock is the peer.
idle() {
    local name=$1 mode=${2:-} pid wid us t0 c0 s0 u0 cpu sw ui
    local command=("${BIN[$name]:-}")
    [ "$name" = xclock ] && command=("${PEER[@]}")
    [ "$name" = floor-tick ] && command=("${BIN[floor]}" --tick)
    read -r us pid wid < <("$B/bench/startwatch" --keep "${command[@]}" 2>/dev/null)
    sleep 1
    local span=$IDLE extra=""
    if [ "$mode" = meter ]; then
        span=$METER
        # Under a window manager the window is activated through it; without one, focused.
        xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
        xdotool key space
        # The title first shows 0:0:1 one Start tick later; time is counted from there.
        local first=""
        for _ in $(seq 300); do
            first=$(xdotool getwindowname "$wid")
            case "$first" in 0:0:1\ =*) break ;; esac
            sleep 0.01
        done
        local t1; t1=$(now_ms)
    fi
    t0=$(now_ms); c0=$(cpu_ns "$pid"); s0=$(switches "$pid"); u0=$(ui_wakeups "$pid")
    sleep "$span"
    cpu=$(( $(cpu_ns "$pid") - c0 )); sw=$(( $(switches "$pid") - s0 )); ui=$(( $(ui_wakeups "$pid") - u0 ))
    local elapsed=$(( $(now_ms) - t0 ))
    if [ "$mode" = meter ]; then
        # Wait for the next title change, then compare the seconds shown with the clock.
        local before after
        before=$(xdotool getwindowname "$wid")
        for _ in $(seq 300); do
            after=$(xdotool getwindowname "$wid")
            [ "$after" != "$before" ] && break
            sleep 0.01
        done
        local t2; t2=$(now_ms)
        local shown; shown=$(echo "$after" | awk -F'[: =]' '{print $1*3600 + $2*60 + $3}')
        local expected=$(( 1 + (t2 - t1 + 500) / 1000 ))
        extra=" $(( shown - expected )) $shown"
    fi
    kill "$pid"; wait "$pid" 2>/dev/null || true
    awk -v c="$cpu" -v ms="$elapsed" -v sw="$sw" -v ui="$ui" -v extra="$extra" \
        'BEGIN {printf "%.3f %.2f %.2f%s\n", 100 * (c / 1e9) / (ms / 1000), ui / (ms / 1000), sw / (ms / 1000), extra}'
}

echo "## Start-up and memory ($RUNS runs each, medians; Release build; Xvfb $display)"
echo
echo "| program | start-up to first paint | ratio to floor | peak RSS | over floor | targets (≤ 1.3 × floor; ≤ +6 MiB) |"
echo "|---|---|---|---|---|---|"
for name in "${ORDER[@]}"; do
    awk -v n="$name" -v s="${START[$name]}" -v f="${START[floor]}" -v r="${RSS[$name]}" -v rf="${RSS[floor]}" 'BEGIN {
        ratio = s / f; over = (r - rf) / 1024
        met = (n == "floor") ? "—" : ((ratio <= 1.3 && over <= 6) ? "met" : "NOT met")
        printf "| %s | %.1f ms | %.2f | %.1f MiB | %+.1f MiB | %s |\n", n, s / 1000, ratio, r / 1024, over, met }'
done
echo
echo "## Idle cost over ${IDLE} s (metering: ${METER} s)"
echo
echo "| program | CPU of one core | CPU per second | UI thread wake-ups per second | context switches per second, all threads | target (< 0.1 %; Zorivka also ≤ xclock) |"
echo "|---|---|---|---|---|---|"
row() {
    awk -v n="$1" -v c="$2" -v w="$3" -v a="$4" -v t="$5" \
        'BEGIN {printf "| %s | %.3f %% | %.3f ms | %.2f | %.2f | %s |\n", n, c, 10 * c, w, a, t}'
}
# beside_peer NAME: NAME and the peer run at the same time, so that both see the same
# machine; their figures are left in $tmp/NAME and $tmp/NAME.peer.
beside_peer() {
    idle "$1" >"$tmp/$1" &
    local own=$!
    idle xclock >"$tmp/$1.peer" &
    wait "$own" $!
}
tmp=$(mktemp -d)
beside_peer deskclock
# The same comparison for the least a Qt Widgets program does to repaint a digit's box
# once a second: where the floor itself costs more than the peer, so does any clock built on it.
beside_peer floor-tick
read -r clock_cpu clock_wk clock_all <"$tmp/deskclock"
read -r peer_cpu peer_wk peer_all <"$tmp/deskclock.peer"
read -r tick_cpu tick_wk tick_all <"$tmp/floor-tick"
read -r peer2_cpu peer2_wk peer2_all <"$tmp/floor-tick.peer"
rm -rf "$tmp"
for entry in floor deskclock xclock floor-tick xclock2 Tikot "Tikot meter"; do
    set -- $entry
    case "$entry" in
        deskclock)
            row deskclock "$clock_cpu" "$clock_wk" "$clock_all" \
                "$(awk -v c="$clock_cpu" -v p="$peer_cpu" 'BEGIN {print (c < 0.1 ? "met" : "NOT met") "; " (c <= p ? "≤ xclock: met" : "≤ xclock: NOT met")}')" ;;
        xclock) row "xclock -digital -update 1" "$peer_cpu" "$peer_wk" "$peer_all" "—" ;;
        floor-tick) row "floor --tick (a digit's box repainted every second)" "$tick_cpu" "$tick_wk" "$tick_all" \
                "$(awk -v c="$tick_cpu" -v p="$peer2_cpu" 'BEGIN {print (c <= p ? "≤ xclock" : "more than xclock")}')" ;;
        xclock2) row "xclock -digital -update 1, beside it" "$peer2_cpu" "$peer2_wk" "$peer2_all" "—" ;;
        *)
            read -r cpu wk all off shown < <(idle "$1" "${2:-}")
            row "$entry" "$cpu" "$wk" "$all" "$(awk -v c="$cpu" 'BEGIN {print (c < 0.1) ? "met" : "NOT met"}')"
            if [ -n "${off:-}" ]; then meter_off=$off; meter_shown=$shown; fi ;;
    esac
done
echo
# meter_wakeups SECONDS: "by_timer by_x_thread" wake-ups a second of Tikot's UI thread while
# metering, from the kernel's own record of who woke it (perf, sched:sched_wakeup): Qt's X
# event thread (QXcbEventQueue), handing over what the X server sent, or a timer expiring
# (the wake-up then runs in whatever task the interrupt found on the CPU, mostly the idle one).
meter_wakeups() {
    local span=$1 us pid wid data
    data=$(mktemp)
    read -r us pid wid < <("$B/bench/startwatch" --keep "${BIN[Tikot]}" 2>/dev/null)
    sleep 1
    xdotool windowfocus --sync "$wid" key space
    sleep 2
    perf record -q -e sched:sched_wakeup -a -o "$data" -- sleep "$span" >/dev/null 2>&1
    kill "$pid"; wait "$pid" 2>/dev/null || true
    perf script -i "$data" -F comm,event,trace 2>/dev/null | awk -v pid="$pid" -v span="$span" '
        $0 ~ ("pid=" pid " ") { if ($1 == "QXcbEventQueue") x++; else timer++ }
        END {printf "%.2f %.2f\n", timer / span, x / span}'
    rm -f "$data"
}

echo "## What wakes Tikot's UI thread while metering (perf over ${METER} s)"
echo
read -r by_timer by_x < <(meter_wakeups "$METER")
echo "| woken by | per second |"
echo "|---|---|"
echo "| a timer expiring (the meter's timer phases) | $by_timer |"
echo "| Qt's X event thread (the X server's answers) | $by_x |"
echo
# The same metering minute with a window manager: openbox writes the visible name and the
# visible icon name on the window in answer to each new title.
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1
read -r cpu wk all _ < <(idle Tikot meter)
kill "$wm_pid"; wait "$wm_pid" 2>/dev/null || true
echo "## Tikot metering under openbox (${METER} s)"
echo
echo "| program | CPU of one core | CPU per second | UI thread wake-ups per second | context switches per second, all threads | target (≤ 2 wake-ups a second) |"
echo "|---|---|---|---|---|---|"
row "Tikot meter, openbox" "$cpu" "$wk" "$all" "$(awk -v w="$wk" 'BEGIN {print (w <= 2) ? "met" : "NOT met"}')"
echo
echo "## Tikot metering with the About window open for a simulated week (Xvfb, no window manager)"
echo
# A call running, the title rewritten every second: the heap in use and the resident set
# after the first hour and at the end of each day.
"$B/bench/bench_aboutweek" 7 --meter 2>/dev/null | sed 's/^/- /'
echo
echo "## Catch-up after a 30-day pause (simulated clock, offscreen; Release build)"
echo
QT_QPA_PLATFORM=offscreen "$B/bench/bench_catchup" 30 2>/dev/null | sed 's/^/- /'
echo
echo "## Timekeeping of Tikot on the real event loop"
echo
echo "Metered ${METER} s: the title showed ${meter_shown} s of call; against the monotonic clock that is $(( meter_off )) tick(s) off ($( [ "$meter_off" -eq 0 ] && echo met || echo 'NOT met'): no tick lost or gained)."
