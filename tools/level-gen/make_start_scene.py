#!/usr/bin/env python3
"""Writes assets/Scenes/Start.json, the start scene: the emblem and title logo over the loading overlay, the
start-up controller, and the name registration and transfer-code panels with the buttons that
open them. Run this script again after a change."""

from uilib import ERROR_RED, FULL, SPRITE_UI, Ids, button, image, input_field, modal, obj, ref, registration_panel, text, \
    write_scene

def main():
    ids = Ids()
    objects = [obj(ids, "Main Camera", [{"type": "Camera", "fields": {"orthographicSize": 11.25,
                                                                         "backgroundColor": "#0f1634"}}],
                   tag="MainCamera", position=[0, 0, -10])]

    # Transfer code: the panel component and its uploader stay active, the box opens and closes.
    code_input = input_field(ids, "Code Input", "ABC-123", limit=32, focus_when_shown=True, position=(0, 14),
                             size=(420, 56))
    code_info = text(ids, "Info Text", "", font=24, color=ERROR_RED, position=(0, -40), size=(600, 50), wrap=True)
    redeem = button(ids, "Redeem Button", "Restore", "redeemCodeSubmit", position=(-150, -116),
                    size=(280, 72))
    close_code = button(ids, "Close Button", "Close", "menuClose", position=(150, -116), size=(280, 72),
                        cancel=True)
    code_panel = modal(ids, "Panel", "redeemCodeHeader", "Restore savegame", "redeemCodeInfo",
                       "Enter your transfer code to bring your savegame to this device.", 400, [code_input, code_info, redeem, close_code])
    code_ui = obj(ids, "Transfer Code", [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "TavrelGames.API.RawDataUploader", "fields": {"setting": "API/RedeemCodeUploaderSettings"}},
        {"type": "TavrelGames.API.RedeemCode.ReedemCodeUI", "fields": {
            "myPanel": ref(code_panel), "inputField": ref(code_input, "UiInputField"),
            "reedemCodeButton": ref(redeem, "UiButton"), "closePanelButton": ref(close_code, "UiButton"),
            "infoText": ref(code_info, "UiText")}}], [code_panel])

    name_ui = registration_panel(ids)

    # Over the loading overlay (200), under the waiting-for-server overlay (210).
    canvas = obj(ids, "Start Canvas", [
        {"type": "DisplayLayer", "fields": {"sortOrder": 205}},
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], [
        image(ids, "Background", SPRITE_UI + "white", color=[0.06, 0.09, 0.2, 1], raycast=True, **FULL),
        image(ids, "Logo", "Sprites/Logo#emblem", position=(0, 130), size=(220, 220)),
        image(ids, "Title", "Sprites/Logo#title", position=(0, -60), size=(720, 140)),
        text(ids, "Welcome", "Welcome to Aerowisp!", "startUpWelcome", font=30, position=(0, -176), size=(800, 48)),
        button(ids, "Restore Savegame Button", "Restore savegame", "startUpRestoreSavegame",
               targets=[code_ui["id"]], operations=["Open"], anchor=(0.5, 0), pivot=(0.5, 0),
               position=(-220, 48), size=(420, 72), font=28),
        button(ids, "Choose Name Button", "Choose a name", "startUpChooseName",
               targets=[name_ui["id"]], operations=["Open"], anchor=(0.5, 0), pivot=(0.5, 0),
               position=(220, 48), size=(420, 72), font=28),
        code_ui, name_ui])
    objects.append(canvas)

    objects.append(obj(ids, "Start Up", [{"type": "TavrelGames.Aerowisp.StartUp", "fields": {
        "usernameRegistrationUI": ref(name_ui, "TavrelGames.API.UsernameRegistration.UsernameRegistrationUI"),
        "reedemCodeUI": ref(code_ui, "TavrelGames.API.RedeemCode.ReedemCodeUI")}}]))
    write_scene("Start", objects)


if __name__ == "__main__":
    main()
