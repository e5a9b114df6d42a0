#!/usr/bin/env python3
"""Writes assets/Scenes/1.json, level "1": the tile layout and the crates, camera, player, interface,
pools, spawn points, hazards, turn-around markers, sparkle and collect effects and clouds.

The layout is drawn below as rectangles so that a designer can move a ledge by
editing one line; run this script again after a change."""

import json
import os

WIDTH, HEIGHT = 140, 60
FLOOR_TOP = 4  # the floor fills rows 0..3

# (x0, x1, y) of each two-cell-thick ledge; creatures walk on top (y + 2).
LEDGES = [(8, 30, 14), (40, 64, 22), (74, 98, 14), (18, 40, 32), (52, 76, 40), (96, 124, 28), (108, 132, 44), (6, 22, 48),
          (3, 37, 8)]  # the last one is the thorns' low stretch
PILLARS = [(58, 60, FLOOR_TOP, 10), (116, 118, FLOOR_TOP, 8), (34, 35, FLOOR_TOP, 6)]
HANGING = [(88, 90, 48, 57), (30, 31, 52, 57)]
# Hazards standing on the floor or a ledge top: (x, y).
WOOD_TRAPS = [(40, FLOOR_TOP), (92, FLOOR_TOP), (60, 42)]
CANON_PLANTS = [(86, 16), (104, 30), (30, 34)]
# Thorns start on two of the stretches they jump between (the thorn knows all four).
THORNS = [(10, 4.36), (50, 57.376)]
# (x0, x1, y0, y1) of the crate stacks that bullets shoot away.
CRATES = [(100, 101, FLOOR_TOP, FLOOR_TOP + 5), (44, 46, 24, 25), (24, 24, FLOOR_TOP, FLOOR_TOP + 2), (112, 114, 30, 31)]

# Spawn points: (x, ground y, creature kinds).
SPAWNS = [
    (12, FLOOR_TOP, ["AlienCreatureAI"]), (48, FLOOR_TOP, ["AlienCreature2", "AlienCreatureAI"]),
    (80, FLOOR_TOP, ["LaserFlea"]), (128, FLOOR_TOP, ["AlienCharacter4", "AlienCreatureAI"]),
    (20, 16, ["AlienCreatureAI"]), (52, 24, ["AlienCreature2"]), (86, 16, ["AlienCharacter4"]),
    (28, 34, ["LaserFlea"]), (110, 30, ["AlienCreatureAI", "AlienCreature2"]), (120, 46, ["AlienCharacter4"]),
    # In the open air, for the fliers.
    (36, 26, ["AlienFly", "PlayerFollowFly"]), (104, 38, ["AlienFly", "StupidFly"]),
    (60, 50, ["StupidFly", "PlayerFollowFly"]),
]
CREATURE_KINDS = ["AlienCreatureAI", "AlienCreature2", "AlienCharacter4", "LaserFlea", "AlienFly", "PlayerFollowFly",
                  "StupidFly"]
# Pick-up kinds and how many copies their pools make up front (they grow when short).
PICKUP_POOLS = [("CoinPickUp", 8), ("HealthPickUp", 3), ("InvinciblePickUp", 3), ("ShootPickUp", 3)]
PLAYER_START = (70, 12)


def tile_rows():
    grid = [[" "] * WIDTH for _ in range(HEIGHT)]

    def fill(x0, y0, x1, y1, symbol):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                grid[y][x] = symbol

    fill(0, 0, WIDTH - 1, FLOOR_TOP - 2, "d")
    fill(0, FLOOR_TOP - 1, WIDTH - 1, FLOOR_TOP - 1, "#")
    fill(0, HEIGHT - 2, WIDTH - 1, HEIGHT - 1, "w")
    fill(0, 0, 1, HEIGHT - 1, "w")
    fill(WIDTH - 2, 0, WIDTH - 1, HEIGHT - 1, "w")
    for x0, x1, y in LEDGES:
        fill(x0, y, x1, y + 1, "=")
    for x0, x1, y0, y1 in PILLARS + HANGING:
        fill(x0, y0, x1, y1, "w")
    return ["".join(grid[y]) for y in range(HEIGHT - 1, -1, -1)]


def crate_rows():
    grid = [[" "] * WIDTH for _ in range(HEIGHT)]
    for x0, x1, y0, y1 in CRATES:
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                grid[y][x] = "%"
    return ["".join(grid[y]) for y in range(HEIGHT - 1, -1, -1)]


class Ids:
    def __init__(self):
        self.next = 1

    def __call__(self):
        self.next += 1
        return self.next - 1


def main():
    new_id = Ids()
    objects = []
    camera_id, player_id, ui_id = new_id(), new_id(), new_id()

    objects.append({
        "id": new_id(), "name": "Level", "tag": "Ground", "layer": "Ground",
        "components": [
            {"type": "Engine.Tiles.Grid", "fields": {"cellSize": [1, 1]}},
        ],
        "children": [{
            "id": new_id(), "name": "Tiles", "tag": "Ground", "layer": "Ground",
            "components": [
                {"type": "Engine.Tiles.TileLayer"},
                {"type": "Engine.Tiles.TilePainter", "fields": {
                    "bottomLeftCell": [0, 0], "rows": tile_rows(),
                    "legend": [
                        {"symbol": "#", "sprite": "Sprites/World#tile_ground"},
                        {"symbol": "d", "sprite": "Sprites/World#tile_dirt"},
                        {"symbol": "w", "sprite": "Sprites/World#tile_wall"},
                        {"symbol": "=", "sprite": "Sprites/World#tile_ledge"},
                    ]}},
                {"type": "Engine.Tiles.TileCollider"},
                {"type": "Engine.Tiles.TileLayerRenderer"},
            ],
        }, {
            "id": new_id(), "name": "Crates", "tag": "Ground", "layer": "Ground",
            "components": [
                {"type": "Engine.Tiles.TileLayer"},
                {"type": "Engine.Tiles.TilePainter", "fields": {
                    "bottomLeftCell": [0, 0], "rows": crate_rows(),
                    "legend": [{"symbol": "%", "tile": "Tiles/Crate"}]}},
                {"type": "Engine.Tiles.TileCollider"},
                {"type": "Engine.Tiles.TileLayerRenderer"},
                {"type": "Assets.TavrelGames.Aerowisp.Tiles.RuleTiles.DestructibleTileMap"},
            ],
        }],
    })

    objects.append({
        "id": camera_id, "name": "Main Camera", "tag": "vmcam", "position": [PLAYER_START[0], PLAYER_START[1], -10],
        "components": [
            # 720 pixels / (2 x 11.25 units) = 32 pixels per unit: sprites draw 1:1.
            {"type": "Camera", "fields": {"orthographicSize": 11.25, "backgroundColor": "#7ec8f0"}},
            {"type": "Engine.Camera.FollowCamera", "fields": {
                "target": {"object": player_id}, "dampingSeconds": 0.15, "confine": True,
                "boundsMin": [0, 0], "boundsMax": [WIDTH, HEIGHT], "viewHalfSize": [20, 11.25]}},
            {"type": "Engine.Camera.CameraNoise", "fields": {"amplitudeGain": 0, "frequencyGain": 0}},
            # The bomb droppers head for the middle of the view, above the player.
            {"type": "TransformGetter"},
        ],
    })

    objects.append({"id": ui_id, "template": "Prefabs/LevelUi"})

    def bar(path):
        return {"object": ui_id, "path": path, "component": "TavrelGames.UI.RectTransformBar"}

    # The hit effect is looked up by every creature when its pool makes it.
    objects.append({"id": new_id(), "name": "Sparkle", "tag": "SparkleAnimation", "components": [
        {"type": "SpriteRenderer", "fields": {"sortingLayer": "Foreground"}},
        {"type": "Animator", "fields": {"controller": "Sprites/SparkleAnimation"}},
        {"type": "TavrelGames.Aerowisp.VFX.SparkleAnimationHandler"}]})

    # The collect effect is looked up by every pick-up when its pool makes it.
    objects.append({"id": new_id(), "name": "Collect Effect", "tag": "HealthParticle", "components": [
        {"type": "ParticleBurst", "fields": {
            "sortingLayer": "Foreground", "count": 16, "lifetimeSeconds": 0.6, "minSpeed": 1, "maxSpeed": 3,
            "gravity": 2, "sprite": "Sprites/Effects#particle"}}]})

    def pool(name, tag, template, amount):
        return {"id": new_id(), "name": name, "tag": tag, "components": [
            {"type": "TavrelGames.Utilities.PoolSystem", "fields": {"pooledObject": template, "poolAmount": amount}}]}

    objects.append(pool("Player Bullets", "PlayerBulletPool", "Prefabs/PlayerBullet", 30))
    objects.append(pool("Toxic Shots", "DarkToxicShotPool", "Prefabs/ToxicShot", 30))
    objects.append(pool("Electro Balls", "ElectroBallPool", "Prefabs/ElectroBall", 30))
    objects.append(pool("Bombs", "BombPool", "Prefabs/Bomb", 20))
    for kind, amount in PICKUP_POOLS:
        objects.append(pool(kind + " Pool", kind + "ItemPool", "Prefabs/" + kind, amount))

    creature_pools = {}
    for kind in CREATURE_KINDS:
        entry = pool(kind + " Pool", "Untagged", "Prefabs/" + kind, 6)
        del entry["tag"]
        creature_pools[kind] = entry["id"]
        objects.append(entry)

    # Pools come before everything that looks them up by tag when it is created.
    objects.append({
        "id": player_id, "template": "Prefabs/Player", "position": [PLAYER_START[0], PLAYER_START[1]],
        "overrides": [
            {"component": "TavrelGames.Aerowisp.Character.PlayerHealth", "fields": {
                "healthBar": bar("HealthBar"), "healthbarBakckground": bar("HealthBarBackground"),
                "VirtualCamera": {"object": camera_id, "component": "Engine.Camera.FollowCamera"}}},
            {"component": "TavrelGames.Aerowisp.Character.Controls.WeaponFire", "fields": {
                "overheatIndicator": bar("OverheatBar"), "overheatIndicatorBackground": bar("OverheatBarBackground"),
                "unlimitiedShootingIndicator": {"object": ui_id, "path": "UnlimitedShootingIcon", "component": "UiImage"}}},
        ],
    })

    spawner_ids = []
    for index, (x, y, kinds) in enumerate(SPAWNS):
        spawner_ids.append(new_id())
        objects.append({
            "id": spawner_ids[-1], "name": "Spawn Point %d" % (index + 1), "tag": "Spawner", "position": [x, y + 0.5],
            "components": [{"type": "TavrelGames.Aerowisp.Character.Enemy.EnemySpawner", "fields": {
                "poolSystems": [{"object": creature_pools[k]} for k in kinds],
                "spawnAtStart": True, "spawnRepeatedly": True, "timeToSpawnObject": 3 + index % 3,
                "maximumEnemySpwansAtOnce": 4, "spawnOnPoints": True, "pointsIntervall": 2000,
                "spawnClip": "Audio/CreatureShot"}}],
        })
    objects.append({"id": new_id(), "name": "Spawner Controller", "components": [
        {"type": "TavrelGames.Aerowisp.Character.Enemy.EnemySpawnerController",
         "fields": {"enemySpawners": [{"object": s, "component": "TavrelGames.Aerowisp.Character.Enemy.EnemySpawner"}
                                      for s in spawner_ids]}}]})

    for kind, places in (("WoodTrap", WOOD_TRAPS), ("CanonPlant", CANON_PLANTS), ("Thorn", THORNS)):
        for index, (x, y) in enumerate(places):
            objects.append({"id": new_id(), "name": "%s %d" % (kind, index + 1), "template": "Prefabs/" + kind,
                            "position": [x, y]})

    # Creatures turn at the ends of every ledge and at the floor's walls and pillars.
    markers = [(2.5, FLOOR_TOP), (WIDTH - 2.5, FLOOR_TOP)]
    for x0, x1, y in LEDGES:
        markers += [(x0 + 0.5, y + 2), (x1 + 0.5, y + 2)]
    for x0, x1, y0, _ in PILLARS:
        markers += [(x0 - 0.5, y0), (x1 + 1.5, y0)]
    for index, (x, y) in enumerate(markers):
        objects.append({"id": new_id(), "name": "Turn Around %d" % (index + 1), "tag": "TurnAround",
                        "layer": "TurnAround", "position": [x, y + 1],
                        "components": [{"type": "Engine.Physics.BoxCollider",
                                        "fields": {"size": [0.5, 2], "isTrigger": True}}]})

    for index, (x, y, sprite) in enumerate([(-10, 50, 0), (20, 42, 1), (55, 54, 2), (90, 46, 0), (125, 52, 1),
                                             (40, 28, 2), (105, 20, 0)]):
        objects.append({"id": new_id(), "name": "Cloud %d" % (index + 1), "position": [x, y, 5], "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/World#cloud_%d" % sprite,
                                                   "sortingLayer": "Background"}},
            {"type": "CloudMovement"}]})

    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "assets", "Scenes", "1.json")
    with open(out, "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
