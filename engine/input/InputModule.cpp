#include "engine/input/InputModule.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "engine/input/EventPump.h"
#include "engine/input/Input.h"
#include "engine/input/InputSources.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
constexpr int kStickUsed = 16000;  // of 32767: a resting stick's drift is no use

// What kind of device an event shows the player using, if any.
std::optional<InputKind> KindOf(const SDL_Event& e) {
  switch (e.type) {
    // The phone's back key comes as a key; it says nothing about a keyboard.
    case SDL_KEYDOWN: return e.key.keysym.scancode == SDL_SCANCODE_AC_BACK ? std::nullopt : std::optional(InputKind::Keyboard);
    case SDL_CONTROLLERBUTTONDOWN: return InputKind::Gamepad;
    case SDL_CONTROLLERAXISMOTION:
      return std::abs(e.caxis.value) > kStickUsed ? std::optional(InputKind::Gamepad) : std::nullopt;
    case SDL_FINGERDOWN: return InputKind::Touch;
    default: return std::nullopt;
  }
}
}  // namespace

InputModule::InputModule(InputSettings settings) {
  Input::Reset();
  // Gamepads need SDL's controller subsystem; without a display it still works (no devices).
  if (settings.gamepad) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  InputPlayer& p0 = Input::Player(0);
  if (settings.keyboard) p0.AddSource<KeyboardSource>();
  if (settings.gamepad) p0.AddSource<GamepadSource>();
  if (settings.touch) p0.AddSource<TouchSource>();
  if (settings.scripted) scripted_ = &p0.AddSource<ScriptedSource>();
  listener_ = EventPump::AddListener([this](const SDL_Event& e) {
    if (e.type == SDL_QUIT) quitRequested_ = true;
    if (const auto kind = KindOf(e)) Input::SetLastUsedKind(*kind);
  });
}

InputModule::~InputModule() {
  EventPump::RemoveListener(listener_);
  Input::Reset();
}

void InputModule::BeginFrame() {
  EventPump::PollOnce();
  Input::UpdateAll(Time::UnscaledDeltaTime());
}

}  // namespace engine
