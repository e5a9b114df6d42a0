#pragma once
// An animation controller asset (JSON, loaded by path without extension):
//
// {"parameters": [{"name": "Fire", "type": "trigger"}, {"name": "Moving", "type": "bool", "default": false},
//                 {"name": "Speed", "type": "float", "default": 0}],
//  "defaultState": "Idle",
//  "states": [{"name": "Idle", "frames": ["demo/atlas#hero_0", "demo/atlas#hero_1"], "frameRate": 8,
//              "loop": true, "speed": 1, "events": [{"frame": 1, "operation": "Step"}],
//              "rotations": [{"child": "Arm", "degrees": [0, 15, 30]}],
//              "shows": [{"child": "Spikes", "active": true}]}],
//  "transitions": [{"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "Fire"}]},
//                  {"from": "*", "to": "Dead", "conditions": [{"parameter": "Moving", "equals": false}]},
//                  {"from": "Shoot", "to": "Idle", "exitTime": 1}]}
// Conditions: a trigger or bool alone means "set"; "equals" for bools; "greater" or
// "less" for floats. "from": "*" is any state. exitTime is the state's normalised
// time (1 = one pass through its frames) that must be reached first.
// A rotation turns a child of the animated object through one angle per frame,
// eased linearly between frames; the angle it reached stays after the state.
// "shows" switches children of the animated object on or off as the state begins.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Sprite;

enum class AnimatorParameterType { Trigger, Bool, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0;  // bools: 0 or 1
};

struct AnimationEvent {
  int frame = 0;
  std::string operation;
};

struct AnimationRotation {
  std::string child;            // name of a direct child of the animated object
  std::vector<float> degrees;   // local rotation at each frame
};

struct AnimationShow {
  std::string child;  // name of a direct child of the animated object
  bool active = true;
};

struct AnimatorState {
  std::string name;
  std::vector<std::shared_ptr<Sprite>> frames;
  float frameRate = 10;  // frames per second at speed 1
  bool loop = true;
  float speed = 1;
  std::vector<AnimationEvent> events;
  std::vector<AnimationRotation> rotations;
  std::vector<AnimationShow> shows;
};

struct AnimatorCondition {
  std::string parameter;
  enum class Kind { Set, Equals, Greater, Less } kind = Kind::Set;
  float value = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index, -1 for any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
};

struct AnimatorController {
  std::string path;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindState(const std::string& name) const;
  const AnimatorParameter* FindParameter(const std::string& name) const;

  // Throws DataError naming the source and what was wrong.
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& source);
};

// Registers the controller loader with engine::Assets (and the sprite loaders it needs).
void RegisterAnimationAssetLoaders();

}  // namespace engine
