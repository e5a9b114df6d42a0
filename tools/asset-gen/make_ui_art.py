#!/usr/bin/env python3
"""Draws the interface pieces (bars, icons, panels, buttons) into assets/Sprites/UI.{png,json}.
Run: python3 tools/asset-gen/make_ui_art.py
"""
import math

from artlib import Sheet, inside_ellipse, mix, rounded_box

DARK = (30, 30, 45, 220)
RIM = (230, 235, 250, 255)


def bar(w, h, top, bottom):
    def shade(u, v):
        c = mix(top, bottom, v / (h - 1))
        return c + (255,) if v != 1 else mix(c, (255, 255, 255), 0.5) + (255,)
    return shade


def infinity(u, v):
    x, y = u + 0.5 - 16, v + 0.5 - 16
    loop = min(abs(math.hypot(x - 7, y) - 5.5), abs(math.hypot(x + 7, y) - 5.5))
    if inside_ellipse(16, 16, 16, 16, u, v):
        if loop < 1.6:
            return (255, 235, 120)
        return (200, 80, 30) if not inside_ellipse(16, 16, 14, 14, u, v) else (240, 120, 40)
    return None


def coin_icon(u, v):
    r2 = (u - 11.5) ** 2 + (v - 11.5) ** 2
    if r2 > 11 ** 2:
        return None
    if abs(u - 11.5) < 1.5 and 6 <= v <= 17:
        return (255, 245, 170)
    return (255, 205, 50) if r2 <= 8 ** 2 else (220, 150, 20)


def main():
    s = Sheet("UI", 512, 256)
    s.add("health_bar", 128, 16, bar(128, 16, (255, 90, 80), (180, 30, 40)), pivot=(0.0, 0.5))
    s.add("health_bar_background", 136, 24, rounded_box(136, 24, 6, DARK, RIM), pivot=(0.0, 0.5), outline=False)
    s.add("overheat_bar", 128, 16, bar(128, 16, (255, 200, 80), (230, 100, 20)), pivot=(0.0, 0.5))
    s.add("overheat_bar_background", 136, 24, rounded_box(136, 24, 6, DARK, RIM), pivot=(0.0, 0.5), outline=False)
    s.add("enemy_health_bar", 32, 4, bar(32, 4, (120, 240, 90), (60, 170, 50)), pivot=(0.0, 0.5), outline=False)
    s.add("enemy_health_bar_background", 34, 6, lambda u, v: (20, 20, 30, 200), pivot=(0.0, 0.5), outline=False)
    s.add("unlimited_shooting_icon", 32, 32, infinity)
    s.add("coin_icon", 24, 24, coin_icon)
    s.add("panel", 96, 96, rounded_box(96, 96, 14, (35, 40, 65, 235), RIM, 3), outline=False)
    s.add("button", 192, 56, rounded_box(192, 56, 14, (60, 120, 200, 255), RIM, 3), outline=False)
    s.add("button_pressed", 192, 56, rounded_box(192, 56, 14, (40, 85, 150, 255), RIM, 3), outline=False)
    s.add("button_round", 56, 56, rounded_box(56, 56, 27, (60, 120, 200, 255), RIM, 3), outline=False)
    s.add("white", 8, 8, lambda u, v: (255, 255, 255), outline=False)
    s.save()


if __name__ == "__main__":
    main()
