#!/usr/bin/env python3
"""Draws the interface theme (bars, icons, nine-slice panels, buttons in their five looks) into
assets/Sprites/UI.{png,json}. A sprite's "border" ([left, bottom, right, top] pixels) is the edge the
interface keeps at 1:1 when it stretches the sprite.
Run: python3 tools/asset-gen/make_ui_art.py
"""
import math

from artlib import Sheet, inside_ellipse, mix

# One palette for every screen: night-blue panels with a pale rim, sky-blue buttons, gold accents.
INK = (14, 18, 36, 255)
PANEL_TOP = (44, 52, 92)
PANEL_BOTTOM = (28, 33, 62)
RIM = (220, 228, 250)
GOLD = (255, 206, 74)
BUTTON = ((86, 150, 232), (46, 100, 186))
HOVER = ((128, 186, 255), (72, 132, 222))
PRESSED = ((34, 74, 140), (52, 104, 182))
DISABLED = ((112, 116, 130), (84, 88, 100))
DISABLED_RIM = (150, 154, 168)
BAR_FRAME = (20, 22, 40)


def panel_box(w, h, r, top, bottom, rim, rim_width=3, ink=2):
    """A rounded, fully opaque box: a dark outline, a rim, and a vertical gradient inside."""
    def shade(u, v):
        cx = min(max(u + 0.5, r), w - r)
        cy = min(max(v + 0.5, r), h - r)
        d = math.hypot(u + 0.5 - cx, v + 0.5 - cy)
        edge = min(u + 0.5, v + 0.5, w - u - 0.5, h - v - 0.5)
        inset = r - d if d > 0 else edge
        inset = min(inset, edge)
        if d > r:
            return None
        if inset < ink:
            return INK
        if inset < ink + rim_width:
            return rim + (255,)
        t = v / max(h - 1, 1)
        c = mix(top, bottom, t)
        if v < ink + rim_width + 2:  # a lit line under the top rim
            c = mix(c, (255, 255, 255), 0.25)
        return c + (255,)
    return shade


def bar_fill(w, h, top, bottom):
    def shade(u, v):
        c = mix(top, bottom, v / (h - 1))
        return c + (255,) if v != 1 else mix(c, (255, 255, 255), 0.5) + (255,)
    return shade


def heart(u, v):
    x, y = (u + 0.5 - 16) / 13, (16 - v - 0.5) / 13 + 0.15
    f = (x * x + y * y - 1) ** 3 - x * x * y ** 3
    if f > 0:
        return None
    shine = inside_ellipse(11, 11, 4, 3, u, v)
    return (255, 200, 200) if shine else mix((255, 80, 90), (190, 20, 45), v / 31)


def flame(u, v):
    x, y = u + 0.5 - 16, v + 0.5
    if y < 3 or y > 30:
        return None
    t = (y - 3) / 27  # 0 at the tip, 1 at the base
    half = 12 * math.sin(math.pi * min(t, 0.98) ** 0.8) * (0.55 + 0.45 * t)
    if abs(x + 3 * (1 - t) * math.sin(t * 5)) > half:
        return None
    inner = abs(x) < half * 0.45 and t > 0.45
    return (255, 236, 140) if inner else mix((255, 170, 40), (230, 60, 20), t)


def infinity(u, v):
    x, y = u + 0.5 - 16, v + 0.5 - 16
    loop = min(abs(math.hypot(x - 7, y) - 5.5), abs(math.hypot(x + 7, y) - 5.5))
    if inside_ellipse(16, 16, 16, 16, u, v):
        if loop < 1.6:
            return (255, 235, 120)
        return (200, 80, 30) if not inside_ellipse(16, 16, 14, 14, u, v) else (240, 120, 40)
    return None


def coin_icon(u, v):
    r2 = (u - 15.5) ** 2 + (v - 15.5) ** 2
    if r2 > 15 ** 2:
        return None
    if abs(u - 15.5) < 2 and 8 <= v <= 23:
        return (255, 245, 170)
    return (255, 205, 50) if r2 <= 11 ** 2 else (220, 150, 20)


def main():
    s = Sheet("UI", 512, 256)

    def add(name, w, h, shade, border=None, pivot=(0.5, 0.5), outline=False):
        s.add(name, w, h, shade, pivot=pivot, outline=outline)
        if border:
            s.sprites[name]["border"] = list(border)

    add("health_bar", 128, 16, bar_fill(128, 16, (255, 96, 86), (176, 28, 40)), (3, 3, 3, 3), pivot=(0.0, 0.5))
    add("overheat_bar", 128, 16, bar_fill(128, 16, (255, 206, 84), (230, 104, 22)), (3, 3, 3, 3), pivot=(0.0, 0.5))
    frame = panel_box(48, 24, 8, (36, 38, 60), BAR_FRAME, RIM, rim_width=2)
    add("health_bar_background", 48, 24, frame, (10, 10, 10, 10), pivot=(0.0, 0.5))
    add("overheat_bar_background", 48, 24, frame, (10, 10, 10, 10), pivot=(0.0, 0.5))
    add("enemy_health_bar", 32, 4, bar_fill(32, 4, (120, 240, 90), (60, 170, 50)), pivot=(0.0, 0.5))
    add("enemy_health_bar_background", 34, 6, lambda u, v: (20, 20, 30, 200), pivot=(0.0, 0.5))
    add("health_icon", 32, 32, heart, outline=True)
    add("heat_icon", 32, 32, flame, outline=True)
    add("unlimited_shooting_icon", 32, 32, infinity, outline=True)
    add("coin_icon", 32, 32, coin_icon, outline=True)

    add("panel", 64, 64, panel_box(64, 64, 16, PANEL_TOP, PANEL_BOTTOM, RIM), (18, 18, 18, 18))
    add("panel_inset", 48, 48, panel_box(48, 48, 10, (22, 26, 48), (30, 36, 66), (96, 108, 150), 2), (12, 12, 12, 12))
    looks = {"": (BUTTON, RIM, 3), "_hover": (HOVER, (255, 255, 255), 3), "_pressed": (PRESSED, RIM, 3),
             "_focused": (BUTTON, GOLD, 5), "_disabled": (DISABLED, DISABLED_RIM, 3)}
    for suffix, ((top, bottom), rim, width) in looks.items():
        add("button" + suffix, 64, 48, panel_box(64, 48, 14, top, bottom, rim, width), (18, 18, 18, 18))
    for suffix, ((top, bottom), rim, width) in looks.items():
        add("button_round" + suffix, 64, 64, panel_box(64, 64, 31, top, bottom, rim, width))
    add("white", 8, 8, lambda u, v: (255, 255, 255))
    s.save()


if __name__ == "__main__":
    main()
