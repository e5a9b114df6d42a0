#!/usr/bin/env python3
"""The upgrade shops: their pieces (Sprites/Shop: slider track and knob, the purchase
badge and one icon per skill), the slider shop (UI/Prefabs/CharacterImproveUi), the
button shop (UI/Prefabs/CharacterImproveUi_V2), the coin display
(UI/Prefabs/CurrencyDisplay) and a preview scene for each shop (Scenes/ShopPreview,
Scenes/ShopPreviewV2). Panels and buttons are the shared pieces of Sprites/UI
(make_ui_art.py).
Run: python3 tools/asset-gen/make_shops.py
"""
import math

from artlib import Sheet, inside_ellipse, mix, rounded_box, write_asset

RIM = (230, 235, 250, 255)
GOLD = "#ffd76e"
PANEL = (1080, 560)


# --- pictures -------------------------------------------------------------------

def knob(u, v):
    d = math.hypot(u + 0.5 - 20, v + 0.5 - 20)
    if d > 19:
        return None
    if d > 16:
        return RIM
    return mix((255, 230, 140), (230, 160, 40), (v + 0.5) / 40) + (255,)


def badge(u, v):
    if not inside_ellipse(16, 16, 15.5, 15.5, u, v):
        return None
    if not inside_ellipse(16, 16, 13, 13, u, v):
        return (255, 255, 255)
    if 14 <= u <= 17 and (6 <= v <= 19 or 22 <= v <= 25):  # "!"
        return (255, 255, 255)
    return (225, 50, 60)


def heart(u, v):
    x, y = (u + 0.5 - 24) / 20, (24 - (v + 0.5)) / 20 + 0.15
    inside = (x * x + y * y - 0.55) ** 3 - x * x * y ** 3 <= 0
    return mix((255, 110, 110), (200, 30, 50), v / 47) if inside else None


def shield(u, v):
    x, y = u + 0.5 - 24, v + 0.5
    if y < 4 or y > 44:
        return None
    half = 18 if y < 22 else 18 * math.sqrt(max(0.0, 1 - ((y - 22) / 22) ** 2))
    if abs(x) > half:
        return None
    return (150, 220, 255) if abs(x) < half - 4 and 8 < y < 40 else (60, 130, 220)


def bullet(u, v):
    x, y = u + 0.5 - 24, v + 0.5
    if abs(x) > 9 or y < 4 or y > 44:
        return None
    if y < 16 and math.hypot(x, y - 16) > 9:
        return None
    if y > 36:
        return (170, 110, 40)
    return mix((255, 235, 150), (220, 170, 60), (x + 9) / 18)


def snowflake(u, v):
    x, y = u + 0.5 - 24, v + 0.5 - 24
    r = math.hypot(x, y)
    if r > 21:
        return None
    a = math.atan2(y, x) % (math.pi / 3)
    near_arm = min(a, math.pi / 3 - a) * r < 2.6
    branch = 9 < r < 17 and abs(min(a, math.pi / 3 - a) * r - (r - 9) * 0.6) < 2.0
    return (200, 240, 255) if near_arm or branch or r < 4 else None


def draw_sheet():
    s = Sheet("Shop", 640, 448)
    s.add("slider_track", 440, 14, rounded_box(440, 14, 6, (20, 22, 40, 235), RIM, 2), outline=False)
    s.add("slider_knob", 40, 40, knob)
    s.add("badge", 32, 32, badge)
    s.add("icon_health", 48, 48, heart)
    s.add("icon_invincibility", 48, 48, shield)
    s.add("icon_damage", 48, 48, bullet)
    s.add("icon_overheat", 48, 48, snowflake)
    s.save()


# --- widgets --------------------------------------------------------------------

FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def rect(position, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(position), "sizeDelta": list(size)}


def ref(oid, component=None):
    return {"object": oid, "component": component} if component else {"object": oid}


def text(oid, name, position, size, value, font_size=28, alignment=1, color=None, key=None, wrap=False):
    fields = {**rect(position, size), "text": value, "fontSize": font_size, "alignment": alignment}
    if color:
        fields["color"] = color
    if wrap:
        fields["wordWrap"] = True
    components = [{"type": "UiText", "fields": fields}]
    if key:
        components.append({"type": "TavrelGames.Localization.LocalizedTMProText", "fields": {"key": key}})
    return {"id": oid, "name": name, "components": components}


def image(oid, name, position, size, sprite, color=None):
    fields = {**rect(position, size), "sprite": sprite}
    if color:
        fields["color"] = color
    return {"id": oid, "name": name, "components": [{"type": "UiImage", "fields": fields}]}


def price_button(oid, name, position, size):
    """A buy button showing the price with a coin (object oid + 2 holds the price text;
    the coin is its child, so that hiding the price hides the coin too)."""
    w, h = size
    price = text(oid + 2, "Price", (18, 0), (w - 70, h - 8), "0", 30)
    price["children"] = [image(oid + 1, "Coin", (-w / 2 + 16, 0), (30, 30), "Sprites/UI#coin_icon")]
    return {"id": oid, "name": name,
            "components": [{"type": "UiButton", "fields": {**rect(position, size), "sprite": "Sprites/UI#button"}}],
            "children": [price]}


def close_button(oid):
    return {"id": oid, "name": "CloseButton",
            # The pause key (Escape, a gamepad's start button) closes the shop too.
            "components": [{"type": "UiButton", "fields": {**rect((410, 238), (180, 72)),
                                                           "sprite": "Sprites/UI#button", "shortcut": "Pause"}}],
            "children": [text(oid + 1, "Label", (0, 0), (170, 64), "Close", 28, key="menuClose")]}


SKILLS = [  # (field prefix, name key, icon, explanation key)
    ("health", "shopHealth", "icon_health", "charImproveHealth"),
    ("invincibility", "shopInvincibility", "icon_invincibility", "charImproveInvincibility"),
    ("damage", "shopDamage", "icon_damage", "charImproveDamage"),
    ("overheat", "shopOverheat", "icon_overheat", "charImproveOverheat"),
]
ROW_Y = [140, 50, -40, -130]
BUTTON_ROW_Y = [130, 25, -80, -185]  # more room: each row explains its skill


def shop_root(name, component, fields, rows, extra=()):
    return {"objects": [{
        "id": 1, "name": name,
        "components": [{"type": "DisplayLayer", "fields": {"sortOrder": 120}},
                       {"type": "UiRect", "fields": FULL},
                       {"type": component, "fields": {"myPanel": ref(1), **fields}}],
        "children": [
            # Covers the menu behind the shop, so a touch there does not reach it.
            {"id": 2, "name": "Shade", "components": [
                {"type": "UiImage", "fields": {**FULL, "sprite": "Sprites/UI#white", "color": [0.02, 0.03, 0.08, 0.7],
                                               "raycastTarget": True}}]},
            {"id": 10, "name": "Panel", "components": [
                {"type": "UiImage", "fields": {**rect((0, -52), PANEL), "sprite": "Sprites/UI#panel",
                                               "raycastTarget": True}}],
             "children": [text(11, "Header", (0, 245), (600, 64), "Upgrades", 44, color=GOLD, key="shopHeader"),
                          close_button(12), *rows, *extra]},
        ]}]}


def skill_label(oid, name_key, icon, y):
    return [image(oid, "Icon", (-470, y), (48, 48), f"Sprites/Shop#{icon}"),
            text(oid + 1, "Name", (-330, y + 12), (200, 40), name_key, 30, alignment=0, key=name_key)]


def slider_shop():
    fields, rows = {"closeButton": ref(12, "UiButton")}, []
    for i, (skill, name_key, icon, _) in enumerate(SKILLS):
        base, y = 100 + 20 * i, ROW_Y[i]
        button_field = "overehatButtonText" if skill == "overheat" else f"{skill}ButtonText"
        title = skill[0].upper() + skill[1:]
        fields[f"buy{title}ImprovementsButton"] = ref(base + 10, "UiButton")
        fields[button_field] = ref(base + 12, "UiText")
        fields[f"{skill}Slider"] = ref(base + 5, "UiSlider")
        rows.append({"id": base, "name": f"{title}Row", "components": [{"type": "UiRect", "fields": FULL}],
                     "children": [*skill_label(base + 1, name_key, icon, y),
                                  {"id": base + 3, "name": "TargetLevel", "components": [
                                      {"type": "UiText", "fields": {**rect((-330, y - 20), (200, 30)), "text": "",
                                                                    "fontSize": 24, "alignment": 0, "color": GOLD}},
                                      {"type": "TavrelGames.Aerowisp.UI.SliderLevelText",
                                       "fields": {"slider": ref(base + 5, "UiSlider")}}]},
                                  {"id": base + 5, "name": "Slider", "components": [
                                      {"type": "UiSlider", "fields": {
                                          **rect((20, y), (440, 44)), "minValue": 2, "maxValue": 100,
                                          "wholeNumbers": True, "trackSprite": "Sprites/Shop#slider_track",
                                          "handleSprite": "Sprites/Shop#slider_knob",
                                          "fillColor": [1.0, 0.78, 0.3, 1]}}]},
                                  price_button(base + 10, "BuyButton", (380, y), (220, 72))]})
    fields["improveInfoText"] = ref(30, "UiText")
    info = text(30, "Info", (0, -220), (960, 80), "", 26, wrap=True, color="#c8d2f0")
    return shop_root("CharacterImproveUi", "TavrelGames.Aerowisp.UI.CharacterImproveUI", fields, rows, [info])


def button_shop():
    fields, rows = {"closeButton": ref(12, "UiButton")}, []
    for i, (skill, name_key, icon, explanation_key) in enumerate(SKILLS):
        base, y = 100 + 20 * i, BUTTON_ROW_Y[i]
        cost_field = "overehatButtonCostText" if skill == "overheat" else f"{skill}ButtonCostText"
        title = skill[0].upper() + skill[1:]
        fields[f"buy{title}ImprovementsButton"] = ref(base + 10, "UiButton")
        fields[cost_field] = ref(base + 12, "UiText")
        fields[f"{skill}ProgressInfo"] = ref(base + 5, "UiText")
        rows.append({"id": base, "name": f"{title}Row", "components": [{"type": "UiRect", "fields": FULL}],
                     "children": [*skill_label(base + 1, name_key, icon, y),
                                  text(base + 3, "Explanation", (-140, y - 40), (580, 60), "", 24, alignment=0,
                                       color="#c8d2f0", key=explanation_key, wrap=True),
                                  text(base + 5, "Progress", (210, y), (110, 50), "0 / 0", 30, color=GOLD),
                                  price_button(base + 10, "BuyButton", (380, y), (220, 72))]})
    return shop_root("CharacterImproveUi_V2", "TavrelGames.Aerowisp.UI.CharacterImproveUI_V2", fields, rows)


def currency_display():
    top_right = rect((-32, -32), (240, 60), anchor=(1, 1), pivot=(1, 1))
    return {"objects": [{
        "id": 1, "name": "CurrencyDisplay",
        "components": [{"type": "DisplayLayer", "fields": {"sortOrder": 130}},
                       {"type": "UiRect", "fields": FULL},
                       {"type": "TavrelGames.Aerowisp.UI.CurrencyDisplay", "fields": {"amountText": ref(4, "UiText")}}],
        "children": [{"id": 2, "name": "Bar", "components": [
            {"type": "UiImage", "fields": {**top_right, "sprite": "Sprites/UI#panel"}}],
            "children": [image(3, "Coin", (-88, 0), (36, 36), "Sprites/UI#coin_icon"),
                         text(4, "Amount", (20, 0), (170, 56), "0", 32, alignment=2, color=GOLD)]}]}]}


def preview_scene(shop_template, shop_type):
    """The shop open over a stand-in menu: a background, the coin display and an
    upgrade button whose badge the shop shows while something can be bought."""
    return {"objects": [
        {"id": 1, "name": "Menu", "components": [
            {"type": "DisplayLayer", "fields": {"sortOrder": 100}},
            {"type": "UiRect", "fields": FULL}],
         "children": [
             {"id": 2, "name": "Background", "components": [
                 {"type": "UiImage", "fields": {**FULL, "sprite": "Sprites/UI#white", "color": [0.16, 0.22, 0.38, 1]}}]},
             {"id": 3, "name": "ShopButton", "components": [
                 {"type": "UiButton", "fields": {**rect((172, -68), (280, 72), anchor=(0, 1)),
                                                 "sprite": "Sprites/UI#button",
                                                 "clickTargets": [ref(10)], "clickOperations": ["Open"]}}],
              "children": [text(4, "Label", (0, 0), (260, 60), "Upgrades", 28, key="mainMenuShop"),
                           {"id": 5, "name": "Badge", "active": False, "components": [
                               {"type": "UiImage", "fields": {**rect((136, 28), (32, 32)),
                                                              "sprite": "Sprites/Shop#badge"}}]}]}]},
        {"id": 10, "template": shop_template, "overrides": [
            {"component": shop_type, "fields": {"charShopIndicator": ref(5)}}]},
        {"id": 20, "template": "UI/Prefabs/CurrencyDisplay"},
    ]}


def main():
    draw_sheet()
    write_asset("UI/Prefabs", "CharacterImproveUi", slider_shop())
    write_asset("UI/Prefabs", "CharacterImproveUi_V2", button_shop())
    write_asset("UI/Prefabs", "CurrencyDisplay", currency_display())
    write_asset("Scenes", "ShopPreview", preview_scene("UI/Prefabs/CharacterImproveUi", "TavrelGames.Aerowisp.UI.CharacterImproveUI"))
    write_asset("Scenes", "ShopPreviewV2", preview_scene("UI/Prefabs/CharacterImproveUi_V2",
                                                   "TavrelGames.Aerowisp.UI.CharacterImproveUI_V2"))


if __name__ == "__main__":
    main()
