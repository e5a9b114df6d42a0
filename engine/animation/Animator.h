#pragma once
// Plays an animation controller on its object: shows the current state's frame on
// the object's SpriteRenderer (or, without one, its UiImage), shows, hides and turns the children the state names,
// fires the state's frame events (operations by name on the object's components, via
// GameObject::CallOperation) and follows the transitions. Advanced by the animation
// module after the frame's timed work, on scaled time times `speed` times the state's speed.
// A trigger stays set until a transition that uses it is taken (which consumes it)
// or ResetTrigger clears it. Each activation starts again from the default state.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/animation/AnimatorController.h"
#include "engine/data/Assets.h"
#include "engine/scene/Component.h"

namespace engine {

class TypeBuilder;

class Animator : public Component {
 public:
  static constexpr const char* TypeName = "Animator";
  static void Reflect(TypeBuilder& t);
  ~Animator() override;

  AssetRef<AnimatorController> controller;
  float speed = 1;  // playback speed, 1 is normal

  void SetController(std::shared_ptr<AnimatorController> c);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  bool IsTriggerSet(const std::string& name) const { return GetBool(name); }

  // Jumps to a state by name from its start; false (and logged) for an unknown name.
  bool Play(const std::string& stateName);
  const std::string& currentStateName() const;
  int currentFrame() const { return frame_; }
  // Passes through the state's frames (1 = the last frame has ended once).
  float normalizedTime() const;

  // One step of `scaledSeconds` (the animation module calls it every frame).
  void Advance(float scaledSeconds);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  void Enter(int state);
  void ShowFrame();
  void TurnChildren();
  void FireEvents(int frame);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void EnsureParameters();

  int state_ = -1;
  float time_ = 0;  // seconds in the state, after speeds
  int frame_ = 0;   // absolute frame count since entering (not wrapped)
  uint64_t entries_ = 0;  // states entered so far: an event that enters one ends the step
  std::unordered_map<std::string, float> values_;
  bool listed_ = false;
};

}  // namespace engine
