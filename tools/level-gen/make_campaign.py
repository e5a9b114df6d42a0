#!/usr/bin/env python3
"""Writes the campaign's starting maps (assets/Maps/N.tmj) and level scenes
(assets/Scenes/N.json) from the layouts below.

A level's place lives in its map: edit it in Tiled (File > Open assets/Maps/N.tmj)
and keep the editor's file. This script is for laying out a new level from
rectangles; running it again overwrites the maps of the levels it knows. The
scene holds what is not a place (camera, interface, pools, rounds) and names the
map; docs/levels/adding-levels.md has the recipe."""

import json
import os
import shutil
import subprocess

from level_parts import backdrop, decoration_cells, effects, player, pool, sky_colour, theme_of
from tmj import CRATE, DECORATION, DECORATIONS, GROUND, PLATFORM, ROCK, Map

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
HEIGHT = 60
FLOOR_TOP = 4  # the floor fills rows 0..3
THORN_LEDGE = (3, 37, 8)  # the thorns' low stretch; thorns jump between fixed stretches of this shape
ENEMY = "TavrelGames.Aerowisp.Character.Enemy."
SPAWNER = ENEMY + "EnemySpawner"


def ahead(start, dx, kinds, dy=0):
    """A spawn point `dx` cells ahead of the player's start at its height (+ dy): the fly it
    brings crosses the line of fire of a player who flies right and fires, so points come in
    the first seconds. (A follower fly would settle on the player, out of its gun's line.)"""
    return (start[0] + dx, start[1] + dy - 0.5, kinds)


# The campaign, one entry per level. Heights are world cells upwards from the bottom.
# An Escape level names the x of its `exit`: a gate across the level that pays and ends the run.
LEVELS = {
    # Level 1: the arena the game started with, every creature kind at once.
    1: dict(
        name="Meadow", width=140,
        ledges=[(8, 30, 14), (40, 64, 22), (74, 98, 14), (18, 40, 32), (52, 76, 40), (96, 124, 28), (108, 132, 44),
                (6, 22, 48), THORN_LEDGE],
        pillars=[(58, 60, FLOOR_TOP, 10), (116, 118, FLOOR_TOP, 8), (34, 35, FLOOR_TOP, 6)],
        hanging=[(88, 90, 48, 57), (30, 31, 52, 57)],
        wood_traps=[(40, FLOOR_TOP), (92, FLOOR_TOP), (60, 42)],
        canon_plants=[(86, 16), (104, 30), (30, 34)],
        thorns=[(10, 4.36), (50, 57.376)],
        crates=[(100, 101, FLOOR_TOP, FLOOR_TOP + 5), (44, 46, 24, 25), (24, 24, FLOOR_TOP, FLOOR_TOP + 2),
                (112, 114, 30, 31)],
        spawns=[(12, FLOOR_TOP, ["AlienCreatureAI"]), (48, FLOOR_TOP, ["AlienCreature2", "AlienCreatureAI"]),
                (80, FLOOR_TOP, ["LaserFlea"]), (128, FLOOR_TOP, ["AlienCharacter4", "AlienCreatureAI"]),
                (20, 16, ["AlienCreatureAI"]), (52, 24, ["AlienCreature2"]), (86, 16, ["AlienCharacter4"]),
                (28, 34, ["LaserFlea"]), (110, 30, ["AlienCreatureAI", "AlienCreature2"]),
                (120, 46, ["AlienCharacter4"]),
                (36, 26, ["AlienFly", "PlayerFollowFly"]), (104, 38, ["AlienFly", "StupidFly"]),
                (60, 50, ["StupidFly", "PlayerFollowFly"]), ahead((70, 12), 26, ["StupidFly"])],
        spawn_settings=lambda index: {"timeToSpawnObject": 3 + index % 3},
        start=(70, 12),
        clouds=[(-10, 50, 0), (20, 42, 1), (55, 54, 2), (90, 46, 0), (125, 52, 1), (40, 28, 2), (105, 20, 0)]),

    # Level 2: a low, narrow valley; the walking creature, a fly to greet the player, and
    # wood traps.
    2: dict(
        name="Burrow Valley", width=124,
        ledges=[(10, 28, 12), (36, 56, 18), (64, 84, 12), (92, 112, 18), (20, 44, 26), (70, 100, 28), (46, 66, 36)],
        pillars=[(32, 33, FLOOR_TOP, 7), (88, 89, FLOOR_TOP, 7)],
        hanging=[(56, 58, 44, 57)],
        wood_traps=[(24, FLOOR_TOP), (60, FLOOR_TOP), (100, FLOOR_TOP), (76, 30)],
        canon_plants=[], thorns=[],
        crates=[(50, 51, 38, 40), (104, 106, FLOOR_TOP, FLOOR_TOP + 1)],
        pickups=[(51, 38, "HealthPickUp"), (105.5, FLOOR_TOP, "CoinPickUp")],
        spawns=[(14, FLOOR_TOP, ["AlienCreatureAI"]), (70, FLOOR_TOP, ["AlienCreatureAI"]),
                (110, FLOOR_TOP, ["AlienCreatureAI"]), (40, 20, ["AlienCreatureAI"]), (96, 20, ["AlienCreatureAI"]),
                (30, 28, ["AlienCreatureAI"]), ahead((60, 10), 24, ["StupidFly"])],
        spawn_settings=lambda index: {"timeToSpawnObject": 5.0, "maximumEnemySpwansAtOnce": 2},
        start=(60, 10),
        clouds=[(0, 50, 1), (40, 46, 0), (85, 52, 2), (120, 44, 1)]),

    # Level 3, Intervall: a cave hall; waves of crawlers and flies come when the score
    # passes each step, with a break between them; cannon plants guard the ledges.
    3: dict(
        name="Echo Cave", width=130,
        ledges=[(6, 24, 14), (34, 52, 20), (62, 80, 14), (90, 110, 20), (14, 38, 30), (80, 116, 34), (44, 70, 40)],
        pillars=[(56, 58, FLOOR_TOP, 9)],
        hanging=[(26, 28, 40, 57), (100, 102, 44, 57), (60, 62, 50, 57)],
        wood_traps=[(40, FLOOR_TOP)], canon_plants=[(70, 16), (20, 32), (104, 36)], thorns=[],
        crates=[(112, 113, FLOOR_TOP, FLOOR_TOP + 6), (46, 48, 42, 43)],
        pickups=[(113, FLOOR_TOP, "ShootPickUp"), (47.5, 42, "InvinciblePickUp")],
        spawns=[(10, FLOOR_TOP, ["AlienCreature2"]), (44, FLOOR_TOP, ["AlienCreature2"]),
                (84, FLOOR_TOP, ["AlienCreature2"]), (120, FLOOR_TOP, ["AlienCreature2"]),
                (40, 22, ["AlienCreature2"]), (96, 22, ["AlienCreature2"]),
                (30, 44, ["AlienFly"]), (76, 48, ["AlienFly"]), (110, 46, ["AlienFly"]),
                ahead((64, 8), 24, ["StupidFly"])],
        # Waves on score steps; the last spawner trickles so that a quiet hall fills again.
        spawn_settings=lambda index: {"spawnAtStart": False, "spawnRepeatedly": index == 8,
                                      "timeToSpawnObject": 12.0, "pointsIntervall": 2500,
                                      "maximumEnemySpwansAtOnce": 1},
        start=(64, 8),
        clouds=[]),

    # Level 4, Normal: the ridge; jumpers join the walkers, a boss ends each round,
    # and a crate wall hides the way to a high shelf with pick-ups.
    4: dict(
        name="Thorn Ridge", width=150,
        ledges=[(12, 30, 16), (42, 60, 24), (72, 92, 16), (102, 126, 24), (24, 50, 36), (80, 110, 40),
                (120, 144, 46), THORN_LEDGE],
        pillars=[(66, 68, FLOOR_TOP, 11), (130, 132, FLOOR_TOP, 9)],
        hanging=[(60, 62, 44, 57)],
        wood_traps=[(50, FLOOR_TOP), (96, FLOOR_TOP), (46, 26)],
        canon_plants=[(84, 18), (116, 26)],
        thorns=[(12, 4.36), (30, 10.36), (60, 57.376)],
        crates=[(118, 119, 47, 51), (2, 5, 36, 37)],
        pickups=[(124, 48, "HealthPickUp"), (132, 48, "ShootPickUp"), (140, 48, "CoinPickUp"), (4, 36, "CoinPickUp")],
        spawns=[(20, FLOOR_TOP, ["AlienCreatureAI"]), (80, FLOOR_TOP, ["AlienCharacter4"]),
                (140, FLOOR_TOP, ["AlienCreatureAI", "AlienCharacter4"]), (50, 26, ["AlienCreatureAI"]),
                (110, 26, ["AlienCharacter4"]), (36, 38, ["AlienCharacter4"]), (96, 42, ["AlienCreatureAI"]),
                ahead((74, 10), 24, ["StupidFly"])],
        spawn_settings=lambda index: {"timeToSpawnObject": 4.0 + index % 2, "maximumEnemySpwansAtOnce": 3,
                                      "shouldIncreaseLevelAtSpawn": index % 3 == 0, "increaseLevelAmount": 1},
        # The first boss comes in away from the start, out of its rings' reach (under the start they met
        # a player who had not moved).
        bosses=[(100, FLOOR_TOP, "BossJumper"), (36, 38, "BossJumper"), (112, 26, "BossJumper")],
        rounds=dict(levelIncreasePerRound=1),
        start=(74, 10),
        clouds=[(10, 52, 2), (60, 48, 0), (110, 54, 1), (140, 50, 0)]),

    # Level 5, Escape: a long canyon from left to right to the exit; fliers wait along the way
    # at the heights a player flies, creatures follow from behind as the player passes the
    # spawn points, and a crate wall, open above, stands before the hoard at the end.
    5: dict(
        name="Long Canyon", width=320,
        ledges=[(20, 40, 12), (56, 76, 18), (92, 112, 12), (128, 150, 20), (166, 186, 14), (204, 224, 22),
                (240, 262, 14), (276, 296, 20), (40, 70, 30), (140, 180, 32), (230, 270, 34)],
        pillars=[(84, 86, FLOOR_TOP, 12), (158, 160, FLOOR_TOP, 10), (232, 234, FLOOR_TOP, 12),
                 (300, 301, FLOOR_TOP, 20)],
        hanging=[(120, 122, 40, 57), (196, 198, 38, 57), (270, 272, 42, 57)],
        wood_traps=[(60, FLOOR_TOP), (140, FLOOR_TOP), (210, FLOOR_TOP), (260, FLOOR_TOP)],
        canon_plants=[(100, 14), (176, 16), (250, 16)], thorns=[],
        crates=[(300, 301, 21, 32), (306, 307, FLOOR_TOP, FLOOR_TOP + 10)],
        pickups=[(310, FLOOR_TOP, "CoinPickUp"), (312, FLOOR_TOP, "CoinPickUp"),
                 (314, FLOOR_TOP, "HealthPickUp"), (312, FLOOR_TOP + 3, "ShootPickUp")],
        spawns=[(6, FLOOR_TOP, ["LaserFlea"]), (8, 30, ["StupidFly"]), (30, FLOOR_TOP, ["AlienCreatureAI"]),
                ahead((10, 8), 30, ["StupidFly"]), (76, 9.5, ["StupidFly"]), (110, 15.5, ["StupidFly"]),
                (150, 15.5, ["StupidFly"]), (190, 9.5, ["StupidFly"]), (230, 17.5, ["StupidFly"]),
                (270, 9.5, ["StupidFly"]), (290, 26.5, ["StupidFly"])],
        # Those behind come again and again; those ahead once more after a while.
        spawn_settings=lambda index: {"timeToSpawnObject": 6.0 - index if index < 3 else 12.0,
                                      "maximumEnemySpwansAtOnce": 3 if index < 3 else 1, "spawnOnPoints": False},
        # Touching these brings creatures in at the player's back.
        touch_spawns=[(x, FLOOR_TOP, kinds) for x, kinds in
                      [(70, ["LaserFlea"]), (110, ["StupidFly"]), (150, ["LaserFlea", "AlienCreatureAI"]),
                       (190, ["StupidFly"]), (230, ["LaserFlea"]), (270, ["StupidFly", "LaserFlea"])]],
        start=(10, 8), exit=314,
        clouds=[]),

    # Level 6, Intervall: the hive; the follower fly arrives, waves mix every flier
    # with crawlers, thorns line the floor.
    6: dict(
        name="Hive", width=136,
        ledges=[(10, 26, 18), (44, 60, 14), (76, 92, 18), (102, 124, 14), (26, 52, 28), (80, 110, 30),
                (40, 70, 44), (96, 126, 44), THORN_LEDGE],
        pillars=[(64, 65, FLOOR_TOP, 8)],
        hanging=[(20, 22, 36, 57), (76, 78, 38, 57)],
        wood_traps=[(52, 16), (116, 16)], canon_plants=[(84, 20), (44, 30)],
        thorns=[(14, 4.36), (116, 4.32), (40, 57.376)],
        crates=[(128, 129, FLOOR_TOP, FLOOR_TOP + 8), (56, 58, 46, 47)],
        pickups=[(129, FLOOR_TOP, "InvinciblePickUp"), (57.5, 46, "HealthPickUp")],
        spawns=[(30, FLOOR_TOP, ["AlienCreature2"]), (96, FLOOR_TOP, ["AlienCreature2", "AlienCreatureAI"]),
                (36, 30, ["AlienCreatureAI"]), (100, 32, ["AlienCreature2"]),
                (14, 34, ["PlayerFollowFly"]), (60, 34, ["AlienFly", "PlayerFollowFly"]),
                (110, 34, ["StupidFly", "PlayerFollowFly"]), (70, 52, ["AlienFly"]),
                ahead((66, 12), 24, ["StupidFly"])],
        spawn_settings=lambda index: {"spawnAtStart": False, "spawnRepeatedly": index >= 4,
                                      "timeToSpawnObject": 8.0, "pointsIntervall": 700,
                                      "maximumEnemySpwansAtOnce": 3, "shouldIncreaseLevelAtSpawn": True,
                                      "increaseLevelAmount": 1},
        start=(66, 12),
        clouds=[]),

    # Level 7, Normal: the fortress; crate walls split the halls (shoot through for short
    # cuts), every ground kind and the crawler boss, three rounds that toughen the enemies.
    7: dict(
        name="Crate Fortress", width=160,
        ledges=[(8, 30, 14), (8, 30, 30), (8, 30, 46), (130, 152, 14), (130, 152, 30), (130, 152, 46),
                (44, 116, 22), (52, 108, 38)],
        pillars=[(36, 37, FLOOR_TOP, 57), (122, 123, FLOOR_TOP, 57)],
        hanging=[(78, 82, 48, 57)],
        wood_traps=[(60, FLOOR_TOP), (100, FLOOR_TOP), (80, 24)],
        canon_plants=[(20, 32), (140, 32), (66, 40), (94, 40)], thorns=[],
        # The halls' walls are crates in three places: short cuts for a player who shoots them.
        crates=[(36, 37, FLOOR_TOP, 9), (36, 37, 32, 37), (122, 123, FLOOR_TOP, 9), (122, 123, 32, 37),
                (78, 82, 40, 44)],
        pickups=[(80.5, 40, "ShootPickUp"), (19, 48, "HealthPickUp"), (141, 48, "InvinciblePickUp")],
        spawns=[(16, FLOOR_TOP, ["AlienCreatureAI"]), (144, FLOOR_TOP, ["AlienCreature2"]),
                (60, 24, ["AlienCharacter4"]), (100, 24, ["LaserFlea"]), (20, 16, ["AlienCreature2"]),
                (140, 16, ["AlienCharacter4", "AlienCreatureAI"]), (80, FLOOR_TOP, ["LaserFlea", "AlienCreature2"]),
                ahead((80, 10), 24, ["StupidFly"])],
        spawn_settings=lambda index: {"timeToSpawnObject": 4.0 + index % 2, "maximumEnemySpwansAtOnce": 3,
                                      "pointsIntervall": 3000, "shouldIncreaseLevelAtSpawn": True,
                                      "increaseLevelAmount": 1},
        bosses=[(80, FLOOR_TOP, "BossCrawler"), (70, 40, "BossCrawler"), (20, 32, "BossCrawler"),
                (140, 32, "BossCrawler")],
        rounds=dict(levelIncreasePerRound=2),
        start=(80, 10),
        clouds=[]),

    # Level 8, Escape: the gauntlet; every kind on a long climb to the exit at the far end,
    # creatures in pursuit from the crowd behind the start, fliers ahead, thorns and plants
    # on the way.
    8: dict(
        name="Gauntlet", width=300,
        ledges=[(44, 60, 14), (70, 86, 22), (96, 112, 14), (124, 146, 24), (156, 176, 32), (186, 206, 22),
                (216, 236, 30), (246, 266, 38), (276, 297, 46), THORN_LEDGE],
        pillars=[(64, 66, FLOOR_TOP, 14), (150, 152, FLOOR_TOP, 20), (212, 214, FLOOR_TOP, 20),
                 (270, 271, FLOOR_TOP, 36)],
        hanging=[(100, 102, 36, 57), (180, 182, 44, 57), (240, 242, 48, 57)],
        wood_traps=[(80, FLOOR_TOP), (130, 26), (196, 24), (226, 32)],
        canon_plants=[(104, 16), (166, 34), (256, 40)],
        thorns=[(8, 4.36), (116, 4.32), (24, 10.36), (70, 57.376)],
        crates=[(270, 271, 37, 45), (286, 287, 48, 57)],
        pickups=[(290, 48, "CoinPickUp"), (292, 48, "CoinPickUp"), (294, 48, "HealthPickUp")],
        spawns=[(6, FLOOR_TOP, ["AlienCreatureAI", "AlienCreature2"]), (8, 30, ["PlayerFollowFly", "AlienFly"]),
                (30, 12, ["LaserFlea"]), (6, 46, ["StupidFly"]), (20, FLOOR_TOP, ["AlienCharacter4"]),
                (40, 40, ["AlienFly", "StupidFly"]),
                ahead((60, 20), 26, ["StupidFly"]), (120, 29.5, ["StupidFly"]), (160, 39.5, ["StupidFly"]),
                (200, 27.5, ["StupidFly"]), (240, 36.5, ["StupidFly"]), (262, 44.5, ["StupidFly"])],
        spawn_settings=lambda index: {"timeToSpawnObject": 3.0 if index < 6 else 12.0,
                                      "maximumEnemySpwansAtOnce": 5 if index < 6 else 1,
                                      "spawnOnPoints": False, "shouldIncreaseLevelAtSpawn": index < 6,
                                      "increaseLevelAmount": 1},
        # The follower flies level: brought in on the floor, a pillar would hold it there.
        touch_spawns=[(x, 26 if "PlayerFollowFly" in kinds else FLOOR_TOP, kinds) for x, kinds in
                      [(60, ["AlienCharacter4"]), (100, ["LaserFlea", "AlienCreature2"]), (140, ["StupidFly"]),
                       (180, ["AlienCharacter4", "PlayerFollowFly"]), (220, ["AlienFly", "LaserFlea"]),
                       (260, ["AlienCharacter4", "StupidFly"])]],
        # Clear of the crowd at the left wall, whose shots met a player who had not moved.
        start=(60, 20), exit=294,
        clouds=[]),
}

PICKUP_POOLS = [("CoinPickUp", 8), ("HealthPickUp", 3), ("InvinciblePickUp", 3), ("ShootPickUp", 3)]


def make_map(number, level):
    width = level["width"]
    m = Map(width, HEIGHT, {"name": level["name"]})
    tiles = m.tile_layer("Tiles", {"tag": "Ground", "layer": "Ground"})
    # One cell kind per terrain: the engine picks each cell's edge or corner from its neighbours.
    m.fill(tiles, 0, 0, width - 1, FLOOR_TOP - 1, GROUND)
    m.fill(tiles, 0, HEIGHT - 2, width - 1, HEIGHT - 1, ROCK)
    m.fill(tiles, 0, 0, 1, HEIGHT - 1, ROCK)
    m.fill(tiles, width - 2, 0, width - 1, HEIGHT - 1, ROCK)
    for x0, x1, y in level["ledges"]:
        m.fill(tiles, x0, y, x1, y + 1, PLATFORM)
    for x0, x1, y0, y1 in level["pillars"] + level["hanging"]:
        m.fill(tiles, x0, y0, x1, y1, ROCK)
    crates = m.tile_layer("Crates", {"tag": "Ground", "layer": "Ground",
                                     "components": "Assets.TavrelGames.Aerowisp.Tiles.RuleTiles.DestructibleTileMap"})
    for x0, x1, y0, y1 in level["crates"]:
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                tiles["cells"].pop((x, y), None)  # a crate replaces the wall it stands in
        m.fill(crates, x0, y0, x1, y1, CRATE)

    # Grass, stones and crystals on the surfaces; they neither block nor hide a hazard or pick-up.
    decorations = m.tile_layer("Decorations")
    keep_clear = [level["start"]] + level["wood_traps"] + level["canon_plants"] + level["thorns"] + \
        [(x, y) for x, y, _ in level.get("pickups", [])]
    solid = set(tiles["cells"]) | set(crates["cells"])
    for cell, kind in decoration_cells(solid, HEIGHT, DECORATIONS, keep_clear).items():
        decorations["cells"][cell] = DECORATION + kind

    markers = m.object_layer("Markers")
    m.point(markers, "", *level["start"], name="Player Start")
    if "exit" in level:
        m.point(markers, "", level["exit"], (FLOOR_TOP + HEIGHT - 2) / 2, name="Exit")

    spawns = m.object_layer("Spawns")
    for index, (x, y, kinds) in enumerate(level["spawns"]):
        m.point(spawns, "Spawn " + "+".join(kinds), x, y + 0.5, "Spawn Point %d" % (index + 1),
                {SPAWNER_SHORT + "." + k: v for k, v in level["spawn_settings"](index).items()})
    for index, (x, y, kinds) in enumerate(level.get("touch_spawns", [])):
        m.point(spawns, "Touch Spawn " + "+".join(kinds), x, y + 0.5, "Touch Spawn %d" % (index + 1))

    if level.get("bosses"):
        bosses = m.object_layer("Bosses")
        for index, (x, y, _) in enumerate(level["bosses"]):
            m.point(bosses, "Boss Spawn", x, y + 0.5, "Boss Spawner %d" % (index + 1), {"active": False})

    hazards = m.object_layer("Hazards")
    for kind, places in (("WoodTrap", level["wood_traps"]), ("CanonPlant", level["canon_plants"]),
                         ("Thorn", level["thorns"])):
        for index, (x, y) in enumerate(places):
            m.point(hazards, "Prefabs/" + kind, x, y, "%s %d" % (kind, index + 1))

    if level.get("pickups"):
        pickups = m.object_layer("Pick-ups")
        for index, (x, y, kind) in enumerate(level["pickups"]):
            # Placed pick-ups wait for the player; dropped ones leave after a while.
            m.point(pickups, "Prefabs/" + kind, x, y, "%s %d" % (kind, index + 1),
                    {"Collectable/DropableItem.shouldDisapperAfterTime": False})

    # Creatures turn at the ends of every ledge and at the floor's walls and pillars.
    turns = m.object_layer("Turn Arounds")
    places = [(2.5, FLOOR_TOP), (width - 2.5, FLOOR_TOP)]
    for x0, x1, y in level["ledges"]:
        places += [(x0 + 0.5, y + 2), (x1 + 0.5, y + 2)]
    for x0, x1, y0, _ in level["pillars"]:
        places += [(x0 - 0.5, y0), (x1 + 1.5, y0)]
    # and beside crate walls wherever a creature can walk up to them
    for x0, x1, y0, _ in level["crates"]:
        places += [(x + 0.5, y0) for x in (x0 - 1, x1 + 1) if (x, y0 - 1) in solid and (x, y0) not in solid]
    for index, (x, y) in enumerate(places):
        m.point(turns, "Prefabs/TurnAround", x, y + 1, "Turn Around %d" % (index + 1))

    clouds = m.object_layer("Clouds")
    for index, (x, y, sprite) in enumerate(level["clouds"]):
        m.point(clouds, "Prefabs/Cloud", x, y, "Cloud %d" % (index + 1),
                {"SpriteRenderer.sprite": "Sprites/World#cloud_%d" % sprite, "z": 5.0})
    return m


SPAWNER_SHORT = "EnemySpawner"
GOLD = "#ffd860"
OUTLINE = [0.05, 0.04, 0.12, 1]


def escape_exit(new_id):
    """The way out of an Escape level: the route label under the score (below the level
    interface's layer, so the pause menu covers it) and a glowing trigger across the level
    at the map's "Exit" marker that pays and ends the run."""
    label_id, text_id = new_id(), new_id()
    label = {"id": label_id, "name": "Escape Route", "components": [
        {"type": "DisplayLayer", "fields": {"sortOrder": 9}},
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
        "children": [{"id": text_id, "name": "Route Text", "components": [{"type": "UiText", "fields": {
            "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -100],
            "sizeDelta": [520, 48], "text": "", "fontSize": 34, "alignment": 1, "color": GOLD,
            "outlineColor": OUTLINE}}]}]}
    height = HEIGHT - 2 - FLOOR_TOP
    gate = {"id": new_id(), "name": "Exit Gate", "position": {"mapPosition": "Exit"}, "components": [
        {"type": "Engine.Physics.BoxCollider", "fields": {"size": [2, height], "isTrigger": True}},
        {"type": "TavrelGames.Aerowisp.GameMode.EscapeExit", "fields": {
            "routeText": {"object": text_id, "component": "UiText"}}}],
        # The white sprite is 8 pixels, a quarter unit: scaled to the trigger's size.
        "children": [{"id": new_id(), "name": "Glow", "scale": [8, height * 4, 1], "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/UI#white", "color": [1, 0.92, 0.5, 0.55],
                                                  "sortingLayer": "Background"}}]}]}
    return [label, gate]


def kinds_of(level):
    seen = []
    for _, _, kinds in level["spawns"] + level.get("touch_spawns", []):
        for k in kinds:
            if k not in seen:
                seen.append(k)
    return seen


def make_scene(number, level):
    objects, classes = [], {}
    theme = theme_of(number)
    next_id = [1]

    def new_id():
        next_id[0] += 1
        return next_id[0] - 1

    camera_id, player_id, ui_id = new_id(), new_id(), new_id()
    objects.append({
        "id": camera_id, "name": "Main Camera", "tag": "vmcam", "position": {"mapPosition": "Player Start"},
        "components": [
            # 720 pixels / (2 x 11.25 units) = 32 pixels per unit: sprites draw 1:1.
            {"type": "Camera", "fields": {"orthographicSize": 11.25, "backgroundColor": sky_colour(theme)}},
            {"type": "Engine.Camera.FollowCamera", "fields": {
                "target": {"object": player_id}, "dampingSeconds": 0.15, "confine": True,
                "boundsMin": [0, 0], "boundsMax": {"mapSize": True}, "viewHalfSize": [20, 11.25]}},
            {"type": "Engine.Camera.CameraNoise", "fields": {"amplitudeGain": 0, "frequencyGain": 0}},
            # The bomb droppers head for the middle of the view, above the player.
            {"type": "TransformGetter"},
        ],
    })
    objects.append({"id": ui_id, "template": "Prefabs/LevelUi"})

    objects += backdrop(new_id, theme)
    objects += effects(new_id)

    def add_pool(name, tag, template, amount):
        objects.append(pool(new_id, name, tag, template, amount))
        return objects[-1]["id"]

    add_pool("Player Bullets", "PlayerBulletPool", "Prefabs/PlayerBullet", 30)
    add_pool("Toxic Shots", "DarkToxicShotPool", "Prefabs/ToxicShot", 30)
    add_pool("Electro Balls", "ElectroBallPool", "Prefabs/ElectroBall", 30)
    add_pool("Bombs", "BombPool", "Prefabs/Bomb", 20)
    for kind, amount in PICKUP_POOLS:
        add_pool(kind + " Pool", kind + "ItemPool", "Prefabs/" + kind, amount)
    creature_pools = {kind: add_pool(kind + " Pool", None, "Prefabs/" + kind, 6) for kind in kinds_of(level)}

    # Pools come before everything that looks them up by tag when it is created.
    objects.append(player(player_id, {"mapPosition": "Player Start"}, ui_id, camera_id))

    def spawn_class(kinds, template):
        return {"template": template, "overrides": [
            {"component": SPAWNER, "fields": {"poolSystems": [{"object": creature_pools[k]} for k in kinds]}}]}

    for _, _, kinds in level["spawns"]:
        classes["Spawn " + "+".join(kinds)] = spawn_class(kinds, "Prefabs/SpawnPoint")
    for _, _, kinds in level.get("touch_spawns", []):
        classes["Touch Spawn " + "+".join(kinds)] = spawn_class(kinds, "Prefabs/TouchSpawnPoint")
    objects.append({"mapLayer": "Spawns"})
    objects.append({"id": new_id(), "name": "Spawner Controller", "components": [
        {"type": ENEMY + "EnemySpawnerController", "fields": {"enemySpawners": {"mapLayer": "Spawns"}}}]})

    if "exit" in level:
        objects += escape_exit(new_id)

    if level.get("bosses"):
        boss = level["bosses"][0][2]
        boss_pool = add_pool(boss + " Pool", None, "Prefabs/" + boss, 1)
        classes["Boss Spawn"] = {"template": "Prefabs/SpawnPoint", "overrides": [{"component": SPAWNER, "fields": {
            "poolSystems": [{"object": boss_pool}], "spawnRepeatedly": False, "spawnOnPoints": False,
            "maximumEnemySpwansAtOnce": 1}}]}
        objects.append({"id": new_id(), "name": "Rounds", "components": [
            {"type": "TavrelGames.Aerowisp.GameMode.NormalMode", "fields": {
                "spawnPosition": {"mapPosition": "Player Start"},
                "levelIncreasePerRound": {"mapProperty": "levelIncreasePerRound"},
                "objectsToActivate": [{"mapObject": "Boss Spawner %d" % (i + 1)} for i in range(len(level["bosses"]))]}}]})
    return {"map": "Maps/%d" % number, "mapClasses": classes, "objects": objects}


def main():
    for number, level in LEVELS.items():
        m = make_map(number, level)
        m.properties.update(level.get("rounds", {}))
        path = os.path.join(ASSETS, "Maps", "%d.tmj" % number)
        m.write(path, theme_of(number).capitalize() + ".tsj")
        if shutil.which("tiled"):  # the editor's own layout of the file, as a save in Tiled gives it
            subprocess.run(["tiled", "--export-map", "json", path, path], check=True, capture_output=True,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        with open(os.path.join(ASSETS, "Scenes", "%d.json" % number), "w") as f:
            json.dump(make_scene(number, level), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
