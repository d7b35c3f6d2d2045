#!/usr/bin/env bash
# record_window.sh APP WORKDIR [GAME DEMO]
#
# Plays in a real window on a private X server (Xvfb), driven by xdotool, with
# --record and --audio-out; then replays the recording headless and checks that
# the replay ends as the window did. For the kit's test application APP: the
# same last picture, the same log of callbacks and clock readings, the same F12
# screenshots taken mid-play, one with the console open over it (the replay's
# under names of their own) and the same sound file. For the game (GAME with
# its data DEMO, copied into WORKDIR), whose console jumps to the yard: the
# same F12 screenshots and the same sound file, from the window and from two
# replays.
# Exit status 0 when they match, 77 when Xvfb or xdotool is missing, 1 otherwise.
set -u
app=$1
work=$2
game=${3:-}
demo=${4:-}
. "$(dirname "$0")/../../support/xvfb.sh"

fail() { echo "record_window: $*"; exit 1; }

mkdir -p "$work" || fail "cannot make $work"
cd "$work" || fail "cannot enter $work"
k2_start_xvfb

# play NAME TITLE COMMAND PROGRAM ARGS...: runs PROGRAM in a window titled
# TITLE in NAME/, recording NAME/play.txt, and plays a drag, a held V, a tap,
# F12, then the console (F3): COMMAND typed and run, a line half typed, F12
# over it, Escape to close it, and Escape.
play() {
  local name=$1 title=$2 command=$3
  shift 3
  mkdir -p "$name"
  # A real window goes through the system's X11 and D-Bus libraries, whose own
  # leaks are not ours: leak detection of a sanitizer build is off for the window
  # run only (the replays keep it, and the in-process window tests cover the
  # recorder with it on).
  (cd "$name" && ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" exec "$@" --scale 2 \
    --record "$work/$name/play.txt" --audio-out "$work/$name/window.wav") >"$name/window.out" 2>&1 &
  local pid=$!
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { kill "$pid"; fail "no window '$title' appeared: $(cat "$name/window.out")"; }
  xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 0.5
  xdotool mousemove --window "$window" 40 60 mousedown 1
  sleep 0.1
  xdotool mousemove --window "$window" 120 90
  sleep 0.1
  xdotool mousemove --window "$window" 200 150 mouseup 1
  sleep 0.2
  xdotool keydown v
  sleep 0.3
  xdotool keyup v
  xdotool mousemove --window "$window" 320 240 click 1
  sleep 0.3
  xdotool key F12
  sleep 0.3
  xdotool mousemove --window "$window" 500 400 click 1
  sleep 0.3
  xdotool key F3
  sleep 0.2
  xdotool type --delay 60 "$command"
  xdotool key Return
  sleep 0.5
  xdotool type --delay 60 "wh"
  sleep 0.2
  xdotool key F12
  sleep 0.3
  xdotool key Escape
  sleep 0.2
  xdotool key Escape
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    # Escape did not end it (the game asks first): SDL takes SIGTERM as the
    # window being closed (this xdotool cannot ask a window to close).
    kill -TERM "$pid"
  fi
  wait "$pid" || fail "the window run of $name failed: $(cat "$name/window.out")"
  [ -s "$name/play.txt" ] || fail "$name wrote no recording"
  [ -s "$name/window.wav" ] || fail "$name wrote no sound file"
  grep -q '^down ' "$name/play.txt" && grep -q '^move ' "$name/play.txt" && grep -q '^up ' "$name/play.txt" &&
    grep -q '^key V down' "$name/play.txt" && grep -q '^key F12 down' "$name/play.txt" &&
    grep -qx "console $command" "$name/play.txt" && grep -qx 'text "h"' "$name/play.txt" ||
    fail "$name's recording lacks what was played: $(cat "$name/play.txt")"
}

# replay NAME DIR PROGRAM ARGS...: replays NAME/play.txt headless in NAME/DIR.
replay() {
  local name=$1 dir=$2
  shift 2
  mkdir -p "$name/$dir"
  (cd "$name/$dir" && exec "$@" --headless --script "$work/$name/play.txt" --audio-out sound.wav) \
    >"$name/$dir.out" 2>&1 || fail "the replay of $name failed: $(cat "$name/$dir.out")"
}

same() {
  cmp -s "$1" "$2" || fail "$1 and $2 differ"
}

# same_shots DIR DIR: the two F12 screenshots (korvane2-YYYYMMDD-HHMMSS-NNN.png)
# in each directory, taken in the same order, are the same pictures.
same_shots() {
  local one two
  one=($(ls "$1"/korvane2-*-*-*.png 2>/dev/null | sort))
  two=($(ls "$2"/korvane2-*-*-*.png 2>/dev/null | sort))
  [ "${#one[@]}" = 2 ] || fail "not two screenshots in $1: ${one[*]}"
  [ "${#two[@]}" = 2 ] || fail "not two screenshots in $2: ${two[*]}"
  same "${one[0]}" "${two[0]}"
  same "${one[1]}" "${two[1]}"
}

mkdir -p data/SCENE data/DATA
K2_RECORD_APP_SHOT="$work/app/window.png" K2_RECORD_APP_LOG="$work/app/window.log" \
  play app "kit record test" "hello" "$app" --data "$work/data"
K2_RECORD_APP_SHOT="$work/app/replay.png" K2_RECORD_APP_LOG="$work/app/replay.log" \
  replay app replay "$app" --data "$work/data"
same app/window.log app/replay.log
same app/window.png app/replay.png
same_shots app app/replay
same app/window.wav app/replay/sound.wav
echo "record_window: the kit application's play replays to the same frames and sound"

if [ -n "$game" ]; then
  cp -r "$demo" game-data || fail "cannot copy $demo"
  play game "Korvane 2" "scene 10200" "$game" --data "$work/game-data"
  # F12 writes to the game's screenshots/. The window's own files (options,
  # saves) go back to how they were before each replay.
  mv game-data/screenshots game/window-shots || fail "the game wrote no screenshots/"
  rm -rf game-data && cp -r "$demo" game-data
  replay game replay "$game" --data "$work/game-data"
  mv game-data/screenshots game/replay-shots || fail "the replay wrote no screenshots/"
  rm -rf game-data && cp -r "$demo" game-data
  replay game again "$game" --data "$work/game-data"
  same_shots game/window-shots game/replay-shots
  same game/window.wav game/replay/sound.wav
  same game/replay/sound.wav game/again/sound.wav
  echo "record_window: the game's play replays to the same screenshot and sound"
fi
exit 0
