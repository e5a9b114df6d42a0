/*
 * Holds the input players and gives game code one merged snapshot of their sources per update.
 * UpdateAll has each player shift its current values to previous_, update and read its sources,
 * and store the result. The getters look at these snapshots and not at the devices, so their
 * answers stay the same until the next update.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <deque>

namespace engine {
namespace {
// A deque, because appending a player must not move those to which Player() has already handed out
// references.
std::deque<InputPlayer>& Players() {
  static std::deque<InputPlayer> players;
  return players;
}
InputKind& LastKind() {
  static InputKind kind = InputKind::None;
  return kind;
}
bool& TextEntry() {
  static bool active = false;
  return active;
}
bool IsHorizontal(std::string_view a) { return a == "MoveHorizontal"; }
bool IsVertical(std::string_view a) { return a == "MoveVertical"; }
bool Held(const InputValues& values, std::string_view button) {
  return (button == "Fire" && values.fire) || (button == "Pause" && values.pause);
}
}  // namespace

Vec2 InputPlayer::GetAxisPair(std::string_view horizontal, std::string_view vertical) const {
  return {GetAxis(horizontal), GetAxis(vertical)};
}

float InputPlayer::GetAxis(std::string_view action) const {
  if (IsHorizontal(action)) return current_.move.x;
  if (IsVertical(action)) return current_.move.y;
  return 0;
}

bool InputPlayer::GetButton(std::string_view action) const { return Held(current_, action); }

bool InputPlayer::GetButtonDown(std::string_view action) const {
  return Held(current_, action) && !Held(previous_, action);
}

void InputPlayer::Update(float unscaledSeconds) {
  previous_ = current_;
  InputValues combined;
  for (auto& source : sources_) {
    source->Update(unscaledSeconds);
    const InputValues v = source->Read();
    // The longer vector wins whole, with no mixing of axes: {0.8, 0} and {0, 0.5} give {0.8, 0}.
    // On a tie the earlier source stays.
    if (v.move.LengthSquared() > combined.move.LengthSquared()) combined.move = v.move;
    combined.fire = combined.fire || v.fire;
    combined.pause = combined.pause || v.pause;
  }
  combined.move.x = Clamp(combined.move.x, -1.0f, 1.0f);
  combined.move.y = Clamp(combined.move.y, -1.0f, 1.0f);
  // An override replaces movement and buttons together and is not clamped.
  current_ = override_ ? override_() : combined;
}

namespace Input {
InputPlayer& Player(int index) {
  // The index must not be negative; a high one also creates the players below it.
  auto& players = Players();
  while (static_cast<int>(players.size()) <= index) players.emplace_back(static_cast<int>(players.size()));
  return players[index];
}
int PlayerCount() { return static_cast<int>(Players().size()); }
void Reset() {
  Players().clear();
  LastKind() = InputKind::None;
  TextEntry() = false;
}
InputKind LastUsedKind() { return LastKind(); }
void SetLastUsedKind(InputKind kind) { LastKind() = kind; }
void UpdateAll(float unscaledSeconds) {
  for (auto& p : Players()) p.Update(unscaledSeconds);
}
void SetTextEntryActive(bool active) { TextEntry() = active; }
bool TextEntryActive() { return TextEntry(); }
}  // namespace Input

}  // namespace engine
