#pragma once
// An advertising service whose behaviour the test decides (whether initialising
// succeeds, whether placements are ready and hold a video, how a video ends)
// and which records what it was asked.
//
//   auto service = std::make_unique<engine::ScriptedAdService>();
//   auto& ads = *service;
//   engine.AddModule<engine::AdsModule>(std::move(service));
//   ads.ready = true;  ...  ads.Complete(engine::ShowResult::Finished);

#include <string>
#include <vector>

#include "engine/ads/AdService.h"

namespace engine {

class ScriptedAdService : public AdService {
 public:
  // Decided by the test.
  bool initialized = false;
  bool initializeSucceeds = true;  // Initialize sets `initialized`
  bool ready = false;              // every placement
  bool videoContent = true;        // a ready placement holds a showable video

  // Recorded.
  struct InitializeCall {
    std::string gameId;
    bool testMode = false;
  };
  std::vector<InitializeCall> initializeCalls;
  mutable std::vector<std::string> readyQueries;  // placement ids, in order
  std::vector<std::string> shownPlacements;

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return initialized; }
  bool IsReady(const std::string& placementId) const override;
  PlacementContent GetPlacementContent(const std::string& placementId) const override;

  bool showing() const { return static_cast<bool>(completed_); }
  // Ends the video being shown: its completion callback runs now. False when none shows.
  bool Complete(ShowResult result);

 protected:
  void Play(const PlacementContent& content, DoOnShowCompleted completed) override;

 private:
  DoOnShowCompleted completed_;
};

}  // namespace engine
