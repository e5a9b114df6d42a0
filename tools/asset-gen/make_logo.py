#!/usr/bin/env python3
"""Draws the start scene's title logo into assets/Sprites/Logo.{png,json}: the emblem (a glowing
wisp with a jet trail sweeping up through a ring, on a night-blue badge) and the word mark "AEROWISP"
in thick gold strokes with a dark outline and a drop shadow.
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


# The word mark's letters as strokes on a 10 x 14 grid (y down), each a list of polylines.
def _circle(cx, cy, rx, ry, n=20):
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n + 1)]


LETTERS = {
    "A": [[(0, 14), (5, 0), (10, 14)], [(2.2, 8.5), (7.8, 8.5)]],
    "E": [[(10, 0), (0, 0), (0, 14), (10, 14)], [(0, 7), (7.5, 7)]],
    "R": [[(0, 14), (0, 0), (6.5, 0), (9.5, 2), (9.5, 5), (6.5, 7), (0, 7)], [(5, 7), (10, 14)]],
    "O": [_circle(5, 7, 5, 7)],
    "W": [[(0, 0), (2.5, 14), (5, 5), (7.5, 14), (10, 0)]],
    "I": [[(5, 0), (5, 14)], [(2, 0), (8, 0)], [(2, 14), (8, 14)]],
    "S": [[(9.5, 1.5), (7, 0), (3, 0), (0.5, 2), (0.5, 5), (3, 6.5), (7, 7.5), (9.5, 9), (9.5, 12), (7, 14),
           (3, 14), (0.5, 12.5)]],
    "P": [[(0, 14), (0, 0), (6.5, 0), (9.5, 2), (9.5, 5), (6.5, 7), (0, 7)]],
}
WORD = "AEROWISP"
TITLE_W, TITLE_H = 720, 140
CELL = 6.2        # pixels per grid step
STROKE = 7.5      # half the letter stroke, pixels
OUTLINE = 4.0
SHADOW = (5, 6)
GOLD_TOP = (255, 236, 140)
GOLD_BOTTOM = (240, 140, 30)


def _segments():
    segments = []
    advance = 10 * CELL + 2 * STROKE + 10
    left = (TITLE_W - advance * len(WORD) + 10) / 2 + STROKE
    top = (TITLE_H - 14 * CELL) / 2 - 3
    for i, letter in enumerate(WORD):
        x0 = left + i * advance
        for line in LETTERS[letter]:
            points = [(x0 + x * CELL, top + y * CELL) for x, y in line]
            segments += list(zip(points, points[1:]))
    return segments, top


def _distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def title():
    segments, top = _segments()
    reach = STROKE + OUTLINE + 1

    def nearest(x, y):
        best = 1e9
        for a, b in segments:
            if min(a[0], b[0]) - reach <= x <= max(a[0], b[0]) + reach and \
                    min(a[1], b[1]) - reach <= y <= max(a[1], b[1]) + reach:
                best = min(best, _distance(x, y, a, b))
        return best

    def shade(u, v):
        x, y = u + 0.5, v + 0.5
        d = nearest(x, y)
        if d <= STROKE:
            t = max(0.0, min(1.0, (y - top) / (14 * CELL)))
            c = mix(GOLD_TOP, GOLD_BOTTOM, t)
            if d > STROKE - 1.5 and y < top + 7 * CELL:
                c = mix(c, (255, 255, 255), 0.35)  # a lit upper rim
            return c + (255,)
        if d <= STROKE + OUTLINE:
            return (28, 16, 40, 255)
        if nearest(x - SHADOW[0], y - SHADOW[1]) <= STROKE + OUTLINE:
            return (6, 8, 24, 150)
        return None
    return shade


def main():
    s = Sheet("Logo", 768, 400)
    s.add("emblem", SIZE, SIZE, emblem, outline=False)
    s.add("title", TITLE_W, TITLE_H, title(), outline=False)
    s.save()


if __name__ == "__main__":
    main()
