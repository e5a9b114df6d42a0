/*
 * Turns keyboard, controller, finger and scripted input into the values a player reads. The device
 * sources collect events through pump listeners that capture `this`, so their destructors
 * unregister them. The order within a frame matters: events come first, then Update moves the new
 * taps into the latch, then Read adds them to what is held. The scripted source has no listener
 * and advances by the seconds passed to Update.
 */
#include "engine/input/InputSources.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/EventPump.h"

namespace engine {
namespace {
bool IsFireKey(int code) { return code == SDL_SCANCODE_SPACE; }
// The phone's back key pauses too.
bool IsPauseKey(int code) { return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_P || code == SDL_SCANCODE_AC_BACK; }
bool IsCloseKey(int code) { return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK; }
constexpr int kTriggerPressed = 16000;  // of 32767

// The first connected game controller other than `gone` (which SDL may still list while it
// reports the removal), or nothing.
SDL_GameController* OpenAnotherController(SDL_JoystickID gone) {
  // A controller that fails to open is passed over and the next one is tried.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i) && SDL_JoystickGetDeviceInstanceID(i) != gone)
      if (SDL_GameController* controller = SDL_GameControllerOpen(i)) return controller;
  return nullptr;
}
}  // namespace

// ---- keyboard ----

KeyboardSource::KeyboardSource() {
  listener_ = EventPump::AddListener([this](const SDL_Event& e) {
    // Key releases still get through, so a key held before the text field opened does not stay
    // stuck in held_.
    if (e.type == SDL_KEYDOWN && Input::TextEntryActive() && !IsCloseKey(e.key.keysym.scancode)) return;
    // Auto-repeat is no new tap; otherwise a long hold would keep latching the button.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (IsFireKey(e.key.keysym.scancode)) taps_.Press(&InputValues::fire);
      if (IsPauseKey(e.key.keysym.scancode)) taps_.Press(&InputValues::pause);
    }
    if (e.type == SDL_KEYDOWN) held_.insert(e.key.keysym.scancode);
    if (e.type == SDL_KEYUP) held_.erase(e.key.keysym.scancode);
    // A key let go while another window has the focus may never be reported here, so nothing is
    // kept as held.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.clear();
  });
}

KeyboardSource::~KeyboardSource() { EventPump::RemoveListener(listener_); }

InputValues KeyboardSource::Read() const {
  auto down = [this](SDL_Scancode a, SDL_Scancode b) { return held_.count(a) || held_.count(b); };
  InputValues v;
  // Opposite keys cancel: right and left together give 1 - 1 = 0.
  v.move.x = (down(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) ? 1.0f : 0.0f) - (down(SDL_SCANCODE_LEFT, SDL_SCANCODE_A) ? 1.0f : 0.0f);
  v.move.y = (down(SDL_SCANCODE_UP, SDL_SCANCODE_W) ? 1.0f : 0.0f) - (down(SDL_SCANCODE_DOWN, SDL_SCANCODE_S) ? 1.0f : 0.0f);
  v.fire = std::any_of(held_.begin(), held_.end(), IsFireKey);
  v.pause = std::any_of(held_.begin(), held_.end(), IsPauseKey);
  return taps_.Over(v);
}

// ---- gamepad ----

GamepadSource::GamepadSource(float deadZone) : deadZone_(deadZone) {
  listener_ = EventPump::AddListener([this](const SDL_Event& e) {
    // Here `which` is a device index, while in the removal event below it is an instance id. A
    // further controller is ignored while one is open.
    if (e.type == SDL_CONTROLLERDEVICEADDED && !controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED && controller_ &&
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
      SDL_GameControllerClose(controller_);
      controller_ = OpenAnotherController(e.cdevice.which);
      // The new controller's trigger starts as released, so its first pull counts as a press.
      triggerPulled_ = false;
    }
    if (!controller_) return;
    const SDL_JoystickID ours = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.which == ours) {
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) taps_.Press(&InputValues::fire);
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) taps_.Press(&InputValues::pause);
    }
    if (e.type == SDL_CONTROLLERAXISMOTION && e.caxis.which == ours && e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
      const bool pulled = e.caxis.value > kTriggerPressed;
      // A pull sends many motion events, and just the crossing counts: 15000, 17000, 20000 latch
      // one press, at 17000.
      if (pulled && !triggerPulled_) taps_.Press(&InputValues::fire);
      triggerPulled_ = pulled;
    }
  });
}

GamepadSource::~GamepadSource() {
  EventPump::RemoveListener(listener_);
  if (controller_) SDL_GameControllerClose(controller_);
}

void GamepadSource::Update(float) {
  taps_.NextFrame();
  // Taps are taken before the controller check, so a press made just before unplugging still
  // reaches this frame.
  values_ = taps_.Over({});
  if (!controller_) return;
  auto axis = [this](SDL_GameControllerAxis a) {
    const float v = SDL_GameControllerGetAxis(controller_, a) / 32767.0f;
    // Applied to each axis alone and without rescaling: with a dead zone of 0.2, 0.15 becomes 0
    // and 0.25 stays 0.25. The clamp catches -32768, which divides to slightly below -1.
    return std::fabs(v) < deadZone_ ? 0.0f : Clamp(v, -1.0f, 1.0f);
  };
  values_.move = {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};  // SDL's y points down
  values_.fire = values_.fire || SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) ||
                 SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerPressed;
  values_.pause = values_.pause || SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_START);
}

// ---- touch ----

TouchSource::TouchSource(float stickRadius, float deadZone) : stickRadius_(stickRadius), deadZone_(deadZone) {
  listener_ = EventPump::AddListener([this](const SDL_Event& e) {
    const auto id = static_cast<long long>(e.tfinger.fingerId);
    if (e.type == SDL_FINGERDOWN) {
      UpdateAspect(e.tfinger.windowID);
      // Tested before the tap is latched, so a claimed touch does not fire. Its id is never
      // stored, so its later motion and lift match nothing.
      if (claimed_ && claimed_({e.tfinger.x, e.tfinger.y})) return;
      if (e.tfinger.x >= 0.5f) taps_.Press(&InputValues::fire);
      // The half is decided at touch-down: a finger sliding from x 0.4 to 0.6 remains a stick
      // finger. Its start point is kept as the stick's centre.
      fingers_.push_back({id, e.tfinger.x < 0.5f, e.tfinger.x, e.tfinger.y, e.tfinger.x, e.tfinger.y});
    } else if (e.type == SDL_FINGERMOTION) {
      for (auto& f : fingers_)
        if (f.id == id) f.x = e.tfinger.x, f.y = e.tfinger.y;
    } else if (e.type == SDL_FINGERUP) {
      std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
    }
  });
}

TouchSource::~TouchSource() { EventPump::RemoveListener(listener_); }

void TouchSource::UpdateAspect(unsigned windowId) {
  int w = 0, h = 0;
  if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) SDL_GetWindowSize(window, &w, &h);
  // With no known window or a zero size, the previous aspect stays in use.
  if (w > 0 && h > 0) aspect_ = static_cast<float>(w) / h;
}

// The latest stick finger steers.
const TouchSource::Finger* TouchSource::StickFinger() const {
  // New fingers are appended, so the search runs backwards. When the newest stick finger lifts, an
  // older one takes over with its own centre.
  for (auto f = fingers_.rbegin(); f != fingers_.rend(); ++f)
    if (f->stick) return &*f;
  return nullptr;
}

// With aspect 2 and radius 0.1, a finger moving from x 0.20 to 0.23 gives 0.03 * 2 / 0.1 = 0.6.
TouchSource::Stick TouchSource::stick() const {
  const Finger* f = StickFinger();
  if (!f) return {};
  // Normalised x is a fraction of the width; the radius is of the height.
  Vec2 knob{(f->x - f->originX) * aspect_ / stickRadius_, -(f->y - f->originY) / stickRadius_};
  // Past full deflection the direction is kept and the length becomes 1: {3, 4} turns into {0.6,
  // 0.8}.
  if (knob.Length() > 1) knob = knob.Normalized();
  return {true, {f->originX, f->originY}, knob};
}

InputValues TouchSource::Read() const {
  InputValues v;
  v.fire = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.stick; });
  const Stick s = stick();
  if (s.knob.Length() >= deadZone_) v.move = s.knob;
  return taps_.Over(v);
}

// ---- scripted ----

void ScriptedSource::Play(std::vector<Step> steps) {
  steps_ = std::move(steps);
  step_ = 0;
  elapsed_ = 0;
  // An empty list does not play, so Read keeps returning the manual values.
  playing_ = !steps_.empty();
  started_ = false;
  scripted_ = {};
}

void ScriptedSource::Update(float unscaledSeconds) {
  if (!playing_) return;
  // The first update shows the first step; later ones advance the clock.
  if (started_) elapsed_ += unscaledSeconds;
  started_ = true;
  // Leftover time carries over: with steps of 0.1 and 0.2 s and updates of 0.15 s, the second
  // update enters step two with 0.05 s used. The small tolerance keeps rounding from holding a
  // step one frame too long. Steps of zero seconds are skipped.
  while (step_ < steps_.size() && elapsed_ >= steps_[step_].seconds - 1e-6f) {
    elapsed_ -= steps_[step_].seconds;
    ++step_;
  }
  if (step_ >= steps_.size()) {
    playing_ = false;
    scripted_ = {};
    // Read falls back to manual_ once playing ends, so values set earlier must be cleared for the
    // end to read as zero.
    manual_ = {};
    return;
  }
  scripted_ = {steps_[step_].move, steps_[step_].fire, steps_[step_].pause};
}

}  // namespace engine
