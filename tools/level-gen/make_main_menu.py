#!/usr/bin/env python3
"""Writes assets/Scenes/MainMenu.json: a plain main menu with the coin balance, the player's
statistics and one button per level scene, until the full level selection replaces it.
Run this script again after a change."""

from uilib import FULL, SOFT, SPRITE_UI, Ids, button, image, obj, ref, text, write_scene

LEVELS = [1]  # the level scenes that exist


def main():
    ids = Ids()
    objects = [obj(ids, "Main Camera", [{"type": "Camera", "fields": {"orthographicSize": 11.25,
                                                                         "backgroundColor": "#0f1634"}}],
                   tag="MainCamera", position=[0, 0, -10])]
    coins = obj(ids, "Coin Balance", [
        {"type": "UiText", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                      "anchoredPosition": [-28, -24], "sizeDelta": [120, 48], "text": "0",
                                      "fontSize": 34, "alignment": 2, "color": "#ffe080"}},
        {"type": "TavrelGames.Aerowisp.UI.CoinBalanceText"}],
        [image(ids, "Coin Icon", SPRITE_UI + "coin_icon", anchor=(0, 0.5), pivot=(1, 0.5), position=(-8, 0),
               size=(40, 40))])

    level_buttons = []
    for index, level in enumerate(LEVELS):
        b = button(ids, "Level %d Button" % level, "Level %d" % level, size=(300, 72), font=30,
                   position=(0, 40 - index * 90))
        b["components"].append({"type": "TavrelGames.Aerowisp.UI.LevelSceneLink",
                                "fields": {"levelToLoad": level, "levelDifficullty": 1, "mode": 2}})
        b["components"][0]["fields"].update({"clickOperations": ["LoadLevel"], "clickTargets": [None]})
        level_buttons.append(b)

    stat_rows = []
    stats_fields = {}
    for row, (key, label, field) in enumerate([
            ("statsTotalScore", "Total score", "totalScoreText"),
            ("statsKilledEnemies", "Creatures defeated", "totalKilledEnemiesText"),
            ("statsCharacterLevel", "Character level", "characterLevelText")]):
        y = -60 - row * 40
        stat_rows.append(text(ids, label, label, key, font=22, color=SOFT, alignment=0, anchor=(0.5, 1),
                              pivot=(0, 1), position=(-220, y), size=(300, 36)))
        value = text(ids, label + " Value", "0", font=22, alignment=2, anchor=(0.5, 1), pivot=(1, 1),
                     position=(220, y), size=(140, 36))
        stats_fields[field] = ref(value, "UiText")
        stat_rows.append(value)
    stats = image(ids, "Statistics", SPRITE_UI + "panel", anchor=(0.5, 0), pivot=(0.5, 0), position=(0, 40),
                  size=(520, 200), children=[
                      text(ids, "Title", "Statistics", "statsHeader", font=28, anchor=(0.5, 1),
                           pivot=(0.5, 1), position=(0, -14), size=(480, 40))] + stat_rows)
    stats["components"].append({"type": "TavrelGames.Aerowisp.UI.StatsUI", "fields": stats_fields})

    objects.append(obj(ids, "Main Menu Canvas", [
        {"type": "DisplayLayer", "fields": {"sortOrder": 5}},
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], [
        image(ids, "Background", SPRITE_UI + "white", color=[0.06, 0.09, 0.2, 1], **FULL),
        image(ids, "Logo", "Sprites/Logo#emblem", anchor=(0, 1), pivot=(0, 1), position=(24, -16), size=(96, 96)),
        text(ids, "Title", "Choose a level", "levelSelectHeader", font=56, color="#ffd860", anchor=(0.5, 1),
             pivot=(0.5, 1), position=(0, -40), size=(800, 80)),
        coins] + level_buttons + [stats]))
    write_scene("MainMenu", objects)


if __name__ == "__main__":
    main()
