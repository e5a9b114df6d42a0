"""Scene parts every playable level shares (the campaign's and the tutorial's): the
effects that creatures and pick-ups look up by tag, the theme's sky and parallax
background, and the decorations laid on the ground's surface."""

import json
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))

# Back to front: parallax factor (sideways and upwards) and the world height the layer's
# bottom has while the camera is at the bottom of a level (its middle 11.25 up).
BACKDROP_LAYERS = [("far", 0.2, 3.0), ("middle", 0.5, 3.0), ("near", 0.8, 3.0)]
LOWEST_CAMERA_Y = 11.25


def palettes():
    with open(os.path.join(ASSETS, "Sprites", "Palettes.json")) as f:
        return json.load(f)


def theme_of(level):
    """The theme of a level ("1".."8" or "Tutorial") as Palettes.json assigns it."""
    return palettes()["levels"][str(level)]


def sky_colour(theme):
    """The sky's lower colour: the camera clears to it under the backdrop."""
    return palettes()["themes"][theme]["sky"][1]


def effects(new_id):
    """The hit sparkle and the collect burst; creatures and pick-ups find them by tag when their pool makes them."""
    return [
        {"id": new_id(), "name": "Sparkle", "tag": "SparkleAnimation", "components": [
            {"type": "SpriteRenderer", "fields": {"sortingLayer": "Foreground"}},
            {"type": "Animator", "fields": {"controller": "Sprites/SparkleAnimation"}},
            {"type": "TavrelGames.Aerowisp.VFX.SparkleAnimationHandler"}]},
        {"id": new_id(), "name": "Collect Effect", "tag": "HealthParticle", "components": [
            {"type": "ParticleBurst", "fields": {
                "sortingLayer": "Foreground", "count": 16, "lifetimeSeconds": 0.6, "minSpeed": 1, "maxSpeed": 3,
                "gravity": 2, "sprite": "Sprites/Effects#particle"}}]},
    ]


def backdrop(new_id, theme):
    """The sky gradient fixed to the view and three layers that lag behind the camera."""
    atlas = "Sprites/%sBackdrop#" % theme.capitalize()
    # The sky picture is as tall as the view.
    objects = [{"id": new_id(), "name": "Sky", "position": [0, 0], "components": [
        {"type": "ParallaxLayer", "fields": {"sprite": atlas + "sky", "factor": 0,
                                              "verticalFactor": 0, "sortingLayer": "Background",
                                              "orderInLayer": -40}}]}]
    for order, (layer, factor, bottom) in enumerate(BACKDROP_LAYERS):
        anchor_y = bottom - LOWEST_CAMERA_Y * (1 - factor)
        objects.append({"id": new_id(), "name": "Backdrop " + layer.capitalize(), "position": [0, round(anchor_y, 3)],
                        "components": [{"type": "ParallaxLayer", "fields": {
                            "sprite": atlas + layer, "factor": factor,
                            "verticalFactor": factor, "sortingLayer": "Background", "orderInLayer": -30 + 10 * order}}]})
    return objects


def decoration_sprites(theme):
    """The sprites of the theme's decorations, in the order of its tile set (Maps/<Theme>.tsj)."""
    with open(os.path.join(ASSETS, "Maps", theme.capitalize() + ".tsj")) as f:
        tiles = json.load(f)["tiles"]
    return [p["value"] for t in tiles for p in t["properties"] if p["name"] == "sprite"]


def decoration_cells(solid, height, count, keep_clear=()):
    """Cells just above the ground's surface that carry a decoration, each with a decoration
    number below `count`: about every third surface cell, never within two cells of the
    points in keep_clear (hazards, pick-ups, the start), so those stay easy to read."""
    out = {}
    for (x, y) in solid:
        above = (x, y + 1)
        if y + 2 >= height or above in solid or (x, y + 2) in solid:
            continue
        if (x * 7 + y * 13) % 3:
            continue
        if any(abs(x + 0.5 - px) < 2 and abs(y + 1 - py) < 2 for px, py in keep_clear):
            continue
        out[above] = (x * 5 + y * 3) % count
    return out


def pool(new_id, name, tag, template, amount):
    """A pool of `amount` copies of `template`, found by `tag` where it has one."""
    entry = {"id": new_id(), "name": name, "components": [
        {"type": "TavrelGames.Utilities.PoolSystem", "fields": {"pooledObject": template, "poolAmount": amount}}]}
    if tag:
        entry["tag"] = tag
    return entry


def player(player_id, position, ui_id, camera_id):
    """The player, its health and heat shown on the level interface's bars, followed by the camera."""
    def bar(path):
        return {"object": ui_id, "path": path, "component": "TavrelGames.UI.RectTransformBar"}

    return {
        "id": player_id, "template": "Prefabs/Player", "position": position,
        "overrides": [
            {"component": "TavrelGames.Aerowisp.Character.PlayerHealth", "fields": {
                "healthBar": bar("HealthBar"), "healthbarBakckground": bar("HealthBarBackground"),
                "VirtualCamera": {"object": camera_id, "component": "Engine.Camera.FollowCamera"}}},
            {"component": "TavrelGames.Aerowisp.Character.Controls.WeaponFire", "fields": {
                "overheatIndicator": bar("OverheatBar"), "overheatIndicatorBackground": bar("OverheatBarBackground"),
                "unlimitiedShootingIndicator": {"object": ui_id, "path": "UnlimitedShootingIcon",
                                                "component": "UiImage"}}}]}
