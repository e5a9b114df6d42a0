#include "engine/analytics/Analytics.h"

#include "engine/core/Log.h"

namespace engine::Analytics {
namespace {

std::vector<std::string>& Sent() {
  static std::vector<std::string> sent;
  return sent;
}

void Send(std::string text) {
  Log::Info("[Analytics] " + text);
  std::vector<std::string>& sent = Sent();
  // The game sends events for as long as it runs; keep only the recent ones.
  if (sent.size() == kKeptEvents) sent.erase(sent.begin());
  sent.push_back(std::move(text));
}

}  // namespace

void AdStart(bool rewarded) { Send(std::string("AdStart rewarded=") + BoolText(rewarded)); }

void LevelStart(const std::string& levelName) { Send("LevelStart levelName=" + levelName); }

void LevelQuit(const std::string& levelName) { Send("LevelQuit levelName=" + levelName); }

void TutorialStart(const std::string& tutorialId) { Send("TutorialStart tutorialId=" + tutorialId); }

void TutorialComplete(const std::string& tutorialId) { Send("TutorialComplete tutorialId=" + tutorialId); }

void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
  // Quoted, because event names have blanks ("Free Coins clicked").
  std::string text = "CustomEvent \"" + name + "\"";
  for (const auto& [key, value] : parameters) text += " " + key + "=" + value;
  Send(std::move(text));
}

const std::vector<std::string>& SentEvents() { return Sent(); }

void ClearSentEvents() { Sent().clear(); }

}  // namespace engine::Analytics
