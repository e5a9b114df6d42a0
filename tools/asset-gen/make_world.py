#!/usr/bin/env python3
"""Draws the tiles (32 px per unit; the crate also broken), the hazards, clouds and the sky into assets/Sprites/World.{png,json}.
Run: python3 tools/asset-gen/make_world.py
"""

from artlib import Sheet, inside_ellipse, mix

T = 32
GRASS = (80, 180, 70)
DIRT = (125, 85, 55)
STONE = (105, 105, 125)


def noise(u, v, k=11):
    return (u * 13 + v * 7 + (u * v) % 5) % k


def dirt(u, v):
    n = noise(u, v)
    pebble = (u * 7 + v * 3) % 23 == 0
    return (150, 140, 130) if pebble else (DIRT[0] + n, DIRT[1] + n, DIRT[2] + n // 2)


def ground(u, v):
    edge = 5 + (u * 5 % 3)
    if v < edge:
        return (GRASS[0] + noise(u, v, 20), GRASS[1] + noise(u, v, 20), GRASS[2])
    if v == edge:
        return (50, 120, 45)
    return dirt(u, v)


def wall(u, v):
    row = v // 8
    brick_edge = v % 8 == 7 or (u + (row % 2) * 8) % 16 == 15
    n = noise(u, v, 9)
    return (70, 70, 85) if brick_edge else (STONE[0] + n, STONE[1] + n, STONE[2] + n)


def ledge(u, v):
    # a thin platform in the top third of its tile; the rest is open
    if v < 2:
        return (190, 160, 110)
    if v < 9:
        return (150, 110, 70) if (u // 8 + v) % 4 else (120, 85, 55)
    if v == 9:
        return (90, 60, 40)
    return None


def crate(u, v):
    # a wooden crate: a dark frame, planks and a cross brace
    if u < 2 or v < 2 or u > T - 3 or v > T - 3:
        return (90, 55, 30)
    if abs(u - v) < 2 or abs(u + v - (T - 1)) < 2:
        return (120, 75, 40)
    plank = (v // 7) % 2
    n = noise(u, v, 8)
    return (175 + n - 20 * plank, 120 + n - 15 * plank, 65)


def broken_crate(u, v):
    # the same crate, split and with a corner knocked out
    if u + v < 11 or (u > 22 and v > 24):
        return None
    if abs(u - 17 + (v % 5) // 2) < 1 or abs(v - 13 + (u % 4) // 2) < 1:
        return (40, 25, 15)
    r, g, b = crate(u, v)
    return (r - 25, g - 20, b - 10)


def trap_base(u, v):
    # a low wooden box with slits the spikes come out of
    if v < 2:
        return (70, 45, 25) if u % 8 in (3, 4) else (150, 100, 55)
    return (120, 80, 45) if (u + v) % 9 else (95, 62, 35)


def spikes(u, v):
    # four steel spikes, bright on their left flank
    w = 8
    x = u % w
    half = (v + 1) * (w / 2) / 20  # points up: widest at the bottom row (v = 19)
    if abs(x + 0.5 - w / 2) > half:
        return None
    return (225, 230, 240) if x < w / 2 else (150, 155, 170)


def plant(frame):
    # a green stalk with a pod that opens to fire (frames 0 closed .. 2 open)
    def shade(u, v):
        if 26 <= v and abs(u - 16) <= 2:
            return (40, 120, 40)
        if v >= 34 and abs(u - 16) <= 9 and (v - 34) <= 9 - abs(u - 16):
            return (60, 150, 50)  # leaves
        open_by = frame * 2
        if inside_ellipse(16, 16, 10, 11, u, v):
            if abs(u - 16) < open_by and v < 12:
                return (200, 60, 120)  # the mouth
            return (90, 170, 70) if (u + v) % 6 else (60, 130, 50)
        return None
    return shade


def thorn(u, v):
    # a low thorny bush with pale spines
    if v < 4 and (u % 6) in (2, 3):
        return (230, 225, 190)
    if v >= 4 and inside_ellipse(16, 12, 15, 8, u, v):
        return (70, 110, 40) if (u * 3 + v) % 7 else (110, 150, 60)
    return None


def cloud(w, h, bumps):
    def shade(u, v):
        for cx, cy, r in bumps:
            if inside_ellipse(cx, cy, r, r * 0.85, u, v):
                light = max(0.0, min(1.0, (v - (cy - r)) / (2 * r)))
                return mix((255, 255, 255), (205, 215, 235), light) + (235,)
        return None
    return shade


def sky(w, h):
    def shade(u, v):
        t = v / (h - 1)
        return mix((70, 130, 215), (185, 225, 250), t ** 1.3)
    return shade


def main():
    s = Sheet("World", 256, 384)
    s.add("tile_ground", T, T, ground, outline=False)
    s.add("tile_dirt", T, T, dirt, outline=False)
    s.add("tile_wall", T, T, wall, outline=False)
    s.add("tile_ledge", T, T, ledge, outline=False)
    s.add("tile_crate", T, T, crate, outline=False)
    s.add("tile_crate_broken", T, T, broken_crate, outline=False)
    s.add("trap_base", T, 12, trap_base, pivot=(0.5, 0))
    s.add("trap_spikes", T, 20, spikes, pivot=(0.5, 0))
    for frame in range(3):
        s.add("canon_plant_%d" % frame, T, 44, plant(frame), pivot=(0.5, 0))
    # the thorns' stretches lie 0.36 above the ground they grow on
    s.add("thorn", T, 16, thorn, pivot=(0.5, 0.72))
    s.add("cloud_0", 96, 48, cloud(96, 48, [(28, 30, 16), (50, 22, 20), (72, 30, 16)]), outline=False)
    s.add("cloud_1", 64, 32, cloud(64, 32, [(20, 20, 11), (38, 15, 13), (50, 21, 9)]), outline=False)
    s.add("cloud_2", 128, 48, cloud(128, 48, [(22, 32, 14), (46, 24, 18), (74, 20, 20), (100, 30, 15)]),
          outline=False)
    s.add("sky", 32, 128, sky(32, 128), outline=False)
    s.save()


if __name__ == "__main__":
    main()
