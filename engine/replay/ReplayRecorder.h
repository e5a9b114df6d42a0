#pragma once
// Records a run: player 0's input of every frame (as changes) and the world's
// checksum every `checksumInterval` frames and at the last frame. Frames count
// from 1, the first frame after the recorder was added, whatever the engine's
// clock says (a host may restart it, as for each level). Add it after the
// input module, so it sees each frame's values, and after any module whose
// end-of-frame work changes the world, so the checksum comes after that work.
//
//   auto& recorder = engine.AddModule<engine::ReplayRecorder>(header);
//   engine.Run(frames);
//   engine::WriteReplayFile(path, recorder.Recording());

#include "engine/app/Engine.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

class ReplayRecorder : public EngineModule {
 public:
  explicit ReplayRecorder(ReplayHeader header);
  void BeginFrame() override;
  void EndFrame() override;

  // Everything up to the last frame that ended.
  Replay Recording() const;

 private:
  Replay replay_;
  ReplayChecksum last_;
  uint64_t framesEnded_ = 0;
};

}  // namespace engine
