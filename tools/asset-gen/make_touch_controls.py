#!/usr/bin/env python3
"""Draws the phone's on-screen controls into assets/Sprites/TouchControls.{png,json}:
the stick's base ring and its knob, and the fire button idle and pressed.
Semi-transparent light shapes with a dark rim, so they read over a bright sky and a
dark cave alike without hiding the level. Drawn at 2x the canvas size they are shown
at, so they stay smooth when a phone scales the canvas up.
Run: python3 tools/asset-gen/make_touch_controls.py
"""
import math

from artlib import Sheet

BASE = 256     # stick base diameter, pixels
KNOB = 128
FIRE = 192
RIM = (20, 24, 40)
LIGHT = (240, 244, 255)
WARM = (255, 196, 90)      # the player's side is warm (shots, fire)
WARM_LIT = (255, 236, 170)


def disc(size, paint):
    """paint(r, angle) -> rgba or None for r in 0..1 from the centre."""
    c = size / 2

    def shade(u, v):
        dx, dy = u + 0.5 - c, v + 0.5 - c
        r = math.hypot(dx, dy) / c
        return paint(r, math.atan2(dy, dx)) if r <= 1 else None
    return shade


def ring_edge(r, outer=1.0, rim=0.035):
    """The dark rim just inside the outer edge, fading out over one pixel."""
    return outer - rim <= r <= outer


def base(r, a):
    if ring_edge(r):
        return RIM + (170,)
    if r >= 0.87:
        return LIGHT + (150,)            # the bright ring the knob travels inside
    if ring_edge(r, 0.87):
        return RIM + (110,)
    # Four small arrow ticks say "drag me" without words.
    for k in range(4):
        ang = k * math.pi / 2
        d = abs((a - ang + math.pi) % (2 * math.pi) - math.pi)
        if 0.68 <= r <= 0.80 and d < (0.80 - r) * 0.9:
            return LIGHT + (170,)
    return LIGHT + (38,)


def knob(r, a):
    if ring_edge(r, rim=0.06):
        return RIM + (200,)
    # Lit from the top left: brightest at a spot off the centre.
    x, y = r * math.cos(a), r * math.sin(a)
    light = 1 - 0.3 * min(1.0, math.hypot(x + 0.35, y + 0.35))
    return tuple(int(c * light) for c in LIGHT) + (190,)


def fire(pressed):
    """A round button with a shot on it (a bullet and its streak, flying right); pressed it glows warm."""
    fill, mark = (WARM, WARM_LIT) if pressed else (LIGHT, WARM)

    def paint(r, a):
        if ring_edge(r, rim=0.04):
            return RIM + (200,)
        if ring_edge(r, 0.93, 0.05):
            return fill + (230 if pressed else 170,)
        x, y = r * math.cos(a), r * math.sin(a)
        head = math.hypot(x - 0.2, y)
        streak = -0.6 <= x <= 0.2 and abs(y) <= 0.16 * (x + 0.6) / 0.8 + 0.02
        if head <= 0.23 or (streak and head > 0.3):
            return mark + (235,)
        if head <= 0.3:
            return RIM + (220,)
        return fill + (150 if pressed else 55,)
    return disc(FIRE, paint)


def main():
    s = Sheet("TouchControls", 512, 512)
    s.add("stick_base", BASE, BASE, disc(BASE, base), outline=False)
    s.add("stick_knob", KNOB, KNOB, disc(KNOB, knob), outline=False)
    s.add("fire_button", FIRE, FIRE, fire(False), outline=False)
    s.add("fire_button_pressed", FIRE, FIRE, fire(True), outline=False)
    s.save()


if __name__ == "__main__":
    main()
