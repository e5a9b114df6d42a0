#!/usr/bin/env python3
"""Writes the settings panel template assets/UI/Prefabs/SettingsMenuUi.json (sound switches,
tutorial, credits, promotion code, player id and name change) and a small scene
assets/Scenes/SettingsPreview.json that shows it open, for checks and screenshots.
The template's root is the panel: inactive, opened by a button that calls "Open" on it.
Run this script again after a change."""

from uilib import FULL, SOFT, SPRITE_UI, Ids, button, image, input_field, obj, ref, text, write_prefab, write_scene

ICONS = "Sprites/SettingsIcons#"
MIXER = "Audio/MasterMixer"
BACKDROP = [0.02, 0.04, 0.1, 0.8]
ERROR_RED = "#db2727"
GOLD = "#ffd860"
# Escape, the phone's back key and a pad's start close the page on top; a page over
# another covers its close button, so only the top one answers.
BACK_KEY = "Pause"
SNAPSHOTS = ("allOn", "allOff", "musicOffSfxOn", "musicOnSfxOff")

# What the project is built with, under which licence (the language files carry the same list).
CREDITS_LIBRARIES = "\n".join([
    "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer - zlib licence",
    "Box2D - MIT licence",
    "nlohmann/json - MIT licence",
    "libcurl - curl licence",
    "cpp-httplib - MIT licence",
    "SQLite - public domain",
    "DejaVu fonts - Bitstream Vera and DejaVu licence",
])


def sound_switch(ids, name, on_sprite, caption, key, x):
    """A round button with the switch's picture; the caption sits under it."""
    picture = image(ids, "Picture", on_sprite, size=(60, 60))
    switch = button(ids, name, "", size=(96, 96), position=(x, 150))
    switch["components"][0]["fields"]["sprite"] = SPRITE_UI + "button_round"
    switch["children"] = [picture]
    label = text(ids, name + " Label", caption, key, font=24, color=SOFT, position=(x, 84), size=(190, 32))
    return switch, picture, label


def credits_page(ids):
    close = button(ids, "Close Button", "Close", "menuClose", anchor=(0.5, 0), pivot=(0.5, 0), position=(0, 28),
                   size=(260, 72))
    close["components"][0]["fields"]["shortcut"] = BACK_KEY
    box = image(ids, "Box", SPRITE_UI + "panel", size=(860, 560), position=(0, -40), raycast=True, children=[
        text(ids, "Title", "Credits", "settingsCredits", font=40, color=GOLD, anchor=(0.5, 1), pivot=(0.5, 1),
             position=(0, -22), size=(800, 56)),
        text(ids, "Team", "Aerowisp is made by the Aerowisp team.", "creditsTeam", font=24, anchor=(0.5, 1),
             pivot=(0.5, 1), position=(0, -92), size=(780, 40), wrap=True),
        text(ids, "Built With", "Libraries used and their licences:", "creditsBuiltWith", font=24, color=SOFT,
             anchor=(0.5, 1), pivot=(0.5, 1), position=(0, -146), size=(780, 34)),
        text(ids, "Libraries", CREDITS_LIBRARIES, "creditsLibraries", font=24, anchor=(0.5, 1), pivot=(0.5, 1),
             position=(0, -186), size=(780, 250)),
        text(ids, "Thanks", "Thank you for playing!", "creditsThanks", font=24, color=GOLD, anchor=(0.5, 0),
             pivot=(0.5, 0), position=(0, 100), size=(780, 36)),
        close])
    page = obj(ids, "Credits", [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                               "sizeDelta": [0, 0]}}],
               [image(ids, "Backdrop", SPRITE_UI + "white", color=BACKDROP, raycast=True, **FULL), box],
               active=False)
    page["components"].append({"type": "TavrelGames.Aerowisp.UI.CreditsPanel", "fields": {
        "myPanel": ref(page), "closeButton": ref(close, "UiButton")}})
    return page


def settings_panel(ids):
    music, music_picture, music_label = sound_switch(ids, "Music Switch", ICONS + "music_on", "Music",
                                                     "settingsMusic", -340)
    sfx, sfx_picture, sfx_label = sound_switch(ids, "Sfx Switch", ICONS + "sfx_on", "Sound effects", "settingsSfx",
                                               -140)
    tutorial = button(ids, "Tutorial Button", "Play the tutorial", "settingsTutorial", position=(-240, -6),
                      size=(380, 72))
    credits = credits_page(ids)
    show_credits = button(ids, "Credits Button", "Credits", "settingsCredits", targets=[credits["id"]],
                          operations=["Open"], position=(-240, -96), size=(380, 72))

    x = 240
    code_label = text(ids, "Promo Code Label", "Promo code", "settingsPromoCode", font=24, color=SOFT, alignment=0,
                      position=(x, 180), size=(420, 32))
    code_input = input_field(ids, "Promo Code Input", "CODE", limit=32, position=(x - 80, 124), size=(260, 64))
    send_code = button(ids, "Send Code Button", "Redeem", "settingsSendCode", position=(x + 130, 124),
                       size=(160, 72), font=24)
    code_info = text(ids, "Promo Code Info", "", font=24, color=GOLD, position=(x, 66), size=(420, 32))
    player_id = text(ids, "Player Id", "", font=24, alignment=0, position=(x + 20, 22), size=(460, 32))

    name_label = text(ids, "Name Label", "User name", "settingsUsername", font=24, color=SOFT, alignment=0,
                      position=(x, -24), size=(420, 32))
    name_input = input_field(ids, "Name Input", "Pilot", limit=24, position=(x, -76), size=(420, 64))
    change_name = button(ids, "Change Name Button", "Change name", "settingsChangeName", position=(x, -156),
                         size=(420, 72))
    caption = change_name["children"][0]["components"][0]["fields"]
    caption.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-120, 0],
                    "anchoredPosition": [-50, 0]})
    cost = text(ids, "Cost", "0", font=24, color=GOLD, alignment=2, anchor=(1, 0.5), pivot=(1, 0.5),
                position=(-52, 0), size=(80, 40))
    change_name["children"] += [cost, image(ids, "Coin Icon", SPRITE_UI + "coin_icon", anchor=(1, 0.5),
                                            pivot=(1, 0.5), position=(-16, 0), size=(30, 30))]
    name_info = text(ids, "Name Info", "", font=24, color=ERROR_RED, position=(x, -214), size=(420, 32))

    close = button(ids, "Close Button", "Close", "menuClose", anchor=(0.5, 0), pivot=(0.5, 0), position=(-240, 24),
                   size=(380, 72))
    close["components"][0]["fields"]["shortcut"] = BACK_KEY
    box = image(ids, "Box", SPRITE_UI + "panel", size=(1000, 580), position=(0, -40), raycast=True, children=[
        text(ids, "Title", "Settings", "settingsHeader", font=44, color=GOLD, anchor=(0.5, 1), pivot=(0.5, 1),
             position=(0, -20), size=(900, 60)),
        music, music_label, sfx, sfx_label, tutorial, show_credits,
        code_label, code_input, send_code, code_info, player_id,
        name_label, name_input, change_name, name_info, close])

    root = obj(ids, "SettingsMenuUi", [], [image(ids, "Backdrop", SPRITE_UI + "white", color=BACKDROP,
                                                  raycast=True, **FULL), box, credits], active=False)
    menu = {
        "myPanel": ref(root), "closeButton": ref(close, "UiButton"),
        "toggleMusic": ref(music, "UiButton"), "toggleMusicButtonImage": ref(music_picture, "UiImage"),
        "musicOnSprite": ICONS + "music_on", "musicOffSprite": ICONS + "music_off",
        "toggleSFX": ref(sfx, "UiButton"), "toggleSfxButtonImage": ref(sfx_picture, "UiImage"),
        "sfxOnSprite": ICONS + "sfx_on", "sfxOffSprite": ICONS + "sfx_off",
        "showTutorialButton": ref(tutorial, "UiButton"), "showCreditsButton": ref(show_credits, "UiButton"),
        "sendCodeButton": ref(send_code, "UiButton"), "codeInputfield": ref(code_input, "UiInputField"),
        "codeSentInfoText": ref(code_info, "UiText"), "nameInputField": ref(name_input, "UiInputField"),
        "playerIdText": ref(player_id, "UiText"), "changeNameButtonCostText": ref(cost, "UiText")}
    menu.update({name: {"mixer": MIXER, "snapshot": name} for name in SNAPSHOTS})
    # Over the menus (5..100), under the loading (200) and waiting-for-server (210) overlays.
    # The registration panel comes first: its activation resets the controls, the menu's then
    # applies the player's own state.
    root["components"] = [
        {"type": "DisplayLayer", "fields": {"sortOrder": 120}},
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "TavrelGames.API.RawDataUploader"},
        {"type": "TavrelGames.API.UsernameRegistration.UsernameRegistration"},
        {"type": "TavrelGames.API.UsernameRegistration.UsernameRegistrationUI", "fields": {
            "nameInputField": ref(name_input, "UiInputField"), "nameInfoText": ref(name_info, "UiText"),
            "submitNameButton": ref(change_name, "UiButton")}},
        {"type": "TavrelGames.Aerowisp.UI.SettingsMenu", "fields": menu}]
    return root


def preview_scene(ids):
    """The panel open over a plain background, as the main menu shows it."""
    return [
        obj(ids, "Main Camera", [{"type": "Camera", "fields": {"orthographicSize": 11.25,
                                                                 "backgroundColor": "#0f1634"}}],
            tag="MainCamera", position=[0, 0, -10]),
        obj(ids, "Background Canvas", [
            {"type": "DisplayLayer", "fields": {"sortOrder": 5}},
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], [
            image(ids, "Background", SPRITE_UI + "white", color=[0.06, 0.09, 0.2, 1], **FULL)]),
        {"id": ids(), "template": "UI/Prefabs/SettingsMenuUi", "active": True}]


def main():
    write_prefab("SettingsMenuUi", settings_panel(Ids()))
    write_scene("SettingsPreview", preview_scene(Ids()))


if __name__ == "__main__":
    main()
