#!/usr/bin/env python3
"""Draws the demo's own pictures (our own drawings, Python standard library only).

Writes assets/demo/atlas.png and assets/demo/atlas.json: ground and rock tiles,
a jetpack character (4 frames), an alien (2 frames), a coin (4 frames), a white
square for UI panels and particles, a button, a slider track and handle.
Run: python3 tools/asset-gen/make_demo_atlas.py
"""
import json
import math
import os

from artlib import write_png

W, H = 256, 256
pixels = [[(0, 0, 0, 0)] * W for _ in range(H)]
sprites = {}


def put(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        pixels[y][x] = c


def region(name, x0, y0, w, h, shade, pivot=(0.5, 0.5)):
    """shade(u, v) -> rgba or None, with u, v in pixels from the region's top-left."""
    for v in range(h):
        for u in range(w):
            c = shade(u, v)
            if c is not None:
                put(x0 + u, y0 + v, c)
    sprites[name] = {"rect": [x0, y0, w, h], "pivot": list(pivot)}


def ground(u, v):
    if v < 6:
        return (70, 170 + (u * 7 % 20), 60, 255)
    n = (u * 13 + v * 7) % 11
    return (120 + n, 80 + n, 50, 255)


def rock(u, v):
    n = (u * 5 + v * 11) % 17
    edge = u == 0 or v == 0 or u == 31 or v == 31
    return (60, 60, 70, 255) if edge else (100 + n, 100 + n, 115 + n, 255)


def circle(cx, cy, r, color, u, v):
    return color if (u - cx) ** 2 + (v - cy) ** 2 <= r * r else None


def hero(frame):
    def shade(u, v):
        flame = 6 + (frame % 2) * 4
        if 12 <= u <= 18 and 34 <= v <= 34 + flame:          # jetpack flame
            return (255, 160 + frame * 20, 40, 255)
        if 10 <= u <= 20 and 16 <= v <= 34:                  # jetpack
            return (150, 150, 160, 255)
        if 20 <= u <= 34 and 18 <= v <= 38:                  # body
            return (40, 110, 220, 255)
        if circle(27, 12, 8, (250, 210, 170, 255), u, v):    # head
            if 29 <= u <= 33 and 9 <= v <= 13:
                return (30, 30, 30, 255)                     # visor
            return (250, 210, 170, 255)
        if 22 <= u <= 32 and 38 <= v <= 46 and (u < 26 or u > 28):
            return (30, 60, 130, 255)                        # legs
        return None
    return shade


def alien(frame):
    def shade(u, v):
        wobble = 2 if frame else 0
        if circle(20, 20 + wobble, 16, (120, 220, 90, 255), u, v):
            if circle(14, 16 + wobble, 4, None, u, v) is None and circle(26, 16 + wobble, 4, None, u, v) is None:
                return (120, 220, 90, 255)
            return (255, 255, 255, 255) if (u + v) % 5 else (20, 20, 20, 255)
        if v > 34 and u % 8 < 3:
            return (90, 180, 70, 255)                        # tentacles
        return None
    return shade


def coin(frame):
    squeeze = [1.0, 0.6, 0.2, 0.6][frame]
    def shade(u, v):
        dx = (u - 11.5) / max(squeeze, 0.1)
        if dx * dx + (v - 11.5) ** 2 <= 11 ** 2:
            inner = dx * dx + (v - 11.5) ** 2 <= 7 ** 2
            return (255, 200, 40, 255) if inner else (220, 150, 20, 255)
        return None
    return shade


def rounded(w, h, r, fill, border):
    def shade(u, v):
        cx = min(max(u, r), w - 1 - r)
        cy = min(max(v, r), h - 1 - r)
        d = math.hypot(u - cx, v - cy)
        if d > r:
            return None
        return border if d > r - 3 or u < 2 or v < 2 or u > w - 3 or v > h - 3 else fill
    return shade


region("ground", 0, 0, 32, 32, ground)
region("rock", 32, 0, 32, 32, rock)
for i in range(4):
    region(f"hero_{i}", 64 + i * 48, 0, 48, 48, hero(i), (0.5, 0.0))
for i in range(2):
    region(f"alien_{i}", i * 40, 48, 40, 40, alien(i))
for i in range(4):
    region(f"coin_{i}", 80 + i * 24, 48, 24, 24, coin(i))
region("white", 176, 48, 8, 8, lambda u, v: (255, 255, 255, 255))
region("particle", 184, 48, 8, 8, lambda u, v: circle(3.5, 3.5, 4, (255, 255, 255, 255), u, v))
region("button", 0, 96, 200, 60, rounded(200, 60, 14, (60, 120, 200, 255), (230, 240, 255, 255)))
region("slider_track", 0, 160, 200, 12, rounded(200, 12, 5, (90, 90, 110, 255), (200, 200, 220, 255)))
region("slider_handle", 200, 160, 28, 28, lambda u, v: circle(13.5, 13.5, 13, (250, 250, 250, 255), u, v))

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "assets", "demo")
os.makedirs(out, exist_ok=True)

write_png(os.path.join(out, "atlas.png"), W, H, pixels)
with open(os.path.join(out, "atlas.json"), "w") as f:
    json.dump({"pixelsPerUnit": 32, "sprites": sprites}, f, indent=1)
print("wrote", os.path.normpath(out))
