#!/usr/bin/env python3
"""Writes assets/UI/Prefabs/WatchBannerUi.json: the banner at the top of a watched record (the
record holder and score, how to go back, a back button that Escape / B click too) over an
invisible layer that takes every pointer press meant for the level below. Run this script again
after a change."""

from uilib import BACKDROP, FULL, GOLD, SOFT, SPRITE_UI, Ids, button, image, ref, text, write_prefab


def banner(ids):
    """The record line sits under the level's score, the back button over its pause button (which
    the watch does not offer), so that the level's own display stays readable."""
    root_id = ids()
    catcher = image(ids, "Input Catcher", SPRITE_UI + "white", color=[0, 0, 0, 0], raycast=True, **FULL)
    record = text(ids, "Record", "Record:", font=26, color=GOLD, alignment=0, anchor=(0, 0.5), pivot=(0, 0.5),
                  position=(20, 0), size=(440, 40))
    hint = text(ids, "Back Hint", "Esc: back", "watchBackHint", font=22, color=SOFT, alignment=2,
                anchor=(1, 0.5), pivot=(1, 0.5), position=(-20, 0), size=(180, 36))
    line = image(ids, "Record Line", SPRITE_UI + "white", color=BACKDROP, anchor=(0.5, 1), pivot=(0.5, 1),
                 position=(0, -100), size=(680, 50), children=[record, hint])
    back = button(ids, "Back Button", "Back", "menuBack", anchor=(1, 1), pivot=(1, 1), position=(-14, -88),
                  size=(186, 78), font=26, cancel=True)
    return {"id": root_id, "name": "Watch Banner", "components": [
        {"type": "DisplayLayer", "fields": {"sortOrder": 190}},
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "TavrelGames.Aerowisp.Watch.WatchBanner", "fields": {
            "recordText": ref(record, "UiText"), "backButton": ref(back, "UiButton")}}],
        "children": [catcher, line, back]}


if __name__ == "__main__":
    write_prefab("WatchBannerUi", banner(Ids()))
