#!/usr/bin/env bash
# new_game_window.sh GAME DATA WORK
#
# Plays the game data DATA (copied into WORK) with the game GAME in a real window
# on a private X server (Xvfb), recording it: waits for the intro to end, takes
# an F12 screenshot of the main menu and closes the window. Then replays the
# recording headless on a fresh copy. Leaves WORK/window.png (the window's
# screenshot) and WORK/replay.png (the replay's, of the same frame).
# Exit status 0 when both were made, 77 when Xvfb or xdotool is missing, 1 otherwise.
set -u
game=$1
data=$2
work=$3

. "$(dirname "$0")/../support/xvfb.sh"

fail() { echo "new_game_window: $*"; exit 1; }

mkdir -p "$work" || fail "cannot make $work"
cd "$work" || fail "cannot enter $work"
k2_start_xvfb

# shot DIR: the one F12 screenshot below DIR/screenshots.
shot() {
  local found
  found=$(ls "$1"/screenshots/korvane2-*.png 2>/dev/null)
  [ "$(echo "$found" | grep -c .)" = 1 ] || fail "not one screenshot in $1/screenshots: $found"
  echo "$found"
}

rm -rf window-data replay-data
cp -r "$data" window-data || fail "cannot copy $data"
# The system's X11 libraries' own leaks are not ours (see record_window.sh).
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$game" --data "$work/window-data" --scale 2 \
  --record "$work/play.txt" >window.out 2>&1 &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name "Korvane 2" 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { kill "$pid"; fail "no window appeared: $(cat window.out)"; }
xdotool windowfocus --sync "$window" 2>/dev/null
# The intro lasts two seconds of the game's clock; the menu then stays as it is.
sleep 6
xdotool key F12
sleep 1
kill -TERM "$pid"
wait "$pid" || fail "the window run failed: $(cat window.out)"
grep -q 'F12' play.txt || fail "the recording has no screenshot: $(cat play.txt)"
cp "$(shot window-data)" window.png || exit 1

cp -r "$data" replay-data || fail "cannot copy $data"
"$game" --data "$work/replay-data" --headless --script "$work/play.txt" >replay.out 2>&1 ||
  fail "the replay failed: $(cat replay.out)"
cp "$(shot replay-data)" replay.png || exit 1
exit 0
