#!/usr/bin/env python3
"""Writes the bomb and the three flier templates (assets/Prefabs/) and their animation
controllers (assets/Animations/):

  Bomb             tagged "Bomb", layer "EnemyBullet": kinematic body, box trigger, picture,
                   explosion animation (its last frame calls Exploded) and sound
  AlienFly         the bomb dropper: kinematic body moved by its path agent through the
                   character controller toward the TransformGetter's object; its drop
                   animation calls DropBomb at the release and BombDropped at the end
  PlayerFollowFly  a kinematic body flying along at its height, turning toward the player
  StupidFly        the same body, bouncing between walls

Every flier is tagged "AlienFly" on the "Enemy" layer and carries EnemyHealth, BaseEnemy,
a point indicator, a health bar and an ItemDropper, as the ground creatures do; its death
animation drops an item and calls Disable. Pictures come from make_characters.py and
make_effects.py, sounds from make_sounds.py.
Run: python3 tools/asset-gen/make_fliers.py
"""
import json
import os

import readability
from make_characters import FOLLOW_FLY, STUPID_FLY
from artlib import ASSETS, write_asset

with open(os.path.join(ASSETS, "ProjectSettings.json")) as f:
    LAYERS = json.load(f)["layers"]
GROUND_MASK = 1 << LAYERS.index("Ground")


def frames(atlas, name, count):
    return [f"Sprites/{atlas}#{name}_{i}" for i in range(count)]


def death_state(prefix):
    return {"name": "Death", "frameRate": 8, "loop": False, "frames": frames("Characters", prefix + "_death", 4),
            "events": [{"frame": 0, "operation": "PlayDeathSound"},
                       {"frame": 3, "operation": "DropItemIfItemDropper"},
                       {"frame": 3, "operation": "Disable"}]}


def flier_controller(prefix, idle, extra_states=(), extra_parameters=(), extra_transitions=()):
    return {
        "parameters": [{"name": p, "type": "trigger"} for p in (*extra_parameters, "die")],
        "defaultState": "Fly",
        "states": [{"name": "Fly", "frameRate": 14, "loop": True, "frames": frames("Characters", prefix + "_" + idle, 4)},
                   *extra_states, death_state(prefix)],
        "transitions": [*extra_transitions, {"from": "*", "to": "Death", "conditions": [{"parameter": "die"}]}],
    }


def bomb_controller():
    explosion = frames("Effects", "bomb_explosion", 6)
    return {
        "parameters": [{"name": "explode", "type": "trigger"}],
        "defaultState": "Fall",
        "states": [{"name": "Fall", "frameRate": 1, "loop": True, "frames": ["Sprites/Effects#bomb"]},
                   {"name": "Explode", "frameRate": 14, "loop": False, "frames": explosion,
                    "events": [{"frame": len(explosion) - 1, "operation": "Exploded"}]}],
        "transitions": [{"from": "Fall", "to": "Explode", "conditions": [{"parameter": "explode"}]}],
    }


def bomb_template():
    def own(component):
        return {"object": 1, "component": component}
    return {"objects": [{"id": 1, "name": "Bomb", "tag": "Bomb", "layer": "EnemyBullet", "components": [
        {"type": "Engine.Physics.Rigidbody", "fields": {"bodyType": 1, "gravityScale": 0, "freezeRotation": True}},
        {"type": "Engine.Physics.BoxCollider", "fields": {"isTrigger": True, "size": [0.4, 0.45]}},
        {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Effects#bomb", **readability.SHOT}},
        {"type": "Animator", "fields": {"controller": "Animations/Bomb"}},
        {"type": "AudioSource", "fields": {"clip": "Audio/BombExplosion", "pitchVariation": 0.08,
                                           "mixerGroup": "SFX"}},
        {"type": "TavrelGames.Aerowisp.Character.Weapon.Bomb", "fields": {
            "boxTrigger": own("Engine.Physics.BoxCollider"), "animator": own("Animator"),
            "baseSprite": "Sprites/Effects#bomb", "spriteRenderer": own("SpriteRenderer"),
            "audioSource": own("AudioSource")}},
        readability.debris((255, 150, 50), count=24, speed=(3, 7), size=0.22)]}]}


def health_bar_and_points(top):
    """The children every enemy has above its head: bar background, bar and floating points."""
    return [
        *readability.creature_bars(top),
        {"id": 5, "name": "Points", "active": False, "position": [0, top + 0.35, 0], "components": [
            {"type": "DisplayLayer", "fields": {"sortOrder": 40, "followsWorldPosition": True}},
            {"type": "UiText", "fields": {"fontSize": 26, "sizeDelta": [140, 40], "color": "#ffe066",
                                           "outlineColor": [0.05, 0.04, 0.12, 1]}}]},
    ]


# The drop table of every creature (the ground creatures' templates carry the same): six
# kills in ten leave something; the table is walked from coins down, each kind taken
# with (percentage + 1) / 101 once reached, so a drop is a coin about 41 % of the time,
# a heart 23 %, a shield 13 %, the unlimited-shooting sign 8 % and nothing 15 %.
DROP_TABLE = {"chanceToDrop": 60, "coinPercentage": 40, "healthPercentage": 38, "invinciblePercentage": 36,
              "shootPercentage": 34}


def flier_template(name, sprite, size, body, movement, health, points, coins, colour, extra_children=()):
    return {"objects": [{"id": 1, "name": name, "tag": "AlienFly", "layer": "Enemy", "components": [
        {"type": "Engine.Physics.Rigidbody", "fields": body},
        {"type": "Engine.Physics.BoxCollider", "fields": {"size": size, "friction": 0}},
        {"type": "SpriteRenderer", "fields": {"sprite": sprite, **readability.CREATURE}},
        {"type": "Animator", "fields": {"controller": "Animations/" + name}},
        {"type": "TavrelGames.Aerowisp.Character.Enemy.EnemyHealth", "fields": {
            "baseHealth": health, "hurtAudios": ["Audio/CreatureHurt"], "deathSound": "Audio/CreatureDeath",
            "animationsToUse": [0, 3]}},
        {"type": "TavrelGames.Aerowisp.Character.Enemy.BaseEnemy", "fields": {
            "points": points, "coinReward": coins, "pointIndicator": {"object": 1, "component": "PointIndicator"}}},
        {"type": "PointIndicator", "fields": {
            "canvasPlacement": {"object": 1, "path": "Points"},
            "pointstext": {"object": 1, "path": "Points", "component": "UiText"}}},
        *movement,
        {"type": "TavrelGames.Aerowisp.Items.ItemDropper", "fields": DROP_TABLE},
        readability.debris(colour)],
        "children": [*health_bar_and_points(size[1] / 2 + 0.3), *extra_children]}]}


def bomber():
    hover = {"id": 6, "name": "HoverSound", "components": [
        {"type": "AudioSource", "fields": {"clip": "Audio/FlyHover", "loop": True, "volume": 0.5,
                                           "pitchVariation": 0.06, "mixerGroup": "SFX",
                                           "playOnActivate": True}}]}
    movement = [
        {"type": "Engine.Physics.CharacterController", "fields": {"platformMask": GROUND_MASK}},
        {"type": "Engine.Nav.DestinationSetter"},
        {"type": "Engine.Nav.PathAgent", "fields": {"speed": 2.5, "repathSeconds": 0.75, "endReachedDistance": 0.3}},
        {"type": "TavrelGames.Aerowisp.Character.Enemy.AlienFlyEnemy", "fields": {
            "yOffset": -0.7, "HoverAudioObject": {"object": 6}}},
    ]
    body = {"bodyType": 1, "gravityScale": 0, "freezeRotation": True}
    drop = {"name": "Drop", "frameRate": 8, "loop": False, "frames": frames("Characters", "bomber_drop", 4),
            "events": [{"frame": 2, "operation": "DropBomb"}, {"frame": 3, "operation": "BombDropped"}]}
    controller = flier_controller("bomber", "hover", extra_states=[drop], extra_parameters=["drop"],
                                  extra_transitions=[{"from": "Fly", "to": "Drop", "conditions": [{"parameter": "drop"}]},
                                                     {"from": "Drop", "to": "Fly", "exitTime": 1}])
    return controller, flier_template("AlienFly", "Sprites/Characters#bomber_hover_0", [0.9, 0.6], body, movement,
                                      health=4, points=30, coins=3, colour=(200, 60, 90), extra_children=[hover])


def follower(name, prefix, component, speed_fields, colour):
    # Kinematic: it keeps the height it was spawned at, whatever bumps into it, and still
    # meets the level's walls (the ground turns the stupid fly back).
    body = {"bodyType": 1, "gravityScale": 0, "freezeRotation": True}
    movement = [{"type": component, "fields": {"body": {"object": 1, "component": "Engine.Physics.Rigidbody"},
                                               **speed_fields}}]
    return flier_controller(prefix, "fly"), flier_template(name, f"Sprites/Characters#{prefix}_fly_0", [0.6, 0.45],
                                                            body, movement, health=2, points=15, coins=1, colour=colour)


def main():
    write_asset("Animations", "Bomb", bomb_controller())
    write_asset("Prefabs", "Bomb", bomb_template())
    fliers = {
        "AlienFly": bomber(),
        "PlayerFollowFly": follower("PlayerFollowFly", "followfly", "TavrelGames.Aerowisp.Character.Enemy.PlayerFollow",
                                    {"xSpeed": 2, "randomizeXSpeedForEachClone": True, "minXSpeed": 1.5, "maxXSpeed": 2.5},
                                    FOLLOW_FLY),
        "StupidFly": follower("StupidFly", "stupidfly", "TavrelGames.Aerowisp.Character.Enemy.Alien.AlienFly.StupidFly",
                              {"xSpeed": 3.5}, STUPID_FLY),
    }
    for name, (controller, template) in fliers.items():
        write_asset("Animations", name, controller)
        write_asset("Prefabs", name, template)


if __name__ == "__main__":
    main()
