#!/usr/bin/env bash
# The game's window idle in the main menu: its share of one core.
#
# Starts the game in a window on a private X server (Xvfb, software GL) at the
# default scale, waits until the intro has played and the main menu stands
# still, then reads the process's CPU time (utime + stime of /proc/PID/stat)
# across SECONDS seconds of wall time. Five runs; prints each share and the
# minimum and median, in per cent of one core. The game is pinned to one core
# (taskset, when there is one), as a laptop's idle core would run it, and has
# the sound device SDL's dummy driver gives (it still mixes the menu music).
# Nothing is played: the window is left alone, as a player who looks away would.
#
# usage: bench/measure_idle_window.sh [BUILD_DIR] [SECONDS] [RUNS]
#        (defaults: build, 10, 5; INTRO_SECONDS, default 22, is how long the
#        intro is given before the measurement starts)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
seconds="${2:-10}"
runs="${3:-5}"
intro="${INTRO_SECONDS:-22}"
game="$build/korvane2"
[ -x "$game" ] || { echo "no $game: build the project first" >&2; exit 1; }
[ -d "$build/demo" ] || { echo "no $build/demo: build the project first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb not found (scripts/install-deps.sh installs xvfb)" >&2; exit 1; }

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp >"$work/display.txt" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display.txt" ] && break
  sleep 0.1
done
[ -s "$work/display.txt" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display.txt")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# The player's own settings stay out of it: the window's and the game's files
# go to the scratch directory.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "$(($(nproc) - 1))")
fi
ticks_per_second=$(getconf CLK_TCK)

# The CPU ticks (user + system) the process has used so far.
cpu_ticks() {
  # Field 2 (the name) is in parentheses and may hold blanks: cut after it.
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  set -- $stat
  # utime and stime are fields 14 and 15, here 12 and 13.
  echo $((${12} + ${13}))
}

now_ns() { date +%s%N; }

shares=()
for run in $(seq "$runs"); do
  rm -rf "$work/game-data" && cp -r "$build/demo" "$work/game-data"
  "${pin[@]}" "$game" --data "$work/game-data" >"$work/game.log" 2>&1 &
  pid=$!
  sleep "$intro"
  kill -0 "$pid" 2>/dev/null || { echo "the game ended early: $(cat "$work/game.log")" >&2; exit 1; }
  t0=$(now_ns)
  c0=$(cpu_ticks "$pid")
  sleep "$seconds"
  c1=$(cpu_ticks "$pid")
  t1=$(now_ns)
  kill -TERM "$pid"
  wait "$pid" || true
  share=$(awk -v c=$((c1 - c0)) -v hz="$ticks_per_second" -v ns=$((t1 - t0)) \
    'BEGIN { printf "%.2f", 100 * (c / hz) / (ns / 1e9) }')
  shares+=("$share")
  echo "run $run: $share % of a core"
done

sorted=($(printf '%s\n' "${shares[@]}" | sort -g))
echo "idle window in the main menu, ${seconds} s a run: min ${sorted[0]} %, median ${sorted[$((runs / 2))]} % of a core"
