#!/usr/bin/env python3
"""Draws the jetpack player, the four ground creatures and the three fliers into assets/Sprites/Characters.{png,json}.
Run: python3 tools/asset-gen/make_characters.py
"""
import math

from artlib import Sheet, dying, inside_ellipse, inside_rect, layers, mix, rotated, shade_rgb

SUIT = (40, 110, 220)
SKIN = (250, 210, 170)
METAL = (150, 152, 165)
FLAME = (255, 170, 40)
N = 48  # player frame size, pixels


def player(flying, frame):
    bob = 0 if flying else (1 if frame in (1, 2) else 0)
    flame_len = (8 + 3 * (frame % 2) + frame) if flying else (2 + frame % 2)

    def shade(u, v):
        v -= bob
        if inside_rect(12, 32, 17, 32 + flame_len, u, v):          # flame
            core = abs(u - 14.5) < 1.5 and v < 32 + flame_len * 0.6
            return (255, 240, 160) if core else FLAME
        if inside_rect(9, 17, 18, 32, u, v):                         # jetpack
            return METAL if u > 10 else shade_rgb(METAL, 0.7)
        if inside_ellipse(27, 12, 8.5, 8.5, u, v):                   # helmet and face
            if inside_rect(28, 9, 34, 14, u, v):
                return (60, 200, 255) if v > 10 else (200, 245, 255)
            return SKIN if u > 22 else (240, 240, 245)
        if inside_rect(19, 20, 33, 35, u, v):                        # body and arm with the gun hand
            return SUIT if u < 31 else shade_rgb(SUIT, 0.8)
        if flying:                                                   # legs trail back in flight
            leg = inside_rect(17 + (v - 35) // 2, 35, 22 + (v - 35) // 2, 44, u, v) or \
                  inside_rect(24 + (v - 35) // 3, 35, 29 + (v - 35) // 3, 43, u, v)
        else:
            step = frame % 2
            leg = inside_rect(20, 35, 24, 45 - step, u, v) or inside_rect(27, 35, 31, 44 + step, u, v)
        if leg:
            return (30, 60, 130) if v < 43 else (50, 45, 55)
        return None
    return shade


def shield(frame):
    glow = 0.25 if frame == 0 else 0.55

    def shade(u, v):
        d = math.hypot(u + 0.5 - 32, v + 0.5 - 32)
        if d > 31:
            return None
        if d > 28:
            return (140, 220, 255, 220)
        return (120, 200, 255, int(255 * glow * (d / 28) ** 3))
    return shade


def gun(u, v):
    if inside_rect(0, 3, 19, 6, u, v):
        return (70, 72, 85) if v < 5 else (45, 45, 55)
    if inside_rect(2, 6, 6, 10, u, v):
        return (45, 45, 55)
    if inside_rect(12, 1, 15, 3, u, v):
        return (255, 120, 40)                                        # heat light
    return None


# --- creatures: 40 x 40 pixels, facing right, feet on the bottom row ---------------------------
C = 40


def legs(u, v, frame, colour, spread=5, top=30):
    swing = [0, 2, 0, -2][frame % 4]
    return inside_rect(20 - spread - 2 + swing, top, 20 - spread + 1 + swing, C - 1, u, v) or \
        inside_rect(20 + spread - 1 - swing, top, 20 + spread + 2 - swing, C - 1, u, v)


def eye(cx, cy, r, u, v, looking=1, lit=None):
    if inside_ellipse(cx, cy, r, r, u, v):
        if lit is not None:
            return lit
        return (20, 20, 25) if inside_ellipse(cx + looking * r * 0.35, cy, r * 0.5, r * 0.5, u, v) else (255, 255, 255)
    return None


def walker(frame, colour=(110, 210, 80)):
    bob = frame % 2

    def shade(u, v):
        v += bob
        e = eye(24, 14, 5, u, v)
        if e:
            return e
        if inside_ellipse(20, 17, 14, 13, u, v):
            return colour if v < 22 else shade_rgb(colour, 0.8)
        if inside_rect(14, 1, 15, 5, u, v) or inside_rect(25, 1, 26, 5, u, v):
            return shade_rgb(colour, 0.7)                            # antennae
        if legs(u, v + bob, frame, colour):
            return shade_rgb(colour, 0.6)
        return None
    return shade


def shooter(frame, firing=None, colour=(170, 90, 210)):
    def shade(u, v):
        e = eye(18, 13, 4, u, v)
        if e:
            return e
        if firing is not None and firing > 0 and inside_ellipse(39 - firing, 20, 2 + firing, 2 + firing, u, v):
            return (255, 230, 120)
        recoil = 2 if firing == 1 else 0
        if inside_rect(24 - recoil, 17, 36 - recoil, 22, u, v):     # arm cannon
            return (90, 90, 105) if v < 20 else (60, 60, 75)
        if inside_ellipse(18, 18, 12, 14, u, v):
            return colour if u < 24 else shade_rgb(colour, 0.8)
        if legs(u, v, frame, colour, spread=5, top=29):
            return shade_rgb(colour, 0.6)
        return None
    return shade


def jumper(frame, jump=None, colour=(240, 140, 50)):
    # jump: 0 crouch, 1 stretch, 2 in the air, 3 landing ring
    sy = {None: 1.0, 0: 0.75, 1: 1.15, 2: 1.0, 3: 0.85}[jump]
    lift = {None: 0, 0: 0, 1: 0, 2: -6, 3: 0}[jump]

    def body(u, v):
        v = (v - lift - C) / sy + C
        e = eye(15, 20, 4, u, v) or eye(26, 20, 4, u, v)
        if e:
            return e
        if inside_ellipse(20, 27, 15, 11, u, v):
            return colour if v < 30 else (255, 210, 140)
        if jump in (None,) and legs(u, v, frame, colour, spread=9, top=34):
            return shade_rgb(colour, 0.65)
        if jump in (0, 1, 2, 3) and (inside_rect(4, 34, 10, C - 1, u, v) or inside_rect(30, 34, 36, C - 1, u, v)):
            return shade_rgb(colour, 0.65)
        return None

    def shade(u, v):
        c = body(u, v)
        if c is None and jump == 3 and abs(math.hypot((u - 20) / 2.2, (v - 38) * 1.0) - 8) < 1.2:
            return (255, 220, 120, 200)                              # shock ring of the landing attack
        return c
    return shade


def laserflea(frame, charge=None, colour=(60, 200, 200)):
    hop = [0, 1, 0, 1][frame % 4]

    def shade(u, v):
        v += hop
        lit = None if charge is None else mix((255, 120, 120), (255, 40, 40), charge / 2) + (255,)
        e = eye(28, 17, 4 + (charge or 0) * 0.5, u, v, lit=lit)
        if e:
            return e
        if inside_ellipse(19, 20, 13, 9, u, v):
            stripe = (u // 4) % 2 == 0 and v > 20
            return shade_rgb(colour, 0.75) if stripe else colour
        if inside_rect(30, 6, 31, 11, u, v) or inside_rect(26, 5, 27, 11, u, v):
            return (40, 60, 70)
        if any(inside_rect(x + [0, 1, 0, -1][(frame + i) % 4], 27, x + 1 + [0, 1, 0, -1][(frame + i) % 4], C - 1, u, v)
               for i, x in enumerate((9, 15, 23, 29))):
            return (40, 60, 70)
        return None
    return shade


# --- fliers: drawn around the frame's centre (their position is their middle) -----------------

def wings(u, v, frame, cx, cy, span, colour=(220, 235, 255, 170)):
    """Two translucent wings that beat up and down over four frames."""
    lift = [-4, -1, 3, -1][frame % 4]
    return inside_ellipse(cx - span, cy - 5 + lift, span, 3.5, u, v) or \
        inside_ellipse(cx + span, cy - 5 + lift, span, 3.5, u, v), colour


def bomber(frame, drop=None, colour=(200, 60, 90)):
    # drop: 0 bomb held, 1 bomb lowered, 2 released, 3 body back up
    sag = {None: 0, 0: 0, 1: 2, 2: 1, 3: 0}[drop]

    def shade(u, v):
        v -= sag
        if drop in (0, 1) and inside_ellipse(20, 33 + 2 * drop, 4, 4, u, v):
            return (45, 45, 55) if not inside_ellipse(18.5, 31.5 + 2 * drop, 1.3, 1.3, u, v) else (150, 150, 170)
        if drop in (0, 1) and inside_rect(16, 27, 17, 31 + 2 * drop, u, v) or \
                drop in (0, 1) and inside_rect(23, 27, 24, 31 + 2 * drop, u, v):
            return (60, 60, 70)                                      # claws round the bomb
        e = eye(25, 18, 4, u, v)
        if e:
            return e
        if inside_ellipse(20, 20, 12, 8, u, v):
            stripe = (u // 3) % 2 == 0 and v > 21
            return shade_rgb(colour, 0.7) if stripe else colour
        on_wing, wing_colour = wings(u, v, frame, 20, 14, 8)
        if on_wing:
            return wing_colour
        return None
    return shade


def fly(frame, colour, size=32):
    c = size / 2

    def shade(u, v):
        e = eye(c + 5, c - 1, 3, u, v)
        if e:
            return e
        if inside_ellipse(c, c + 1, 9, 6, u, v):
            return colour if v < c + 2 else shade_rgb(colour, 0.75)
        if inside_rect(c + 7, c - 4, c + 8, c - 2, u, v):
            return shade_rgb(colour, 0.5)                             # feeler
        on_wing, wing_colour = wings(u, v, frame, c - 1, c - 2, 6)
        if on_wing:
            return wing_colour
        return None
    return shade


FOLLOW_FLY = (90, 190, 60)
STUPID_FLY = (230, 200, 50)


def main():
    s = Sheet("Characters", 512, 512)
    for i in range(4):
        s.add(f"player_idle_{i}", N, N, player(False, i))
    for i in range(4):
        s.add(f"player_fly_{i}", N, N, player(True, i))
    for i in range(6):
        s.add(f"player_death_{i}", N, N, dying(rotated(player(False, 0), 24, 30, -i * 15), N, N, i, 6))
    for i in range(2):
        s.add(f"player_shield_{i}", 64, 64, shield(i), outline=False)
    s.add("player_gun", 20, 11, gun, pivot=(0.15, 0.5))

    kinds = [("walker", walker), ("shooter", shooter), ("jumper", jumper), ("laserflea", laserflea)]
    for name, draw in kinds:
        for i in range(4):
            s.add(f"{name}_walk_{i}", C, C, draw(i), pivot=(0.5, 0.0))
    for i in range(3):
        s.add(f"shooter_shoot_{i}", C, C, shooter(0, firing=i), pivot=(0.5, 0.0))
    for i in range(4):
        s.add(f"jumper_jump_{i}", C, C, jumper(0, jump=i), pivot=(0.5, 0.0))
    for i in range(3):
        s.add(f"laserflea_shoot_{i}", C, C, laserflea(0, charge=i), pivot=(0.5, 0.0))
    for name, draw in kinds:
        for i in range(4):
            s.add(f"{name}_death_{i}", C, C, dying(draw(0), C, C, i, 4), pivot=(0.5, 0.0))

    for i in range(4):
        s.add(f"bomber_hover_{i}", C, C, bomber(i))
    for i in range(4):
        s.add(f"bomber_drop_{i}", C, C, bomber(i, drop=i))
    for i in range(4):
        s.add(f"bomber_death_{i}", C, C, dying(bomber(0), C, C, i, 4))
    for name, colour in (("followfly", FOLLOW_FLY), ("stupidfly", STUPID_FLY)):
        for i in range(4):
            s.add(f"{name}_fly_{i}", 32, 32, fly(i, colour))
        for i in range(4):
            s.add(f"{name}_death_{i}", 32, 32, dying(fly(0, colour), 32, 32, i, 4))
    s.save()


if __name__ == "__main__":
    main()
