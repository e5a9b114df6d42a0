#!/usr/bin/env python3
"""Draws the world from the theme palettes in assets/Sprites/Palettes.json:
- per theme an atlas Sprites/<Theme>.{png,json}: every piece of the ground, rock and
  platform terrains (edges, outer and inner corners), a crate and its broken look, and
  the decorations; the tile assets Tiles/<Theme>/{Ground,Rock,Platform,Crate}.json whose
  rules pick the piece from the neighbours; and the editor's tile set Maps/<Theme>.tsj;
- Sprites/<Theme>Backdrop: a sky gradient and three background layers that repeat sideways;
- Sprites/World: the hazards and the clouds.
Run: python3 tools/asset-gen/make_world.py
"""

import json
import math
import os

from artlib import ASSETS, Sheet, inside_ellipse, mix, write_asset

T = 32
OUTLINE = (25, 20, 35)
SIDES = "nesw"
CORNERS = ("ne", "nw", "se", "sw")  # inner corners: both sides closed, the cell between them open
TERRAINS = ("ground", "rock", "platform")


def load_palettes():
    with open(os.path.join(ASSETS, "Sprites", "Palettes.json")) as f:
        return json.load(f)


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def scaled(c, f):
    return tuple(max(0, min(255, int(x * f))) for x in c)


def noise(u, v, k=11):
    # periodic in 32 so that neighbouring pieces continue each other's texture
    u, v = u % T, v % T
    return (u * 13 + v * 7 + (u * v) % 5) % k


# --- terrain pieces -----------------------------------------------------------------

def pieces():
    """Every (open sides, inner corners) a cell can have: 47 in all."""
    out = []
    for bits in range(16):
        open_sides = "".join(s for i, s in enumerate(SIDES) if bits & (1 << i))
        possible = [c for c in CORNERS if c[0] not in open_sides and c[1] not in open_sides]
        for mask in range(1 << len(possible)):
            out.append((open_sides, "".join(c for i, c in enumerate(possible) if mask & (1 << i))))
    return out


def piece_name(terrain, open_sides, inner):
    return terrain + "_" + (open_sides or "x") + ("_" + inner if inner else "")


def piece_rule(open_sides, inner):
    """The neighbourhood pattern (top row first) that selects this piece."""
    def cell(side):
        return "." if side in open_sides else "#"

    def corner(c):
        if c[0] in open_sides or c[1] in open_sides:
            return "?"
        return "." if c in [inner[i:i + 2] for i in range(0, len(inner), 2)] else "#"
    return [corner("nw") + cell("n") + corner("ne"), cell("w") + "x" + cell("e"), corner("sw") + cell("s") + corner("se")]


def body_texture(terrain, pal):
    if terrain == "ground":
        main, dark = rgb(pal["groundBody"][0]), rgb(pal["groundBody"][1])

        def shade(u, v):
            if (u * 7 + v * 3) % 23 == 0 or (u * 5 + v * 11) % 37 == 0:
                return mix(main, (200, 200, 200), 0.35)  # pebbles
            return mix(main, dark, 0.25 + noise(u, v) / 20 + (0.25 if (u // 4 + v // 3) % 5 == 0 else 0))
        return shade
    if terrain == "rock":
        main, dark = rgb(pal["rock"][0]), rgb(pal["rock"][1])

        def shade(u, v):
            row = (v % T) // 8
            if v % 8 == 7 or (u + (row % 2) * 8) % 16 == 15:
                return scaled(dark, 0.8)  # the joints between blocks
            if v % 8 == 0 or (u + (row % 2) * 8) % 16 == 0:
                return mix(main, (255, 255, 255), 0.12)
            return mix(main, dark, 0.3 + noise(u, v, 9) / 25)
        return shade
    main, dark = rgb(pal["platform"][0]), rgb(pal["platform"][1])

    def shade(u, v):
        if v % 8 == 7:
            return scaled(dark, 0.8)  # plank seams
        if (u + (v // 8) * 11) % 24 == 0:
            return dark
        return mix(main, dark, 0.2 + noise(u, v, 7) / 20)
    return shade


def top_colours(terrain, pal):
    key = {"ground": "groundTop", "rock": "rock", "platform": "platformTop"}[terrain]
    lit, base = rgb(pal[key][0]), rgb(pal[key][1])
    if terrain == "rock":
        lit, base = mix(lit, (255, 255, 255), 0.3), lit
    return lit, base


def terrain_piece(terrain, pal, open_sides, inner):
    body = body_texture(terrain, pal)
    lit, base = top_colours(terrain, pal)
    top_depth = {"ground": 9, "rock": 4, "platform": 6}[terrain]
    r = 5 if terrain != "rock" else 3  # outer corners are rounded

    def outside(u, v):
        for c in ("nw", "ne", "sw", "se"):
            if c[0] in open_sides and c[1] in open_sides:
                cx = r if "w" in c else T - 1 - r
                cy = r if "n" in c else T - 1 - r
                if (u < cx if "w" in c else u > cx) and (v < cy if "n" in c else v > cy):
                    if math.hypot(u - cx, v - cy) > r + 0.3:
                        return True
        return False

    def near_outline(u, v):
        if outside(u, v):
            return False
        for du, dv in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            x, y = u + du, v + dv
            if (x < 0 and "w" in open_sides) or (x >= T and "e" in open_sides) or \
               (y < 0 and "n" in open_sides) or (y >= T and "s" in open_sides):
                return True
            if 0 <= x < T and 0 <= y < T and outside(x, y):
                return True
        return False

    def shade(u, v):
        if outside(u, v):
            return None
        if near_outline(u, v):
            return OUTLINE
        # the lit top: grass, moss or a worn plank edge, its lower rim uneven
        if "n" in open_sides:
            depth = top_depth + (((u * 5) % 7) // 3 if terrain == "ground" else 0)
            if v < depth:
                return lit if v < 3 else base
            if v == depth:
                return scaled(base, 0.55)
        # the inner corners: the lit top of the open cell beside continues round the corner
        for c in (inner[i:i + 2] for i in range(0, len(inner), 2)):
            du = u if "w" in c else T - 1 - u
            dv = v if "n" in c else T - 1 - v
            if du + dv < 2:
                return OUTLINE
            if "n" in c and du + dv < top_depth and du < 4:
                return base
            if du + dv < 5:
                return scaled(body(u, v), 0.7)
        c = body(u, v)
        if "s" in open_sides and v > T - 5:
            c = scaled(c, 0.65)
        if ("w" in open_sides and u < 3) or ("e" in open_sides and u > T - 4):
            c = scaled(c, 0.8)
        if "n" not in open_sides and terrain == "platform" and v < 1:
            c = scaled(c, 0.85)
        return c
    return shade


# --- crates and decorations ------------------------------------------------------------

def crate(pal):
    frame, plank = rgb(pal["platform"][1]), rgb(pal["platformTop"][1])

    def shade(u, v):
        if u < 2 or v < 2 or u > T - 3 or v > T - 3:
            return OUTLINE if u in (0, T - 1) or v in (0, T - 1) else scaled(frame, 0.8)
        if abs(u - v) < 2 or abs(u + v - (T - 1)) < 2:
            return frame
        if u in (3, T - 4) and v in (3, T - 4):
            return (210, 210, 220)  # nail heads
        n = noise(u, v, 8)
        return scaled(plank, 0.9 + n / 40 - 0.12 * ((v // 7) % 2))
    return shade


def broken_crate(pal):
    whole = crate(pal)

    def shade(u, v):
        if u + v < 11 or (u > 22 and v > 24):
            return None
        if abs(u - 17 + (v % 5) // 2) < 1 or abs(v - 13 + (u % 4) // 2) < 1:
            return OUTLINE
        c = whole(u, v)
        return scaled(c, 0.8)
    return shade


def tuft(colour):
    def shade(u, v):
        for k, x in enumerate((9, 13, 16, 19, 23)):
            h = 8 + (k * 5) % 6
            if v >= T - h and abs(u - x - (T - v) * (k - 2) * 0.12) < 1.2:
                return scaled(colour, 1.0 + 0.15 * (k % 2))
        return None
    return shade


def flower(stem, petal, centre):
    def shade(u, v):
        if inside_ellipse(16, 18, 2, 2, u, v):
            return centre
        for a in range(5):
            px, py = 16 + 3.5 * math.cos(a * 1.256), 18 + 3.5 * math.sin(a * 1.256)
            if inside_ellipse(px, py, 2.2, 2.2, u, v):
                return petal
        if v > 20 and abs(u - 16) < 1:
            return stem
        if v > 25 and inside_ellipse(13, 27, 3, 1.5, u, v):
            return stem
        return None
    return shade


def stone(colour):
    def shade(u, v):
        if inside_ellipse(16, 29, 9, 5, u, v) and v < T:
            return mix(colour, (255, 255, 255), 0.25) if v < 27 and u < 16 else colour
        if inside_ellipse(24, 30, 4, 3, u, v):
            return scaled(colour, 0.8)
        return None
    return shade


def crystals(light, dark):
    def shade(u, v):
        for x, h, w in ((12, 18, 3), (17, 26, 4), (22, 14, 3)):
            top = T - h
            if top <= v and abs(u + 0.5 - x) <= w * min(1.0, (v - top) / 4 + 0.2):
                return light if u < x else dark
        return None
    return shade


def mushroom(cap, stalk):
    def shade(u, v):
        if inside_ellipse(16, 20, 8, 5, u, v) and v <= 20:
            return mix(cap, (255, 255, 255), 0.4) if (u * 3 + v) % 9 == 0 else cap
        if v > 20 and abs(u - 16) < 2:
            return stalk
        return None
    return shade


def bulb_plant(glow, stem):
    def shade(u, v):
        for x, y, r in ((11, 16, 3), (20, 12, 4)):
            if inside_ellipse(x, y, r, r, u, v):
                return mix(glow, (255, 255, 255), 0.5) if inside_ellipse(x - 1, y - 1, r / 2, r / 2, u, v) else glow
        if (abs(u - 11 + (v - 20) * 0.1) < 1 and v > 18) or (abs(u - 20 - (v - 16) * 0.2) < 1 and v > 15):
            return stem
        return None
    return shade


def decorations(theme, pal):
    d = [rgb(c) for c in pal["decorations"]]
    if theme == "meadow":
        return {"tuft": tuft(d[0]), "flower": flower(d[0], d[2], d[3]), "stone": stone(d[1]),
                "tuft_tall": tuft(scaled(d[0], 1.2))}
    if theme == "cave":
        return {"crystals": crystals(d[0], d[1]), "mushroom": mushroom(d[3], d[2]), "stone": stone(d[2]),
                "crystals_blue": crystals(d[1], scaled(d[1], 0.7))}
    return {"crystals": crystals(d[0], d[1]), "bulbs": bulb_plant(d[0], d[2]), "stone": stone(d[2]),
            "spire": crystals(d[2], scaled(d[2], 0.7))}


# --- backdrops ---------------------------------------------------------------------------

STRIP_W, STRIP_H = 512, 192  # design pixels: 32 x 12 units at 16 pixels per unit
SKY_W, SKY_H = 64, 720  # 2 x 22.5 units: the view's height


def wave(u, parts):
    return sum(a * math.sin(2 * math.pi * k * u / STRIP_W + p) for a, k, p in parts)


def ridge(heights, lit, shaded, extra=None):
    """A silhouette whose top lies heights(u) pixels above the strip's bottom, lit at its top."""
    def shade(u, v):
        top = STRIP_H - heights(u)
        inside = v >= top or (extra and extra(u, v))
        if not inside:
            return None
        t = min(1.0, max(0.0, (v - top) / 40.0))
        return mix(lit, shaded, t)
    return shade


def backdrop_layers(theme, pal):
    far, mid, near = ([rgb(c) for c in pal[k]] for k in ("far", "middle", "near"))
    if theme == "meadow":
        def trees(u, v):
            x = u % 40
            base = STRIP_H - (90 + wave(u, [(14, 1, 0.3), (8, 3, 1.2)]))
            return inside_ellipse(20, base - 8, 9, 12, x, v)
        return [ridge(lambda u: 140 + wave(u, [(24, 2, 0.0), (14, 5, 1.0)]), *far),
                ridge(lambda u: 90 + wave(u, [(14, 1, 0.3), (8, 3, 1.2)]), *mid, extra=trees),
                ridge(lambda u: 50 + wave(u, [(6, 4, 0.0), (5, 9, 2.0), (3, 16, 0.5)]), *near)]
    if theme == "cave":
        def stalagmites(u, v):
            x, k = u % 64, (u // 64) % 3
            tip = 40 + 25 * k
            return v > tip and abs(x - 32) < 1 + (v - tip) * 0.12
        return [ridge(lambda u: 130 + wave(u, [(20, 3, 0.5), (12, 7, 0.2)]) + 14 * abs(math.sin(u * math.pi * 8 / STRIP_W)), *far),
                ridge(lambda u: 70 + wave(u, [(10, 2, 1.0), (6, 5, 0.0)]), *mid, extra=stalagmites),
                ridge(lambda u: 40 + wave(u, [(8, 4, 0.7), (6, 8, 0.1)]) + 12 * abs(math.sin(u * math.pi * 6 / STRIP_W)), *near)]

    def spires(u, v):
        x = u % 128
        return abs(x - 64) * 6 < (v - 10) and v > 10 and abs(x - 64) < 8

    def towers(u, v):
        x = u % 96
        return (abs(x - 48) < 4 and v > 60) or inside_ellipse(48, 60, 18, 9, x, v)
    return [ridge(lambda u: 120 + wave(u, [(22, 2, 0.0), (10, 6, 0.9)]), *far, extra=spires),
            ridge(lambda u: 70 + wave(u, [(10, 3, 0.4), (6, 7, 1.5)]), *mid, extra=towers),
            ridge(lambda u: 42 + wave(u, [(7, 4, 0.2), (5, 10, 1.1)]), *near)]


def sky(top, bottom):
    def shade(u, v):
        return mix(top, bottom, (v / (SKY_H - 1)) ** 1.2)
    return shade


# --- hazards and clouds (shared by every theme) -----------------------------------------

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


def cloud(bumps):
    def shade(u, v):
        for cx, cy, r in bumps:
            if inside_ellipse(cx, cy, r, r * 0.85, u, v):
                light = max(0.0, min(1.0, (v - (cy - r)) / (2 * r)))
                return mix((255, 255, 255), (205, 215, 235), light) + (235,)
        return None
    return shade


# --- files --------------------------------------------------------------------------------

def theme_sheet(theme, pal):
    name = theme.capitalize()
    s = Sheet(name, 512, 512)
    # The editor shows a tile set's tiles in grid order: the tile set's own tiles come first.
    s.add("ground_n", T, T, terrain_piece("ground", pal, "n", ""), outline=False)
    s.add("rock_x", T, T, terrain_piece("rock", pal, "", ""), outline=False)
    s.add("platform_n", T, T, terrain_piece("platform", pal, "n", ""), outline=False)
    s.add("crate", T, T, crate(pal), outline=False)
    decor = decorations(theme, pal)
    for key, shape in decor.items():
        s.add("decor_" + key, T, T, shape, outline=True)
    s.add("crate_broken", T, T, broken_crate(pal), outline=False)
    for terrain in TERRAINS:
        for open_sides, inner in pieces():
            n = piece_name(terrain, open_sides, inner)
            if n not in s.sprites:
                s.add(n, T, T, terrain_piece(terrain, pal, open_sides, inner), outline=False)
    s.save()
    return name, list(decor)


def write_tiles(name, decor):
    folder = os.path.join("Tiles", name)
    os.makedirs(os.path.join(ASSETS, folder), exist_ok=True)
    atlas = "Sprites/" + name + "#"
    for terrain in TERRAINS:
        rules = [{"when": piece_rule(o, i), "sprite": atlas + piece_name(terrain, o, i)} for o, i in pieces()]
        write_asset(folder, terrain.capitalize(), {"kind": "AutoTile", "sprite": atlas + terrain + "_x", "rules": rules})
    write_asset(folder, "Crate", {"kind": "DestructibleTile", "sprite": atlas + "crate",
                                  "brokenSprite": atlas + "crate_broken", "life": 6})
    # Local ids: 0 ground, 1 rock, 2 platform, 3 crate, then the decorations (see tools/level-gen/tmj.py).
    tiles = [{"id": i, "properties": [{"name": "tile", "type": "string", "value": "Tiles/%s/%s" % (name, t)}]}
             for i, t in enumerate(["Ground", "Rock", "Platform", "Crate"])]
    tiles += [{"id": 4 + i, "properties": [{"name": "blocks", "type": "bool", "value": False},
                                           {"name": "sprite", "type": "string", "value": atlas + "decor_" + d}]}
              for i, d in enumerate(decor)]
    tile_set = {"columns": 15, "image": "../Sprites/%s.png" % name, "imageheight": 512, "imagewidth": 512,
                "margin": 0, "name": name, "spacing": 2, "tilecount": 225, "tiledversion": "1.8.2",
                "tileheight": T, "tiles": tiles, "tilewidth": T, "type": "tileset", "version": "1.8"}
    path = os.path.join(ASSETS, "Maps", name + ".tsj")
    with open(path, "w") as f:
        json.dump(tile_set, f, indent=1)
        f.write("\n")
    print("wrote", path)


def cropped_height(shape):
    """Rows from the strip's first painted row to its bottom (in design pixels)."""
    for v in range(STRIP_H):
        if any(shape(u, v) is not None for u in range(0, STRIP_W, 2)):
            return STRIP_H - v
    return 1


def backdrop(theme, pal):
    # Drawn at 32 pixels per unit like the tiles, so that every copy is a 1:1 copy; the shapes
    # are designed at half that and sampled twice as finely.
    name = theme.capitalize() + "Backdrop"
    layers = list(zip(("far", "middle", "near"), backdrop_layers(theme, pal)))
    heights = [2 * cropped_height(shape) for _, shape in layers]
    s = Sheet(name, 2 * STRIP_W + 2, SKY_H + sum(heights) + 2 * len(layers) + 2)
    s.add("sky", SKY_W, SKY_H, sky(*(rgb(c) for c in pal["sky"])), outline=False)
    for (layer, shape), h in zip(layers, heights):
        top = 2 * STRIP_H - h
        s.add(layer, 2 * STRIP_W, h, lambda u, v, shape=shape, top=top: shape(u / 2, (v + top) / 2),
              pivot=(0.5, 0), outline=False)
    s.save()


def world_sheet():
    s = Sheet("World", 256, 160)
    s.add("trap_base", T, 12, trap_base, pivot=(0.5, 0))
    s.add("trap_spikes", T, 20, spikes, pivot=(0.5, 0))
    for frame in range(3):
        s.add("canon_plant_%d" % frame, T, 44, plant(frame), pivot=(0.5, 0))
    # the thorns' stretches lie 0.36 above the ground they grow on
    s.add("thorn", T, 16, thorn, pivot=(0.5, 0.72))
    s.add("cloud_0", 96, 48, cloud([(28, 30, 16), (50, 22, 20), (72, 30, 16)]), outline=False)
    s.add("cloud_1", 64, 32, cloud([(20, 20, 11), (38, 15, 13), (50, 21, 9)]), outline=False)
    s.add("cloud_2", 128, 48, cloud([(22, 32, 14), (46, 24, 18), (74, 20, 20), (100, 30, 15)]), outline=False)
    s.save()


def main():
    themes = load_palettes()["themes"]
    for theme, pal in themes.items():
        write_tiles(*theme_sheet(theme, pal))
        backdrop(theme, pal)
    world_sheet()


if __name__ == "__main__":
    main()
