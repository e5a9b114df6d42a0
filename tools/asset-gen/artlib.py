"""Shared drawing and file-writing helpers of the asset scripts (Python standard library only).

A Sheet is an RGBA picture with named regions packed in shelves; save() writes
NAME.png and NAME.json in the engine's atlas format:
  {"pixelsPerUnit": 32, "sprites": {"name": {"rect": [x, y, w, h], "pivot": [px, py]}}}
(rect from the picture's top-left, pivot 0..1 from the rectangle's bottom-left).
"""
import json
import math
import os
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


def png_bytes(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *px) for px in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write_png(path, width, height, pixels):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, pixels))


def write_wav(path, samples, rate=44100):
    """samples: mono floats in -1..1, written as 16-bit PCM."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


# --- colours and shapes: each shape is shade(u, v) -> rgba or None ---------------

def write_asset(folder, name, data):
    """Writes a scene-data file (template, animation controller, ...) under assets/FOLDER/."""
    path = os.path.join(ASSETS, folder, name + ".json")
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", path)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def shade_rgb(c, f):
    """Darker (f < 1) or lighter (f > 1) version of c, alpha kept."""
    return tuple(max(0, min(255, int(x * f))) for x in c[:3]) + (c[3] if len(c) > 3 else 255,)


def inside_ellipse(cx, cy, rx, ry, u, v):
    return ((u + 0.5 - cx) / rx) ** 2 + ((v + 0.5 - cy) / ry) ** 2 <= 1.0


def inside_rect(x0, y0, x1, y1, u, v):
    return x0 <= u <= x1 and y0 <= v <= y1


def rounded_box(w, h, r, fill, border, thickness=2):
    def shade(u, v):
        cx = min(max(u, r), w - 1 - r)
        cy = min(max(v, r), h - 1 - r)
        d = math.hypot(u - cx, v - cy)
        if d > r:
            return None
        edge = d > r - thickness or u < thickness or v < thickness or u >= w - thickness or v >= h - thickness
        return border if edge else fill
    return shade


def layers(*shapes):
    """First shape (front-most) that paints a pixel wins."""
    def shade(u, v):
        for s in shapes:
            c = s(u, v)
            if c is not None:
                return c
        return None
    return shade


def outlined(shape, w, h, color=(25, 20, 35, 255)):
    """Adds a one-pixel dark outline around shape's painted pixels: the shared look of all sprites."""
    def shade(u, v):
        c = shape(u, v)
        if c is not None:
            return c
        for du, dv in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            x, y = u + du, v + dv
            if 0 <= x < w and 0 <= y < h and shape(x, y) is not None:
                return color
        return None
    return shade


class Sheet:
    def __init__(self, name, width, height, pixels_per_unit=32, padding=2):
        self.name, self.width, self.height = name, width, height
        self.ppu, self.padding = pixels_per_unit, padding
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
        self.sprites = {}
        self._x = self._y = self._row = 0

    def _place(self, w, h):
        if self._x + w > self.width:
            self._x, self._y, self._row = 0, self._y + self._row + self.padding, 0
        if self._y + h > self.height:
            raise ValueError(f"sheet {self.name} is full at a {w}x{h} sprite")
        x, y = self._x, self._y
        self._x += w + self.padding
        self._row = max(self._row, h)
        return x, y

    def add(self, name, w, h, shade, pivot=(0.5, 0.5), outline=True):
        if name in self.sprites:
            raise ValueError(f"sprite {name} twice in {self.name}")
        x0, y0 = self._place(w, h)
        shape = outlined(shade, w, h) if outline else shade
        for v in range(h):
            for u in range(w):
                c = shape(u, v)
                if c is not None:
                    self.pixels[y0 + v][x0 + u] = c if len(c) == 4 else c + (255,)
        self.sprites[name] = {"rect": [x0, y0, w, h], "pivot": [float(pivot[0]), float(pivot[1])]}

    def save(self, folder="Sprites"):
        out = os.path.join(ASSETS, folder)
        write_png(os.path.join(out, self.name + ".png"), self.width, self.height, self.pixels)
        with open(os.path.join(out, self.name + ".json"), "w") as f:
            json.dump({"pixelsPerUnit": self.ppu, "sprites": self.sprites}, f, indent=1)
            f.write("\n")
        print("wrote", os.path.join(out, self.name), len(self.sprites), "sprites")
        return self.sprites


def moved(shape, dx, dy):
    return lambda u, v: shape(u - dx, v - dy)


def rotated(shape, cx, cy, degrees):
    """shape turned clockwise (on screen) by degrees around (cx, cy)."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)

    def shade(u, v):
        x, y = u + 0.5 - cx, v + 0.5 - cy
        return shape(int(math.floor(cx + x * ca + y * sa)), int(math.floor(cy - x * sa + y * ca)))
    return shade


def squashed(shape, cx, base, sx, sy):
    """shape scaled by (sx, sy) around the point (cx, base)."""
    def shade(u, v):
        return shape(int(math.floor(cx + (u + 0.5 - cx) / sx)), int(math.floor(base + (v + 0.5 - base) / sy)))
    return shade


def recoloured(shape, toward, t, alpha=1.0):
    def shade(u, v):
        c = shape(u, v)
        if c is None:
            return None
        a = c[3] if len(c) > 3 else 255
        return mix(c[:3], toward, t) + (int(a * alpha),)
    return shade


def dying(shape, w, h, k, n):
    """Frame k of n of the shared death look: the body flattens, greys and bursts into puffs."""
    t = k / max(1, n - 1)
    body = recoloured(squashed(shape, w / 2, h - 2, 1 + 0.4 * t, 1 - 0.7 * t), (200, 200, 210), 0.6 * t, 1 - 0.6 * t)
    r = 1 + t * w * 0.12
    puffs = [(w / 2 + math.cos(i * 1.3) * w * 0.35 * t, h * 0.55 + math.sin(i * 1.3) * h * 0.3 * t) for i in range(5)]

    def shade(u, v):
        if t > 0.2:
            for px, py in puffs:
                if inside_ellipse(px, py, r, r, u, v):
                    return (235, 235, 240, int(230 * (1.2 - t)))
        return body(u, v)
    return shade
