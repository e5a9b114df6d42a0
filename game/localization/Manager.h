#pragma once
// The language table: loaded once, when the manager is created, from the packaged
// file of the device's language ("languages/german" on a German device, otherwise
// "languages/english"), and asked by key for the rest of the run.

#include <string>
#include <unordered_map>

#include "game/core/Singleton.h"

namespace TavrelGames::Localization {

class Manager : public Utilities::Singleton<Manager> {
 public:
  static constexpr const char* TypeName = "TavrelGames.Localization.Manager";
  static constexpr const char* kNotFound = "Localized text not found.";

  // The value of `key` (letter case counts), or kNotFound.
  static std::string GetLocalizedValue(const std::string& key);
  static bool HasText(const std::string& key);
  // The value of `key`, or `fallback` when the table lacks it (a built-in text).
  static std::string GetLocalizedValueOr(const std::string& key, const std::string& fallback);
  // True once the table was loaded, also when the file was missing or unreadable.
  static bool GetIsReady();

  // "german" for the language code "de", "english" for every other.
  static std::string LanguageFileName(const std::string& systemLanguage);

 protected:
  void OnCreate() override;

 private:
  void LoadLocalizedText(const std::string& fileName);

  std::unordered_map<std::string, std::string> localizedText;
  bool isReady = false;
};

}  // namespace TavrelGames::Localization
