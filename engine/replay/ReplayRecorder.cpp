/*
 * BeginFrame stores input only when it differs from the last stored change, EndFrame takes the
 * checksum, and Recording completes a copy, so the run can go on being recorded afterwards.
 */
#include "engine/replay/ReplayRecorder.h"

#include "engine/replay/WorldChecksum.h"

namespace engine {

ReplayRecorder::ReplayRecorder(ReplayHeader header) {
  // An interval of 0 would make the modulo in EndFrame divide by zero.
  if (header.checksumInterval == 0) header.checksumInterval = 1;
  replay_.header = std::move(header);
}

void ReplayRecorder::BeginFrame() {
  const InputValues& now = Input::Player(0).values();
  const InputValues before = replay_.input.empty() ? InputValues{} : replay_.input.back().values;
  if (!SameInput(now, before)) replay_.input.push_back({framesEnded_ + 1, now});
}

void ReplayRecorder::EndFrame() {
  last_ = {++framesEnded_, WorldChecksum(World::Current())};
  if (last_.frame % replay_.header.checksumInterval == 0) replay_.checksums.push_back(last_);
}

Replay ReplayRecorder::Recording() const {
  Replay replay = replay_;
  replay.lastFrame = last_.frame;
  // Read while a frame is under way: that frame's input is not part of it yet.
  std::erase_if(replay.input, [&](const ReplayInputChange& change) { return change.frame > last_.frame; });
  // With an interval of 30 and 75 frames ended, checksums exist for 30 and 60, and this adds 75.
  if (replay.checksums.empty() || replay.checksums.back().frame != last_.frame) replay.checksums.push_back(last_);
  return replay;
}

}  // namespace engine
