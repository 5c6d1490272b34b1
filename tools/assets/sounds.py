"""Synthesised sound effects and music (44.1 kHz, 16-bit mono).

Effects: click, clear (soft pop), boom, lighting, sussed (win jingle), lose.
Music:   bg1.wav, a cheerful level loop; bg.mp3, a calmer title tune (the WAV is
         encoded with the `lame` encoder). Both loops are rendered on a circular
         buffer, so note tails wrap round to the start and the loop is seamless.
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave
from array import array

RATE = 44100
TAU = 2 * math.pi


def note_hz(name):
    """'C5', 'F#4', 'Bb3' -> frequency."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    k = names[name[0]]
    i = 1
    if name[1] == "#":
        k += 1
        i = 2
    elif name[1] == "b":
        k -= 1
        i = 2
    octave = int(name[i:])
    midi = 12 * (octave + 1) + k
    return 440.0 * 2 ** ((midi - 69) / 12.0)


class Buffer:
    def __init__(self, seconds, loop=False):
        self.n = int(seconds * RATE)
        self.data = [0.0] * self.n
        self.loop = loop

    def add(self, start_s, samples, gain=1.0):
        i0 = int(start_s * RATE)
        d = self.data
        n = self.n
        if self.loop:
            for k, v in enumerate(samples):
                d[(i0 + k) % n] += v * gain
        else:
            for k, v in enumerate(samples):
                j = i0 + k
                if j >= n:
                    break
                d[j] += v * gain

    def write(self, path, peak=0.85):
        m = max(1e-9, max(abs(v) for v in self.data))
        k = peak * 32767 / m
        pcm = array("h", (int(v * k) for v in self.data))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())


def env(k, n, attack=0.005, decay=None):
    """Attack ramp then exponential decay (decay = time constant in seconds)."""
    t = k / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    if decay is None:
        return a
    return a * math.exp(-t / decay)


def tail(k, n, ms=8):
    """Short fade-out over the last ms milliseconds to avoid clicks."""
    m = int(RATE * ms / 1000)
    return 1.0 if k < n - m else max(0.0, (n - k) / m)


def marimba(freq, dur, decay=0.25):
    n = int(dur * RATE)
    out = []
    for k in range(n):
        t = k / RATE
        e = env(k, n, 0.003, decay) * tail(k, n)
        v = math.sin(TAU * freq * t) + 0.35 * math.sin(TAU * freq * 4 * t) * math.exp(-t / 0.04)
        out.append(v * e)
    return out


def bell(freq, dur, decay=0.5):
    n = int(dur * RATE)
    out = []
    for k in range(n):
        t = k / RATE
        e = env(k, n, 0.002, decay) * tail(k, n)
        v = (math.sin(TAU * freq * t) + 0.5 * math.sin(TAU * freq * 2.0 * t) * math.exp(-t / 0.2)
             + 0.25 * math.sin(TAU * freq * 3.01 * t) * math.exp(-t / 0.08))
        out.append(v * e)
    return out


def pluck_bass(freq, dur, decay=0.35):
    n = int(dur * RATE)
    out = []
    for k in range(n):
        t = k / RATE
        e = env(k, n, 0.006, decay) * tail(k, n, 20)
        v = math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * freq * 2 * t)
        out.append(v * e)
    return out


def pad(freqs, dur, attack=0.4, release=0.6):
    n = int(dur * RATE)
    out = []
    for k in range(n):
        t = k / RATE
        a = min(1.0, t / attack, max(0.0, (dur - t) / release))
        v = 0.0
        for j, f in enumerate(freqs):
            v += math.sin(TAU * f * t + j) + 0.2 * math.sin(TAU * f * 2.003 * t)
        out.append(v * a / len(freqs))
    return out


def noise_hit(dur, decay, seed, lowpass=0.5):
    rnd = random.Random(seed)
    n = int(dur * RATE)
    out = []
    y = 0.0
    for k in range(n):
        x = rnd.uniform(-1, 1)
        y += lowpass * (x - y)
        out.append(y * env(k, n, 0.001, decay) * tail(k, n))
    return out


def kick(dur=0.25):
    n = int(dur * RATE)
    out = []
    ph = 0.0
    for k in range(n):
        t = k / RATE
        f = 45 + 90 * math.exp(-t / 0.03)
        ph += TAU * f / RATE
        out.append(math.sin(ph) * env(k, n, 0.002, 0.08) * tail(k, n))
    return out


# ---- effects ---------------------------------------------------------------

def fx_click():
    b = Buffer(0.08)
    b.add(0, marimba(1320, 0.08, 0.015))
    b.add(0, noise_hit(0.01, 0.002, 1, 0.6), 0.3)
    return b


def fx_clear():
    b = Buffer(0.18)
    n = int(0.18 * RATE)
    out = []
    ph = 0.0
    for k in range(n):
        t = k / RATE
        f = 320 + 700 * math.exp(-t / 0.03)
        ph += TAU * f / RATE
        out.append(math.sin(ph) * env(k, n, 0.002, 0.05) * tail(k, n))
    b.add(0, out)
    b.add(0.0, marimba(1568, 0.12, 0.03), 0.25)
    return b


def fx_boom():
    b = Buffer(1.0)
    n = int(1.0 * RATE)
    out = []
    ph = 0.0
    for k in range(n):
        t = k / RATE
        f = 38 + 110 * math.exp(-t / 0.09)
        ph += TAU * f / RATE
        out.append(math.sin(ph) * env(k, n, 0.003, 0.28) * tail(k, n))
    b.add(0, out)
    b.add(0, noise_hit(1.0, 0.22, 7, 0.08), 1.6)
    b.add(0, noise_hit(0.2, 0.04, 8, 0.4), 0.5)
    return b


def fx_lighting():
    b = Buffer(0.75)
    rnd = random.Random(3)
    n = int(0.75 * RATE)
    out = []
    ph = 0.0
    gate = 1.0
    y = 0.0
    smooth = 0.0
    for k in range(n):
        t = k / RATE
        if k % 441 == 0:
            gate = 1.0 if rnd.random() < 0.7 else 0.25
        f = 180 + 1800 * math.exp(-t / 0.08)
        ph += TAU * f / RATE
        saw = 2 * ((ph / TAU) % 1.0) - 1
        x = rnd.uniform(-1, 1)
        y += 0.35 * (x - y)
        v = (0.35 * saw + 0.8 * y * gate) * env(k, n, 0.002, 0.22) * tail(k, n)
        smooth += 0.45 * (v - smooth)  # takes the edge off the saw and the gating
        out.append(smooth)
    b.add(0, out)
    return b


def fx_sussed():
    b = Buffer(1.8)
    for i, nm in enumerate(("C5", "E5", "G5", "C6")):
        b.add(i * 0.11, bell(note_hz(nm), 0.9, 0.35), 0.8)
    for nm in ("C5", "E5", "G5", "C6", "E6"):
        b.add(0.5, bell(note_hz(nm), 1.3, 0.55), 0.35)
    b.add(0.5, pluck_bass(note_hz("C3"), 1.2, 0.5), 0.6)
    return b


def fx_lose():
    b = Buffer(1.6)
    for i, nm in enumerate(("G4", "F#4", "F4")):
        b.add(i * 0.32, wah(note_hz(nm), 0.34), 0.7)
    b.add(0.96, wah(note_hz("E4"), 0.64, vibrato=True), 0.7)
    return b


def wah(freq, dur, vibrato=False):
    n = int(dur * RATE)
    out = []
    ph = 0.0
    for k in range(n):
        t = k / RATE
        f = freq * (1 + (0.012 * math.sin(TAU * 6 * t) if vibrato else 0.0))
        ph += TAU * f / RATE
        bright = 0.5 + 0.5 * math.sin(min(1.0, t / dur) * math.pi)
        v = math.sin(ph) + 0.4 * bright * math.sin(2 * ph) + 0.2 * bright * math.sin(3 * ph)
        a = min(1.0, t / 0.01, (dur - t) / 0.06)
        out.append(v * max(0.0, a))
    return out


# ---- music -----------------------------------------------------------------

def level_loop():
    """Cheerful 24 s loop: 12 bars of 4/4 at 120 bpm, C G Am F."""
    beat = 0.5
    bars = 12
    b = Buffer(bars * 4 * beat, loop=True)
    chords = [("C", ["C4", "E4", "G4"], "C2"), ("G", ["B3", "D4", "G4"], "G2"),
              ("Am", ["C4", "E4", "A4"], "A2"), ("F", ["C4", "F4", "A4"], "F2")]
    # melody per four-bar phrase, (beat offset, note, length in beats)
    phrases = [
        [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "B5", 0.5), (4, "G5", 1), (5, "D5", 1), (6, "G5", 2),
         (8, "A5", 1), (9, "C6", 1), (10, "E5", 1.5), (11.5, "G5", 0.5), (12, "F5", 1), (13, "A5", 1), (14, "C6", 2)],
        [(0, "G5", 0.5), (0.5, "E5", 0.5), (1, "C5", 1), (2, "E5", 0.5), (2.5, "G5", 0.5), (3, "C6", 1),
         (4, "B5", 0.5), (4.5, "G5", 0.5), (5, "D5", 1), (6, "B5", 1), (7, "G5", 1),
         (8, "C6", 0.5), (8.5, "A5", 0.5), (9, "E5", 1), (10, "A5", 1), (11, "C6", 1),
         (12, "A5", 1), (13, "F5", 1), (14, "G5", 1), (15, "B5", 1)],
        [(0, "C6", 1), (1, "G5", 0.5), (1.5, "E5", 0.5), (2, "G5", 2), (4, "D6", 1), (5, "B5", 0.5), (5.5, "G5", 0.5),
         (6, "B5", 2), (8, "C6", 1), (9, "A5", 1), (10, "E5", 2), (12, "F5", 1), (13, "A5", 1), (14, "G5", 1.5),
         (15.5, "D5", 0.5)],
    ]
    for bar in range(bars):
        name, tri, root = chords[bar % 4]
        t0 = bar * 4 * beat
        for k in range(4):
            b.add(t0 + k * beat, pluck_bass(note_hz(root) * (1.5 if k == 2 else 1.0), beat * 0.9, 0.25), 0.5)
        for k in (1, 3):
            for nm in tri:
                b.add(t0 + k * beat, marimba(note_hz(nm), beat * 0.9, 0.12), 0.12)
        for k in (0, 2):
            b.add(t0 + k * beat, kick(), 0.55)
        for k in range(8):
            b.add(t0 + k * beat / 2 + beat / 4 * 0, noise_hit(0.05, 0.012, bar * 8 + k, 0.9), 0.09 if k % 2 else 0.05)
    for p, phrase in enumerate(phrases):
        base = p * 16 * beat
        for off, nm, ln in phrase:
            b.add(base + off * beat, marimba(note_hz(nm), ln * beat + 0.3, 0.22), 0.42)
    return b


def title_loop():
    """Calm 28.8 s loop: 8 bars of 4/4 at about 67 bpm, soft pads and a music box."""
    beat = 0.9
    bars = 8
    b = Buffer(bars * 4 * beat, loop=True)
    chords = [["F3", "A3", "C4", "E4"], ["E3", "G3", "B3", "D4"], ["D3", "F3", "A3", "C4"], ["C3", "E3", "G3", "B3"]]
    roots = ["F2", "E2", "D2", "C2"]
    for bar in range(bars):
        t0 = bar * 4 * beat
        ch = chords[bar % 4]
        b.add(t0, pad([note_hz(n) for n in ch], 4 * beat + 0.5, 0.6, 0.9), 0.35)
        b.add(t0, pluck_bass(note_hz(roots[bar % 4]), 4 * beat, 1.2), 0.35)
        for k, idx in enumerate((0, 2, 1, 3, 2, 3, 1, 2)):
            b.add(t0 + k * beat / 2, bell(note_hz(ch[idx]) * 2, 1.2, 0.4), 0.07)
    melody = [(0, "A5", 2), (2, "C6", 1), (3, "E6", 1), (4, "D6", 3), (7, "B5", 1), (8, "C6", 2), (10, "A5", 2),
              (12, "G5", 3), (15, "E5", 1), (16, "F5", 2), (18, "A5", 1), (19, "C6", 1), (20, "B5", 2), (22, "G5", 2),
              (24, "A5", 1.5), (25.5, "F5", 0.5), (26, "E5", 2), (28, "G5", 4)]
    for off, nm, ln in melody:
        b.add(off * beat, bell(note_hz(nm), ln * beat + 0.8, 0.7), 0.3)
    return b


# The mixer adds the music and every effect playing and clips the sum, so the levels
# leave headroom: the music stays low under the effects, a sustained tone (lose) is
# quieter than a short one, and "clear" is quietest because the game starts it once
# for every cleared piece in the same frame: three or more identical copies at once,
# which add up in phase.
MUSIC_PEAK = 0.4
PEAKS = {"click": 0.55, "clear": 0.2, "boom": 0.55, "lighting": 0.5, "sussed": 0.55, "lose": 0.25}


def build(out):
    fx = {"click": fx_click, "clear": fx_clear, "boom": fx_boom, "lighting": fx_lighting,
          "sussed": fx_sussed, "lose": fx_lose}
    for name, fn in fx.items():
        fn().write(f"{out}/music/{name}.wav", peak=PEAKS[name])
    level_loop().write(f"{out}/music/bg1.wav", peak=MUSIC_PEAK)
    lame = shutil.which("lame")
    mp3 = f"{out}/music/bg.mp3"
    if lame is None:
        sys.stderr.write("lame not found (apt-get install lame); music/bg.mp3 left as it was\n")
        return
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "bg.wav")
        title_loop().write(wav, peak=MUSIC_PEAK)
        subprocess.run([lame, "--quiet", "-m", "m", "-b", "96", "--noreplaygain", wav, mp3], check=True)
