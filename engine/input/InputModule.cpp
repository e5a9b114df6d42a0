#include "engine/input/InputModule.h"

#include <SDL.h>

#include "engine/input/EventPump.h"
#include "engine/input/Input.h"
#include "engine/input/InputSources.h"
#include "engine/time/Time.h"

namespace engine {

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
