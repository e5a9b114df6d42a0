"""Writes maps in the Tiled editor's JSON format (.tmj, as Tiled 1.8 saves them) from
rectangles, for starting a new level; after that the map is edited in Tiled."""

import json

TILE_PIXELS = 32
# Local ids in every theme's tile set, Maps/<Theme>.tsj (tools/asset-gen/make_world.py);
# the decorations follow from DECORATION on.
GROUND, ROCK, PLATFORM, CRATE, DECORATION = 0, 1, 2, 3, 4
DECORATIONS = 4  # decorations per theme


class Color(str):
    """A colour property, "#aarrggbb" as the editor writes it."""


def prop(name, value):
    if isinstance(value, Color):
        kind = "color"
    elif isinstance(value, bool):
        kind = "bool"
    elif isinstance(value, int):
        kind = "int"
    elif isinstance(value, float):
        kind = "float"
    else:
        kind = "string"
    return {"name": name, "type": kind, "value": value}


def props(values):
    return [prop(k, v) for k, v in values.items()]


class Map:
    def __init__(self, width, height, properties=None):
        self.width, self.height = width, height
        self.properties = properties or {}
        self.layers = []
        self.next_object = 1

    def tile_layer(self, name, properties=None):
        layer = {"name": name, "cells": {}, "properties": properties or {}}
        self.layers.append(layer)
        return layer

    @staticmethod
    def fill(layer, x0, y0, x1, y1, tile):
        """Fills cells x0..x1, y0..y1 (world cells: y upwards from the bottom row 0)."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                layer["cells"][(x, y)] = tile

    def object_layer(self, name):
        layer = {"name": name, "objects": []}
        self.layers.append(layer)
        return layer

    def point(self, layer, kind, x, y, name="", properties=None):
        """A point object at world position (x, y)."""
        layer["objects"].append({"id": self.next_object, "name": name, "type": kind, "x": x, "y": y,
                                 "properties": properties or {}})
        self.next_object += 1

    def to_json(self, tile_set):
        layers = []
        for index, layer in enumerate(self.layers):
            entry = {"id": index + 1, "name": layer["name"], "opacity": 1, "visible": True, "x": 0, "y": 0}
            if "cells" in layer:
                data = [0] * (self.width * self.height)
                for (x, y), tile in layer["cells"].items():
                    data[(self.height - 1 - y) * self.width + x] = tile + 1
                entry.update({"type": "tilelayer", "width": self.width, "height": self.height, "data": data})
            else:
                entry.update({"type": "objectgroup", "draworder": "topdown", "objects": [{
                    "id": o["id"], "name": o["name"], "type": o["type"], "point": True, "rotation": 0,
                    "visible": True, "width": 0, "height": 0,
                    "x": round(o["x"] * TILE_PIXELS, 3), "y": round((self.height - o["y"]) * TILE_PIXELS, 3),
                    **({"properties": props(o["properties"])} if o["properties"] else {})}
                    for o in layer["objects"]]})
            if layer.get("properties"):
                entry["properties"] = props(layer["properties"])
            layers.append(entry)
        out = {"compressionlevel": -1, "width": self.width, "height": self.height, "infinite": False,
               "layers": layers, "nextlayerid": len(layers) + 1, "nextobjectid": self.next_object,
               "orientation": "orthogonal", "renderorder": "right-down", "tiledversion": "1.8.2",
               "tilewidth": TILE_PIXELS, "tileheight": TILE_PIXELS,
               "tilesets": [{"firstgid": 1, "source": tile_set}], "type": "map", "version": "1.8"}
        if self.properties:
            out["properties"] = props(self.properties)
        return out

    def write(self, path, tile_set):
        with open(path, "w") as f:
            json.dump(self.to_json(tile_set), f, indent=1)
            f.write("\n")
