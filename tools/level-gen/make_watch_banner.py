#!/usr/bin/env python3
"""Writes assets/UI/Prefabs/WatchBannerUi.json: the strip at the top of a watched record (the
record holder and score, how to go back, a back button that Escape / B click too) over an
invisible layer that takes every pointer press meant for the level below. Run this script again
after a change."""

from uilib import BACKDROP, FULL, GOLD, SOFT, SPRITE_UI, Ids, button, image, obj, ref, text, write_prefab

STRIP_HEIGHT = 76


def banner(ids):
    root_id = ids()
    catcher = image(ids, "Input Catcher", SPRITE_UI + "white", color=[0, 0, 0, 0], raycast=True, **FULL)
    record = text(ids, "Record", "Record:", font=30, color=GOLD, alignment=0, anchor=(0, 0.5), pivot=(0, 0.5),
                  position=(28, 0), size=(760, 44))
    hint = text(ids, "Back Hint", "Esc: back", "watchBackHint", font=22, color=SOFT, alignment=2,
                anchor=(1, 0.5), pivot=(1, 0.5), position=(-236, 0), size=(220, 36))
    back = button(ids, "Back Button", "Back", "menuBack", anchor=(1, 0.5), pivot=(1, 0.5), position=(-16, 0),
                  size=(200, 60), font=26, cancel=True)
    strip = image(ids, "Strip", SPRITE_UI + "white", color=BACKDROP, stretch=((0, 1), (1, 1)), pivot=(0.5, 1),
                  size=(0, STRIP_HEIGHT), children=[record, hint, back])
    return {"id": root_id, "name": "Watch Banner", "components": [
        {"type": "DisplayLayer", "fields": {"sortOrder": 190}},
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "TavrelGames.Aerowisp.Watch.WatchBanner", "fields": {
            "recordText": ref(record, "UiText"), "backButton": ref(back, "UiButton")}}],
        "children": [catcher, strip]}


if __name__ == "__main__":
    write_prefab("WatchBannerUi", banner(Ids()))
