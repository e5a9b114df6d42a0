#include "game/localization/Manager.h"

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/platform/Platform.h"
#include "game/localization/LocalizationData.h"
#include "game/localization/WebHost.h"
#include "game/persistence/IOHandler.h"

namespace TavrelGames::Localization {

std::string Manager::GetLocalizedValue(const std::string& key) {
  if (Manager* m = Instance())
    if (auto it = m->localizedText.find(key); it != m->localizedText.end()) return it->second;
  return kNotFound;
}

std::string Manager::GetLocalizedValueOr(const std::string& key, const std::string& fallback) {
  if (Manager* m = Instance())
    if (auto it = m->localizedText.find(key); it != m->localizedText.end()) return it->second;
  return fallback;
}

bool Manager::HasText(const std::string& key) {
  Manager* m = Instance();
  return m && m->localizedText.contains(key);
}

bool Manager::GetIsReady() {
  Manager* m = Instance();
  return m && m->isReady;
}

std::string Manager::LanguageFileName(const std::string& systemLanguage) {
  return systemLanguage == "de" ? "german" : "english";
}

void Manager::OnCreate() { LoadLocalizedText(LanguageFileName(engine::Platform::PreferredLanguage({"de", "en"}))); }

void Manager::LoadLocalizedText(const std::string& fileName) {
  localizedText.clear();
  const std::string text = Utilities::IOHandler::LoadJsonResourceTextFile("languages", fileName);
  if (text.empty()) {
    engine::Log::Error("Cannot find file!");
  } else {
    try {
      const auto data = Utilities::IOHandler::GetObjectFromJson<LocalizationData>(text);
      const std::string host = WebHost();
      for (const LocalizationItem& item : data.items) {
        // A key given twice keeps its first value; the file is faulty, the game goes on.
        if (!localizedText.emplace(item.key, WithWebHost(item.value, host)).second)
          engine::Log::Warning("The language file \"" + fileName + "\" holds the key \"" + item.key + "\" twice.");
      }
      engine::Log::Info("Data loaded, dictionary contains: " + std::to_string(localizedText.size()) + " entries");
    } catch (const engine::json::JsonError& e) {
      localizedText.clear();
      engine::Log::Error("The language file \"" + fileName + "\" cannot be read: " + e.what());
    }
  }
  isReady = true;
}

}  // namespace TavrelGames::Localization
