#!/usr/bin/env python3
"""The modal information panel: its busy indicator (Sprites/BusyIndicator, eight
frames of a ring of dots whose bright dot goes round), the indicator's animation
controller (Animations/BusyIndicator) and the panel template (UI/Prefabs/InfoPanelUi).
The panel itself uses the shared pieces of Sprites/UI (make_ui_art.py).
Run: python3 tools/asset-gen/make_info_panel.py
"""
import math

from artlib import Sheet, mix, write_asset

FRAMES = 8
SIZE = 64
DIM = (120, 135, 180)
BRIGHT = (255, 215, 110)


def busy_frame(k):
    def shade(u, v):
        x, y = u + 0.5 - SIZE / 2, v + 0.5 - SIZE / 2
        for i in range(FRAMES):
            a = 2 * math.pi * i / FRAMES - math.pi / 2
            cx, cy = 22 * math.cos(a), 22 * math.sin(a)
            behind = (k - i) % FRAMES  # 0: the bright dot, then its fading trail
            radius = 6.5 if behind == 0 else 5.0
            if math.hypot(x - cx, y - cy) <= radius:
                return mix(BRIGHT, DIM, min(1.0, behind / 3)) + (255,)
        return None
    return shade


def busy_controller():
    return {"parameters": [], "defaultState": "Spin",
            "states": [{"name": "Spin", "frameRate": 12, "loop": True,
                        "frames": [f"Sprites/BusyIndicator#busy_{i}" for i in range(FRAMES)]}],
            "transitions": []}


def rect(position, size, anchor=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
            "anchoredPosition": list(position), "sizeDelta": list(size)}


FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def button(oid, name, x, key, text):
    return {"id": oid, "name": name,
            "components": [{"type": "UiButton", "fields": {**rect((x, -150), (280, 76)), "sprite": "Sprites/UI#button"}}],
            "children": [{"id": oid + 1, "name": "Label", "components": [
                {"type": "UiText", "fields": {**FULL, "text": text, "fontSize": 30, "alignment": 1}},
                {"type": "TavrelGames.Localization.LocalizedTMProText", "fields": {"key": key}}]}]}


def panel_template():
    handler = {"myCanvas": {"object": 1, "component": "DisplayLayer"},
               "confirmationButton": {"object": 20, "component": "UiButton"},
               "denyButton": {"object": 22, "component": "UiButton"},
               "infoHeaderText": {"object": 11, "component": "UiText"},
               "infoMainText": {"object": 12, "component": "UiText"},
               "loadingAnimation": {"object": 13}}
    return {"objects": [{
        "id": 1, "name": "InfoPanelUi",
        "components": [{"type": "DisplayLayer", "enabled": False, "fields": {"sortOrder": 250}},
                       {"type": "UiRect", "fields": FULL},
                       {"type": "TavrelGames.UI.InfoCanvasHandler", "fields": handler}],
        "children": [
            # Covers the screen so nothing behind the modal panel takes a touch.
            {"id": 2, "name": "Shade", "components": [
                {"type": "UiImage", "fields": {**FULL, "sprite": "Sprites/UI#white", "color": [0.02, 0.03, 0.08, 0.65],
                                               "raycastTarget": True}}]},
            {"id": 10, "name": "Panel", "components": [
                {"type": "UiImage", "fields": {**rect((0, 0), (800, 460)), "sprite": "Sprites/UI#panel",
                                               "raycastTarget": True}}],
             "children": [
                 {"id": 11, "name": "Header", "components": [
                     {"type": "UiText", "fields": {**rect((0, 170), (740, 64)), "text": "", "fontSize": 40,
                                                   "alignment": 1, "color": "#ffd76e"}}]},
                 {"id": 12, "name": "Message", "components": [
                     {"type": "UiText", "fields": {**rect((0, 40), (720, 180)), "text": "", "fontSize": 28,
                                                   "alignment": 1, "wordWrap": True}}]},
                 {"id": 13, "name": "LoadingAnimation", "active": False, "components": [
                     {"type": "UiImage", "fields": {**rect((0, -72), (64, 64)), "sprite": "Sprites/BusyIndicator#busy_0"}},
                     {"type": "Animator", "fields": {"controller": "Animations/BusyIndicator"}}]},
                 button(20, "ConfirmButton", 170, "infoConfirmButton", "OK"),
                 button(22, "DenyButton", -170, "infoDenyButton", "Cancel"),
             ]},
        ]}]}


def main():
    sheet = Sheet("BusyIndicator", (SIZE + 2) * FRAMES, SIZE)
    for k in range(FRAMES):
        sheet.add(f"busy_{k}", SIZE, SIZE, busy_frame(k))
    sheet.save()
    write_asset("Animations", "BusyIndicator", busy_controller())
    write_asset("UI/Prefabs", "InfoPanelUi", panel_template())


if __name__ == "__main__":
    main()
