#!/usr/bin/env bash
# LZW encoding throughput of korvane2-tool beside Debian's compress (ncompress),
# both on the same 20 MB file of game data (dialog text and uncompressed 16-bit
# pictures). Each program runs the whole job: read the file, encode it, write
# the result (compress to /dev/null; korvane2-tool into a package, flushed to disk).
# The two run in turn, five times each, so that a busy moment of a shared machine
# falls on both; the minimum and the median of the five count. Pin it to a quiet
# core (taskset -c N) on a Release build.
#
# usage: bench/lzw_vs_compress.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
tool="$build/korvane2-tool"
[ -x "$tool" ] || { echo "no $tool: build the project first" >&2; exit 1; }
command -v compress >/dev/null || { echo "compress not found (Debian package ncompress)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
input="$work/game-data.bin"

python3 - "$input" <<'PY'
import random, struct, sys
random.seed(20)
words = ("the door is locked Maren looks at old key under a stone lantern harbour I need to "
         "find way into tower before night falls you can't go there yet keeper said something "
         "about north wind and ship that never came back perhaps map will help").split()
out = bytearray()
line = 1000
target = 20 * 1000 * 1000
while len(out) < target:
    # 1 MB of dialog lines, then two 320 x 240 RGB565 pictures.
    text = []
    size = 0
    while size < 1000000:
        s = "%d %d voice_%d %s.\r\n" % (line, random.randrange(4), random.randrange(900),
                                       " ".join(random.choice(words) for _ in range(random.randrange(4, 16))))
        line += 1
        text.append(s)
        size += len(s)
    out += "".join(text).encode()
    for p in range(2):
        px = bytearray()
        for y in range(240):
            for x in range(320):
                r, g, b = (x * 31 // 320 + p) & 31, y * 63 // 240, ((x + y + p * 9) // 16) & 31
                if (x // 40 + y // 30 + p) % 4 == 0:
                    r, g, b = 20, 40, 8
                if random.randrange(8) == 0:
                    g ^= 1
                px += struct.pack("<H", r << 11 | g << 5 | b)
        out += px
open(sys.argv[1], "wb").write(bytes(out[:target]))
PY

seconds() { # wall time of "$@" in seconds
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

run_compress() { compress -c "$input" > /dev/null; }
run_tool() { rm -f "$work/p.epk"; "$tool" add "$work/p.epk" "$input" --method lzw; }

times_compress=()
times_tool=()
for _ in 1 2 3 4 5; do
    times_compress+=("$(seconds run_compress)")
    times_tool+=("$(seconds run_tool)")
done
# min and median of five numbers
stats() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[1], v[3] }'; }
read -r c_min c_med <<< "$(stats "${times_compress[@]}")"
read -r t_min t_med <<< "$(stats "${times_tool[@]}")"

size=$(stat -c %s "$input")
stored=$("$tool" list "$work/p.epk" | cut -f3)
compressed=$(compress -c "$input" | wc -c)
mb() { echo "scale=1; $size / 1000000 / $1" | bc -l; }
echo "input: $size bytes"
printf 'compress:      min %6.3f s (%6s MB/s)  median %6.3f s  output %s bytes (ratio %s)\n' "$c_min" "$(mb "$c_min")" \
    "$c_med" "$compressed" "$(echo "scale=3; $compressed / $size" | bc -l)"
printf 'korvane2-tool: min %6.3f s (%6s MB/s)  median %6.3f s  output %s bytes (ratio %s, method %s)\n' "$t_min" \
    "$(mb "$t_min")" "$t_med" "$stored" "$(echo "scale=3; $stored / $size" | bc -l)" \
    "$("$tool" list "$work/p.epk" | cut -f4)"
echo "throughput ratio (korvane2-tool / compress): min-to-min $(echo "scale=2; $c_min / $t_min" | bc -l)," \
    "median-to-median $(echo "scale=2; $c_med / $t_med" | bc -l)"
