#!/usr/bin/env bash
# The game's peak resident memory (VmHWM) on hostile data, against the demo's.
#
#   hostile_memory.sh GAME BUILDER DEMO_DIR WALKTHROUGH [LIMIT_MB]
#
# Four runs, each on its own copy of the demo's data:
#   demo  the demo itself, to the jetty, the bar opened and scrolled to its end
#   bag   the same with 100 automatic objects on the jetty, each with a
#         4096 x 4096 bag picture (k2_hostile_data bag)
#   lang  the demo with a Lang.txt of 400 MB packed to under 1 MB, to the menu
#         (k2_hostile_data lang)
#   sound the demo to the jetty, whose music is a WAV of 461 MB, and a ring of
#         its bell, which now loads a dozen ten-minute effects at once
#         (k2_hostile_data sound); the lines the game says about them follow
#   all   the sound case's play on a game that holds every limit at once: every
#         picture at its use's largest, both meshes at their largest, the
#         largest language table, six slot pictures (k2_hostile_data all); the
#         lines the game says follow
# Prints each run's VmHWM in MB; fails when a hostile run's exceeds LIMIT_MB
# (default 512) or when a run does not end normally.
set -u
game=$(realpath "$1") builder=$(realpath "$2") demo=$(realpath "$3") walkthrough=$(realpath "$4")
limit=${5:-512}

work=$(mktemp -d "${TMPDIR:-/tmp}/k2-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT

# To the jetty (the walkthrough's first lines), then the bar and 110 scrolls.
sed '/^shot jetty.png/q' "$walkthrough" | grep -v '^shot' >"$work/jetty.txt"
{
    printf 'tap 310 10\nwait 5\n'
    for _ in $(seq 110); do printf 'tap 280 10\nwait 1\n'; done
    printf 'wait 30\nquit\n'
} >>"$work/jetty.txt"
printf 'wait 1500\nquit\n' >"$work/menu.txt"
# To the jetty and a ring of its bell (the walkthrough's next tap).
sed '/^shot jetty.png/q' "$walkthrough" | grep -v '^shot' >"$work/bell.txt"
printf 'tap 228 100\nwait 700\nquit\n' >>"$work/bell.txt"

# Runs the game headless on data dir $1 with script $2; prints its VmHWM in MB.
peak() {
    (cd "$work" && exec env XDG_DATA_HOME="$work/xdg" "$game" --headless --data "$1/" --script "$2") \
        >"$work/out.txt" 2>&1 &
    local pid=$! hwm=0 now
    while kill -0 "$pid" 2>/dev/null; do
        now=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
        if [ -n "$now" ]; then hwm=$now; fi
        sleep 0.02
    done
    if ! wait "$pid"; then
        echo "hostile_memory: the run on $1 failed:" >&2
        cat "$work/out.txt" >&2
        return 1
    fi
    echo $((hwm / 1024))
}

status=0
for run in demo bag lang sound all; do
    rm -rf "$work/data" "$work/xdg"
    cp -r "$demo" "$work/data" || exit 1
    script=$work/jetty.txt
    if [ "$run" = lang ]; then script=$work/menu.txt; fi
    if [ "$run" = sound ] || [ "$run" = all ]; then script=$work/bell.txt; fi
    if [ "$run" != demo ]; then "$builder" "$run" "$work/data" || exit 1; fi
    mb=$(peak "$work/data" "$script") || exit 1
    echo "$run: peak resident memory $mb MB"
    if [ "$run" = sound ] || [ "$run" = all ]; then sed 's/^/  /' "$work/out.txt"; fi
    if [ "$run" != demo ] && [ "$mb" -ge "$limit" ]; then
        echo "hostile_memory: $run takes $mb MB, more than $limit MB" >&2
        status=1
    fi
done
exit $status
