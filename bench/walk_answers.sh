#!/usr/bin/env bash
# The walk model's answers, written out so that two builds can be compared: what
# `korvane2-tool level route`, `level place`, `level walk` and `level arrive` print
# over every demo level and over two generated 64-waypoint levels (a regular grid,
# where many routes cost the same and the tie rules decide, and a jittered grid
# with diagonals). Queries: routes between all waypoint pairs and from every
# waypoint to a grid of taps (some outside the level), placements over the grid
# and at every waypoint, walks between all waypoint pairs and from waypoints to a
# coarser grid of taps at two frame lengths, and each exit's arrival.
#
# One file per level and command lands in OUT_DIR; compare two runs with
#   bench/walk_answers.sh OLD_BUILD/korvane2-tool /tmp/before
#   bench/walk_answers.sh NEW_BUILD/korvane2-tool /tmp/after
#   diff -r /tmp/before /tmp/after        (empty when nothing changed)
#
# usage: bench/walk_answers.sh TOOL OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tool="${1:?usage: walk_answers.sh TOOL OUT_DIR}"
out="${2:?usage: walk_answers.sh TOOL OUT_DIR}"
[ -x "$tool" ] || { echo "no $tool" >&2; exit 1; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# grid_level SEED JITTER DIAGONALS: an 8 x 8 grid of waypoints with two-way edges
# to the four neighbours (and the diagonals when DIAGONALS is 1), at 100 x 75
# spacing, each moved by up to JITTER units (a fixed sequence from SEED).
grid_level() {
    awk -v seed="$1" -v jitter="$2" -v diag="$3" 'BEGIN {
        print "KRVL"; print "Background \"grid\""
        print "Top_Left Ang 100 0 0 Pos 0 0 1000 2DPos 0 0"
        print "Top_Right Ang 200 0 0 Pos 800 0 1000 2DPos 800 0"
        print "Bottom_Right Ang 300 0 0 Pos 800 0 400 2DPos 800 600"
        print "Bottom_Left Ang 400 0 0 Pos 0 0 400 2DPos 0 600"
        print "NbDest 1"; print "Exit 50 40 60 \"FirstSpawn.krv\" 1 0 1"
        print "NbWaypoints 64"
        s = seed
        for (i = 0; i < 64; ++i) {
            x = i % 8; y = int(i / 8)
            s = (s * 1103515245 + 12345) % 2147483648; jx = (s % 1000) / 1000 * jitter
            s = (s * 1103515245 + 12345) % 2147483648; jy = (s % 1000) / 1000 * jitter
            n = ""; c = 0
            for (dy = -1; dy <= 1; ++dy) for (dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue
                if (!diag && dx != 0 && dy != 0) continue
                if (x + dx < 0 || x + dx > 7 || y + dy < 0 || y + dy > 7) continue
                n = n " " (i + dy * 8 + dx) " 0"; ++c
            }
            printf "WP %g %g %d %d%s\n", 50 + 100 * x + jx, 40 + 75 * y + jy, i, c, n
        }
    }'
}

levels=("$here"/demo/src/scenes/*.krv)
grid_level 1 0 0 > "$work/grid_even.krv"
grid_level 7 30 1 > "$work/grid_jitter.krv"
levels+=("$work/grid_even.krv" "$work/grid_jitter.krv")

taps=()
for y in -200 $(seq 0 40 600) 900; do
    for x in -300 $(seq 0 40 800) 1100; do taps+=("$x $y"); done
done
coarse=()
for y in $(seq 20 120 600); do
    for x in $(seq 20 120 800); do coarse+=("$x $y"); done
done

for level in "${levels[@]}"; do
    name="$(basename "$level" .krv)"
    # Waypoint positions as "x y" lines, from the tool's own listing.
    mapfile -t wps < <("$tool" level info "$level" | awk '$1 == "wp" { print $3, $4 }')
    {
        for a in "${wps[@]}"; do
            for b in "${wps[@]}" "${taps[@]}"; do
                echo "$a -> $b: $("$tool" level route "$level" $a $b || true)"
            done
        done
    } > "$out/$name.route"
    ints=()
    for p in "${wps[@]}"; do ints+=("$(awk '{ printf "%d %d", $1, $2 }' <<< "$p")"); done
    places=()
    for p in "${taps[@]}" "${ints[@]}"; do
        case "$p" in -*|*" -"*) ;; *) places+=($p) ;; esac
    done
    "$tool" level place "$level" "${places[@]}" > "$out/$name.place"
    {
        for a in "${ints[@]}"; do
            for b in "${ints[@]}" "${coarse[@]}"; do
                for ms in 16 100; do
                    echo "walk $a -> $b at $ms ms"
                    "$tool" level walk "$level" $a $b --frame-ms $ms || true
                done
            done
        done
    } > "$out/$name.walk"
    {
        for from in FirstSpawn.krv 10100.krv 10200.krv 10300.krv 10400.krv 10600.krv 99999.krv; do
            echo "$from: $("$tool" level arrive "$level" "$from" || true)"
        done
    } > "$out/$name.arrive"
done
wc -l "$out"/* | tail -1
