"""What keeps a crowded screen readable: where the templates' pictures sort (so that the
player is never hidden), the bars over creatures and the debris of deaths and explosions.

Default layer: world 0, pick-ups, creatures (each copy adds 0..7 of its own), then the
bars over creatures. Foreground: every shot, then the player above all of it; only the
HUD draws above the player.
"""
PICK_UP = {"orderInLayer": 20}
CREATURE = {"orderInLayer": 30}
CREATURE_BAR_BACKGROUND = {"orderInLayer": 40}
CREATURE_BAR = {"orderInLayer": 41}
SHOT = {"sortingLayer": "Foreground"}
PLAYER = {"sortingLayer": "Foreground", "orderInLayer": 50}
PLAYER_OVERLAY = {"sortingLayer": "Foreground", "orderInLayer": 51}

# Unhurt creatures show no bar; a hurt one a short, thin one (the bar 32 x 4 px at 1:1,
# its frame 34 x 6 px).
BAR_SCALE = [0.6, 0.75]
BAR_BACKGROUND_SCALE = [0.6, 0.83]


def creature_bars(top, background_id=3, bar_id=4):
    """The health bar over a creature's head and its frame, both hidden until it is hurt."""
    return [
        {"id": background_id, "name": "HealthBarBackground", "active": False,
         "position": [-0.53 * BAR_BACKGROUND_SCALE[0], top, 0], "scale": [*BAR_BACKGROUND_SCALE, 1], "components": [
             {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/UI#enemy_health_bar_background",
                                                   **CREATURE_BAR_BACKGROUND}}]},
        {"id": bar_id, "name": "HealthBar", "active": False, "position": [-0.5 * BAR_SCALE[0], top, 0],
         "scale": [*BAR_SCALE, 1], "components": [
             {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/UI#enemy_health_bar", **CREATURE_BAR}},
             {"type": "TavrelGames.Aerowisp.Character.TransformBar", "fields": {
                 "background": {"object": background_id}, "fullScale": BAR_SCALE, "hideWhenFull": True}}]},
    ]


def debris(colour, count=16, speed=(2.5, 6), size=0.2):
    """Chips thrown at a death or an explosion; its own random generator keeps the game's sequence."""
    return {"type": "ParticleBurst", "fields": {
        "sortingLayer": "Foreground", "orderInLayer": 1, "count": count, "lifetimeSeconds": 0.45,
        "minSpeed": speed[0], "maxSpeed": speed[1], "size": size, "gravity": 9,
        "startColor": [round(c / 255, 3) for c in colour] + [1], "gradient": [[1, 1, 1, 1], [1, 1, 1, 1], [0.5, 0.5, 0.5, 0]],
        "ownRandom": True}}
