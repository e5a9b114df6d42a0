/*
 * The constructor installs an input override that looks up the frame under way, and EndFrame moves
 * the frame count and the checksum cursor forward together until mismatch_ or finished_ ends the
 * run.
 */
#include "engine/replay/ReplayPlayer.h"

#include "engine/replay/WorldChecksum.h"

namespace engine {

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {
  // framesEnded_ counts completed frames, so the first lookup asks for frame 1. The lambda holds
  // this, so the destructor has to remove it.
  Input::Player(0).OverrideValues([this] { return replay_.InputAt(framesEnded_ + 1); });
}

ReplayPlayer::~ReplayPlayer() { Input::Player(0).OverrideValues(nullptr); }

void ReplayPlayer::EndFrame() {
  const uint64_t frame = ++framesEnded_;
  const auto& checksums = replay_.checksums;
  while (nextChecksum_ < checksums.size() && checksums[nextChecksum_].frame < frame) ++nextChecksum_;
  const bool checked = nextChecksum_ < checksums.size() && checksums[nextChecksum_].frame == frame;
  if (checked || frame >= replay_.lastFrame) {
    const uint64_t now = WorldChecksum(World::Current());
    finalChecksum_ = now;
    if (checked && now != checksums[nextChecksum_].checksum) {
      mismatch_ = "the replay no longer matches at frame " + std::to_string(frame) + " (recorded by build \"" +
                  replay_.header.buildVersion + "\"): the world's checksum is " + ChecksumText(now) + ", the recording has " +
                  ChecksumText(checksums[nextChecksum_].checksum);
      // Leaving here keeps finished_ false even when the mismatch falls on the last frame.
      return;
    }
  }
  if (frame >= replay_.lastFrame) finished_ = true;
}

}  // namespace engine
