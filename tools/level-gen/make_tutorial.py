#!/usr/bin/env python3
"""Writes assets/Scenes/Tutorial.json, the first-start tutorial: one corridor flown from left to
right in about a minute. Each stretch teaches one thing: flying (over a low wall), firing, the
gun's overheat and cool-down, a crate wall that must be shot open, a pick-up, a weak ground
creature, a weak flier, and the end gate (LoadMainMenuOnContact) that says "well done" and leads
to the main menu. A stretch's prompt (from the language table) shows while the player is in it,
one at a time, low on the screen over the floor, where neither the player nor the HUD ever is.
Run this script again after a change."""

from level_parts import backdrop, decoration_cells, decoration_sprites, effects, player, pool, sky_colour, theme_of
from tmj import DECORATIONS
from uilib import GOLD, SPRITE_UI, Ids, image, obj, ref, text, write_scene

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

# (key, English text shown until the table answers, x where its stretch begins); a stretch ends
# where the next one begins, the last one at the gate.
PROMPTS = [
    ("tutorialFlyFree", "Fly in every direction with the arrow keys", 2),
    ("tutorialFire", "Hold the fire button to shoot.", 26),
    ("tutorialOverheat", "Careful! Your gun heats up while you shoot.", 38),
    ("tutorialCoolDown", "Stop firing for a moment and the gun cools down again.", 46),
    ("tutorialCrate", "Crates can be shot to pieces. Clear the way!", 54),
    ("tutorialPickUpShoot", "Fly through the pick-up to collect it.", 72),
    ("tutorialCreatures", "Alien creatures ahead! Shoot them before they touch you.", 86),
    ("tutorialFlier", "Some creatures fly. Keep moving and keep firing!", 106),
    ("tutorialEnd", "Fly into the glowing gate to finish the tutorial.", 124),
]
WELL_DONE_SECONDS = 2  # the gate's "well done" before the menu loads
# The view is 22.5 units high and centred on the corridor (rows -1.25 .. 21.25), so the floor
# under the corridor takes the lowest 5.25 / 22.5 of the screen: 168 of 720 design pixels.
# 680 wide keeps clear of a phone's drawn stick and fire button at rest, even on a 4:3 screen.
PROMPT_SIZE = (680, 116)
PROMPT_BOTTOM = 30  # design pixels from the screen's bottom edge, its safe margin on a 4:3 screen
# A shielded player is on the default layer, which does not meet itself; the pick-up layer meets
# the player on either.
PLAYER_TRIGGER_LAYER = "PickUp"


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


def prompt(ids, name, children):
    """A closed panel at the bottom of the screen, over the floor; the interface's own opaque
    panel, so the level does not show through the words."""
    return image(ids, name, SPRITE_UI + "panel", anchor=(0.5, 0), pivot=(0.5, 0), position=(0, PROMPT_BOTTOM),
                 size=PROMPT_SIZE, active=False, children=children)


def prompt_board(ids):
    """The prompts and the gate's "well done", on a layer under the HUD (whose pause menu covers
    them); returns the board, the prompts in the order of their stretches and the "well done"."""
    prompts = [prompt(ids, "Prompt " + key, [text(ids, "Text", english, key, font=24, color="#ffffff", wrap=True,
                                                  stretch=((0, 0), (1, 1)), size=(-48, -20))])
               for key, english, _ in PROMPTS]
    well_done = prompt(ids, "Well Done", [
        text(ids, "Title", "Well done!", "tutorialWellDone", font=40, color=GOLD, anchor=(0.5, 1), pivot=(0.5, 1),
             position=(0, -10), size=(640, 52)),
        text(ids, "Text", "You have finished the tutorial. Your adventure begins!", "tutorialFinished", font=24, color="#ffffff",
             anchor=(0.5, 0), pivot=(0.5, 0), position=(0, 14), size=(640, 36))])
    board = obj(ids, "Tutorial Prompts", [{"type": "DisplayLayer", "fields": {"sortOrder": 8}},
                                          {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                        "sizeDelta": [0, 0]}}],
                prompts + [well_done])
    return board, prompts, well_done


def prompt_areas(ids, prompts):
    """A trigger area over the corridor's height for each stretch, showing its prompt."""
    starts = [x for _, _, x in PROMPTS] + [END_X]
    bottom, top = FLOOR_TOP, HEIGHT - 2
    areas = []
    for (key, _, _), panel, x0, x1 in zip(PROMPTS, prompts, starts, starts[1:]):
        areas.append({"id": ids(), "name": "Prompt Area " + key, "layer": PLAYER_TRIGGER_LAYER,
                      "position": [(x0 + x1) / 2, (bottom + top) / 2], "components": [
                          {"type": "Engine.Physics.BoxCollider", "fields": {"size": [x1 - x0, top - bottom],
                                                                           "isTrigger": True}},
                          {"type": "TavrelGames.Aerowisp.TutorialPrompt", "fields": {"prompt": ref(panel)}}]})
    return areas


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

    board, prompts, well_done = prompt_board(ids)
    objects.append(board)
    objects += prompt_areas(ids, prompts)

    # The gate: a glowing column the player flies into; it says "well done" in the prompts' place
    # (which stays on screen while the menu loads) and loads the menu a moment later.
    gate_height = HEIGHT - 2 - FLOOR_TOP
    objects.append({"id": ids(), "name": "End Gate", "layer": PLAYER_TRIGGER_LAYER,
                    "position": [END_X + 2, FLOOR_TOP + gate_height / 2],
                    "components": [
                        {"type": "Engine.Physics.BoxCollider", "fields": {"size": [2, gate_height], "isTrigger": True}},
                        {"type": "TavrelGames.Aerowisp.TutorialPrompt", "fields": {"prompt": ref(well_done)}},
                        {"type": "LoadMainMenuOnContact", "fields": {"loadingScene": ref(well_done),
                                                                     "secondsBeforeLoading": WELL_DONE_SECONDS}}],
                    # The white sprite is 8 pixels, a quarter unit: scaled to the trigger's size.
                    "children": [{"id": ids(), "name": "Glow", "scale": [8, gate_height * 4, 1], "components": [
                        {"type": "SpriteRenderer", "fields": {"sprite": SPRITE_UI + "white",
                                                              "color": [1, 0.92, 0.5, 0.55],
                                                              "sortingLayer": "Background"}}]}]})
    write_scene("Tutorial", objects)


if __name__ == "__main__":
    main()
