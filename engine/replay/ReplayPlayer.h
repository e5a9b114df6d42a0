#pragma once
// Plays a replay: player 0 reads the recorded input and nothing else, and the
// world's checksum is compared with the recorded one wherever the replay has one.
// The run stops after the replay's last frame, or at the first frame whose state
// differs (an older build, other data), with a message that names the frame.
// Add it last, so its checksum comes where the recorder's did. Frames count from
// 1, the first frame after it was added, as the recorder's do.

#include <optional>
#include <string>

#include "engine/app/Engine.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

class ReplayPlayer : public EngineModule {
 public:
  // Input player 0 reads the replay from now on.
  explicit ReplayPlayer(Replay replay);
  ~ReplayPlayer() override;
  void EndFrame() override;
  bool KeepRunning() const override { return !mismatch_ && !finished_; }

  const Replay& replay() const { return replay_; }
  // Every frame played and every checksum matched.
  bool finished() const { return finished_; }
  // Why the replay stopped early.
  const std::optional<std::string>& mismatch() const { return mismatch_; }
  uint64_t finalChecksum() const { return finalChecksum_; }
  // The frames played so far.
  uint64_t frame() const { return framesEnded_; }

 private:
  Replay replay_;
  uint64_t framesEnded_ = 0;
  size_t nextChecksum_ = 0;
  uint64_t finalChecksum_ = 0;
  bool finished_ = false;
  std::optional<std::string> mismatch_;
};

}  // namespace engine
