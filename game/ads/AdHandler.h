#pragma once
// The game's one way to a rewarded video. It initialises the advertising
// service when it starts and, for as long as it lives, again every 15 seconds
// of game time while the service reports it is not initialised. ShowAd asks for
// one video: exactly one of its two callbacks runs if the video ends as
// finished or failed, neither if it is skipped or never becomes ready.
//
//   AdHandler::ShowAd([] { ContinueLevel(); }, [] { ShowSorryMessage(); });

#include <functional>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/flow/Routine.h"
#include "game/ads/AdSettings.h"
#include "game/core/ListenerList.h"
#include "game/core/Singleton.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::Monetization::Ads {

using DoOnAdWatched = std::function<void()>;

class AdHandler : public Utilities::Singleton<AdHandler> {
 public:
  static constexpr const char* TypeName = "TavrelGames.Monetization.Ads.AdHandler";
  static constexpr float initializeRetrySeconds = 15;  // game time between initialisation checks
  static constexpr float readyPollSeconds = 0.25f;    // unscaled: the game-over screen stops game time
  static void Reflect(engine::TypeBuilder& t);

  // Replaces both callbacks; a request that is already waiting reports to these.
  static void ShowAd(DoOnAdWatched doOnAdWatched, DoOnAdWatched doOnAdWatchedFailed);
  // Nothing to do: the instance exists from its first access.
  void Init() {}
  // Initialises the service again when it reports that it is not initialised.
  void InitializeAds();
  // The completion of a shown video.
  static void AdFinished(engine::ShowResult result);

  // In declaration order.
  const std::string gameID = AdSettings::GameId();
  const std::string placementID = "rewardedVideo";
  bool testMode = false;            // scene data: asks the service for test videos
  bool currentlyGettingAd = false;  // a request waits for the placement to become ready
  // Subscribers may add and remove themselves; ShowAd replaces the whole content.
  Utilities::ListenerList<> ExecuteOnAdWatched;
  Utilities::ListenerList<> ExecuteOnAdWatchedFailed;

 protected:
  void OnStart() override;
  void OnDeactivate() override;

 private:
  engine::Routine ShowAdWhenReady();
};

}  // namespace TavrelGames::Monetization::Ads
