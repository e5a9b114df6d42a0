#!/usr/bin/env python3
"""Draws the application icon, the title logo's emblem, in the hicolor theme's sizes into
assets/Icons/aerowisp-SIZE.png (the window icon and the desktop menu's icon).
Small sizes average several samples per pixel so the ring and the wisp stay smooth.
Run: python3 tools/asset-gen/make_icons.py
"""
import os

from artlib import ASSETS, write_png
from make_logo import SIZE, emblem

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def pixel(u, v, scale, samples):
    """The emblem averaged over one icon pixel, in premultiplied colour so edges do not darken."""
    r = g = b = a = 0.0
    for i in range(samples):
        for j in range(samples):
            c = emblem((u + (i + 0.5) / samples) * scale - 0.5, (v + (j + 0.5) / samples) * scale - 0.5)
            if c is None:
                continue
            alpha = c[3] / 255
            r, g, b, a = r + c[0] * alpha, g + c[1] * alpha, b + c[2] * alpha, a + alpha
    n = samples * samples
    if a == 0:
        return (0, 0, 0, 0)
    return (round(r / a), round(g / a), round(b / a), round(255 * a / n))


def icon(size):
    scale = SIZE / size
    samples = max(1, min(4, round(scale)))
    return [[pixel(u, v, scale, samples) for u in range(size)] for v in range(size)]


def main():
    for size in SIZES:
        path = os.path.join(ASSETS, "Icons", f"aerowisp-{size}.png")
        write_png(path, size, size, icon(size))
        print("wrote", path)


if __name__ == "__main__":
    main()
