#pragma once
// A stand-in for the advertising network, which cannot be reached from this
// machine. It keeps the operations' meaning:
//  - Initialize succeeds at once (Online, Fail) or never (Offline);
//  - once initialised, every placement is ready after readySeconds; while a
//    video shows none is, and the next is ready readySeconds after it ends;
//  - Show covers the screen with a LocalAdOverlay counting down videoSeconds:
//    running out gives Finished, the close button gives Skipped. In Fail mode,
//    or when there is nothing ready to show, it gives Failed.
// All its time is unscaled: the game's time is held while a video shows.
// Results are handed out by Update at the start of a frame, never from inside
// Show, so a completion callback may ask for the next video at once.

#include <memory>
#include <utility>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ads/LocalAdSettings.h"
#include "engine/ads/LocalAdTexts.h"

namespace engine {
class GameObject;

class LocalAdOverlay;

class LocalAdService : public AdService {
 public:
  // `texts` gives the advertisement's words when a video starts; without it they are English.
  explicit LocalAdService(LocalAdSettings settings = {}, LocalAdTextSource texts = {});
  ~LocalAdService() override;

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsReady(const std::string& placementId) const override;
  PlacementContent GetPlacementContent(const std::string& placementId) const override;
  void Update() override;

  const LocalAdSettings& settings() const { return settings_; }
  // The advertisement's root object while a video shows, else nullptr.
  GameObject* overlay() const;

 protected:
  void Play(const PlacementContent& content, DoOnShowCompleted completed) override;

 private:
  void End(ShowResult result);
  void Report(DoOnShowCompleted completed, ShowResult result);

  LocalAdSettings settings_;
  LocalAdTextSource texts_;
  bool initialized_ = false;
  bool testMode_ = false;
  double readyAtSeconds_ = 0;  // unscaled engine time
  // The video being shown.
  std::unique_ptr<LocalAdOverlay> overlay_;
  std::string showingPlacement_;
  double videoEndsAtSeconds_ = 0;  // unscaled engine time
  bool closeClicked_ = false;
  DoOnShowCompleted completed_;
  // Results waiting for the start of a frame.
  std::vector<std::pair<DoOnShowCompleted, ShowResult>> due_;
};

}  // namespace engine
