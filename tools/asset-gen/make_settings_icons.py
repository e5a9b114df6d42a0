#!/usr/bin/env python3
"""Draws the settings panel's sound switch pictures into assets/Sprites/SettingsIcons.{png,json}:
a note for music and a speaker for sound effects, each lit (on) and dimmed with a red bar (off).
A sheet of its own, so that the shared UI sheet stays untouched.
Run: python3 tools/asset-gen/make_settings_icons.py
"""
import math

from artlib import Sheet, inside_ellipse, mix

SIZE = 64
LIT = (255, 225, 120)
DIM = (120, 130, 160)
SLASH = (225, 60, 60)


def note(u, v):
    """Two eighth notes joined by a beam."""
    heads = inside_ellipse(19, 46, 8, 6, u, v) or inside_ellipse(45, 42, 8, 6, u, v)
    stems = (25 <= u <= 28 and 14 <= v <= 46) or (51 <= u <= 54 and 10 <= v <= 42)
    beam = 25 <= u <= 54 and abs(v - (14 - (u - 25) * 4 / 29)) <= 3.5
    return heads or stems or beam


def speaker(u, v):
    """A speaker cone with two sound waves."""
    box = 8 <= u <= 18 and 24 <= v <= 40
    cone = 18 <= u <= 32 and abs(v - 32) <= 8 + (u - 18) * 12 / 14
    r = math.hypot(u - 30, v - 32)
    waves = u > 36 and abs(math.atan2(v - 32, u - 30)) < 0.8 and (abs(r - 14) < 2.2 or abs(r - 23) < 2.2)
    return box or cone or waves


def icon(shape, on):
    def shade(u, v):
        if not on and abs((u - v)) <= 3.5 and 6 <= u <= 58:
            return SLASH + (255,)
        if shape(u, v):
            return (LIT if on else mix(DIM, (60, 65, 90), 0.2)) + (255,)
        return None
    return shade


def main():
    s = Sheet("SettingsIcons", 512, 128)
    for name, shape in (("music", note), ("sfx", speaker)):
        s.add(name + "_on", SIZE, SIZE, icon(shape, True))
        s.add(name + "_off", SIZE, SIZE, icon(shape, False))
    s.save()


if __name__ == "__main__":
    main()
