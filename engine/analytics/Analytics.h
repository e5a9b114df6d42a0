#pragma once
// Analytics events. No analytics backend exists on this platform, so each event
// becomes one line of the engine log ("[Analytics] AdStart rewarded=True") and
// the most recent ones stay readable for tests. Main thread only.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine::Analytics {

// Standard events.
void AdStart(bool rewarded);                    // an advertisement was requested
void LevelStart(const std::string& levelName);  // a level was started
void LevelQuit(const std::string& levelName);   // the player left a level before finishing it
void TutorialStart(const std::string& tutorialId);     // a tutorial began
void TutorialComplete(const std::string& tutorialId);  // a tutorial was played to its end
// A custom event with a flat set of parameters (written in key order).
void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters);

// For tests: the events sent so far, oldest first, one text each (the log line
// without its prefix), and clearing them. Only the latest kKeptEvents are kept.
inline constexpr size_t kKeptEvents = 100;
const std::vector<std::string>& SentEvents();
void ClearSentEvents();

}  // namespace engine::Analytics
