#!/usr/bin/env python3
"""Synthesises the game's sounds (16-bit mono WAV, 44100 Hz) into assets/Audio/ and assets/UI/Sounds/.
Run: python3 tools/asset-gen/make_sounds.py
"""
import math
import os
import random

from artlib import ASSETS, write_wav

RATE = 44100
rng = random.Random(7)


def seconds(s):
    return int(s * RATE)


def envelope(n, attack=0.005, release=None):
    a = max(1, seconds(attack))
    r = n if release is None else max(1, seconds(release))
    return [min(1.0, i / a) * min(1.0, (n - i) / r) for i in range(n)]


def noise(n, smooth=0.0):
    out, last = [], 0.0
    for _ in range(n):
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last)
    peak = max(abs(x) for x in out) or 1
    return [x / peak for x in out]


def sweep(n, f0, f1, wave="sine"):
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += f / RATE
        p = phase % 1.0
        if wave == "square":
            out.append(1.0 if p < 0.5 else -1.0)
        elif wave == "saw":
            out.append(2 * p - 1)
        else:
            out.append(math.sin(2 * math.pi * p))
    return out


def decay(n, rate):
    return [math.exp(-rate * i / RATE) for i in range(n)]


def product(*tracks):
    return [math.prod(v) for v in zip(*tracks)]


def add(*tracks, gains=None):
    gains = gains or [1.0] * len(tracks)
    return [sum(g * x for g, x in zip(gains, v)) for v in zip(*tracks)]


def looped(track, fade):
    """The end crossfaded into the start, so the clip repeats without a click."""
    f = seconds(fade)
    body = track[f:]
    for i in range(f):
        t = i / f
        body[len(body) - f + i] = body[len(body) - f + i] * (1 - t) + track[i] * t
    return body


def jetpack_loop():
    n = seconds(1.05)
    hiss = noise(n, 0.6)
    rumble = noise(n, 0.97)
    flutter = [0.8 + 0.2 * math.sin(2 * math.pi * 12 * i / RATE) for i in range(n)]
    return [0.5 * x for x in looped(product(add(hiss, rumble, gains=[0.35, 0.9]), flutter), 0.05)]


def step(pitch):
    n = seconds(0.09)
    return [0.7 * x for x in product(add(sweep(n, pitch, pitch * 0.5), noise(n, 0.8), gains=[0.7, 0.5]),
                                     decay(n, 45), envelope(n, 0.002))]


def gun_shot():
    n = seconds(0.16)
    return [0.6 * x for x in product(add(noise(n, 0.3), sweep(n, 900, 180, "square"), gains=[0.7, 0.35]),
                                     decay(n, 28), envelope(n, 0.001))]


def tone(length, f0, f1, wave, rate, gain=0.5):
    n = seconds(length)
    return [gain * x for x in product(sweep(n, f0, f1, wave), decay(n, rate), envelope(n, 0.003, 0.02))]


def creature_death():
    n = seconds(0.45)
    wobble = [1 + 0.3 * math.sin(2 * math.pi * 18 * i / RATE) for i in range(n)]
    return [0.5 * x for x in product(add(sweep(n, 520, 90, "saw"), noise(n, 0.9), gains=[0.6, 0.5]),
                                     wobble, decay(n, 6), envelope(n, 0.003, 0.05))]


def laser():
    n = seconds(0.6)
    buzz = sweep(n, 1400, 1100, "square")
    hum = sweep(n, 110, 110, "saw")
    return [0.3 * x for x in product(add(buzz, hum, gains=[0.4, 0.6]), envelope(n, 0.03, 0.1))]


def collect():
    """Two quick rising notes: a pick-up collected."""
    first = tone(0.07, 988, 988, "sine", 25, 0.5)
    second = tone(0.22, 1480, 1480, "sine", 14, 0.5)
    return first + second


def bomb_explosion():
    """A low thump under a burst of noise that thins out."""
    n = seconds(0.7)
    thump = sweep(n, 120, 35, "sine")
    return [0.55 * x for x in product(add(noise(n, 0.85), thump, gains=[0.6, 0.8]),
                                     decay(n, 6), envelope(n, 0.002, 0.08))]


def fly_hover():
    """Wing buzz, beating slightly, looped."""
    n = seconds(0.8)
    buzz = sweep(n, 210, 210, "saw")
    beat = [0.75 + 0.25 * math.sin(2 * math.pi * 25 * i / RATE) for i in range(n)]
    return [0.25 * x for x in looped(product(add(buzz, noise(n, 0.5), gains=[0.7, 0.2]), beat), 0.04)]


def overheat():
    """Steam escaping from a hot barrel: a hiss that thins out over a falling whistle."""
    n = seconds(0.8)
    hiss = noise(n, 0.15)
    whistle = sweep(n, 1900, 700, "sine")
    return [0.45 * x for x in product(add(hiss, whistle, gains=[0.55, 0.3]), decay(n, 3.5),
                                      envelope(n, 0.01, 0.15))]


def unlock():
    """Three rising chimes and a ringing fourth: a level opens."""
    notes = [tone(0.09, f, f, "sine", 22, 0.3) for f in (784, 988, 1175)]
    return [x for note in notes for x in note] + tone(0.6, 1568, 1568, "sine", 5, 0.33)


SOUNDS = {
    "Audio/JetpackLoop": jetpack_loop,
    "Audio/Step1": lambda: step(160),
    "Audio/Step2": lambda: step(130),
    "Audio/GunShot": gun_shot,
    "Audio/PlayerHurt": lambda: tone(0.25, 440, 180, "saw", 9),
    "Audio/PlayerDeath": lambda: tone(1.1, 520, 60, "square", 2.5, 0.28),
    "Audio/CreatureHurt": lambda: tone(0.12, 900, 600, "sine", 18, 0.6),
    "Audio/CreatureDeath": creature_death,
    "Audio/CreatureShot": lambda: tone(0.15, 600, 300, "square", 20, 0.3),
    "Audio/LaserBeam": laser,
    "Audio/Collect": collect,
    "UI/Sounds/buttonclick": lambda: tone(0.06, 1200, 1000, "sine", 50, 0.6),
    "UI/Sounds/buttonbackclick": lambda: tone(0.07, 800, 560, "sine", 45, 0.6),
    "Audio/BombExplosion": bomb_explosion,
    "Audio/FlyHover": fly_hover,
    "Audio/Overheat": overheat,
    "Audio/Unlock": unlock,
}


def main():
    for path, make in SOUNDS.items():
        write_wav(os.path.join(ASSETS, path + ".wav"), make(), RATE)
        print("wrote", path)


if __name__ == "__main__":
    main()
