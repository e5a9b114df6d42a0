#pragma once
// Reads platform events once per frame and updates every input player.
//
//   engine.AddModule<engine::InputModule>(engine::InputSettings{});
// Player 0 gets keyboard, gamepad and touch sources unless told otherwise, and
// Input::LastUsedKind follows the keys, gamepad and fingers the player uses;
// tests and bots use `scripted` and reach the source through scriptedSource().

#include "engine/app/Engine.h"

namespace engine {

class ScriptedSource;

struct InputSettings {
  bool keyboard = true;
  bool gamepad = true;
  bool touch = true;
  bool scripted = true;  // a scripted source on player 0 as well (zero unless driven)
};

class InputModule : public EngineModule {
 public:
  explicit InputModule(InputSettings settings = {});
  ~InputModule() override;
  void BeginFrame() override;
  bool KeepRunning() const override { return !quitRequested_; }

  ScriptedSource* scriptedSource() const { return scripted_; }

 private:
  ScriptedSource* scripted_ = nullptr;
  int listener_ = 0;
  bool quitRequested_ = false;
};

}  // namespace engine
