#pragma once
// A player with a keyboard only: key presses go through the engine's event pump,
// and the focus is walked with the arrows to find every button and text field it
// can reach and the way to each.

#include <SDL.h>

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/input/EventPump.h"
#include "engine/scene/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiModule.h"

namespace aw_test {

class KeyboardPlayer {
 public:
  static constexpr std::array<SDL_Keycode, 4> kArrows{SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};

  explicit KeyboardPlayer(engine::Engine& engine) : engine_(engine) {}

  // Down and up within one frame each, as a quick tap.
  void Press(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = ScancodeOf(key);
    engine::EventPump::Deliver(e);
    engine_.StepFrames(1);
    e.type = SDL_KEYUP;
    engine::EventPump::Deliver(e);
    engine_.StepFrames(1);
  }

  // Text as the system's text input hands it to a field being typed into.
  void Type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    engine::EventPump::Deliver(e);
    engine_.StepFrames(1);
  }

  // The button or text field the keyboard focus is on.
  engine::UiRect* focused() const { return engine::UiModule::Current()->focusedWidget(); }

  // Every button and text field a player sees and can use now: usable, uncovered at its centre.
  std::vector<engine::UiRect*> Usable() const {
    std::vector<engine::UiRect*> found;
    const auto uncovered = [](engine::UiRect& widget) {
      const engine::CanvasRect r = widget.Rect();
      return engine::UiModule::Current()->HitTest({r.x + r.w / 2, r.y + r.h / 2}) == &widget;
    };
    for (engine::UiButton* button : engine_.world().FindComponentsOfType<engine::UiButton>(false))
      if (button->interactable && button->focusable && button->isActiveAndEnabled() && uncovered(*button))
        found.push_back(button);
    for (engine::UiInputField* field : engine_.world().FindComponentsOfType<engine::UiInputField>(false))
      if (field->interactable && field->isActiveAndEnabled() && uncovered(*field)) found.push_back(field);
    return found;
  }

  // Arrows from the focused button (the first Down focuses one when none is) until no
  // known way leads to an arrow not yet tried; the answer holds where each arrow led.
  using FocusMap = std::map<engine::UiRect*, std::map<SDL_Keycode, engine::UiRect*>>;
  FocusMap Walk() {
    FocusMap map;
    if (!focused()) Press(SDLK_DOWN);
    if (!focused()) return map;
    map[focused()];
    for (;;) {
      engine::UiRect* here = focused();
      if (SDL_Keycode untried = Untried(map, here)) {
        Press(untried);
        map[here][untried] = focused();
        map[focused()];
        continue;
      }
      const std::vector<SDL_Keycode> way = WayTo(map, here, [&](engine::UiRect* b) { return Untried(map, b) != 0; });
      if (way.empty()) return map;
      for (SDL_Keycode key : way) Press(key);
    }
  }

  // Walks the arrows known from `map` to `target`; false when no known way leads there.
  bool GoTo(const FocusMap& map, engine::UiRect* target) {
    if (focused() == target) return true;
    const std::vector<SDL_Keycode> way = WayTo(map, focused(), [&](engine::UiRect* b) { return b == target; });
    for (SDL_Keycode key : way) Press(key);
    return focused() == target;
  }

 private:
  // SDL's own key map is empty until video starts, which a headless game never does.
  static SDL_Scancode ScancodeOf(SDL_Keycode key) {
    switch (key) {
      case SDLK_LEFT: return SDL_SCANCODE_LEFT;
      case SDLK_RIGHT: return SDL_SCANCODE_RIGHT;
      case SDLK_UP: return SDL_SCANCODE_UP;
      case SDLK_DOWN: return SDL_SCANCODE_DOWN;
      case SDLK_RETURN: return SDL_SCANCODE_RETURN;
      case SDLK_ESCAPE: return SDL_SCANCODE_ESCAPE;
      case SDLK_p: return SDL_SCANCODE_P;
      default: ADD_FAILURE() << "no scancode for key " << key; return SDL_SCANCODE_UNKNOWN;
    }
  }

  static SDL_Keycode Untried(const FocusMap& map, engine::UiRect* button) {
    const auto& tried = map.at(button);
    for (SDL_Keycode key : kArrows)
      if (!tried.contains(key)) return key;
    return 0;
  }

  // The shortest known way from `from` to a button that `wanted` accepts, or none.
  template <class Wanted>
  static std::vector<SDL_Keycode> WayTo(const FocusMap& map, engine::UiRect* from, Wanted wanted) {
    std::map<engine::UiRect*, std::pair<engine::UiRect*, SDL_Keycode>> cameFrom{{from, {nullptr, 0}}};
    std::deque<engine::UiRect*> open{from};
    while (!open.empty()) {
      engine::UiRect* at = open.front();
      open.pop_front();
      if (at != from && wanted(at)) {
        std::vector<SDL_Keycode> way;
        for (engine::UiRect* step = at; step != from; step = cameFrom[step].first)
          way.insert(way.begin(), cameFrom[step].second);
        return way;
      }
      if (auto edges = map.find(at); edges != map.end())
        for (const auto& [key, to] : edges->second)
          if (to && !cameFrom.contains(to)) cameFrom[to] = {at, key}, open.push_back(to);
    }
    return {};
  }

  engine::Engine& engine_;
};

}  // namespace aw_test
