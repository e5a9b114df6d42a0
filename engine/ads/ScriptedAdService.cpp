/*
 * Answers from flags the test sets and logs the calls; a shown video stays open until the test
 * calls Complete.
 */
#include "engine/ads/ScriptedAdService.h"

#include <utility>

namespace engine {

void ScriptedAdService::Initialize(const std::string& gameId, bool testMode) {
  initializeCalls.push_back({gameId, testMode});
  if (initializeSucceeds) initialized = true;
}

bool ScriptedAdService::IsReady(const std::string& placementId) const {
  readyQueries.push_back(placementId);
  return ready;
}

PlacementContent ScriptedAdService::GetPlacementContent(const std::string& placementId) const {
  // Reads the flag directly, so this does not add to readyQueries.
  return {.placementId = placementId, .showableVideo = ready && videoContent};
}

void ScriptedAdService::Play(const PlacementContent& content, DoOnShowCompleted completed) {
  shownPlacements.push_back(content.placementId);
  completed_ = std::move(completed);
}

bool ScriptedAdService::Complete(ShowResult result) {
  if (!completed_) return false;
  // Emptied before the call, so a callback that shows another video keeps the new completion.
  std::exchange(completed_, {})(result);
  return true;
}

}  // namespace engine
