#include "engine/input/InputSources.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/EventPump.h"

namespace engine {

// ---- keyboard ----

KeyboardSource::KeyboardSource() {
  listener_ = EventPump::AddListener([this](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) held_.insert(e.key.keysym.scancode);
    if (e.type == SDL_KEYUP) held_.erase(e.key.keysym.scancode);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.clear();
  });
}

KeyboardSource::~KeyboardSource() { EventPump::RemoveListener(listener_); }

InputValues KeyboardSource::Read() const {
  auto down = [this](SDL_Scancode a, SDL_Scancode b) { return held_.count(a) || held_.count(b); };
  InputValues v;
  v.move.x = (down(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) ? 1.0f : 0.0f) - (down(SDL_SCANCODE_LEFT, SDL_SCANCODE_A) ? 1.0f : 0.0f);
  v.move.y = (down(SDL_SCANCODE_UP, SDL_SCANCODE_W) ? 1.0f : 0.0f) - (down(SDL_SCANCODE_DOWN, SDL_SCANCODE_S) ? 1.0f : 0.0f);
  v.fire = held_.count(SDL_SCANCODE_SPACE) > 0;
  // The phone's back key pauses too.
  v.pause = down(SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P) || held_.count(SDL_SCANCODE_AC_BACK) > 0;
  return v;
}

// ---- gamepad ----

GamepadSource::GamepadSource(float deadZone) : deadZone_(deadZone) {
  listener_ = EventPump::AddListener([this](const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED && !controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED && controller_ &&
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
    }
  });
}

GamepadSource::~GamepadSource() {
  EventPump::RemoveListener(listener_);
  if (controller_) SDL_GameControllerClose(controller_);
}

void GamepadSource::Update(float) {
  values_ = {};
  if (!controller_) return;
  auto axis = [this](SDL_GameControllerAxis a) {
    const float v = SDL_GameControllerGetAxis(controller_, a) / 32767.0f;
    return std::fabs(v) < deadZone_ ? 0.0f : Clamp(v, -1.0f, 1.0f);
  };
  values_.move = {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};  // SDL's y points down
  values_.fire = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) ||
                 SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000;
  values_.pause = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_START);
}

// ---- touch ----

TouchSource::TouchSource(float stickRadius) : stickRadius_(stickRadius) {
  listener_ = EventPump::AddListener([this](const SDL_Event& e) {
    if (e.type == SDL_FINGERDOWN) {
      fingers_.push_back({static_cast<long long>(e.tfinger.fingerId), e.tfinger.x < 0.5f, e.tfinger.x, e.tfinger.y,
                          e.tfinger.x, e.tfinger.y});
    } else if (e.type == SDL_FINGERMOTION) {
      for (auto& f : fingers_)
        if (f.id == static_cast<long long>(e.tfinger.fingerId)) f.x = e.tfinger.x, f.y = e.tfinger.y;
    } else if (e.type == SDL_FINGERUP) {
      std::erase_if(fingers_, [&](const Finger& f) { return f.id == static_cast<long long>(e.tfinger.fingerId); });
    }
  });
}

TouchSource::~TouchSource() { EventPump::RemoveListener(listener_); }

InputValues TouchSource::Read() const {
  InputValues v;
  for (const auto& f : fingers_) {
    if (!f.stick) {
      v.fire = true;
      continue;
    }
    // Normalised x is a fraction of the width; the stick radius is of the height (landscape, ~16:9).
    Vec2 d{(f.x - f.originX) * (16.0f / 9.0f) / stickRadius_, -(f.y - f.originY) / stickRadius_};
    if (d.Length() > 1) d = d.Normalized();
    v.move = d;
  }
  return v;
}

// ---- scripted ----

void ScriptedSource::Play(std::vector<Step> steps) {
  steps_ = std::move(steps);
  step_ = 0;
  elapsed_ = 0;
  playing_ = !steps_.empty();
  started_ = false;
  scripted_ = {};
}

void ScriptedSource::Update(float unscaledSeconds) {
  if (!playing_) return;
  // The first update shows the first step; later ones advance the clock.
  if (started_) elapsed_ += unscaledSeconds;
  started_ = true;
  while (step_ < steps_.size() && elapsed_ >= steps_[step_].seconds - 1e-6f) {
    elapsed_ -= steps_[step_].seconds;
    ++step_;
  }
  if (step_ >= steps_.size()) {
    playing_ = false;
    scripted_ = {};
    manual_ = {};
    return;
  }
  scripted_ = {steps_[step_].move, steps_[step_].fire, steps_[step_].pause};
}

}  // namespace engine
