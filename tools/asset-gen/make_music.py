#!/usr/bin/env python3
"""Synthesises the game's music loops (16-bit mono WAV, 22050 Hz) into assets/Audio/Music/.

A small synthesiser: oscillators with envelopes, drums from noise, a bass line, a melody,
a pad, a feedback delay and a comb/all-pass reverb. Every track is a whole number of bars;
whatever rings past the last bar (note releases, delay, reverb) is folded onto the start,
which is what the loop sounds like when it repeats, so the loop point has no seam.
Prints each loop's loudness (RMS), peak and the step across the loop point.
Run: python3 tools/asset-gen/make_music.py
"""
import math
import os
import random

from artlib import ASSETS, write_wav

RATE = 22050  # half the mixer's rate keeps the files small; the engine resamples on load
TARGET_RMS_DB = -16.0  # the music sits at most 6 dB under the loudest effect
PEAK_CEILING = 0.89    # -1 dBFS, left to the game's own limiter


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def note_hz(name):
    """"A4" -> 440.0; sharps as "C#4"."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
             "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


# --- voices: each returns a list of samples starting at the note's onset ------------------------

def adsr(n, attack, decay, sustain, release, rate=RATE):
    """Gate of n samples, then a release tail."""
    a, d, r = max(1, int(attack * rate)), max(1, int(decay * rate)), max(1, int(release * rate))
    out = []
    level = 0.0
    for i in range(n):
        if i < a:
            level = i / a
        elif i < a + d:
            level = 1 - (1 - sustain) * (i - a) / d
        else:
            level = sustain
        out.append(level)
    out.extend(level * (1 - i / r) for i in range(r))
    return out


def osc(n, hz, wave, detune=0.0, vibrato=0.0, phase=0.0):
    out = []
    step = hz * (1 + detune) / RATE
    for i in range(n):
        f = step * (1 + vibrato * math.sin(2 * math.pi * 5.5 * i / RATE)) if vibrato else step
        phase += f
        p = phase % 1.0
        if wave == "saw":
            out.append(2 * p - 1)
        elif wave == "square":
            out.append(1.0 if p < 0.5 else -1.0)
        elif wave == "triangle":  # a quarter cycle on, so that it starts at zero like the others
            out.append(4 * abs((p + 0.25) % 1.0 - 0.5) - 1)
        else:
            out.append(math.sin(2 * math.pi * p))
    return out


def lowpass(x, cutoff):
    """One-pole low-pass: takes the edge off saws and squares."""
    k = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for v in x:
        y += k * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bass(hz, length):
    env = adsr(int(length * RATE), 0.005, 0.12, 0.6, 0.06)
    n = len(env)
    tone = [0.7 * a + 0.3 * b for a, b in zip(osc(n, hz, "saw"), osc(n, hz / 2, "sine"))]
    return [e * v for e, v in zip(env, lowpass(tone, 500))]


def lead(hz, length):
    env = adsr(int(length * RATE), 0.01, 0.1, 0.7, 0.12)
    n = len(env)
    tone = [0.5 * (a + b) for a, b in zip(osc(n, hz, "square", vibrato=0.004), osc(n, hz, "saw", detune=0.006))]
    return [e * v for e, v in zip(env, lowpass(tone, 2400))]


def pluck(hz, length):
    n, attack = int(length * RATE), 0.004 * RATE
    return [min(1.0, i / attack) * math.exp(-9 * i / RATE) * v for i, v in enumerate(osc(n, hz, "triangle"))]


def pad(hzs, length):
    env = adsr(int(length * RATE), 0.6, 0.4, 0.8, 0.9)
    n = len(env)
    tone = [0.0] * n
    for hz in hzs:
        for detune in (-0.004, 0.004):
            for i, v in enumerate(osc(n, hz, "saw", detune)):
                tone[i] += v
    return [e * v / (2 * len(hzs)) for e, v in zip(env, lowpass(tone, 900))]


class Drums:
    def __init__(self, seed):
        rng = random.Random(seed)
        self.white = [rng.uniform(-1, 1) for _ in range(int(0.3 * RATE))]

    def kick(self):
        n = int(0.28 * RATE)
        out, phase = [], 0.0
        for i in range(n):
            t = i / RATE
            phase += (45 + 110 * math.exp(-t * 30)) / RATE
            out.append(math.sin(2 * math.pi * phase) * math.exp(-t * 11))
        return out

    def snare(self):
        n = int(0.2 * RATE)
        body = osc(n, 185, "sine")
        noise = highpass(self.white[:n], 1200)
        return [(0.45 * b * math.exp(-i / RATE * 30) + 0.8 * s * math.exp(-i / RATE * 18))
                for i, (b, s) in enumerate(zip(body, noise))]

    def hat(self, open_=False):
        n = int((0.18 if open_ else 0.05) * RATE)
        rate = 16 if open_ else 70
        return [v * math.exp(-i / RATE * rate) for i, v in enumerate(highpass(self.white[-n:], 6000))]


# --- effects ------------------------------------------------------------------------------------

def feedback_delay(x, seconds, feedback, mix):
    d = int(seconds * RATE)
    out = list(x)
    buf = [0.0] * len(x)
    for i in range(len(x)):
        delayed = buf[i - d] if i >= d else 0.0
        buf[i] = x[i] + feedback * delayed
        out[i] = x[i] + mix * delayed
    return out


def reverb(x, mix, size=1.0):
    """Schroeder: four parallel combs, two all-passes in series; damped so highs fade first."""
    scale = size * RATE / 44100  # the delays are the classic ones, given at 44100 Hz
    combs = [int(s * scale) for s in (1557, 1617, 1491, 1422)]
    wet = [0.0] * len(x)
    for d in combs:
        buf, low = [0.0] * len(x), 0.0
        for i in range(len(x)):
            y = buf[i - d] if i >= d else 0.0
            low = 0.6 * y + 0.4 * low
            buf[i] = x[i] + 0.8 * low
            wet[i] += y
    for d, g in ((int(225 * scale), 0.5), (int(556 * scale), 0.5)):
        out = [0.0] * len(wet)
        for i in range(len(wet)):
            prev_in = wet[i - d] if i >= d else 0.0
            prev_out = out[i - d] if i >= d else 0.0
            out[i] = -g * wet[i] + prev_in + g * prev_out
        wet = out
    return [a + mix * 0.25 * b for a, b in zip(x, wet)]


# --- arrangement --------------------------------------------------------------------------------

class Track:
    """A loop of `bars` bars; notes are placed by beat and may ring past the end."""

    TAIL = 4.0  # seconds of release, delay and reverb kept past the last bar

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.length = int(round(bars * 4 * self.beat * RATE))
        self.buses = {}

    def place(self, bus, beat, samples, gain):
        out = self.buses.setdefault(bus, [0.0] * (self.length + int(self.TAIL * RATE)))
        start = int(round(beat * self.beat * RATE))
        for i, v in enumerate(samples[:len(out) - start]):
            out[start + i] += gain * v

    def render(self, effects):
        """Mixes the buses through their effects, folds the tail onto the start, sets the level."""
        total = [0.0] * (self.length + int(self.TAIL * RATE))
        for bus, samples in self.buses.items():
            for i, v in enumerate(effects.get(bus, lambda s: s)(samples)):
                total[i] += v
        loop = total[:self.length]
        for i in range(self.length, len(total)):
            loop[i % self.length] += total[i]
        mean = sum(loop) / len(loop)  # decaying sweeps leave a small offset; taking it out keeps the loop periodic
        loop = [v - mean for v in loop]
        rms = math.sqrt(sum(v * v for v in loop) / len(loop))
        gain = 10 ** (TARGET_RMS_DB / 20) / rms
        peak = max(abs(v) for v in loop) * gain
        if peak > PEAK_CEILING:  # a louder mix would clip: keep the peak, lose a little loudness
            gain *= PEAK_CEILING / peak
        return [v * gain for v in loop]


CHORDS = {
    "Am": ["A3", "C4", "E4"], "F": ["F3", "A3", "C4"], "C": ["C4", "E4", "G4"], "G": ["G3", "B3", "D4"],
    "Dm": ["D4", "F4", "A4"], "E": ["E3", "G#3", "B3"], "Em": ["E3", "G3", "B3"], "D": ["D4", "F#4", "A4"],
    "Bb": ["A#3", "D4", "F4"], "A": ["A3", "C#4", "E4"], "Gm": ["G3", "A#3", "D4"],
}


def root(chord, octave):
    name = CHORDS[chord][0][:-1]
    return note_hz(name + str(octave))


def melody_notes(chord, rng, steps, density):
    """A bar of eighth notes walking over the chord's tones an octave or two up; None rests."""
    tones = [note_hz(n[:-1] + str(int(n[-1]) + 1)) for n in CHORDS[chord]]
    tones += [t * 2 for t in tones[:1]]
    notes, last = [], rng.randrange(len(tones))
    for _ in range(steps):
        if rng.random() > density:
            notes.append(None)
            continue
        last = max(0, min(len(tones) - 1, last + rng.choice((-1, 0, 1, 1))))
        notes.append(tones[last])
    return notes


def menu_theme():
    """Calm: a slow pad, a soft bass and a plucked arpeggio through a long reverb."""
    progression = ["Am", "F", "C", "G", "Am", "F", "Dm", "E", "Am", "F", "G", "E"]
    t = Track(bpm=80, bars=len(progression))
    for bar, chord in enumerate(progression):
        b0 = bar * 4
        t.place("pad", b0, pad([note_hz(n) for n in CHORDS[chord]], 4 * t.beat), 0.55)
        t.place("bass", b0, bass(root(chord, 2), 1.8 * t.beat), 0.35)
        t.place("bass", b0 + 2.5, bass(root(chord, 2), 1.2 * t.beat), 0.25)
        arp = [note_hz(n[:-1] + str(int(n[-1]) + 1)) for n in CHORDS[chord]]
        for step in range(8):
            t.place("arp", b0 + step / 2, pluck(arp[(step * 2 + bar) % 3], 0.6), 0.22)
    return t.render({"arp": lambda s: reverb(feedback_delay(s, 3 * t.beat / 4, 0.35, 0.4), 0.9, 1.3),
                     "pad": lambda s: reverb(s, 0.6, 1.3)})


def level_theme(bpm, progression, seed):
    """Driving: four-on-the-floor kick, off-beat hats, eighth-note bass, a lead with echo.
    The lead and the pad carry as much as the low end: a phone's speaker plays little under 200 Hz."""
    rng = random.Random(seed)
    drums = Drums(seed)
    kick, snare, hat, open_hat = drums.kick(), drums.snare(), drums.hat(), drums.hat(True)
    t = Track(bpm=bpm, bars=len(progression))
    phrases = {}
    for bar, chord in enumerate(progression):
        b0 = bar * 4
        for beat in range(4):
            t.place("drums", b0 + beat, kick, 0.5)
            t.place("drums", b0 + beat + 0.5, open_hat if beat == 3 else hat, 0.35)
            t.place("drums", b0 + beat + 0.25, hat, 0.15)
            t.place("drums", b0 + beat + 0.75, hat, 0.15)
        t.place("drums", b0 + 1, snare, 0.5)
        t.place("drums", b0 + 3, snare, 0.5)
        for step in range(8):
            octave = 2 if step % 4 != 3 else 3
            t.place("bass", b0 + step / 2, bass(root(chord, octave), 0.45 * t.beat), 0.3)
        t.place("pad", b0, pad([note_hz(n) for n in CHORDS[chord]], 4 * t.beat), 0.35)
        # The melody repeats per chord in the first half and varies in the second.
        if bar < len(progression) // 2 or chord not in phrases:
            phrases.setdefault(chord, melody_notes(chord, rng, 8, 0.7))
        notes = phrases[chord] if bar < len(progression) // 2 else melody_notes(chord, rng, 8, 0.8)
        for step, hz in enumerate(notes):
            if hz:
                t.place("lead", b0 + step / 2, lead(hz, 0.4 * t.beat), 0.32)
    return t.render({"lead": lambda s: reverb(feedback_delay(s, 3 * t.beat / 4, 0.3, 0.35), 0.4),
                     "pad": lambda s: reverb(s, 0.5),
                     "drums": lambda s: reverb(s, 0.15, 0.7)})


TRACKS = {
    "Audio/Music/MenuTheme": menu_theme,
    "Audio/Music/LevelTheme1": lambda: level_theme(124, ["Em", "C", "G", "D"] * 4, 11),
    "Audio/Music/LevelTheme2": lambda: level_theme(140, ["Dm", "Bb", "F", "C"] * 4 + ["Gm", "Bb", "A", "A"], 23),
}


def report(path, samples):
    rms = math.sqrt(sum(v * v for v in samples) / len(samples))
    peak = max(abs(v) for v in samples)
    steps = sorted(abs(b - a) for a, b in zip(samples, samples[1:]))
    seam = abs(samples[0] - samples[-1])
    print("%s: %.1f s, RMS %.1f dBFS, peak %.1f dBFS, offset %.5f, loop step %.4f (median step %.4f, 99th %.4f)"
          % (path, len(samples) / RATE, db(rms), db(peak), sum(samples) / len(samples), seam,
             steps[len(steps) // 2], steps[int(len(steps) * 0.99)]))


def main():
    for path, make in TRACKS.items():
        samples = make()
        write_wav(os.path.join(ASSETS, path + ".wav"), samples, RATE)
        report(path, samples)


if __name__ == "__main__":
    main()
