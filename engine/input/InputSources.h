#pragma once
// The sources an input player reads. Keyboard, gamepad and touch listen to the
// event pump; the scripted source is for tests, bots and replays.

#include <functional>
#include <set>
#include <vector>

#include "engine/input/Input.h"

struct _SDL_GameController;

namespace engine {

// Button presses between two frames. A tap let go before the next frame reads its
// source would be lost; the latch holds its button for that one frame.
class TapLatch {
 public:
  void Press(bool InputValues::*button) { pending_.*button = true; }
  // At the frame's start, after the frame's events.
  void NextFrame() {
    latched_ = pending_;
    pending_ = {};
  }
  // `held` with this frame's taps added.
  InputValues Over(InputValues held) const {
    held.fire = held.fire || latched_.fire;
    held.pause = held.pause || latched_.pause;
    return held;
  }

 private:
  InputValues pending_, latched_;
};

// Arrows and WASD move, Space fires, Escape, P and the back key pause; keys pressed
// while a text field has the keyboard are left out (Input::TextEntryActive).
class KeyboardSource : public InputSource {
 public:
  KeyboardSource();
  ~KeyboardSource() override;
  void Update(float) override { taps_.NextFrame(); }
  InputValues Read() const override;

 private:
  int listener_ = 0;
  std::set<int> held_;  // SDL scancodes
  TapLatch taps_;
};

// The first SDL game controller: left stick moves (dead zone), A or the right trigger fires.
// When it is unplugged the next connected one takes over.
class GamepadSource : public InputSource {
 public:
  explicit GamepadSource(float deadZone = 0.2f);
  ~GamepadSource() override;
  void Update(float unscaledSeconds) override;
  InputValues Read() const override { return values_; }

 private:
  float deadZone_;
  int listener_ = 0;
  _SDL_GameController* controller_ = nullptr;
  InputValues values_;
  TapLatch taps_;
  bool triggerPulled_ = false;  // as the last trigger event left it
};

// A virtual stick on the left half of the screen (where the finger first touched
// is the centre) and a fire button on the right half. The stick's offset is in
// units of its radius, clamped to 1; below the dead zone it gives no movement.
class TouchSource : public InputSource {
 public:
  // stickRadius: fraction of the screen height that gives full deflection;
  // deadZone: fraction of the radius that moves nothing.
  explicit TouchSource(float stickRadius = 0.12f, float deadZone = 0.1f);
  ~TouchSource() override;
  void Update(float) override { taps_.NextFrame(); }
  InputValues Read() const override;

  // A finger that lands where this says true (normalised 0..1 window coordinates)
  // belongs to someone else, a button say, and is ignored until it lifts.
  void SetClaimTest(std::function<bool(Vec2 normalised)> claimed) { claimed_ = std::move(claimed); }
  // Width / height of the screen, for fingers whose window SDL does not know (offscreen).
  void SetScreenAspect(float aspect) { aspect_ = aspect; }
  float stickRadius() const { return stickRadius_; }

  // The stick as a finger holds it: where it went down (normalised window
  // coordinates) and the knob's offset in radii (y up, length at most 1).
  struct Stick {
    bool held = false;
    Vec2 origin;
    Vec2 knob;
  };
  Stick stick() const;

 private:
  struct Finger {
    long long id;
    bool stick;
    float originX, originY, x, y;  // normalised 0..1 window coordinates
  };
  const Finger* StickFinger() const;
  void UpdateAspect(unsigned windowId);

  float stickRadius_;
  float deadZone_;
  float aspect_ = 16.0f / 9.0f;
  std::function<bool(Vec2)> claimed_;
  int listener_ = 0;
  std::vector<Finger> fingers_;
  TapLatch taps_;
};

// Values set by code, or a timeline of steps each held for a number of seconds.
class ScriptedSource : public InputSource {
 public:
  struct Step {
    float seconds = 0;  // how long this step holds
    Vec2 move;
    bool fire = false;
    bool pause = false;
  };
  void Set(Vec2 move, bool fire, bool pause = false) { manual_ = {move, fire, pause}; }
  // Plays the steps from the start; after the last one the values are zero.
  void Play(std::vector<Step> steps);
  bool playing() const { return playing_; }
  void Update(float unscaledSeconds) override;
  InputValues Read() const override { return playing_ ? scripted_ : manual_; }

 private:
  InputValues manual_;
  InputValues scripted_;
  std::vector<Step> steps_;
  size_t step_ = 0;
  float elapsed_ = 0;
  bool playing_ = false;
  bool started_ = false;
};

}  // namespace engine
