#pragma once
// What a player's hands do, as SDL events through the event pump, the way a real
// mouse and keyboard deliver them: a left click at a widget's centre, a key
// pressed and let go, and typed text (a key event and then its text, per character).

#include <SDL.h>

#include <string>

#include "engine/input/EventPump.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiRect.h"

namespace aw_test {

// Output pixels of a canvas point: the inverse of the render module's mapping.
inline engine::Vec2 CanvasToOutput(engine::Vec2 canvas) {
  const engine::RenderModule* render = engine::RenderModule::Current();
  if (!render) return canvas;
  const engine::Vec2 origin = render->OutputToCanvas({0, 0});
  const engine::Vec2 unit = render->OutputToCanvas({1, 1}) - origin;
  return {(canvas.x - origin.x) / unit.x, (canvas.y - origin.y) / unit.y};
}

inline void ClickAt(const engine::UiRect& widget) {
  const engine::CanvasRect r = widget.Rect();
  const engine::Vec2 at = CanvasToOutput({r.x + r.w / 2, r.y + r.h / 2});
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    engine::EventPump::Deliver(e);
  }
}

// SDL's key map needs a display; these are the keys the tests press.
inline SDL_Keycode KeycodeOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'a' + (code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
  switch (code) {
    case SDL_SCANCODE_0: return SDLK_0;
    case SDL_SCANCODE_SPACE: return SDLK_SPACE;
    case SDL_SCANCODE_MINUS: return SDLK_MINUS;
    case SDL_SCANCODE_ESCAPE: return SDLK_ESCAPE;
    case SDL_SCANCODE_RETURN: return SDLK_RETURN;
    case SDL_SCANCODE_BACKSPACE: return SDLK_BACKSPACE;
    default: return SDLK_UNKNOWN;
  }
}

inline void Key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = KeycodeOf(code);
  engine::EventPump::Deliver(e);
}

inline void PressKey(SDL_Scancode code) {
  Key(code, true);
  Key(code, false);
}

// The key of a letter, a digit, a blank or a dash; others come as text alone.
inline SDL_Scancode ScancodeOf(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A'));
  if (c >= '1' && c <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
  if (c == '0') return SDL_SCANCODE_0;
  if (c == ' ') return SDL_SCANCODE_SPACE;
  if (c == '-') return SDL_SCANCODE_MINUS;
  return SDL_SCANCODE_UNKNOWN;
}

// One ASCII character: its key goes down, its text arrives, the key comes up.
inline void TypeCharacter(char c) {
  const SDL_Scancode code = ScancodeOf(c);
  if (code != SDL_SCANCODE_UNKNOWN) Key(code, true);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.text[0] = c;
  engine::EventPump::Deliver(e);
  if (code != SDL_SCANCODE_UNKNOWN) Key(code, false);
}

}  // namespace aw_test
