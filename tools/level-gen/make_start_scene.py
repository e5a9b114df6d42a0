#!/usr/bin/env python3
"""Writes assets/Scenes/Start.json, the start scene: the logo over the loading overlay, the
start-up controller, and the name registration and transfer-code panels with the buttons that
open them. Run this script again after a change."""

from uilib import FULL, SOFT, SPRITE_UI, Ids, button, image, input_field, obj, ref, text, write_scene

BACKDROP = [0.02, 0.04, 0.1, 0.75]
ERROR_RED = "#db2727"


def modal(ids, name, title_key, title, hint_key, hint, height, rows):
    """A dimmed full-screen backdrop (it catches the pointer) with a centred box of rows."""
    box = image(ids, "Box", SPRITE_UI + "panel", size=(640, height), children=[
        text(ids, "Title", title, title_key, font=38, anchor=(0.5, 1), pivot=(0.5, 1), position=(0, -24),
             size=(600, 56)),
        text(ids, "Hint", hint, hint_key, font=22, color=SOFT, anchor=(0.5, 1), pivot=(0.5, 1),
             position=(0, -80), size=(600, 60), wrap=True),
    ] + rows)
    return obj(ids, name, [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                          "sizeDelta": [0, 0]}}],
               [image(ids, "Backdrop", SPRITE_UI + "white", color=BACKDROP, raycast=True, **FULL), box],
               active=False)


def main():
    ids = Ids()
    objects = [obj(ids, "Main Camera", [{"type": "Camera", "fields": {"orthographicSize": 11.25,
                                                                         "backgroundColor": "#0f1634"}}],
                   tag="MainCamera", position=[0, 0, -10])]

    # Transfer code: the panel component and its uploader stay active, the box opens and closes.
    code_input = input_field(ids, "Code Input", "ABC-123", limit=32, position=(0, 14), size=(420, 56))
    code_info = text(ids, "Info Text", "", font=22, color=ERROR_RED, position=(0, -40), size=(600, 50), wrap=True)
    redeem = button(ids, "Redeem Button", "Restore", "redeemCodeSubmit", position=(-140, -110),
                    size=(240, 60))
    close_code = button(ids, "Close Button", "Close", "menuClose", position=(140, -110), size=(240, 60))
    code_panel = modal(ids, "Panel", "redeemCodeHeader", "Restore savegame", "redeemCodeInfo",
                       "Enter your transfer code to bring your savegame to this device.", 360, [code_input, code_info, redeem, close_code])
    code_ui = obj(ids, "Transfer Code", [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "TavrelGames.API.RawDataUploader", "fields": {"setting": "API/RedeemCodeUploaderSettings"}},
        {"type": "TavrelGames.API.RedeemCode.ReedemCodeUI", "fields": {
            "myPanel": ref(code_panel), "inputField": ref(code_input, "UiInputField"),
            "reedemCodeButton": ref(redeem, "UiButton"), "closePanelButton": ref(close_code, "UiButton"),
            "infoText": ref(code_info, "UiText")}}], [code_panel])

    # Name registration: checks as the player types; the submit button is for the handler to enable.
    name_input = input_field(ids, "Name Input", "Pilot", limit=24, position=(0, 40), size=(420, 56))
    name_info = text(ids, "Info Text", "", font=22, color=ERROR_RED, position=(0, -14), size=(600, 36))
    submit = button(ids, "Submit Button", "Confirm", "registrationSubmit", position=(-140, -76),
                    size=(240, 60))
    close_name = button(ids, "Close Button", "Close", "menuClose", position=(140, -76), size=(240, 60))
    privacy = button(ids, "Data Protection Button", "Privacy policy", "registrationDataProtection", position=(-145, -150),
                     size=(280, 48), font=18)
    terms = button(ids, "Terms Of Use Button", "Terms of use", "registrationTermsOfUse", position=(145, -150),
                   size=(280, 48), font=18)
    name_panel = modal(ids, "Panel", "registrationHeader", "Choose your name", "registrationInfo",
                       "Your name appears in the online highscore lists.", 400,
                       [name_input, name_info, submit, close_name, privacy, terms])
    name_ui = obj(ids, "Name Registration", [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "TavrelGames.API.UsernameRegistration.UsernameRegistration"},
        {"type": "TavrelGames.API.UsernameRegistration.UsernameRegistrationUI", "fields": {
            "myPanel": ref(name_panel), "nameInputField": ref(name_input, "UiInputField"),
            "nameInfoText": ref(name_info, "UiText"), "submitNameButton": ref(submit, "UiButton"),
            "dataProtectionButton": ref(privacy, "UiButton"), "termsOfUseButton": ref(terms, "UiButton")}}],
        [name_panel])
    # The close buttons hide the box through the panel components' own operations.
    close_name["components"][0]["fields"].update({"clickTargets": [ref(name_ui)], "clickOperations": ["Close"]})

    # Over the loading overlay (200), under the waiting-for-server overlay (210).
    canvas = obj(ids, "Start Canvas", [
        {"type": "DisplayLayer", "fields": {"sortOrder": 205}},
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], [
        image(ids, "Background", SPRITE_UI + "white", color=[0.06, 0.09, 0.2, 1], raycast=True, **FULL),
        image(ids, "Logo", "Sprites/Logo#emblem", position=(0, 96), size=(256, 256)),
        text(ids, "Title", "AEROWISP", font=72, color="#ffd860", position=(0, -84), size=(800, 90)),
        text(ids, "Welcome", "Welcome to Aerowisp!", "startUpWelcome", font=28, position=(0, -150), size=(800, 44)),
        button(ids, "Restore Savegame Button", "Restore savegame", "startUpRestoreSavegame",
               targets=[code_ui["id"]], operations=["Open"], anchor=(0.5, 0), pivot=(0.5, 0),
               position=(-200, 48), size=(370, 60), font=24),
        button(ids, "Choose Name Button", "Choose a name", "startUpChooseName",
               targets=[name_ui["id"]], operations=["Open"], anchor=(0.5, 0), pivot=(0.5, 0),
               position=(200, 48), size=(370, 60), font=24),
        code_ui, name_ui])
    objects.append(canvas)

    objects.append(obj(ids, "Start Up", [{"type": "TavrelGames.Aerowisp.StartUp", "fields": {
        "usernameRegistrationUI": ref(name_ui, "TavrelGames.API.UsernameRegistration.UsernameRegistrationUI"),
        "reedemCodeUI": ref(code_ui, "TavrelGames.API.RedeemCode.ReedemCodeUI")}}]))
    write_scene("Start", objects)


if __name__ == "__main__":
    main()
