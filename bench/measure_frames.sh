#!/usr/bin/env bash
# The demo's walkthrough (demo/walkthrough.txt) frame by frame, in a Release
# build, headless, pinned to one core: five runs with --frame-stats, and five
# without it for the whole run's CPU measured from outside the process (user +
# system time of the child). The walkthrough's `shot` lines are left out: they
# write PNG files, which is the test harness's work, not the game's. Each run
# plays on its own copy of the built demo, with its own XDG_DATA_HOME.
#
# Prints, as min and median of the five runs:
#   - CPU per frame over the whole walkthrough (the process's CPU / frames run);
#   - the busiest frame outside a scene's blocking load frame (frames that built
#     no scene), with what it loaded;
#   - the median and the worst of the blocking load frames (frames that built a
#     scene; the start-up, frame 0, is given apart);
#   - how often the front-end pictures were decoded (the main menu's first
#     background stands for them).
# There is no reference program: these are the game's own figures, for the
# goals of the performance work (busiest frame <= 0.5 ms, load frames <= 5 ms).
#
# usage: bench/measure_frames.sh [BUILD_DIR]   (default: build-release; when it
#        holds no korvane2 it is configured as a Release build and built)
# CORE=N picks the core (default: the last one), RUNS=N the number of runs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-release}"
core="${CORE:-$(($(nproc) - 1))}"
runs="${RUNS:-5}"

if [ ! -x "$build/korvane2" ] || [ ! -d "$build/demo-dist" ]; then
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DK2_BENCH=OFF >/dev/null
    cmake --build "$build" -j 4 --target korvane2 demo_data >/dev/null
fi
type="$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null || true)"
[ "$type" = "Release" ] || echo "warning: $build is a '$type' build, not Release" >&2
command -v taskset >/dev/null || { echo "taskset not found (util-linux)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
grep -v '^[[:space:]]*shot[[:space:]]' "$here/demo/walkthrough.txt" >"$work/walkthrough.txt"

python3 - "$build" "$work" "$core" "$runs" <<'PY'
import csv, os, shutil, statistics, subprocess, sys

build, work, core, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
game = os.path.join(build, "korvane2")

def run(index, stats):
    """One run on a fresh copy; returns (CPU seconds of the child, stats path or None)."""
    root = os.path.join(work, "run%d%s" % (index, "s" if stats else ""))
    data = os.path.join(root, "demo")
    shutil.copytree(os.path.join(build, "demo-dist"), data)
    os.makedirs(os.path.join(root, "xdg"))
    args = ["taskset", "-c", core, game, "--headless", "--data", data,
            "--script", os.path.join(work, "walkthrough.txt"), "--frames", "100000"]
    out = os.path.join(root, "frames.csv")
    if stats:
        args += ["--frame-stats", out]
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(root, "xdg"))
    child = subprocess.Popen(args, cwd=root, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    errors = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if status != 0:
        sys.exit("run %d failed (status %d): %s" % (index, status, errors))
    return usage.ru_utime + usage.ru_stime, out if stats else None

def figures(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    frames = [r for r in rows if int(r["frame"]) > 0]
    loads = [int(r["cpu_us"]) for r in frames if r["scene"]]
    others = [r for r in frames if not r["scene"]]
    busiest = max(others, key=lambda r: int(r["cpu_us"]))
    menu = sum(r["pictures"].split(";").count("back_MainMenuBackground.png") for r in rows)
    return {
        "frames": len(frames),
        "startup": int(rows[0]["cpu_us"]),
        "busiest": int(busiest["cpu_us"]),
        "busiest_row": busiest,
        "load_median": statistics.median(loads),
        "load_worst": max(loads),
        "loads": len(loads),
        "menu": menu,
    }

results, cpu = [], []
for i in range(runs):
    _, path = run(i, True)
    results.append(figures(path))
    seconds, _ = run(i, False)
    cpu.append(seconds * 1e6 / results[-1]["frames"])

def line(name, values, unit):
    print("%-44s %10.1f %10.1f  %s" % (name, min(values), statistics.median(values), unit))

first = results[0]
print("walkthrough without its shots: %d frames, %d blocking load frames; %d runs on core %s"
      % (first["frames"], first["loads"], runs, core))
print("%-44s %10s %10s" % ("", "min", "median"))
line("CPU per frame, whole run (from outside)", cpu, "us")
line("busiest frame outside a load frame", [r["busiest"] for r in results], "us")
line("blocking load frames: median", [r["load_median"] for r in results], "us")
line("blocking load frames: worst", [r["load_worst"] for r in results], "us")
line("start-up (frame 0)", [r["startup"] for r in results], "us")
line("front-end picture decodes (main menu background)", [r["menu"] for r in results], "times")
worst = max(results, key=lambda r: r["busiest"])["busiest_row"]
loaded = "; ".join("%s %s" % (k, worst[k]) for k in ("pictures", "sounds", "videos") if worst[k])
print("busiest frame of the runs: frame %s, %s us (%s)" % (worst["frame"], worst["cpu_us"], loaded or "loaded nothing"))
PY
