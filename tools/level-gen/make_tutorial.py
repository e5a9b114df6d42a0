#!/usr/bin/env python3
"""Writes assets/Scenes/Tutorial.json, the first-start tutorial: one corridor flown from left to
right in about a minute. Each stretch teaches one thing, with a prompt from the language table
hanging in the level above it: flying (over a low wall), firing, the gun's overheat and cool-down,
a crate wall that must be shot open, a pick-up, a weak ground creature, a weak flier, and the end
gate (LoadMainMenuOnContact) that leads to the main menu. Run this script again after a change."""

from level_parts import backdrop, decoration_cells, decoration_sprites, effects, player, pool, sky_colour, theme_of
from tmj import DECORATIONS
from uilib import FULL, SPRITE_UI, Ids, image, obj, ref, text, write_scene

WIDTH, HEIGHT = 142, 20
# The view (22.5 units) is taller than the corridor: floor and ceiling reach past it.
OVERHANG = 2
FLOOR_TOP = 4  # the floor fills rows 0..3; the ceiling rows 18..19
PLAYER_START = (6, 7)
LOW_WALL = (22, 23, FLOOR_TOP, 10)       # x0, x1, y0, y1: flown over
CRATE_GATE_X = (66, 67)                  # the crate cells close the corridor below a hanging wall
CRATE_TOP = 7                            # crates fill FLOOR_TOP..CRATE_TOP - 1: three rows, a two-row gap is enough
PICKUP = (80, 6)
GROUND_CREATURE = (96, [88, 104])        # spawn x; the turn-around markers around its stretch
FLIER = (116, 11)
END_X = 134                              # the gate's left edge

# (key, English text shown until the table answers, x, y); about 14 units (a prompt's width) apart.
PROMPTS = [
    ("tutorialFlyFree", "Fly in every direction with the arrow keys", 11, 12),
    ("tutorialFire", "Hold the fire button to shoot.", 31, 12),
    ("tutorialOverheat", "Careful! Your gun heats up while you shoot.", 45, 15),
    ("tutorialCoolDown", "Stop firing for a moment and the gun cools down again.", 45, 9),
    ("tutorialCrate", "Crates can be shot to pieces. Clear the way!", 58, 12),
    ("tutorialPickUpShoot", "Fly through the pick-up to collect it.", 80, 12),
    ("tutorialCreatures", "Alien creatures ahead! Shoot them before they touch you.", 96, 13),
    ("tutorialFlier", "Some creatures fly. Keep moving and keep firing!", 116, 15),
    ("tutorialEnd", "Well done! Fly on to start your adventure.", END_X - 6, 12),
]


def grid_rows(cells):
    """Rows from y = -OVERHANG (bottomLeftCell) to HEIGHT - 1 + OVERHANG, top row first."""
    rows = HEIGHT + 2 * OVERHANG
    grid = [[" "] * WIDTH for _ in range(rows)]
    for (x, y), symbol in cells.items():
        grid[y + OVERHANG][x] = symbol
    return ["".join(grid[y]) for y in range(rows - 1, -1, -1)]


def fill(cells, x0, y0, x1, y1, symbol):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            cells[(x, y)] = symbol


def tile_cells():
    cells = {}
    fill(cells, 0, -OVERHANG, WIDTH - 1, FLOOR_TOP - 1, "#")
    fill(cells, 0, HEIGHT - 2, WIDTH - 1, HEIGHT - 1 + OVERHANG, "w")
    fill(cells, 0, -OVERHANG, 1, HEIGHT - 1 + OVERHANG, "w")
    fill(cells, WIDTH - 2, -OVERHANG, WIDTH - 1, HEIGHT - 1 + OVERHANG, "w")
    x0, x1, y0, y1 = LOW_WALL
    fill(cells, x0, y0, x1, y1, "w")
    fill(cells, CRATE_GATE_X[0], CRATE_TOP, CRATE_GATE_X[1], HEIGHT - 3, "w")
    return cells


def crate_cells():
    cells = {}
    fill(cells, CRATE_GATE_X[0], FLOOR_TOP, CRATE_GATE_X[1], CRATE_TOP - 1, "%")
    return cells


def decoration_symbols():
    solid = set(tile_cells()) | set(crate_cells())
    keep_clear = [PLAYER_START, PICKUP, FLIER, (GROUND_CREATURE[0], FLOOR_TOP)] + [(END_X + 1, FLOOR_TOP)]
    return {cell: str(kind) for cell, kind in decoration_cells(solid, HEIGHT, DECORATIONS, keep_clear).items()}


def prompt(ids, key, english, x, y):
    """A text hanging in the level at (x, y) world units."""
    return obj(ids, "Prompt " + key, [
        {"type": "DisplayLayer", "fields": {"sortOrder": 1, "followsWorldPosition": True}},
        {"type": "UiRect", "fields": {"sizeDelta": [430, 130]}}],
        # The interface's own opaque panel, so the level does not show through the words.
        [image(ids, "Backing", SPRITE_UI + "panel", **FULL),
         text(ids, "Text", english, key, font=24, color="#ffffff", wrap=True, stretch=((0, 0), (1, 1)), size=(-40, -24))],
        position=[x, y])


def tile_layer(ids, name, cells, legend, extra=(), tagged=True):
    layer = {"id": ids(), "name": name, "components": [
        {"type": "Engine.Tiles.TileLayer"},
        {"type": "Engine.Tiles.TilePainter", "fields": {"bottomLeftCell": [0, -OVERHANG], "rows": grid_rows(cells),
                                                        "legend": legend}},
        {"type": "Engine.Tiles.TileCollider"},
        {"type": "Engine.Tiles.TileLayerRenderer"}] + list(extra)}
    if tagged:
        layer.update({"tag": "Ground", "layer": "Ground"})
    return layer


def main():
    ids = Ids()
    objects = []
    camera_id, player_id, ui_id = ids(), ids(), ids()
    theme = theme_of("Tutorial")
    tiles = "Tiles/" + theme.capitalize() + "/"

    objects.append({"id": ids(), "name": "Level", "tag": "Ground", "layer": "Ground",
                    "components": [{"type": "Engine.Tiles.Grid", "fields": {"cellSize": [1, 1]}}],
                    "children": [
                        tile_layer(ids, "Tiles", tile_cells(), [{"symbol": "#", "tile": tiles + "Ground"},
                                                                {"symbol": "w", "tile": tiles + "Rock"}]),
                        tile_layer(ids, "Crates", crate_cells(), [{"symbol": "%", "tile": tiles + "Crate"}],
                                   [{"type": "Assets.TavrelGames.Aerowisp.Tiles.RuleTiles.DestructibleTileMap"}]),
                        tile_layer(ids, "Decorations", decoration_symbols(),
                                   [{"symbol": str(i), "sprite": sprite, "blocks": False}
                                    for i, sprite in enumerate(decoration_sprites(theme))], tagged=False)]})
    objects += backdrop(ids, theme)

    objects.append({
        "id": camera_id, "name": "Main Camera", "tag": "vmcam", "position": [PLAYER_START[0], PLAYER_START[1], -10],
        "components": [
            {"type": "Camera", "fields": {"orthographicSize": 11.25, "backgroundColor": sky_colour(theme)}},
            {"type": "Engine.Camera.FollowCamera", "fields": {
                "target": {"object": player_id}, "dampingSeconds": 0.15, "confine": True,
                "boundsMin": [0, 0], "boundsMax": [WIDTH, HEIGHT], "viewHalfSize": [20, 11.25]}},
            {"type": "Engine.Camera.CameraNoise", "fields": {"amplitudeGain": 0, "frequencyGain": 0}},
            {"type": "TransformGetter"}]})

    # Its pause menu offers to skip the tutorial where a level's offers the main menu.
    objects.append({"id": ui_id, "template": "Prefabs/LevelUi", "overrides": [
        {"path": "PauseMenu", "component": "TavrelGames.Aerowisp.UI.PauseMenu",
         "fields": {"offersTutorialSkip": True}}]})

    objects += effects(ids)

    objects.append(pool(ids, "Player Bullets", "PlayerBulletPool", "Prefabs/PlayerBullet", 30))
    for kind in ("CoinPickUp", "HealthPickUp", "InvinciblePickUp", "ShootPickUp"):
        objects.append(pool(ids, kind + " Pool", kind + "ItemPool", "Prefabs/" + kind, 2))
    ground_pool = pool(ids, "AlienCreatureAI Pool", None, "Prefabs/AlienCreatureAI", 1)
    flier_pool = pool(ids, "StupidFly Pool", None, "Prefabs/StupidFly", 1)
    objects += [ground_pool, flier_pool]

    # Pools come before everything that looks them up by tag when it is created.
    objects.append(player(player_id, list(PLAYER_START), ui_id, camera_id))

    # One creature of each kind, there from the start and never replaced.
    for name, (x, y), creature_pool in (("Ground Creature Spawn", (GROUND_CREATURE[0], FLOOR_TOP + 0.5), ground_pool),
                                        ("Flier Spawn", FLIER, flier_pool)):
        objects.append({"id": ids(), "name": name, "tag": "Spawner", "position": [x, y], "components": [
            {"type": "TavrelGames.Aerowisp.Character.Enemy.EnemySpawner", "fields": {
                "poolSystems": [ref(creature_pool)], "spawnAtStart": True, "spawnRepeatedly": False,
                "maximumEnemySpwansAtOnce": 1}}]})
    for index, x in enumerate(GROUND_CREATURE[1]):
        objects.append({"id": ids(), "name": "Turn Around %d" % (index + 1), "tag": "TurnAround",
                        "layer": "TurnAround", "position": [x + 0.5, FLOOR_TOP + 1],
                        "components": [{"type": "Engine.Physics.BoxCollider",
                                        "fields": {"size": [0.5, 2], "isTrigger": True}}]})

    # A pick-up that waits for the player instead of fading like a dropped one.
    objects.append({"id": ids(), "name": "Shoot Pick Up", "template": "Prefabs/ShootPickUp",
                    "position": list(PICKUP), "overrides": [
                        {"path": "Collectable", "component": "TavrelGames.Aerowisp.Items.DropableItem",
                         "fields": {"shouldDisapperAfterTime": False}}]})

    for key, english, x, y in PROMPTS:
        objects.append(prompt(ids, key, english, x, y))

    # The gate: a glowing column the player flies into; the loading screen shows while the menu loads.
    loading = obj(ids, "Loading Screen", [
        {"type": "DisplayLayer", "fields": {"sortOrder": 220}},
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], [
        obj(ids, "Background", [{"type": "UiImage", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "sprite": SPRITE_UI + "white",
            "color": [0.06, 0.08, 0.16, 1]}}]),
        text(ids, "Text", "Loading …", "startUpLoading", font=48, size=(800, 80))], active=False)
    objects.append(loading)
    gate_height = HEIGHT - 2 - FLOOR_TOP
    objects.append({"id": ids(), "name": "End Gate", "position": [END_X + 2, FLOOR_TOP + gate_height / 2],
                    "components": [
                        {"type": "Engine.Physics.BoxCollider", "fields": {"size": [2, gate_height], "isTrigger": True}},
                        {"type": "LoadMainMenuOnContact", "fields": {"loadingScene": ref(loading)}}],
                    # The white sprite is 8 pixels, a quarter unit: scaled to the trigger's size.
                    "children": [{"id": ids(), "name": "Glow", "scale": [8, gate_height * 4, 1], "components": [
                        {"type": "SpriteRenderer", "fields": {"sprite": SPRITE_UI + "white",
                                                              "color": [1, 0.92, 0.5, 0.55],
                                                              "sortingLayer": "Background"}}]}]})
    write_scene("Tutorial", objects)


if __name__ == "__main__":
    main()
