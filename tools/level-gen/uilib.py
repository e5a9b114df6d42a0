"""Builds the scene-data objects of interface widgets for the scene scripts beside it.

Every widget is one object dict; `rect` places it (anchors, pivot, position, size in canvas
pixels of the 1280 x 720 design canvas, y up). A text that differs by language carries a
LocalizedTMProText with its language-table key; `text` is only what shows before the table
answers."""

import json
import os

SPRITE_UI = "Sprites/UI#"
LIGHT = "#e6ebfa"
SOFT = "#c8d2ff"
GOLD = "#ffd860"


class Ids:
    def __init__(self):
        self.next = 1

    def __call__(self):
        self.next += 1
        return self.next - 1


def rect(anchor=(0.5, 0.5), position=(0, 0), size=(100, 100), pivot=None, stretch=None):
    """Fields of a UiRect: a fixed-size rect at one anchor, or `stretch` = (min, max) anchors."""
    a_min, a_max = stretch if stretch else (anchor, anchor)
    return {"anchorMin": list(a_min), "anchorMax": list(a_max),
            "pivot": list(pivot if pivot else (0.5, 0.5)),
            "anchoredPosition": list(position), "sizeDelta": list(size)}


FULL = {"stretch": ((0, 0), (1, 1)), "size": (0, 0)}


def localized(key):
    return {"type": "TavrelGames.Localization.LocalizedTMProText", "fields": {"key": key}}


def obj(ids, name, components, children=None, active=True, **extra):
    o = {"id": ids(), "name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    o.update(extra)
    return o


def text(ids, name, value, key=None, font=24, color=LIGHT, alignment=1, wrap=False, **place):
    fields = dict(rect(**place), text=value, fontSize=font, color=color, alignment=alignment)
    if wrap:
        fields["wordWrap"] = True
    components = [{"type": "UiText", "fields": fields}]
    if key:
        components.append(localized(key))
    return obj(ids, name, components)


def image(ids, name, sprite, color=None, raycast=False, children=None, active=True, **place):
    fields = dict(rect(**place), sprite=sprite)
    if color is not None:
        fields["color"] = color
    if raycast:
        fields["raycastTarget"] = True
    return obj(ids, name, [{"type": "UiImage", "fields": fields}], children, active)


def button(ids, name, caption, key=None, targets=(), operations=(), size=(260, 72), font=28, cancel=False,
           **place):
    """A button whose caption is a child text (so that it can be localised); `targets` are object
    ids whose `operations` it calls by name when clicked. A `cancel` button is what Escape / B
    clicks while it is the topmost one reachable. Its hover, pressed, focused and disabled looks are the
    theme sheet's sprites beside SPRITE_UI + "button"."""
    fields = dict(rect(size=size, **place), sprite=SPRITE_UI + "button")
    if cancel:
        fields["cancel"] = True
    if operations:
        fields["clickTargets"] = [{"object": t} for t in targets]
        fields["clickOperations"] = list(operations)
    # The caption keeps clear of the button's rim.
    caption_obj = text(ids, "Caption", caption, key, font=font, stretch=((0, 0), (1, 1)), size=(-24, 0))
    return obj(ids, name, [{"type": "UiButton", "fields": fields}], [caption_obj])


def input_field(ids, name, placeholder, limit=24, focus_when_shown=False, **place):
    """`focus_when_shown`: the field takes the keyboard each time its panel opens."""
    fields = dict(rect(**place), placeholder=placeholder, characterLimit=limit, fontSize=28,
                  sprite=SPRITE_UI + "panel_inset", backgroundColor=[1, 1, 1, 1], textColor=LIGHT)
    if focus_when_shown:
        fields["focusWhenShown"] = True
    return obj(ids, name, [{"type": "UiInputField", "fields": fields}])


def ref(o, component=None):
    r = {"object": o["id"]}
    if component:
        r["component"] = component
    return r


def write_scene(name, objects):
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "assets", "Scenes", name + ".json")
    with open(out, "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(out))


def write_prefab(name, root):
    """Writes the template assets/UI/Prefabs/<name>.json with `root` as its one root object."""
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "assets", "UI", "Prefabs", name + ".json")
    with open(out, "w") as f:
        json.dump({"objects": [root]}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(out))


BACKDROP = [0.02, 0.04, 0.1, 0.8]
ERROR_RED = "#db2727"


def modal(ids, name, title_key, title, hint_key, hint, height, rows):
    """A dimmed full-screen backdrop (it catches the pointer) with a centred box of rows."""
    box = image(ids, "Box", SPRITE_UI + "panel", size=(640, height), children=[
        text(ids, "Title", title, title_key, font=38, anchor=(0.5, 1), pivot=(0.5, 1), position=(0, -24),
             size=(600, 56)),
        text(ids, "Hint", hint, hint_key, font=24, color=SOFT, anchor=(0.5, 1), pivot=(0.5, 1),
             position=(0, -80), size=(600, 64), wrap=True),
    ] + rows)
    return obj(ids, name, [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                          "sizeDelta": [0, 0]}}],
               [image(ids, "Backdrop", SPRITE_UI + "white", color=BACKDROP, raycast=True, **FULL), box],
               active=False)


def registration_panel(ids):
    """The name registration panel, closed: it checks the name as the player types; the submit
    button is for the panel's action handler to enable."""
    name_input = input_field(ids, "Name Input", "Pilot", limit=24, focus_when_shown=True, position=(0, 40),
                             size=(420, 56))
    name_info = text(ids, "Info Text", "", font=24, color=ERROR_RED, position=(0, -14), size=(600, 36))
    submit = button(ids, "Submit Button", "Confirm", "registrationSubmit", position=(-140, -76),
                    size=(260, 72))
    close_name = button(ids, "Close Button", "Close", "menuClose", position=(140, -76), size=(260, 72), cancel=True)
    privacy = button(ids, "Data Protection Button", "Privacy policy", "registrationDataProtection", position=(-160, -160),
                     size=(300, 72), font=24)
    terms = button(ids, "Terms Of Use Button", "Terms of use", "registrationTermsOfUse", position=(160, -160),
                   size=(300, 72), font=24)
    name_panel = modal(ids, "Panel", "registrationHeader", "Choose your name", "registrationInfo",
                       "Your name appears in the online highscore lists.", 440,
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
    return name_ui
