#!/usr/bin/env python3
"""Synthesises the demo scene's click (a short falling blip, 16-bit mono WAV at
22050 Hz, so loading also exercises the conversion to the mixer's rate) into
assets/demo/click.wav.
Run: python3 tools/asset-gen/make_demo_sounds.py
"""
import math
import os

from artlib import ASSETS, write_wav

RATE = 22050
LENGTH = int(0.25 * RATE)

samples, phase = [], 0.0
for i in range(LENGTH):
    t = i / LENGTH
    phase += (900 - 500 * t) / RATE
    samples.append(0.6 * math.sin(2 * math.pi * phase) * (1 - t) ** 2)
write_wav(os.path.join(ASSETS, "demo", "click.wav"), samples, RATE)
