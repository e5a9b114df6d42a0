#include "engine/ads/AdService.h"

#include <utility>

#include "engine/time/Time.h"

namespace engine {

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  return "Unknown";
}

AdService::~AdService() {
  if (videosShowing_ > 0) Time::Release(kVideoHold);
}

void AdService::Show(const PlacementContent& content, DoOnShowCompleted completed) {
  // Counted, so a show refused while another plays does not end the other's hold.
  if (videosShowing_++ == 0) Time::Hold(kVideoHold);
  Play(content, [this, completed = std::move(completed)](ShowResult result) {
    if (--videosShowing_ == 0) Time::Release(kVideoHold);
    if (completed) completed(result);
  });
}

}  // namespace engine
