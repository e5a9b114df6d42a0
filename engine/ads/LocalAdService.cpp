/*
 * Runs a pretend video as a small state machine driven by Update. Play either queues a failure or
 * opens the overlay and sets the end time; Update then watches for a close, a vanished overlay or
 * the end of the countdown, and End queues the result. The queue is emptied at the end of the same
 * Update, so a finished video is reported in the frame that ends it.
 */
#include "engine/ads/LocalAdService.h"

#include <cmath>
#include <utility>

#include "engine/ads/LocalAdOverlay.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
double Now() { return Time::UnscaledTimeSinceStart(); }
}  // namespace

LocalAdService::LocalAdService(LocalAdSettings settings, LocalAdTextSource texts)
    : settings_(settings), texts_(std::move(texts)) {}

LocalAdService::~LocalAdService() = default;

void LocalAdService::Initialize(const std::string& /*gameId*/, bool testMode) {
  if (settings_.mode == LocalAdMode::Offline) {
    Log::Info("[Ads] Offline: the advertising service cannot be reached.");
    return;
  }
  // A repeated call changes nothing, so it cannot push back the ready time.
  if (initialized_) return;
  initialized_ = true;
  testMode_ = testMode;
  readyAtSeconds_ = Now() + settings_.readySeconds;
  Log::Info(std::string("[Ads] Initialised, test mode ") + BoolText(testMode) + ".");
}

bool LocalAdService::IsReady(const std::string& placementId) const {
  return initialized_ && !placementId.empty() && !overlay_ && Now() >= readyAtSeconds_;
}

PlacementContent LocalAdService::GetPlacementContent(const std::string& placementId) const {
  return {.placementId = placementId, .showableVideo = IsReady(placementId)};
}

void LocalAdService::Play(const PlacementContent& content, DoOnShowCompleted completed) {
  // Readiness is asked again because the content is a snapshot: another video may have started
  // since it was taken.
  if (settings_.mode == LocalAdMode::Fail || !content.showableVideo || !IsReady(content.placementId) ||
      !World::HasCurrent()) {
    Log::Warning("[Ads] Could not show \"" + content.placementId + "\".");
    Report(std::move(completed), ShowResult::Failed);
    return;
  }
  Log::Info("[Ads] Showing \"" + content.placementId + "\".");
  showingPlacement_ = content.placementId;
  completed_ = std::move(completed);
  // A click left from the previous video would end this one at its first Update.
  closeClicked_ = false;
  videoEndsAtSeconds_ = Now() + settings_.videoSeconds;
  overlay_ = std::make_unique<LocalAdOverlay>(World::Current(), texts_ ? texts_() : LocalAdTexts{}, testMode_,
                                              [this] { closeClicked_ = true; });
  overlay_->ShowSecondsLeft(static_cast<int>(std::ceil(settings_.videoSeconds)));
}

void LocalAdService::Update() {
  if (overlay_) {
    // A close is tested before the time, so a click seen in the frame where the countdown runs out
    // still gives Skipped. Seconds are rounded up: 4.2 left shows 5, and 0.3 shows 1.
    const double left = videoEndsAtSeconds_ - Now();
    if (closeClicked_ || !overlay_->present())
      End(ShowResult::Skipped);
    else if (left <= 0)
      End(ShowResult::Finished);
    else
      overlay_->ShowSecondsLeft(static_cast<int>(std::ceil(left)));
  }
  // Taken out first: a callback may show the next video, whose failure waits for the next frame.
  auto due = std::exchange(due_, {});
  for (auto& [completed, result] : due)
    if (completed) completed(result);
}

GameObject* LocalAdService::overlay() const { return overlay_ ? overlay_->root() : nullptr; }

void LocalAdService::End(ShowResult result) {
  Log::Info("[Ads] \"" + showingPlacement_ + "\" ended: " + ShowResultName(result) + ".");
  // With the overlay gone and the wait restarted before the result is handed out, a callback that
  // asks at once finds nothing ready unless readySeconds is zero.
  overlay_.reset();
  readyAtSeconds_ = Now() + settings_.readySeconds;
  Report(std::exchange(completed_, {}), result);
}

void LocalAdService::Report(DoOnShowCompleted completed, ShowResult result) {
  due_.emplace_back(std::move(completed), result);
}

}  // namespace engine
