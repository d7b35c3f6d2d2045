#!/usr/bin/env python3
"""The benchmark figures as ratios to their references: each benchmark program
runs once with five repetitions, so that every figure and its reference are
measured in one run; the minimum and the median of the five give the ratios.

Times are CPU times per iteration; "time" ratios are ours / reference (lower is
better), "throughput" ratios reference time / ours (higher is better). Run it on
a Release build, pinned to a quiet core:

    taskset -c N bench/ratios.py build-rel [benchmark ...]

where the optional names pick some of: pathfinder walk lzw_codec game_app.
"""
import json
import statistics
import subprocess
import sys

# program: [(what, kind, ours, reference)], names as Google Benchmark prints them.
PAIRS = {
    "pathfinder": [
        ("path finder, 4-neighbour grid / astar_search", "time", "BM_FindPath64/0", "BM_BoostAStar64/documented/0"),
        ("path finder, 4-neighbour grid / astar_search, maps kept", "time", "BM_FindPath64/0",
         "BM_BoostAStar64/kept_maps/0"),
        ("path finder, 8-neighbour grid / astar_search", "time", "BM_FindPath64/1", "BM_BoostAStar64/documented/1"),
        ("path finder, 8-neighbour grid / astar_search, maps kept", "time", "BM_FindPath64/1",
         "BM_BoostAStar64/kept_maps/1"),
    ],
    "walk": [
        ("walking frame / GLM and Boost", "time", "BM_StepWalkAndPlace", "BM_GlmStepAndPlace"),
    ],
    "lzw_codec": [
        ("LZW decode, text / uncompress of level 1", "throughput", "LzwDecodeBench/0", "ZlibUncompressBench/0/1"),
        ("LZW decode, text / uncompress of level 6", "throughput", "LzwDecodeBench/0", "ZlibUncompressBench/0/6"),
        ("LZW decode, pictures / uncompress of level 1", "throughput", "LzwDecodeBench/1",
         "ZlibUncompressBench/1/1"),
        ("LZW decode, pictures / uncompress of level 6", "throughput", "LzwDecodeBench/1",
         "ZlibUncompressBench/1/6"),
        ("LZW encode, text / compress2 level 1", "throughput", "LzwEncodeBench/0", "ZlibCompressBench/0/1"),
        ("LZW encode, pictures / compress2 level 1", "throughput", "LzwEncodeBench/1", "ZlibCompressBench/1/1"),
    ],
    "game_app": [
        ("game frame, walking, 10200 / SDL", "time", "BM_GameFrame/10200", "BM_ReferenceGameFrame/10200"),
        ("game frame, walking, 10600 / SDL", "time", "BM_GameFrame/10600", "BM_ReferenceGameFrame/10600"),
    ] + [("scene load %d / libpng and SDL" % n, "time", "BM_SceneChangeLoad/%d" % n,
          "BM_ReferenceSceneDecode/%d" % n) for n in (10100, 10200, 10300, 10400, 10600)],
}


def run(build, program, names):
    pattern = "^(" + "|".join(sorted(names)) + ")$"
    out = subprocess.run([f"{build}/bench/bench_{program}", f"--benchmark_filter={pattern}",
                          "--benchmark_repetitions=5", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            if "error_occurred" in b:
                sys.exit(f"{program}: {b['name']}: {b.get('error_message')}")
            times.setdefault(b["run_name"], []).append(b["cpu_time"])
    return times


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    programs = sys.argv[2:] or list(PAIRS)
    for program in programs:
        pairs = PAIRS[program]
        times = run(build, program, {n for p in pairs for n in p[2:]})
        for what, kind, ours, reference in pairs:
            a, b = times[ours], times[reference]
            lo = min(a) / min(b) if kind == "time" else min(b) / min(a)
            mid = statistics.median(a) / statistics.median(b) if kind == "time" else \
                statistics.median(b) / statistics.median(a)
            print(f"{what:58s} {kind:10s} min {lo:5.2f}  median {mid:5.2f}   "
                  f"(ours min {min(a):.4g} median {statistics.median(a):.4g}; reference min {min(b):.4g} "
                  f"median {statistics.median(b):.4g})")


main()
