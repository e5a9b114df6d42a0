/*
 * Serves rewarded video requests through whichever advertising service is currently installed.
 * ShowAd stores the caller's two callbacks on the singleton and starts ShowAdWhenReady, which
 * polls until the placement is ready and shows it; the service then reports to AdFinished, which
 * runs the matching list. The flag currentlyGettingAd ties these together: while it is set, a
 * further ShowAd only swaps the callbacks.
 */
#include "game/ads/AdHandler.h"

#include <utility>

#include "engine/ads/AdsModule.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"

namespace TavrelGames::Monetization::Ads {
namespace {

engine::AdService* Service() { return engine::AdsModule::CurrentService(); }

}  // namespace

void AdHandler::Reflect(engine::TypeBuilder& t) {
  t.Field("testMode", &AdHandler::testMode).Operation("InitializeAds", &AdHandler::InitializeAds);
}

void AdHandler::OnStart() {
  CallRepeating("InitializeAds", 0, initializeRetrySeconds);
  if (engine::AdService* service = Service())
    service->Initialize(gameID, testMode);
  else
    engine::Log::Warning("[Ads] No advertising service is installed, so no video will become ready.");
}

void AdHandler::OnDeactivate() {
  // The waiting sequence has ended with the object; the next request starts a new one.
  currentlyGettingAd = false;
}

void AdHandler::InitializeAds() {
  if (engine::AdService* service = Service(); service && !service->IsInitialized())
    service->Initialize(gameID, testMode);
}

void AdHandler::ShowAd(DoOnAdWatched doOnAdWatched, DoOnAdWatched doOnAdWatchedFailed) {
  engine::Analytics::AdStart(true);
  AdHandler* handler = Instance();
  if (!handler) return;
  // Both lists are emptied even when the new callback is empty, because a skipped video leaves its
  // callbacks stored and they must not run for this request.
  handler->ExecuteOnAdWatched.Clear();
  if (doOnAdWatched) handler->ExecuteOnAdWatched.Add(handler, std::move(doOnAdWatched));
  handler->ExecuteOnAdWatchedFailed.Clear();
  if (doOnAdWatchedFailed) handler->ExecuteOnAdWatchedFailed.Add(handler, std::move(doOnAdWatchedFailed));
  if (handler->currentlyGettingAd) return;
  handler->currentlyGettingAd = true;
  handler->StartRoutine(handler->ShowAdWhenReady());
}

engine::Routine AdHandler::ShowAdWhenReady() {
  engine::AdService* service = Service();
  while (!service || !service->IsReady(placementID)) {
    const double askAgainAt = engine::Time::UnscaledTimeSinceStart() + readyPollSeconds;
    co_await engine::WaitUntil([askAgainAt] { return engine::Time::UnscaledTimeSinceStart() >= askAgainAt; });
    // The service may be installed or replaced during the wait, so the pointer from before the
    // suspension is not used again.
    service = Service();
  }
  const engine::PlacementContent content = service->GetPlacementContent(placementID);
  if (content.showableVideo) service->Show(content, &AdHandler::AdFinished);
  // Cleared once the video is handed over, not when it ends, and also when there was nothing to
  // show; left set, it would make later ShowAd calls return early.
  currentlyGettingAd = false;
}

void AdHandler::AdFinished(engine::ShowResult result) {
  AdHandler* handler = Instance();
  if (!handler) return;
  // Taken out before the call, so a callback that asks for the next video keeps its new callbacks.
  switch (result) {
    case engine::ShowResult::Finished: std::exchange(handler->ExecuteOnAdWatched, {}).Invoke(); break;
    case engine::ShowResult::Failed: std::exchange(handler->ExecuteOnAdWatchedFailed, {}).Invoke(); break;
    default: break;  // skipped (or unknown): no reward, no failure message; both stay stored
  }
}

}  // namespace TavrelGames::Monetization::Ads
