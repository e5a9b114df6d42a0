/*
 * Fills the language table when the manager is created and answers lookups from it. Loading picks
 * the file name from the device language, parses the text into records, cuts overlong values, puts
 * the web host in and stores the first value of each key. The static lookups go through the
 * singleton instance and fall back to a default when there is none.
 */
#include "game/localization/Manager.h"

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/platform/Platform.h"
#include "engine/text/TextCut.h"
#include "game/localization/LocalizationData.h"
#include "game/localization/WebHost.h"
#include "game/persistence/IOHandler.h"

namespace TavrelGames::Localization {
namespace {

// Far above any real text (the longest is a few hundred characters); drawing a longer
// one would take gigabytes.
constexpr std::size_t kLongestValue = 2000;

// Cuts by characters through the engine helper; comparing byte sizes afterwards tells whether
// anything was removed. The cut comes before the host is inserted, so a stored value can end up
// longer than the limit.
std::string ShownValue(const std::string& fileName, const LocalizationItem& item) {
  const std::string_view shown = engine::FirstCharacters(item.value, kLongestValue);
  if (shown.size() == item.value.size()) return item.value;
  engine::Log::Warning("The language file \"" + fileName + "\" holds a value longer than " +
                       std::to_string(kLongestValue) + " characters under the key \"" + item.key +
                       "\"; it is cut there.");
  return std::string(shown);
}

}  // namespace

// A missing manager and a missing key give the same answer; callers that must tell a real text
// from the placeholder ask HasText first.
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

// Only the exact code "de" selects German; anything else, an empty string included, gives English.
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
      // Read once before the loop, so all entries of one load get the same host.
      const std::string host = WebHost();
      for (const LocalizationItem& item : data.items) {
        // A key given twice keeps its first value; the file is faulty, the game goes on.
        if (!localizedText.emplace(item.key, WithWebHost(ShownValue(fileName, item), host)).second)
          engine::Log::Warning("The language file \"" + fileName + "\" holds the key \"" + item.key + "\" twice.");
      }
      engine::Log::Info("Data loaded, dictionary contains: " + std::to_string(localizedText.size()) + " entries");
    } catch (const engine::JsonError& e) {
      localizedText.clear();
      engine::Log::Error("The language file \"" + fileName + "\" cannot be read: " + e.what());
    }
  }
  // Set on failure too, so code waiting for readiness goes on with an empty table instead of
  // waiting forever.
  isReady = true;
}

}  // namespace TavrelGames::Localization
