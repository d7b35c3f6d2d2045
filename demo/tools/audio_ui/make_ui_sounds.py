#!/usr/bin/env python3
"""Synthesises the front end's sounds into demo/assets/root/:

    MainMenu.wav         the menu theme, 20 s, loops seamlessly (8 bars at 96 beats a minute)
    MUSIC/click.wav      the interface click, a short wooden tick
    MUSIC/TestSound.wav  the options screen's effects test, a small chime
    MUSIC/TestMusic.wav  the options screen's music test, the theme's first two bars

All mono, 22 050 Hz, 16-bit PCM. Run:  python3 demo/tools/audio_ui/make_ui_sounds.py
Needs Debian's python3-numpy. The same seed gives the same bytes on every run.

The theme is a little D minor air: a flute-like melody over a plucked harp arpeggio,
a soft string pad and a bass, with a light room reverb. It is rendered twice in a row
and the second pass is kept, so the reverb tail of the end already sounds under the
beginning and the loop has no seam.
"""

import math
import os
import wave

import numpy as np

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
OUT = os.path.join(ROOT, "demo", "assets", "root")
RATE = 22050
BPM = 96.0
BEAT = 60.0 / BPM
BARS = 8
LOOP_SECONDS = BARS * 4 * BEAT       # 20.0 s

CHORDS = [  # one per bar: MIDI notes of the chord
    (50, 53, 57), (46, 50, 53), (48, 52, 55), (45, 48, 52),
    (50, 53, 57), (43, 46, 50), (45, 49, 52), (50, 53, 57),
]
MELODY = [  # per bar: (start beat, length in beats, MIDI note)
    [(0, 1.5, 69), (1.5, 0.5, 70), (2, 1, 69), (3, 1, 65)],
    [(0, 2, 62), (2, 1, 65), (3, 1, 67)],
    [(0, 1.5, 67), (1.5, 0.5, 69), (2, 1, 67), (3, 1, 64)],
    [(0, 2, 69), (2, 2, 64)],
    [(0, 1, 74), (1, 1, 72), (2, 1, 69), (3, 1, 70)],
    [(0, 2, 67), (2, 1, 70), (3, 1, 74)],
    [(0, 1.5, 73), (1.5, 0.5, 71), (2, 2, 69)],
    [(0, 3, 62)],
]


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def envelope(n, attack, release, sustain=1.0):
    env = np.full(n, sustain)
    a = min(n, int(attack * RATE))
    r = min(n - a, int(release * RATE))
    if a:
        env[:a] = np.linspace(0.0, sustain, a)
    if r:
        env[n - r:] *= np.linspace(1.0, 0.0, r)
    return env


def flute(freq, seconds):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    vib = 1.0 + 0.004 * np.sin(2 * math.pi * 5.2 * t) * np.clip(t / 0.3, 0, 1)
    phase = 2 * math.pi * freq * np.cumsum(vib) / RATE
    tone = np.sin(phase) + 0.22 * np.sin(2 * phase) + 0.06 * np.sin(3 * phase)
    breath = np.random.RandomState(int(freq)).randn(n) * 0.015
    return (tone + breath) * envelope(n, 0.06, min(0.25, seconds * 0.4), 0.9)


def pluck(freq, seconds, seed):
    """Karplus-Strong string."""
    n = int(seconds * RATE)
    period = max(2, int(round(RATE / freq)))
    rng = np.random.RandomState(seed)
    buf = rng.uniform(-1, 1, period)
    out = np.empty(n)
    for i in range(n):
        j = i % period
        out[i] = buf[j]
        buf[j] = 0.5 * (buf[j] + buf[(j + 1) % period]) * 0.996
    return out * envelope(n, 0.002, 0.05)


def pad(freqs, seconds):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    s = np.zeros(n)
    for f in freqs:
        for det in (-0.6, 0.6):
            for h in range(1, 6):
                s += np.sin(2 * math.pi * (f + det) * h * t) / (h * h)
    return s / (len(freqs) * 4) * envelope(n, 0.6, 0.8)


def bass(freq, seconds):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    tone = np.sin(2 * math.pi * freq * t) + 0.3 * np.sin(4 * math.pi * freq * t)
    return tone * np.exp(-t * 2.2) * envelope(n, 0.01, 0.1)


def drum(seconds):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    f = 70.0 * np.exp(-t * 3.0) + 45.0
    return np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-t * 6.0)


def add(track, start, sound, gain):
    i = int(start * RATE)
    end = min(len(track), i + len(sound))
    if i < end:
        track[i:end] += sound[:end - i] * gain


def reverb(x, mix=0.22):
    """A small Schroeder room: four combs into two all-passes."""
    out = np.zeros_like(x)
    for delay, fb in ((1116, 0.80), (1188, 0.79), (1277, 0.78), (1356, 0.77)):
        d = delay // 2
        y = np.zeros_like(x)
        for i in range(len(x)):
            y[i] = x[i] + (fb * y[i - d] if i >= d else 0.0)
        out += y
    out /= 4.0
    for delay, g in ((556, 0.5), (441, 0.5)):
        d = delay // 2
        y = np.zeros_like(out)
        for i in range(len(out)):
            xd = out[i - d] if i >= d else 0.0
            yd = y[i - d] if i >= d else 0.0
            y[i] = -g * out[i] + xd + g * yd
        out = y
    return x * (1.0 - mix) + out * mix


def theme(passes, bars=BARS):
    total = passes * bars * 4 * BEAT
    track = np.zeros(int(total * RATE) + RATE)
    for p in range(passes):
        for b in range(bars):
            t0 = (p * bars + b) * 4 * BEAT
            chord = CHORDS[b]
            add(track, t0, pad([hz(m + 12) for m in chord], 4 * BEAT + 0.6), 0.22)
            add(track, t0, bass(hz(chord[0]), 2 * BEAT), 0.30)
            add(track, t0 + 2 * BEAT, bass(hz(chord[0]), 2 * BEAT), 0.24)
            add(track, t0, drum(1.0), 0.16 if b % 4 == 0 else 0.08)
            tones = [chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[0] + 24]
            order = [0, 1, 2, 3, 2, 1, 2, 1]
            for k, idx in enumerate(order):
                add(track, t0 + k * BEAT / 2, pluck(hz(tones[idx]), 1.2, 100 * b + k), 0.16)
            for start, length, note in MELODY[b]:
                add(track, t0 + start * BEAT, flute(hz(note), length * BEAT * 0.95), 0.30)
    return reverb(track)


def write_wav(path, samples, peak=0.7):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    s = samples / max(1e-9, np.abs(samples).max()) * peak
    data = np.clip(np.round(s * 32767), -32768, 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    print("%-22s %5.2f s" % (os.path.relpath(path, OUT), len(samples) / float(RATE)))


def click():
    n = int(0.035 * RATE)
    t = np.arange(n) / RATE
    rng = np.random.RandomState(7)
    tick = np.sin(2 * math.pi * 1900 * t) * np.exp(-t * 260) + 0.6 * np.sin(2 * math.pi * 820 * t) * np.exp(-t * 160)
    noise = rng.randn(n) * np.exp(-t * 700) * 0.4
    return tick + noise


def chime():
    n = int(0.7 * RATE)
    t = np.arange(n) / RATE
    s = np.zeros(n)
    for f, a, d in ((1318.5, 1.0, 5.0), (1975.5, 0.5, 7.0), (2637.0, 0.25, 9.0), (659.3, 0.3, 4.0)):
        s += a * np.sin(2 * math.pi * f * t) * np.exp(-t * d)
    return s * envelope(n, 0.003, 0.05)


# Peaks, as the story's sounds have them (world/audio.py): the game adds the channels
# at full volume by default, so the menu music leaves room for the click over it, and
# the test sounds play at the levels of the music and the effects they stand for.
MENU_MUSIC_PEAK = 10 ** (-10.0 / 20)
MUSIC_PEAK = 10 ** (-16.0 / 20)
EFFECT_PEAK = 10 ** (-6.0 / 20)


def main():
    loop_n = int(round(LOOP_SECONDS * RATE))
    two = theme(2)
    write_wav(os.path.join(OUT, "MainMenu.wav"), two[loop_n:2 * loop_n], MENU_MUSIC_PEAK)
    first = theme(1, bars=2)
    n = int(2 * 4 * BEAT * RATE)
    test = first[:n + RATE // 2] * envelope(n + RATE // 2, 0.0, 0.6)
    write_wav(os.path.join(OUT, "MUSIC", "TestMusic.wav"), test, MUSIC_PEAK)
    write_wav(os.path.join(OUT, "MUSIC", "click.wav"), click(), EFFECT_PEAK)
    write_wav(os.path.join(OUT, "MUSIC", "TestSound.wav"), chime(), EFFECT_PEAK)


if __name__ == "__main__":
    main()
