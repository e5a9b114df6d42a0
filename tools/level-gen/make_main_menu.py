#!/usr/bin/env python3
"""Writes assets/Scenes/MainMenu.json: the level pages with one button per level, their
pop-ups, the coin display, the statistics, the upgrade shop, the free-coins offer, the
settings (with their own name registration panel for the name change) and the registration
component through which the menu asks for an identity.
A button whose level scene is not in the scene list yet hides itself, so the menu may name
levels before they exist. docs/economy.md explains the prices. Run this script again after a
change; `--preview page2` or `--preview unlock` writes the scene MainMenuPreview instead, with
the second page or level 2's unlock pop-up open, for screenshots (not part of the game)."""

import sys

from uilib import BACKDROP, FULL, LIGHT, SOFT, SPRITE_UI, Ids, button, image, obj, ref, text, write_scene

ARENA, INTERVALL, NORMAL, ESCAPE = 0, 1, 2, 3

# The campaign as the menu offers it. `cost` is in coins; a level with conditions is unlocked by
# them alone (no coins). See docs/economy.md for how these follow from what a run earns.
LEVELS = [
    dict(level=1, mode=ARENA, unlocked=True, difficulty=1),
    dict(level=2, mode=ARENA, cost=400, difficulty=1),
    dict(level=3, mode=INTERVALL, cost=1000, difficulty=2),
    dict(level=4, mode=NORMAL, character_level=5, difficulty=2),
    dict(level=5, mode=ESCAPE, cost=2000, difficulty=3),
    dict(level=6, mode=INTERVALL, killed_enemies=800, difficulty=3),
    dict(level=7, mode=NORMAL, cost=4000, difficulty=4),
    dict(level=8, mode=ESCAPE, character_level=8, difficulty=5),
]
LEVELS_PER_PAGE = 4

SETTINGS_TEMPLATE = "UI/Prefabs/SettingsMenuUi"

LEVEL_BUTTON = "TavrelGames.Aerowisp.UI.LevelButton"
POPUPS = "TavrelGames.Aerowisp.UI.LevelButtonClickedMenu"
LOCKED_TINT = [0.55, 0.58, 0.7, 1]
GOLD = "#ffd860"


def stretch_rect():
    return {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}


def level_button(ids, entry, slot, popups):
    """One level: a picture that the locked and unlocked looks swap, the mode, the level number,
    the rank line, the record holder and the coin price. `slot` is (column 0 or 1, y): the button
    fills its half of the page, less the gap between the columns."""
    picture = image(ids, "Picture", SPRITE_UI + "panel", color=LOCKED_TINT, **FULL)
    header = text(ids, "Mode", "", font=24, color=GOLD, anchor=(0.5, 1), pivot=(0.5, 1), position=(0, -10),
                  size=(260, 32))
    number = text(ids, "Number", "Level %d" % entry["level"], font=36, anchor=(0.5, 1), pivot=(0.5, 1),
                  position=(0, -40), size=(260, 44))
    rank = text(ids, "Rank", "", font=24, color=LIGHT, anchor=(0.5, 0), pivot=(0.5, 0), position=(0, 36),
                size=(260, 30))
    record = text(ids, "Record", "", font=24, color=SOFT, anchor=(0.5, 0), pivot=(0.5, 0), position=(0, 8),
                  size=(260, 30))
    # A level behind conditions shows no coin: its price reads 0 until the goals are met.
    conditional = any(key in entry for key in ("character_level", "killed_enemies", "score"))
    coin = image(ids, "Coin Icon", SPRITE_UI + "coin_icon", anchor=(0.5, 0.5), position=(-46, -8), size=(32, 32),
                 active=not conditional)
    price = text(ids, "Price", "", font=28, color=GOLD, alignment=0, anchor=(0.5, 0.5), pivot=(0, 0.5),
                 position=(-24, -8), size=(130, 34))
    # Shown for a moment where the price was, when the level opens.
    unlocked = text(ids, "Unlocked", "Unlocked!", "levelUnlocked", font=32, color=GOLD, anchor=(0.5, 0.5),
                    position=(0, -8), size=(260, 40))
    unlocked["active"] = False
    fields = {"levelToLoad": entry["level"], "mode": entry["mode"], "isUnlocked": entry.get("unlocked", False),
              "levelDifficullty": entry["difficulty"], "unlockedImage": SPRITE_UI + "button",
              "lockedImage": SPRITE_UI + "panel", "unlockClip": "Audio/Unlock"}
    if "cost" in entry:
        fields["cost"] = entry["cost"]
    conditions = [("character_level", "unlockViaCharacterLevel", "characterLevelToUnlock"),
                  ("killed_enemies", "unlockViaKilledEnemies", "killedEnemiesAmountToUnlock"),
                  ("score", "unlockViaScore", "scoreToUnlock")]
    for key, flag, amount in conditions:
        if key in entry:
            fields.update({flag: True, amount: entry[key], "unlockViaCoin": False})
    b = obj(ids, "Level %d" % entry["level"], [
        {"type": "UiButton", "fields": {"anchorMin": [slot[0] * 0.5, 0.5], "anchorMax": [slot[0] * 0.5 + 0.5, 0.5],
                                        "pivot": [0.5, 0.5], "anchoredPosition": [slot[0] * 6 - 3, slot[1]],
                                        "sizeDelta": [-6, 190],
                                        "normalColor": [1, 1, 1, 0], "pressedColor": [0, 0, 0, 0.25],
                                        "disabledColor": [0, 0, 0, 0.3]}}],
        [picture, header, number, rank, record, coin, price, unlocked])
    fields.update({"myButton": ref(b, "UiButton"), "myImage": ref(picture, "UiImage"),
                   "worldRecordText": ref(record, "UiText"), "highscoreText": ref(rank, "UiText"),
                   "coinImage": ref(coin), "coinText": ref(price, "UiText"), "headerText": ref(header, "UiText"),
                   "unlockMoment": ref(unlocked),
                   "levelButtonClickedMenu": ref(popups, POPUPS)})
    b["components"].append({"type": LEVEL_BUTTON, "fields": fields})
    return b


def popup(ids, name, title_key, title, rows, height=360):
    """A closed pop-up: a dimmed backdrop that catches the pointer and a centred box."""
    box = image(ids, "Box", SPRITE_UI + "panel", size=(640, height), children=[
        text(ids, "Title", title, title_key, font=38, anchor=(0.5, 1), pivot=(0.5, 1), position=(0, -24),
             size=(600, 56))] + rows)
    return obj(ids, name, [stretch_rect()],
               [image(ids, "Backdrop", SPRITE_UI + "white", color=BACKDROP, raycast=True, **FULL), box],
               active=False)


def popups(ids):
    """The three pop-ups of the level buttons, on a layer above the menu."""
    root_id = ids()
    unlock = button(ids, "Unlock Button", "Unlock", "levelUnlockButton", position=(-140, -112), size=(260, 72))
    close_unlock = button(ids, "Close Button", "Close", "menuClose", position=(140, -112), size=(260, 72),
                          cancel=True)
    cost = text(ids, "Cost", "0", font=44, color=GOLD, alignment=0, pivot=(0, 0.5), position=(-10, 10),
                size=(240, 60))
    unlock_panel = popup(ids, "Unlock Panel", "levelUnlockHeader", "Unlock level", [
        image(ids, "Coin Icon", SPRITE_UI + "coin_icon", position=(-40, 10), size=(48, 48)), cost,
        unlock, close_unlock])

    play = button(ids, "Play Button", "Play", "levelPlayButton", position=(-140, -176), size=(260, 72))
    close_play = button(ids, "Close Button", "Close", "menuClose", position=(140, -176), size=(260, 72),
                        cancel=True)
    info = text(ids, "Mode Description", "", font=24, color=LIGHT, wrap=True, position=(0, 40), size=(560, 150))
    # Shown by the panel once the server says that the level's record can be watched.
    watch = button(ids, "Watch Record Button", "Watch the record", "levelWatchRecord", position=(0, -64),
                   size=(400, 64), font=26)
    watch["active"] = False
    watch_info = text(ids, "Watch Record Info", "", font=22, color=SOFT, position=(0, -114), size=(600, 30))
    play_panel = popup(ids, "Play Panel", "levelPlayButton", "Play", [info, watch, watch_info, play, close_play],
                       height=480)

    close_conditions = button(ids, "Close Button", "Close", "menuClose", position=(0, -130), size=(260, 72),
                              cancel=True)
    goals = text(ids, "Goals", "", font=26, color=GOLD, wrap=True, position=(0, -20), size=(560, 120))
    conditions_panel = popup(ids, "Conditions Panel", "levelConditionsHeader", "Still locked", [
        text(ids, "Hint", "Reach these goals to unlock the level:", "levelConditionsInfo", font=24, color=SOFT,
             anchor=(0.5, 1), pivot=(0.5, 1), position=(0, -80), size=(600, 64), wrap=True),
        goals, close_conditions], height=400)

    return {"id": root_id, "name": "Level Pop-ups", "components": [
        {"type": "DisplayLayer", "fields": {"sortOrder": 60}}, stretch_rect(),
        {"type": POPUPS, "fields": {
            "unlockLevelPanel": ref(unlock_panel), "unlockButton": ref(unlock, "UiButton"),
            "closeUnlockPanelButton": ref(close_unlock, "UiButton"), "costText": ref(cost, "UiText"),
            "playLevelPanel": ref(play_panel), "playButton": ref(play, "UiButton"),
            "closePlayLevelPanelButton": ref(close_play, "UiButton"), "infoText": ref(info, "UiText"),
            "unlockConditionalPanel": ref(conditions_panel),
            "closeUnlockConditionalPanelButton": ref(close_conditions, "UiButton"),
            "unlockInfoText": ref(goals, "UiText"), "watchRecordButton": ref(watch, "UiButton"),
            "watchRecordInfoText": ref(watch_info, "UiText")}}],
        "children": [unlock_panel, play_panel, conditions_panel]}, [unlock, play, watch], [close_unlock, close_play,
                                                                                            close_conditions]


def level_pages(ids, pop):
    """The level buttons, LEVELS_PER_PAGE to a page in a 2 x 2 grid, and the arrows between pages.
    They fill the width left of the statistics: 720 pixels on the design canvas, more on a wider
    screen, where the buttons grow."""
    pages = []
    slots = [(0, 102), (1, 102), (0, -102), (1, -102)]
    for first in range(0, len(LEVELS), LEVELS_PER_PAGE):
        chunk = LEVELS[first:first + LEVELS_PER_PAGE]
        pages.append(obj(ids, "Page %d" % (len(pages) + 1), [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5],
                                          "sizeDelta": [-148, 394]}}],
            [level_button(ids, entry, slots[i], pop) for i, entry in enumerate(chunk)], active=not pages))
    previous = button(ids, "Previous Page", "<", anchor=(0, 0.5), pivot=(0, 0.5), size=(66, 120), font=44)
    following = button(ids, "Next Page", ">", anchor=(1, 0.5), pivot=(1, 0.5), size=(66, 120), font=44)
    # From 36 pixels in from the left edge to 12 short of the statistics (480 wide, 32 from the right).
    root = obj(ids, "Level Pages", [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0, 0.5],
                                      "anchoredPosition": [36, -4], "sizeDelta": [-560, 394]}},
        {"type": "TavrelGames.Aerowisp.UI.LevelSelectMenu", "fields": {
            "levelPanels": [ref(p) for p in pages], "nextButton": ref(following, "UiButton"),
            "previousButton": ref(previous, "UiButton")}}], pages + [previous, following])
    return root, [previous, following]


def statistics(ids):
    rows = []
    fields = {}
    entries = [("statsCharacterLevel", "Character level", "characterLevelText"),
               ("statsTotalScore", "Total score", "totalScoreText"),
               ("statsKilledEnemies", "Creatures defeated", "totalKilledEnemiesText"),
               ("statsHealth", "Hit points", "healthAmnountText"),
               ("statsShield", "Shield time (s)", "shieldAmountText"),
               ("statsDamage", "Weapon damage", "weapondamageLevelText"),
               ("statsOverheat", "Time to overheat (s)", "overheatAmountText"),
               ("statsUnlimitedShooting", "Unlimited shooting (s)", "unlimitedShootingTimeText")]
    for row, (key, label, field) in enumerate(entries):
        y = -62 - row * 34
        rows.append(text(ids, label, label, key, font=24, color=SOFT, alignment=0, anchor=(0, 1), pivot=(0, 1),
                         position=(22, y), size=(346, 34)))
        value = text(ids, label + " Value", "0", font=24, alignment=2, anchor=(1, 1), pivot=(1, 1),
                     position=(-22, y), size=(90, 34))
        fields[field] = ref(value, "UiText")
        rows.append(value)
    panel = image(ids, "Statistics", SPRITE_UI + "panel", anchor=(1, 0.5), pivot=(1, 0.5), position=(-32, 0),
                  size=(480, 352), children=[
                      text(ids, "Title", "Statistics", "statsHeader", font=28, color=GOLD, anchor=(0.5, 1),
                           pivot=(0.5, 1), position=(0, -12), size=(440, 40))] + rows)
    panel["components"].append({"type": "TavrelGames.Aerowisp.UI.StatsUI", "fields": fields})
    return panel


def main(preview=None):
    ids = Ids()
    objects = [obj(ids, "Main Camera", [{"type": "Camera", "fields": {"orthographicSize": 11.25,
                                                                         "backgroundColor": "#0f1634"}}],
                   tag="MainCamera", position=[0, 0, -10])]

    pop, pop_buttons, pop_back_buttons = popups(ids)
    pages, page_buttons = level_pages(ids, pop)

    shop_id, coins_id, settings_id = ids(), ids(), ids()
    shop = button(ids, "Upgrades Button", "Upgrades", "mainMenuShop", targets=[shop_id], operations=["Open"],
                  anchor=(0, 0), pivot=(0, 0), position=(32, 32), size=(280, 72))
    badge = image(ids, "Badge", "Sprites/Shop#badge", anchor=(1, 1), position=(-6, -6), size=(32, 32), active=False)
    shop["children"].append(badge)
    free_coins = button(ids, "Free Coins Button", "Free coins", "mainMenuFreeCoins", anchor=(0, 0), pivot=(0, 0),
                        position=(328, 32), size=(300, 72))
    free_coins["children"].append(image(ids, "Coin Icon", SPRITE_UI + "coin_icon", anchor=(0, 0.5),
                                        position=(26, 0), size=(34, 34)))
    bottom_buttons = [shop, free_coins]
    bottom_buttons.append(button(ids, "Settings Button", "Settings", "mainMenuSettings", targets=[settings_id],
                                 operations=["Open"], anchor=(1, 0), pivot=(1, 0), position=(-32, 32),
                                 size=(480, 72)))

    # Always active, so that its requests run while the settings are closed.
    name_ui = obj(ids, "Identity Request", [
        {"type": "TavrelGames.API.UsernameRegistration.UsernameRegistration"},
        {"type": "TavrelGames.API.UsernameRegistration.UsernameRegistrationUI"}])
    stats = statistics(ids)
    canvas = obj(ids, "Main Menu Canvas", [
        {"type": "DisplayLayer", "fields": {"sortOrder": 5}}, stretch_rect()], [
        image(ids, "Background", SPRITE_UI + "white", color=[0.06, 0.09, 0.2, 1], **FULL),
        image(ids, "Logo", "Sprites/Logo#emblem", anchor=(0, 1), pivot=(0, 1), position=(32, -32), size=(80, 80)),
        text(ids, "Title", "Choose a level", "levelSelectHeader", font=50, color=GOLD, anchor=(0, 1),
             pivot=(0, 1), position=(130, -36), size=(640, 70), alignment=0),
        pages, stats] + bottom_buttons)
    free_coins["components"][0]["fields"].update({"clickTargets": [ref(canvas)], "clickOperations": ["GetFreeCoins"]})
    canvas["components"].append({"type": "MainMenu", "fields": {
        "characterImproveUI_V2": ref({"id": shop_id}, "TavrelGames.Aerowisp.UI.CharacterImproveUI_V2"),
        "usernameRegistrationUI": ref(name_ui, "TavrelGames.API.UsernameRegistration.UsernameRegistrationUI"),
        "AdButton": ref(free_coins, "UiButton"),
        "buttons": [ref(b, "UiButton") for b in bottom_buttons + page_buttons + pop_buttons],
        "backButtons": [ref(b, "UiButton") for b in pop_back_buttons]}})
    objects.append(canvas)
    objects.append(pop)
    objects.append(name_ui)

    # The button shop is the upgrade screen. The slider shop (its own scene, ShopPreview) is not offered
    # here: its first levels cost a coin or two, which would make the button shop and every goal built
    # on the character level meaningless (docs/economy.md).
    escape_closes = {"path": "Panel/CloseButton", "component": "UiButton", "fields": {"cancel": True}}
    objects.append({"id": shop_id, "template": "UI/Prefabs/CharacterImproveUi_V2", "overrides": [
        {"component": "TavrelGames.Aerowisp.UI.CharacterImproveUI_V2", "fields": {
            "charShopIndicator": ref(badge), "statsUI": ref(stats, "TavrelGames.Aerowisp.UI.StatsUI")}},
        escape_closes], "active": False})
    objects.append({"id": settings_id, "template": SETTINGS_TEMPLATE})
    objects.append({"id": coins_id, "template": "UI/Prefabs/CurrencyDisplay"})
    if preview:
        show_preview(objects, preview)
    write_scene("MainMenuPreview" if preview else "MainMenu", objects)


def show_preview(objects, what):
    """Opens, in the written data, what a player would open by clicking."""
    def named(o, name):
        if o.get("name") == name:
            return o
        for child in o.get("children", []):
            found = named(child, name)
            if found:
                return found
        return None

    def find(name):
        return next(f for f in (named(o, name) for o in objects) if f)

    if what == "page2":
        find("Page 1")["active"] = False
        find("Page 2").pop("active")
    elif what == "unlock":
        panel = find("Unlock Panel")
        panel.pop("active")
        named(panel, "Cost")["components"][0]["fields"]["text"] = str(LEVELS[1]["cost"])
    else:
        raise SystemExit("unknown preview " + what)


if __name__ == "__main__":
    main(sys.argv[2] if len(sys.argv) > 2 and sys.argv[1] == "--preview" else None)
