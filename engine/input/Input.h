#pragma once
// The input-mapping service: input players by index, each reading one or more
// sources. Actions: the axis pair "MoveHorizontal"/"MoveVertical" (one 2D value,
// each component in -1..1) and the buttons "Fire" and "Pause" (held this frame;
// a press let go again before the frame read it holds its button for that frame).
//
//   engine::Vec2 move = engine::Input::Player(0).GetAxisPair("MoveHorizontal", "MoveVertical");
//   bool firing = engine::Input::Player(0).GetButton("Fire");

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The kind of device the player used last; the game shows touch controls by it.
enum class InputKind { None, Keyboard, Gamepad, Touch };

// What one source reports for a frame.
struct InputValues {
  Vec2 move;           // -1..1 each
  bool fire = false;   // held
  bool pause = false;  // held
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Once per frame, before game code reads the player (unscaled seconds).
  virtual void Update(float /*unscaledSeconds*/) {}
  virtual InputValues Read() const = 0;
};

class InputPlayer {
 public:
  explicit InputPlayer(int index) : index_(index) {}
  int index() const { return index_; }

  // "MoveHorizontal"/"MoveVertical" in either order; other names read zero.
  Vec2 GetAxisPair(std::string_view horizontal, std::string_view vertical) const;
  float GetAxis(std::string_view action) const;
  // Held this frame ("Fire", "Pause"); other names read false.
  bool GetButton(std::string_view action) const;
  // Pressed this frame and not in the previous one.
  bool GetButtonDown(std::string_view action) const;

  // The first source of type S, or nullptr.
  template <class S>
  S* FindSource() const {
    for (const auto& source : sources_)
      if (auto* found = dynamic_cast<S*>(source.get())) return found;
    return nullptr;
  }

  // The source list; values of all sources combine (largest movement wins, a button is held by any).
  template <class S, class... Args>
  S& AddSource(Args&&... args) {
    auto source = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *source;
    sources_.push_back(std::move(source));
    return ref;
  }
  void ClearSources() { sources_.clear(); }
  // The player reads these values instead of its sources' (a replay). The sources
  // still update and read each frame, so whatever they do besides (a bot's random
  // draws) happens as it did when the values were recorded. Empty: the sources again.
  void OverrideValues(std::function<InputValues()> values) { override_ = std::move(values); }
  const std::vector<std::unique_ptr<InputSource>>& sources() const { return sources_; }

  // Reads the sources into this frame's values (the input module calls it each frame).
  void Update(float unscaledSeconds);
  const InputValues& values() const { return current_; }

 private:
  int index_;
  std::vector<std::unique_ptr<InputSource>> sources_;
  std::function<InputValues()> override_;
  InputValues current_;
  InputValues previous_;
};

namespace Input {
// The player of that index, made on first use (with no sources).
InputPlayer& Player(int index);
int PlayerCount();
// Forgets every player and the last used kind (a new run).
void Reset();
// A key, a gamepad or a finger, whichever the player used last (None before any).
InputKind LastUsedKind();
void SetLastUsedKind(InputKind kind);
// Updates every player's sources (the input module does this at the frame's start).
void UpdateAll(float unscaledSeconds);
// While a text field has the keyboard, a key pressed is text for it and no game
// input; only the close keys (Escape, the phone's back key) still count.
void SetTextEntryActive(bool active);
bool TextEntryActive();
}  // namespace Input

}  // namespace engine
