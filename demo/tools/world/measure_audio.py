"""Plays the walkthrough headless and measures its sound with sox.

Usage (from the repository root, after `make build`):
  python3 demo/tools/world/measure_audio.py [--game build/korvane2] [--data build/demo-dist]

The walkthrough (demo/walkthrough.txt) runs on a copy of the demo as built, at its
volumes (the demo's Options.ini: both at 64, the defaults), with --audio-out and
--frame-stats; sox decodes the output.  Printed: the peak in dBFS (sox's `stats`), the number of clipped samples
(at -32768 or 32767) and every silence longer than 0.5 s, with the scene it falls in.
A silence counts as intended when demo/README.md's table "Intended silences" lists its
scene with a length at least as long.  Exit status 1 when the peak is above -1 dBFS,
a sample clipped, or a silence is not intended.
"""

import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.normpath(os.path.join(HERE, "..", ".."))
REPO = os.path.dirname(DEMO)
FRAME_MS = 16
HEADROOM_DB = -1.0      # the loudest sample may reach this, no more
SILENCE_S = 0.5         # silences longer than this are reported
WINDOW_S = 0.01         # a window is silent when no sample in it reaches QUIET
QUIET = 33              # about -60 dBFS


def play(game, data, workdir):
    """Plays the walkthrough on a copy of data (the game writes into its data
    directory); returns the sound's and the frame statistics' paths."""
    wav = os.path.join(workdir, "walkthrough.wav")
    stats = os.path.join(workdir, "frames.csv")
    copy = os.path.join(workdir, "data")
    shutil.copytree(data, copy)
    subprocess.run([game, "--data", copy, "--headless", "--script",
                    os.path.join(DEMO, "walkthrough.txt"), "--audio-out", wav,
                    "--frame-stats", stats], check=True, cwd=workdir,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return wav, stats


def scene_starts(stats):
    """(frame, scene) for every frame that built a scene."""
    starts = []
    with open(stats, newline="") as f:
        for row in csv.DictReader(f):
            if row["scene"]:
                starts.append((int(row["frame"]), int(row["scene"])))
    return starts


def scene_at(starts, frame):
    current = None
    for f, s in starts:
        if f > frame:
            break
        current = s
    return current


def peak_db(wav):
    out = subprocess.run(["sox", wav, "-n", "stats"], capture_output=True, text=True,
                         check=True).stderr
    return float(re.search(r"^Pk lev dB\s+(\S+)", out, re.M).group(1))


def samples(wav):
    rate = int(subprocess.run(["sox", "--i", "-r", wav], capture_output=True, text=True,
                              check=True).stdout)
    raw = subprocess.run(["sox", wav, "-t", "raw", "-e", "signed-integer", "-b", "16",
                          "-c", "1", "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, "<i2"), rate


def silences(x, rate):
    """(start, end) in seconds of every run of silent windows longer than SILENCE_S."""
    win = int(rate * WINDOW_S)
    n = len(x) // win
    loud = np.abs(x[:n * win].astype(np.int32)).reshape(n, win).max(axis=1) >= QUIET
    edges = np.flatnonzero(np.diff(np.concatenate(([1], loud.astype(np.int8), [1]))))
    runs = zip(edges[0::2], edges[1::2])   # silent from a (inclusive) to b (exclusive)
    return [(a * WINDOW_S, b * WINDOW_S) for a, b in runs if (b - a) * WINDOW_S > SILENCE_S]


def intended():
    """scene -> longest intended silence in seconds, from demo/README.md."""
    allowed = {}
    with open(os.path.join(DEMO, "README.md"), encoding="utf-8") as f:
        text = f.read()
    section = text.split("## Intended silences", 1)
    if len(section) < 2:
        return allowed
    for line in section[1].split("\n## ", 1)[0].splitlines():
        m = re.match(r"\|\s*(\d+)\s*\|\s*([\d.]+)\s*\|", line)
        if m:
            allowed[int(m.group(1))] = max(allowed.get(int(m.group(1)), 0.0), float(m.group(2)))
    return allowed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(REPO, "build", "korvane2"))
    ap.add_argument("--data", default=os.path.join(REPO, "build", "demo-dist"))
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="k2audio") as tmp:
        wav, stats = play(os.path.abspath(args.game), os.path.abspath(args.data), tmp)
        peak = peak_db(wav)
        x, rate = samples(wav)
        starts = scene_starts(stats)
    clipped = int(np.count_nonzero((x == 32767) | (x == -32768)))
    allowed = intended()
    bad = peak > HEADROOM_DB or clipped > 0
    print("length %.1f s, peak %.2f dBFS (at most %.1f), clipped samples %d"
          % (len(x) / rate, peak, HEADROOM_DB, clipped))
    for a, b in silences(x, rate):
        frame = int(a * 1000 / FRAME_MS)
        scene = scene_at(starts, frame)
        ok = scene in allowed and b - a <= allowed[scene]
        bad = bad or not ok
        print("silence %7.2f-%7.2f s (%.2f s), frames %d-%d, scene %s: %s"
              % (a, b, b - a, frame, int(b * 1000 / FRAME_MS), scene,
                 "intended" if ok else "NOT INTENDED"))
    print("FAIL" if bad else "OK")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
