#!/usr/bin/env bash
# LZW encoding throughput of korvane2-tool beside Debian's compress (ncompress),
# both on the same 20 MB file of game data (dialog text and uncompressed 16-bit
# pictures). Each program runs the whole job: read the file, encode it, write
# the result (compress to /dev/null; korvane2-tool into a package, flushed to disk).
# The best of five runs counts.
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

best() { # best wall time in seconds of 5 runs of "$@"
    local best=""
    for _ in 1 2 3 4 5; do
        local start end t
        start=$(date +%s.%N)
        "$@"
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

run_compress() { compress -c "$input" > /dev/null; }
run_tool() { rm -f "$work/p.epk"; "$tool" add "$work/p.epk" "$input" --method lzw; }

size=$(stat -c %s "$input")
t_compress=$(best run_compress)
t_tool=$(best run_tool)
stored=$("$tool" list "$work/p.epk" | cut -f3)
compressed=$(compress -c "$input" | wc -c)
mb() { echo "scale=1; $size / 1000000 / $1" | bc -l; }
echo "input: $size bytes"
printf 'compress:      %6.3f s  %6s MB/s  output %s bytes\n' "$t_compress" "$(mb "$t_compress")" "$compressed"
printf 'korvane2-tool: %6.3f s  %6s MB/s  output %s bytes (method %s)\n' "$t_tool" "$(mb "$t_tool")" "$stored" \
    "$("$tool" list "$work/p.epk" | cut -f4)"
echo "throughput ratio (korvane2-tool / compress): $(echo "scale=2; $t_compress / $t_tool" | bc -l)"
