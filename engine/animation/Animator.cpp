/*
 * Plays the states of a controller on one object, keeping a clock, a frame counter and a table of
 * parameter values. Activation, Play, SetController and a taken transition all go through Enter,
 * which restarts the clock, shows the first frame and fires its events. Advance then moves the
 * clock on, fires the events of the frames it passed, draws, and looks for a transition. Because
 * an event can enter another state in the middle of this, the entry counter tells the callers
 * further up the stack to stop.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace detail {
// The animators that AnimationModule walks each frame. A function-local static exists from its
// first use, whatever the order of static initialisation.
std::vector<Animator*>& Animators() {
  static std::vector<Animator*> list;
  return list;
}
}  // namespace detail

void Animator::Reflect(TypeBuilder& t) {
  t.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

// Takes the pointer off the shared list before it dangles. The call is qualified because virtual
// dispatch in a destructor does not reach a subclass.
Animator::~Animator() { Animator::OnDeactivate(); }

// Every activation starts from the default state: a pooled copy that died last
// time must not come back inside its death animation. Parameters keep their values.
void Animator::OnActivate() {
  // A second entry in the list would advance this animator twice per frame.
  if (!listed_) detail::Animators().push_back(this);
  listed_ = true;
  if (controller) Enter(controller->defaultState);
}

void Animator::OnDeactivate() {
  // Erasing an absent pointer does nothing, so deactivation, OnDestroy and the destructor may all
  // run this.
  std::erase(detail::Animators(), this);
  listed_ = false;
}

void Animator::OnDestroy() { Animator::OnDeactivate(); }

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  controller.path = c ? c->path : std::string();
  controller.asset = std::move(c);
  // Old values must go, since EnsureParameters never overwrites a name that is already present.
  values_.clear();
  // With -1 Advance does nothing; an inactive object stays so until OnActivate enters the default
  // state.
  state_ = -1;
  if (controller && gameObject().activeInHierarchy()) Enter(controller->defaultState);
}

void Animator::EnsureParameters() {
  if (!controller) return;
  // try_emplace fills in missing names only, so values set earlier survive every new state entry.
  for (const auto& p : controller->parameters) values_.try_emplace(p.name, p.defaultValue);
}

void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }
void Animator::SetBool(const std::string& name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }
void Animator::SetFloat(const std::string& name, float value) {
  EnsureParameters();
  // Without a controller there is nothing to check against, and any name is stored.
  if (controller && !controller->FindParameter(name)) {
    Log::Warning("Animator on \"" + gameObject().name() + "\": no parameter \"" + name + "\".");
    return;
  }
  values_[name] = value;
}
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0; }
float Animator::GetFloat(const std::string& name) const {
  if (auto it = values_.find(name); it != values_.end()) return it->second;
  // Reached when the values have not been filled in yet; a name unknown to the controller too
  // reads as 0, without a warning.
  if (controller)
    if (const auto* p = controller->FindParameter(name)) return p->defaultValue;
  return 0;
}

bool Animator::Play(const std::string& stateName) {
  const int s = controller ? controller->FindState(stateName) : -1;
  if (s < 0) {
    Log::Warning("Animator on \"" + gameObject().name() + "\": no state \"" + stateName + "\".");
    return false;
  }
  Enter(s);
  return true;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return controller && state_ >= 0 ? controller->states[state_].name : none;
}

float Animator::normalizedTime() const {
  if (!controller || state_ < 0) return 0;
  const auto& s = controller->states[state_];
  // A state without frames counts as one frame long, which also avoids dividing by zero. Example:
  // 0.75 s at 8 frames per second over 4 frames gives 1.5.
  const size_t n = std::max<size_t>(s.frames.size(), 1);
  return time_ * s.frameRate / n;
}

void Animator::Enter(int state) {
  // Counted even when the same state is entered again, which comparing state_ could not reveal.
  ++entries_;
  EnsureParameters();
  state_ = state;
  time_ = 0;
  frame_ = 0;
  const AnimatorState& entered = controller->states[state];
  const auto missing = [&](const std::string& child) {
    Log::Warning("Animator on \"" + gameObject().name() + "\": state \"" + entered.name + "\" names \"" + child +
                 "\", which is not a child of it.");
  };
  // Missing children are reported here, once per entry, because TurnChildren skips them silently
  // on every frame.
  for (const AnimationRotation& r : entered.rotations)
    if (!gameObject().FindChild(r.child)) missing(r.child);
  for (const AnimationShow& show : entered.shows) {
    if (GameObject* child = gameObject().FindChild(show.child))
      child->SetActive(show.active);
    else
      missing(show.child);
  }
  // Drawn before the events, since an event may enter another state whose picture must stay. Frame
  // 0 is fired here because Advance increments the counter before it fires.
  ShowFrame();
  FireEvents(0);
}

void Animator::ShowFrame() {
  // Comes before the check for empty frames, so a state with rotations alone still moves.
  TurnChildren();
  const auto& s = controller->states[state_];
  if (s.frames.empty()) return;
  const int n = static_cast<int>(s.frames.size());
  // With 4 frames and frame_ at 6, a loop shows frame 2 and a one-shot state holds frame 3.
  const int shown = s.loop ? frame_ % n : std::min(frame_, n - 1);
  if (auto* r = GetComponent<SpriteRenderer>())
    r->SetSprite(s.frames[shown]);
  else if (auto* image = GetComponent<UiImage>())
    image->SetSprite(s.frames[shown]);
}

void Animator::TurnChildren() {
  const auto& s = controller->states[state_];
  if (s.rotations.empty()) return;
  const float at = time_ * s.frameRate;  // frames into the state, with the fraction
  for (const AnimationRotation& r : s.rotations) {
    GameObject* child = gameObject().FindChild(r.child);
    if (!child) continue;
    const int n = static_cast<int>(r.degrees.size());
    // The angles have their own count, so they wrap or stop independently of the sprites. With
    // degrees 0, 15, 30 and at = 2.5, a loop blends halfway from 30 back to 0 and gives 15, while
    // a one-shot state stops at position 2 and gives 30.
    const float position = s.loop ? std::fmod(at, static_cast<float>(n)) : std::min(at, static_cast<float>(n - 1));
    const int i = static_cast<int>(position);
    const float next = s.loop ? r.degrees[(i + 1) % n] : r.degrees[std::min(i + 1, n - 1)];
    child->transform().SetLocalRotation(Lerp(r.degrees[i], next, position - static_cast<float>(i)));
  }
}

void Animator::FireEvents(int frame) {
  const auto& s = controller->states[state_];
  const int n = std::max<int>(static_cast<int>(s.frames.size()), 1);
  // Advance lets a one-shot state count to n, one past its last frame; wrapping that to 0 would
  // fire the first frame's events again.
  if (!s.loop && frame >= n) return;
  const int wrapped = frame % n;
  const uint64_t entry = entries_;
  for (const auto& e : s.events) {
    if (e.frame != wrapped) continue;
    gameObject().CallOperation(e.operation);
    if (entries_ != entry) return;  // an event entered a state (maybe this one again)
  }
}

// All conditions must hold, so an empty list passes and leaves the decision to the exit time.
// Equals compares only zero against non-zero, and Greater and Less are strict.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const float v = GetFloat(c.parameter);
    switch (c.kind) {
      case AnimatorCondition::Kind::Set: if (v == 0) return false; break;
      case AnimatorCondition::Kind::Equals: if ((v != 0) != (c.value != 0)) return false; break;
      case AnimatorCondition::Kind::Greater: if (!(v > c.value)) return false; break;
      case AnimatorCondition::Kind::Less: if (!(v < c.value)) return false; break;
    }
  }
  return true;
}

void Animator::Advance(float scaledSeconds) {
  if (!controller || state_ < 0) return;
  const auto& s = controller->states[state_];
  time_ += scaledSeconds * speed * s.speed;
  // Events of every frame reached in this step, in order (small epsilon: 0.1 s at 10 fps is frame 1).
  const int reached = static_cast<int>(std::floor(time_ * s.frameRate + 1e-4f));
  const int n = std::max<int>(static_cast<int>(s.frames.size()), 1);
  // Only the frame counter is capped for a one-shot state. The clock runs on, so an exit time
  // above 1 can still be reached.
  const int last = s.loop ? reached : std::min(reached, n);
  const uint64_t entry = entries_;
  // A long step catches up frame by frame: from frame 1 to 4 it fires 2, 3 and 4.
  while (frame_ < last && entries_ == entry) {
    ++frame_;
    FireEvents(frame_);
  }
  // Enter has already drawn the new state, and its transitions wait for the next step.
  if (entries_ != entry) return;
  ShowFrame();
  // The first transition whose conditions and exit time hold is taken; its triggers are consumed.
  for (const auto& t : controller->transitions) {
    if (t.from != -1 && t.from != state_) continue;
    // Without this, an any-state transition would re-enter its own target on each step while its
    // conditions hold. A transition that names the state as its source may still restart it.
    if (t.from == -1 && t.to == state_) continue;
    if (t.exitTime && normalizedTime() + 1e-4f < *t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    // Cleared before Enter, so a trigger set by the new state's first events is not wiped.
    for (const auto& c : t.conditions)
      if (const auto* p = controller->FindParameter(c.parameter); p && p->type == AnimatorParameterType::Trigger)
        values_[c.parameter] = 0;
    Enter(t.to);
    return;
  }
}

}  // namespace engine
