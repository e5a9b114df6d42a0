#!/usr/bin/env python3
"""Draws bullets, the muzzle flash, the laser beam, sparkles, coins and pick-ups into assets/Sprites/Effects.{png,json}.
Run: python3 tools/asset-gen/make_effects.py
"""
import json
import math
import os

from artlib import ASSETS, Sheet, inside_ellipse, inside_rect, mix


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def threat_colours():
    """The shot colours, kept in one file so that a test can hold them against every level's sky."""
    with open(os.path.join(ASSETS, "Sprites", "ThreatColours.json")) as f:
        data = json.load(f)
    pick = lambda entry: (hex_rgb(entry["core"]), hex_rgb(entry["body"]))
    return {name: pick(entry) for name, entry in data["threats"].items()}, pick(data["playerShots"])


THREATS, PLAYER_SHOT = threat_colours()
SPARKLE_COLOURS = {"blue": (80, 160, 255), "red": (255, 70, 60), "green": (90, 230, 90), "purple": (190, 90, 255)}


def glow_ball(size, core, body):
    """A flat ball with a bright centre, one pixel smaller than its box all round for the outline."""
    r = size / 2 - 1

    def shade(u, v):
        d = math.hypot(u + 0.5 - size / 2, v + 0.5 - size / 2)
        if d > r:
            return None
        return core if d < r * 0.45 else body
    return shade


def streak(w, h, core, rim):
    def shade(u, v):
        dy = abs(v + 0.5 - h / 2) / (h / 2)
        tail = u / (w - 1)
        if dy > tail + 0.15:
            return None
        return mix(rim, core, max(0.0, tail - dy)) + (255,)
    return shade


def muzzle(frame):
    # Frame 0 releases the bullet, so it carries the biggest flash.
    reach = [16, 11, 6][frame]

    def shade(u, v):
        dy = abs(v + 0.5 - 8)
        if u > reach or dy > (reach - u) * 0.45 + 1:
            return None
        spike = frame == 0 and abs(dy - (reach - u) * 0.25) < 1
        return PLAYER_SHOT[0] if dy < 2 or spike else PLAYER_SHOT[1]
    return shade


def electro(frame):
    core, body = THREATS["electro_ball"]

    def shade(u, v):
        d = math.hypot(u + 0.5 - 8, v + 0.5 - 8)
        a = math.atan2(v + 0.5 - 8, u + 0.5 - 8)
        arc = abs(math.sin(a * 3 + frame * 1.6)) > 0.8 and d < 7
        if d < 5:
            return core if d < 2.5 else body
        if arc:
            return body
        return None
    return shade


def toxic(u, v):
    core, body = THREATS["toxic_shot"]
    if not inside_ellipse(6, 6, 5, 5, u, v):
        return None
    bubble = inside_ellipse(4.5, 4.5, 1.6, 1.6, u, v) or inside_ellipse(7.5, 7, 1.2, 1.2, u, v)
    return core if bubble else body


def laser(w, h):
    core, body = THREATS["laser"]

    def shade(u, v):
        # One free row above and below for the outline.
        dy = abs(v + 0.5 - h / 2) / (h / 2 - 1)
        if dy > 1:
            return None
        return core if dy < 0.4 else body
    return shade


def sparkle(colour, frame, frames=6):
    t = frame / (frames - 1)
    reach = 4 + 11 * math.sin(t * math.pi * 0.5)
    thick = 2.2 * (1 - t) + 0.6

    def shade(u, v):
        x, y = u + 0.5 - 16, v + 0.5 - 16
        d = math.hypot(x, y)
        if d > reach:
            return None
        cross = min(abs(x), abs(y)) < thick * (1 - d / reach) + 0.3
        diag = abs(abs(x) - abs(y)) < thick * 0.7 * (1 - d / (reach * 0.7)) and d < reach * 0.7
        if cross or diag:
            return mix((255, 255, 255), colour, min(1.0, d / reach + t * 0.5)) + (int(255 * (1 - t * 0.6)),)
        return None
    return shade


def coin(frame):
    squeeze = [1.0, 0.6, 0.2, 0.6][frame]

    def shade(u, v):
        dx = (u - 11.5) / max(squeeze, 0.1)
        r2 = dx * dx + (v - 11.5) ** 2
        if r2 > 11 ** 2:
            return None
        # Pale gold: the pick-up tints the coin by its worth, and a tint can only darken.
        return (255, 238, 160) if r2 <= 7 ** 2 else (238, 196, 90)
    return shade


def glinted(shape, frame):
    """shape with a white diagonal band that sweeps across it over frames 0..2 (none in frame 3)."""
    def shade(u, v):
        c = shape(u, v)
        if c is None or frame == 3:
            return c
        if abs(u + v - (10 + frame * 14)) < 2.5:
            return mix(c[:3], (255, 255, 255), 0.7) + (255,)
        return c
    return shade


def twinkled(shape, frame):
    """shape with a small white four-point star that pops up at a different rim spot each frame."""
    cx, cy = [(18, 5), (5, 17), (19, 18), (6, 4)][frame]

    def shade(u, v):
        dx, dy = abs(u - cx), abs(v - cy)
        if (dx == 0 and dy <= 2) or (dy == 0 and dx <= 2):
            return (255, 255, 255, 255)
        return shape(u, v)
    return shade


def heart(beat):
    """A heart shrinking by `beat` around its middle: the health pick-up."""
    def shade(u, v):
        x, y = (u + 0.5 - 12) / beat, (v + 0.5 - 12) / beat
        lobes = math.hypot(x - 4.6, y + 3.5) <= 5.4 or math.hypot(x + 4.6, y + 3.5) <= 5.4
        point = -3.5 <= y <= 9.5 and abs(x) <= (9.5 - y) * 0.85
        if not (lobes or point):
            return None
        return (255, 190, 190) if math.hypot(x + 4.5, y + 5) < 2 else (230, 40, 60)
    return shade


def shield(u, v):
    """A rounded shield with a bright rim: the invincibility pick-up."""
    x, y = u + 0.5 - 12, v + 0.5 - 2
    if y < 0 or y > 20:
        return None
    half = 10 if y < 9 else 10 * math.sqrt(max(0.0, 1 - ((y - 9) / 11) ** 2))
    if abs(x) > half:
        return None
    rim = abs(x) > half - 2 or y < 2
    return (200, 240, 255) if rim else mix((70, 170, 255), (30, 80, 200), y / 20)


def infinity_badge(u, v):
    """An orange disc with an infinity sign: the unlimited-shooting pick-up."""
    x, y = u + 0.5 - 12, v + 0.5 - 12
    if math.hypot(x, y) > 11:
        return None
    loop = min(abs(math.hypot(x - 4.5, y) - 3.5), abs(math.hypot(x + 4.5, y) - 3.5))
    if loop < 1.3:
        return (255, 240, 150)
    return (235, 110, 30) if math.hypot(x, y) <= 9.5 else (190, 70, 20)


def bomb(u, v):
    """A round black bomb with a lit fuse on top."""
    if inside_rect(7, 1, 8, 4, u, v):
        return (255, 200, 60) if v < 2 else (150, 110, 70)
    if inside_rect(5, 4, 10, 6, u, v):
        return (90, 90, 100)
    if inside_ellipse(7.5, 10.5, 6, 6, u, v):
        return (200, 200, 215) if inside_ellipse(5.5, 8.5, 1.5, 1.5, u, v) else (40, 40, 50)
    return None


def explosion(frame, frames=6, size=64):
    """A fireball that swells, turns to smoke and fades."""
    t = frame / (frames - 1)
    radius = 9 + 21 * math.sqrt(t)
    c = size / 2

    def shade(u, v):
        d = math.hypot(u + 0.5 - c, v + 0.5 - c)
        wobble = 1.5 * math.sin(math.atan2(v - c, u - c) * 7 + frame)
        if d > radius + wobble:
            return None
        k = d / radius
        if t < 0.6:
            col = mix((255, 250, 200), (255, 120, 30), min(1.0, k + t))
        else:
            col = mix((255, 140, 50), (90, 85, 90), (t - 0.6) / 0.4 + 0.3 * k)
        return col + (int(255 * (1 - 0.8 * t * t)),)
    return shade


def collect_burst(frame, frames=4):
    """The shared collect animation: a ring that widens and fades."""
    t = frame / (frames - 1)
    radius = 5 + 10 * t

    def shade(u, v):
        d = math.hypot(u + 0.5 - 16, v + 0.5 - 16)
        if abs(d - radius) > 2.2 * (1 - t) + 0.8:
            return None
        return (255, 250, 210, int(255 * (1 - 0.75 * t)))
    return shade


def hurt_band(side, length=8, depth=32):
    """A red glow strong at one edge of the screen (side: top, bottom, left or right) and gone
    `depth` pixels in; four of them, stretched along the edges, light the screen when the
    player is hurt."""
    def shade(u, v):
        d = {"top": v, "bottom": depth - 1 - v, "left": u, "right": depth - 1 - u}[side]
        k = 1 - (d + 0.5) / depth
        return (230, 30, 40, int(230 * k ** 1.6))
    return shade


def sparkle_controller():
    """The hit-sparkle animation controller: states "<colour>_sparkle_<n>" play that colour's frames
    (n only names the variant) and fall back to the empty state when done."""
    states = [{"name": "none", "frames": ["Sprites/Effects#sparkle_none"], "loop": True}]
    transitions = []
    for colour in ("blue", "green", "purple", "red"):
        for n in (1, 2, 3, 4, 6, 8, 10):
            name = f"{colour}_sparkle_{n}"
            states.append({"name": name, "frames": [f"Sprites/Effects#sparkle_{colour}_{i}" for i in range(6)],
                           "frameRate": 24, "loop": False})
            transitions.append({"from": name, "to": "none", "exitTime": 1})
    path = os.path.join(ASSETS, "Sprites", "SparkleAnimation.json")
    with open(path, "w") as f:
        json.dump({"parameters": [], "defaultState": "none", "states": states, "transitions": transitions}, f, indent=1)
        f.write("\n")
    print("wrote", path)


def main():
    s = Sheet("Effects", 256, 448)
    s.add("player_bullet", 16, 6, streak(16, 6, *PLAYER_SHOT), pivot=(0.75, 0.5))
    s.add("bullet_normal", 12, 12, glow_ball(12, *THREATS["enemy_bullet"]))
    s.add("bullet_toxic", 12, 12, toxic)
    for i in range(4):
        s.add(f"bullet_electro_{i}", 16, 16, electro(i))
    for i in range(3):
        s.add(f"muzzle_flash_{i}", 18, 16, muzzle(i), pivot=(0.0, 0.5), outline=False)
    s.add("laser_beam", 32, 8, laser(32, 8), pivot=(0.0, 0.5))
    s.add("laser_glow", 16, 16, glow_ball(16, *THREATS["laser"]))
    for name, colour in SPARKLE_COLOURS.items():
        for i in range(6):
            s.add(f"sparkle_{name}_{i}", 32, 32, sparkle(colour, i), outline=False)
    for i in range(4):
        s.add(f"coin_{i}", 24, 24, twinkled(glinted(coin(i), i), i))
    for i, beat in enumerate((1.0, 0.9, 0.82, 0.9)):
        s.add(f"health_pickup_{i}", 24, 24, twinkled(glinted(heart(beat), i), i))
    for i in range(4):
        s.add(f"invincible_pickup_{i}", 24, 24, twinkled(glinted(shield, i), i))
    for i in range(4):
        s.add(f"shoot_pickup_{i}", 24, 24, twinkled(glinted(infinity_badge, i), i))
    for i in range(4):
        s.add(f"pickup_collect_{i}", 32, 32, collect_burst(i), outline=False)
    s.add("sparkle_none", 1, 1, lambda u, v: None, outline=False)
    s.add("particle", 8, 8, lambda u, v: (255, 255, 255) if inside_ellipse(4, 4, 4, 4, u, v) else None, outline=False)
    s.add("bomb", 16, 18, bomb)
    for i in range(6):
        s.add(f"bomb_explosion_{i}", 64, 64, explosion(i), outline=False)
    for side in ("top", "bottom"):
        s.add(f"hurt_edge_{side}", 8, 32, hurt_band(side), outline=False)
    for side in ("left", "right"):
        s.add(f"hurt_edge_{side}", 32, 8, hurt_band(side), outline=False)
    s.save()
    sparkle_controller()


if __name__ == "__main__":
    main()
