#!/usr/bin/env python3
"""Draws the game's emblem for the start scene into assets/Sprites/Logo.{png,json}: a glowing wisp
with a jet trail sweeping up through a ring, on a night-blue badge.
Run: python3 tools/asset-gen/make_logo.py
"""
import math

from artlib import Sheet, mix

SIZE = 256
CENTRE = SIZE / 2
NIGHT = (16, 22, 52)
DUSK = (48, 60, 120)
RING = (250, 205, 90)
GLOW = (120, 230, 255)
CORE = (245, 255, 255)
TRAIL_HOT = (255, 170, 60)
TRAIL_COOL = (240, 80, 60)


def trail_distance(x, y):
    """Distance from (x, y) to the trail's curve and how far along it (0 at the tail, 1 at the wisp)."""
    best, along = 1e9, 0.0
    for i in range(61):
        t = i / 60
        # A rising arc from the lower left to the wisp above the centre.
        px = 58 + 80 * t + 18 * math.sin(t * math.pi)
        py = 200 - 120 * t
        d = math.hypot(x - px, y - py)
        if d < best:
            best, along = d, t
    return best, along


def emblem(u, v):
    x, y = u + 0.5, v + 0.5
    r = math.hypot(x - CENTRE, y - CENTRE)
    if r > 126:
        return None
    # Wisp head: a bright core in a soft glow.
    head = math.hypot(x - 150, y - 82)
    if head < 16:
        return CORE + (255,)
    if head < 30:
        return mix(GLOW, CORE, (30 - head) / 14) + (255,)
    d, along = trail_distance(x, y)
    width = 4 + 14 * along
    if d < width:
        return mix(TRAIL_COOL, TRAIL_HOT, along) + (255,)
    if 104 <= r <= 116:
        return mix(RING, (255, 240, 190), 0.5 + 0.5 * math.cos((x - y) / 40)) + (255,)
    if r > 120:
        return (230, 235, 250, 255)
    # Stars: a few fixed sparks in the badge.
    for sx, sy, size in ((80, 70, 3), (190, 150, 2.5), (100, 150, 2), (170, 200, 2.5), (200, 90, 2)):
        if abs(x - sx) + abs(y - sy) < size:
            return (255, 250, 220, 255)
    return mix(NIGHT, DUSK, y / SIZE) + (255,)


def main():
    s = Sheet("Logo", 256, 256)
    s.add("emblem", SIZE, SIZE, emblem, outline=False)
    s.save()


if __name__ == "__main__":
    main()
