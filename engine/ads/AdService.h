#pragma once
// The rewarded-advertising service, with the operations the game uses. All of
// them run on the main thread, and so does a show's completion callback: the
// local stand-in calls it at the start of a frame, never from inside Show.
// A video covers the game, so the game's time is held (kVideoHold) from Show
// until the video's result is handed out.

#include <functional>
#include <string>

namespace engine {

// How a shown video ended; the values are the ones the game maps.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* ShowResultName(ShowResult result);  // "Failed", "Skipped", "Finished", "Unknown"

// What a placement holds at the moment it is asked.
struct PlacementContent {
  std::string placementId;
  bool showableVideo = false;  // a video that Show can play
};

using DoOnShowCompleted = std::function<void(ShowResult result)>;

class AdService {
 public:
  // The name under which a video holds the game's time.
  static constexpr const char* kVideoHold = "video";

  virtual ~AdService();

  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsReady(const std::string& placementId) const = 0;
  virtual PlacementContent GetPlacementContent(const std::string& placementId) const = 0;
  // Plays the content; `completed` is called once with the result.
  void Show(const PlacementContent& content, DoOnShowCompleted completed);

  // Called by the module at the start of every frame.
  virtual void Update() {}

 protected:
  // What Show does for a service; it calls `completed` once with the result.
  virtual void Play(const PlacementContent& content, DoOnShowCompleted completed) = 0;

 private:
  int videosShowing_ = 0;
};

}  // namespace engine
