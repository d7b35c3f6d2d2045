"""Voices, music and effects of the story, into demo/assets/root/.

  DIALOG/d<dialog>_<line>.dat   every spoken line (WAV data), espeak-ng + sox
  MUSIC/m_*.wav                 area music, synthesised here (short loops)
  MUSIC/%03u.wav                effects, synthesised here
All mono, 22050 Hz; voices 8-bit PCM (to keep the demo small), the rest 16-bit PCM.  Needs espeak-ng, sox, python3-numpy.
"""

import math
import os
import subprocess
import sys
import wave

import numpy as np

import story

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "root"))
RATE = 22050

# Levels.  The game mixes by adding the channels at the default volumes (64 of 64), so
# the files carry the mix: voices peak at -4 dBFS, the music at -16 dBFS (its loudness
# 3-7 dB under the voices'), effects at -6 dBFS.  A voice over the music then peaks at
# most at -2.3 dBFS, inside the 1 dB of headroom the output keeps; effects are not laid
# under a voice (a remark that follows an effect starts with a pause line).
VOICE_PEAK_DB = -4.0
MUSIC_PEAK = 10 ** (-16.0 / 20)
EFFECT_PEAK = 10 ** (-6.0 / 20)

VOICES = {  # espeak-ng voice, words per minute, pitch
    story.NARRATOR: ("en-gb+m3", 150, 38),
    story.MAREN: ("en-gb+f3", 160, 60),
    story.TOBIAS: ("en-gb-scotland+m7", 135, 30),
    story.FERRYMAN: ("en-gb-x-rp+m2", 150, 42),
}


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = np.clip(samples, -1.0, 1.0)
    pcm = np.round(data * 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm)


def voices():
    out = os.path.join(ROOT, "DIALOG")
    os.makedirs(out, exist_ok=True)
    spoken = {story.voice_name(d, i) + ".dat" for d, lines in story.DIALOGS.items()
              for i, (speaker, _) in enumerate(lines) if not speaker.startswith("pause:")}
    for name in sorted(os.listdir(out)):
        if name.endswith(".dat") and name not in spoken:
            os.remove(os.path.join(out, name))   # a line that is no longer spoken
    for dialog, lines in story.DIALOGS.items():
        for i, (speaker, text) in enumerate(lines):
            if speaker.startswith("pause:"):
                continue
            voice, wpm, pitch = VOICES[speaker]
            raw = os.path.join(out, "tmp.wav")
            subprocess.run(["espeak-ng", "-v", voice, "-s", str(wpm), "-p", str(pitch),
                            "-w", raw, text], check=True)
            dst = os.path.join(out, story.voice_name(dialog, i) + ".dat")
            subprocess.run(["sox", raw, "-t", "wav", "-r", str(RATE), "-c", "1", "-b", "8",
                            "-e", "unsigned-integer", dst, "silence", "1", "0.02", "0.5%",
                            "norm", str(VOICE_PEAK_DB), "pad", "0", "0.25"],
                           check=True)
            os.remove(raw)


def duration(path):
    with wave.open(path) as w:
        return w.getnframes() / w.getframerate()


# --------------------------------------------------------------------------------------
# Music: a soft pad, a plucked melody and a slow bass, in a given mode.

NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name, octave):
    return 440.0 * 2 ** ((NOTE[name] + 12 * (octave - 4) - 9) / 12.0)


def pluck(f, length, decay=3.0):
    t = np.arange(int(length * RATE)) / RATE
    env = np.exp(-t * decay) * np.minimum(1.0, t * 200)
    return env * (np.sin(2 * math.pi * f * t) + 0.3 * np.sin(4 * math.pi * f * t) + 0.1 * np.sin(6 * math.pi * f * t))


def pad(fs, length):
    t = np.arange(int(length * RATE)) / RATE
    env = np.minimum(1.0, t / 0.8) * np.minimum(1.0, (length - t) / 0.8)
    s = sum(np.sin(2 * math.pi * f * t + 0.3 * np.sin(2 * math.pi * 0.2 * t)) for f in fs)
    return env * s / max(1, len(fs))


def tune(chords, melody, beat, seed, once=False):
    """chords: list of note-name lists (one per bar of 4 beats); melody: (note, octave, beats).
    A loop folds its ringing tail onto its start; a tune played once (once) ends with
    its last bar fading out instead."""
    bar = 4 * beat
    total = bar * len(chords)
    out = np.zeros(int(total * RATE) + RATE)
    for i, ch in enumerate(chords):
        fs = [freq(n, 3) for n in ch]
        p = pad(fs, bar)
        start = int(i * bar * RATE)
        out[start:start + len(p)] += 0.22 * p
        b = pluck(freq(ch[0], 2), bar, 1.2)
        out[start:start + len(b)] += 0.25 * b
    pos = 0.0
    for note, octave, beats in melody:
        if note != "-":
            s = pluck(freq(note, octave), beats * beat + 0.6)
            k = int(pos * RATE)
            n = min(len(s), len(out) - k)
            if n > 0:
                out[k:k + n] += 0.28 * s[:n]
        pos += beats * beat
    n = int(total * RATE)
    if once:
        out = out[:n] * np.minimum(1.0, (n - np.arange(n)) / (bar * RATE))
    else:
        # fold what rings on past the end back onto the start, so that the loop is seamless
        tail = out[n:]
        out = out[:n].copy()
        out[:len(tail)] += tail
    return MUSIC_PEAK * out / max(1e-6, np.max(np.abs(out)))


def dialog_seconds(dialog):
    """How long a dialog lasts at most: its voices, and each pause line's seconds plus
    the one more that a pause can last (the game counts pauses in whole seconds)."""
    total = 0.0
    for i, (speaker, _) in enumerate(story.DIALOGS[dialog]):
        if speaker.startswith("pause:"):
            total += int(speaker.split(":")[1]) + 1
        else:
            total += duration(os.path.join(ROOT, "DIALOG", story.voice_name(dialog, i) + ".dat"))
    return total


def once_under(dialog, chords, melody, beat, seed):
    """A tune played once under a dialog: repeated until it outlasts the dialog by more
    than its fading last bar, so that the scene's own music never runs out before the
    next scene's starts."""
    length = 4 * beat * len(chords)
    times = int(math.ceil((dialog_seconds(dialog) + 4 * beat + 1.0) / length))
    return tune(chords * times, melody * times, beat, seed, once=True)


def music():
    m = os.path.join(ROOT, "MUSIC")
    D = [("D", 5, 1), ("F", 5, 1), ("A", 5, 2), ("G", 5, 1), ("F", 5, 1), ("E", 5, 2),
         ("D", 5, 1), ("E", 5, 1), ("F", 5, 1), ("A", 4, 1), ("D", 5, 4),
         ("C", 5, 1), ("D", 5, 1), ("F", 5, 2), ("E", 5, 2), ("C", 5, 2), ("D", 5, 4)]
    write_wav(os.path.join(m, "m_island.wav"),
              tune([["D", "F", "A"], ["A#", "D", "F"], ["F", "A", "C"], ["C", "E", "G"], ["D", "F", "A"]],
                   D, 0.5, 1))
    write_wav(os.path.join(m, "m_indoors.wav"),
              tune([["A", "C", "E"], ["F", "A", "C"], ["D", "F", "A"], ["E", "G#", "B"]],
                   [("E", 5, 2), ("C", 5, 2), ("D", 5, 1), ("E", 5, 1), ("A", 4, 2), ("-", 5, 2),
                    ("B", 4, 2), ("C", 5, 2), ("E", 5, 4)], 0.6, 2))
    write_wav(os.path.join(m, "m_tower.wav"),
              tune([["E", "G", "B"], ["C", "E", "G"], ["A", "C", "E"], ["B", "D#", "F#"]],
                   [("B", 4, 2), ("E", 5, 2), ("G", 5, 3), ("F#", 5, 1), ("E", 5, 4), ("D#", 5, 2),
                    ("F#", 5, 2)], 0.7, 3))
    write_wav(os.path.join(m, "m_ferry.wav"),
              once_under(905, [["G", "B", "D"], ["C", "E", "G"], ["D", "F#", "A"], ["G", "B", "D"]],
                         [("D", 5, 1), ("G", 5, 1), ("B", 5, 2), ("A", 5, 1), ("G", 5, 1), ("E", 5, 2),
                          ("F#", 5, 2), ("A", 5, 2), ("G", 5, 4)], 0.45, 4))
    write_wav(os.path.join(m, "m_cottage.wav"),
              once_under(5001, [["F", "A", "C"], ["C", "E", "G"], ["F", "A", "C"]],
                         [("C", 5, 1), ("F", 5, 1), ("A", 5, 2), ("G", 5, 2), ("F", 5, 4)], 0.5, 5))
    write_wav(os.path.join(m, "m_end.wav"),
              tune([["D", "F#", "A"], ["G", "B", "D"], ["A", "C#", "E"], ["D", "F#", "A"]],
                   [("A", 5, 2), ("F#", 5, 1), ("A", 5, 1), ("B", 5, 2), ("D", 6, 2), ("C#", 6, 2),
                    ("E", 5, 2), ("D", 5, 4)], 0.55, 6))
    write_wav(os.path.join(m, "m_help.wav"),
              tune([["C", "E", "G"], ["A", "C", "E"], ["F", "A", "C"], ["G", "B", "D"]],
                   [("E", 5, 2), ("G", 5, 2), ("A", 5, 2), ("G", 5, 2), ("F", 5, 2), ("D", 5, 2),
                    ("C", 5, 4)], 0.5, 7))


def effects():
    m = os.path.join(ROOT, "MUSIC")
    t = lambda s: np.arange(int(s * RATE)) / RATE
    rng = np.random.default_rng(7)
    # 001 the jetty bell: inharmonic partials with a long decay
    x = t(2.5)
    bell = sum(a * np.exp(-x * d) * np.sin(2 * math.pi * f * x)
               for f, a, d in ((620, 1.0, 1.5), (1240 * 1.01, 0.5, 2.5), (1670, 0.35, 3.0), (2480, 0.2, 4.0)))
    write_wav(os.path.join(m, "001.wav"), EFFECT_PEAK * bell / np.max(np.abs(bell)))
    # 002 a lock turning: two clicks and a clunk
    x = t(0.9)
    lock = np.zeros_like(x)
    for at, f, a in ((0.05, 1800, 0.6), (0.3, 1500, 0.6), (0.6, 180, 1.0)):
        k = int(at * RATE)
        y = x[:len(x) - k]
        lock[k:] += a * np.exp(-y * 40) * (np.sin(2 * math.pi * f * y) + 0.5 * rng.standard_normal(len(y)))
    write_wav(os.path.join(m, "002.wav"), EFFECT_PEAK * lock / np.max(np.abs(lock)))
    # 003 oil pouring: filtered noise with bubbling, as long as the pause before her remark
    x = t(2.2)
    n = rng.standard_normal(len(x))
    n = np.convolve(n, np.ones(30) / 30, mode="same")
    glug = n * (0.6 + 0.4 * np.sin(2 * math.pi * 7 * x)) * np.minimum(1, x * 8) * np.minimum(1, (2.2 - x) * 4)
    write_wav(os.path.join(m, "003.wav"), EFFECT_PEAK * glug / np.max(np.abs(glug)))
    # 004 a match strike: a scratch and a soft whoosh
    x = t(0.8)
    n = rng.standard_normal(len(x))
    strike = n * np.exp(-x * 18) + 0.3 * np.convolve(n, np.ones(60) / 60, mode="same") * np.exp(-(x - 0.3) ** 2 * 40)
    write_wav(os.path.join(m, "004.wav"), EFFECT_PEAK * strike / np.max(np.abs(strike)))
    # 005 oil sloshing in the can
    x = t(0.9)
    n = np.convolve(rng.standard_normal(len(x)), np.ones(50) / 50, mode="same")
    slosh = n * np.sin(math.pi * x / 0.9) ** 2 * (0.5 + 0.5 * np.sin(2 * math.pi * 3 * x))
    write_wav(os.path.join(m, "005.wav"), EFFECT_PEAK * slosh / np.max(np.abs(slosh)))


def main(args):
    what = args or ["voices", "music", "effects"]
    if "voices" in what:
        voices()
    if "music" in what:
        music()
    if "effects" in what:
        effects()


if __name__ == "__main__":
    main(sys.argv[1:])
