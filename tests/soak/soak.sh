#!/usr/bin/env bash
# soak.sh GAME SCRIPTGEN DEMO FRAMES SEED [MAX_GROWTH_KB [MAX_LATE_GROWTH_KB]]
# Plays the game headless for FRAMES frames of seeded random play (see
# soakscript.cpp) on a fresh copy of the demo, with its own XDG_DATA_HOME,
# and watches its memory in /proc: VmRSS and the peak VmHWM when the first
# minute of game time has run (the script's "minute.png" shot appears), when
# the run has lasted a minute, and at the end. Fails when the game crashes,
# exits with an error, stops before the script's last line (a hang ends at the
# frames cap, a little past the script, or at the caller's timeout), when the
# peak resident memory grew by more than MAX_GROWTH_KB after the first minute
# of game time, or by more than MAX_LATE_GROWTH_KB after the run's first minute.
# The first bound leaves room for the scenes that the first minute of play has
# not reached yet (the peak is where a music load meets a video scene); the
# second is for a long run, which has been everywhere in its first minute.
# Sanitizer builds leave both out: their allocator's quarantine grows.
set -u
game=$(realpath "$1") scriptgen=$(realpath "$2") demo=$(realpath "$3")
frames=$4 seed=$5 maxGrowth=${6:-} maxLateGrowth=${7:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/k2-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$demo" "$work/data" || exit 1
mkdir -p "$work/xdg" "$work/run"
"$scriptgen" "$seed" "$frames" >"$work/script.txt" || exit 1

status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null; }

start=$(date +%s)
(cd "$work/run" && exec env XDG_DATA_HOME="$work/xdg" "$game" --headless --data "$work/data/" \
    --script "$work/script.txt" --frames $((frames + 1000))) >"$work/out.txt" 2>&1 &
pid=$!
minuteRss="" minuteHwm="" runMinuteRss="" runMinuteHwm="" lastRss="" lastHwm="" ticks=0
while kill -0 "$pid" 2>/dev/null; do
    rss=$(status_kb "$pid" VmRSS) hwm=$(status_kb "$pid" VmHWM)
    if [ -n "$rss" ]; then lastRss=$rss; fi
    if [ -n "$hwm" ]; then lastHwm=$hwm; fi
    if [ -z "$minuteHwm" ] && [ -e "$work/run/minute.png" ] && [ -n "$hwm" ]; then
        minuteRss=$rss minuteHwm=$hwm
    fi
    if [ -z "$runMinuteHwm" ] && [ $(( $(date +%s) - start )) -ge 60 ] && [ -n "$hwm" ]; then
        runMinuteRss=$rss runMinuteHwm=$hwm
    fi
    # A trace every 20 s of wall time, so that a long run shows how memory went.
    ticks=$((ticks + 1))
    if [ $((ticks % 200)) -eq 0 ]; then echo "soak: at $((ticks / 10)) s: VmRSS ${rss:-?} kB"; fi
    sleep 0.1
done
wait "$pid"
rc=$?
seconds=$(( $(date +%s) - start ))

echo "soak: seed $seed, $frames frames in ${seconds} s, exit status $rc"
echo "soak: after the first minute of play: VmRSS ${minuteRss:-?} kB, peak VmHWM ${minuteHwm:-?} kB"
echo "soak: after the run's first minute:   VmRSS ${runMinuteRss:-?} kB, peak VmHWM ${runMinuteHwm:-?} kB"
echo "soak: at the end:                     VmRSS ${lastRss:-?} kB, peak VmHWM ${lastHwm:-?} kB"
if [ "$rc" -ne 0 ]; then
    echo "soak: the game failed; its output:"
    tail -n 40 "$work/out.txt"
    exit 1
fi
if [ ! -e "$work/run/end.png" ]; then
    echo "soak: the game ended before the script's last line"
    exit 1
fi
if [ -n "$maxGrowth" ] && [ -n "$minuteHwm" ] && [ -n "$lastHwm" ] &&
   [ $((lastHwm - minuteHwm)) -gt "$maxGrowth" ]; then
    echo "soak: resident memory grew by $((lastHwm - minuteHwm)) kB after the first minute of play (limit $maxGrowth kB)"
    exit 1
fi
if [ -n "$maxLateGrowth" ] && [ -n "$runMinuteHwm" ] && [ -n "$lastHwm" ] &&
   [ $((lastHwm - runMinuteHwm)) -gt "$maxLateGrowth" ]; then
    echo "soak: resident memory grew by $((lastHwm - runMinuteHwm)) kB after the run's first minute (limit $maxLateGrowth kB)"
    exit 1
fi
exit 0
