#!/usr/bin/env python3
"""Writes the four pick-up templates (assets/Prefabs/<Kind>.json) and their animation
controllers (assets/Animations/<Kind>.json), all built the same way:

  <Kind>             the pooled root, placed where a creature died
    Collectable      tagged <Kind>, layer "PickUp": circle trigger, sprite, animator,
                     sound source, DropableItem (and Coin on the coin)

The idle animation loops (the item speeds it up as its lifetime runs out); "collect"
plays the shared burst and ends by calling AnimationEnd. Pictures come from
make_effects.py, the sound from make_sounds.py.
Run: python3 tools/asset-gen/make_pickups.py
"""

import readability
from artlib import write_asset

COLLECT_FRAMES = [f"Sprites/Effects#pickup_collect_{i}" for i in range(4)] + ["Sprites/Effects#sparkle_none"]

# kind: (idle frames, idle frame rate, collect-effect start colour, colour over the effect's lifetime)
KINDS = {
    "CoinPickUp": ([f"Sprites/Effects#coin_{i}" for i in range(4)], 8,
                   [1, 0.85, 0.3, 1], [[1, 1, 1, 1], [1, 0.9, 0.4, 1], [1, 0.75, 0.2, 0]]),
    "HealthPickUp": ([f"Sprites/Effects#health_pickup_{i}" for i in range(4)], 6,
                     [1, 0.35, 0.4, 1], [[1, 1, 1, 1], [1, 0.5, 0.55, 1], [0.9, 0.1, 0.2, 0]]),
    "InvinciblePickUp": ([f"Sprites/Effects#invincible_pickup_{i}" for i in range(4)], 6,
                         [0.45, 0.75, 1, 1], [[1, 1, 1, 1], [0.6, 0.85, 1, 1], [0.2, 0.4, 1, 0]]),
    "ShootPickUp": ([f"Sprites/Effects#shoot_pickup_{i}" for i in range(4)], 6,
                    [1, 0.6, 0.2, 1], [[1, 1, 1, 1], [1, 0.8, 0.4, 1], [1, 0.4, 0.1, 0]]),
}


def controller(idle_frames, idle_rate):
    return {
        "parameters": [{"name": "collect", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "frameRate": idle_rate, "loop": True, "frames": idle_frames},
            {"name": "Collect", "frameRate": 16, "loop": False, "frames": COLLECT_FRAMES,
             "events": [{"frame": len(COLLECT_FRAMES) - 1, "operation": "AnimationEnd"}]},
        ],
        "transitions": [{"from": "Idle", "to": "Collect", "conditions": [{"parameter": "collect"}]}],
    }


def template(kind, idle_frames, start_color, gradient):
    root, item = 1, 2

    def on_item(component):
        return {"object": item, "component": component}

    components = [
        {"type": "Engine.Physics.CircleCollider", "fields": {"isTrigger": True, "radius": 0.4}},
        {"type": "SpriteRenderer", "fields": {"sprite": idle_frames[0], **readability.PICK_UP}},
        {"type": "Animator", "fields": {"controller": "Animations/" + kind}},
        {"type": "AudioSource", "fields": {"mixerGroup": "SFX", "pitchVariation": 0.05}},
        {"type": "TavrelGames.Aerowisp.Items.DropableItem", "fields": {
            "parentObject": {"object": root},
            "pickUpCollider": on_item("Engine.Physics.CircleCollider"),
            "audioSource": on_item("AudioSource"),
            "collectClip": "Audio/Collect",
            "animator": on_item("Animator"),
            "lifetimeModule": gradient,
            "startColor": start_color}},
    ]
    if kind == "CoinPickUp":
        components.append({"type": "TavrelGames.Aerowisp.Items.Coin",
                           "fields": {"spriteRenderer": on_item("SpriteRenderer")}})
    # The root stands where the creature stood, on the ground; the item floats above it.
    return {"objects": [{"id": root, "name": kind, "children": [
        {"id": item, "name": "Collectable", "tag": kind, "layer": "PickUp", "position": [0, 0.6, 0],
         "components": components}]}]}


def main():
    for kind, (idle_frames, idle_rate, start_color, gradient) in KINDS.items():
        write_asset("Animations", kind, controller(idle_frames, idle_rate))
        write_asset("Prefabs", kind, template(kind, idle_frames, start_color, gradient))


if __name__ == "__main__":
    main()
