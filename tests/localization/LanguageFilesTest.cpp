// The two packaged language files: the same keys in both, no empty text, the same
// placeholders, and every key that the code and the packaged scenes ask for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Binary mode leaves the UTF-8 bytes and line ends as stored. A file that cannot be opened gives
// an empty string rather than an error; in ReadLanguage the JSON parser then throws on it, so a
// missing language file still fails the test.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keys in file order with their values; fails the test on a key given twice.
std::vector<std::pair<std::string, std::string>> ReadLanguage(const std::string& name) {
  const fs::path file = fs::path(AW_ASSET_DIR) / "languages" / (name + ".json");
  const nlohmann::json root = nlohmann::json::parse(ReadFile(file));
  std::vector<std::pair<std::string, std::string>> items;
  std::set<std::string> seen;
  // at() throws when "items", "key" or "value" is missing, and get throws when one is not a
  // string, so a malformed entry ends the test at once.
  for (const auto& item : root.at("items")) {
    items.emplace_back(item.at("key").get<std::string>(), item.at("value").get<std::string>());
    // insert reports false for a key already seen. EXPECT lets the loop run on, so one run names
    // all repeated keys; the repeated item stays in the returned list.
    EXPECT_TRUE(seen.insert(items.back().first).second) << name << " holds " << items.back().first << " twice";
  }
  return items;
}

// A set drops order and repeats, so comparing two results tells only whether the same keys are
// present.
std::set<std::string> Keys(const std::vector<std::pair<std::string, std::string>>& items) {
  std::set<std::string> keys;
  for (const auto& item : items) keys.insert(item.first);
  return keys;
}

// "{supportAddress}", "{webHost}" and the like, in order.
std::vector<std::string> Placeholders(const std::string& value) {
  // Only ASCII letters may stand between the braces: "{webHost}" matches, "{0}" and "{web_host}"
  // do not.
  static const std::regex token(R"(\{[A-Za-z]+\})");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(value.begin(), value.end(), token); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

// Language keys named by constants in the game's code: `...Key... = "value"`.
std::set<std::string> KeysInCode() {
  // The class [^;=]* keeps a match inside one declaration, even across line breaks, and group 1 is
  // the text between the quotes: constexpr const char* kTitleKey = "title" gives title. The
  // backslash before the last quote stops the raw string from ending there.
  static const std::regex constant(R"(constexpr[^;=]*\b\w*Key\w*\s*=\s*"([^"]+)\")");
  std::set<std::string> keys;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(AW_TEST_SOURCE_DIR) / ".." / ".." / "game")) {
    const auto extension = entry.path().extension();
    if (extension != ".h" && extension != ".cpp") continue;
    const std::string text = ReadFile(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it)
      keys.insert((*it)[1].str());
  }
  return keys;
}

// The `key` of every LocalizedTMProText in the packaged scenes and templates.
void CollectSceneKeys(const nlohmann::json& value, std::set<std::string>& keys) {
  // Walks the whole tree, going on into the children of a matching component too, so nesting depth
  // does not matter.
  if (value.is_object()) {
    const auto type = value.find("type");
    if (type != value.end() && *type == "TavrelGames.Localization.LocalizedTMProText") {
      const auto fields = value.find("fields");
      // A component may keep its values under "fields" or directly beside "type"; both forms are
      // read.
      const nlohmann::json& holder = fields != value.end() ? *fields : value;
      if (holder.contains("key")) keys.insert(holder["key"].get<std::string>());
    }
    for (const auto& [name, child] : value.items()) CollectSceneKeys(child, keys);
  } else if (value.is_array()) {
    for (const auto& child : value) CollectSceneKeys(child, keys);
  }
}

std::set<std::string> KeysInScenes() {
  std::set<std::string> keys;
  for (const auto& entry : fs::recursive_directory_iterator(AW_ASSET_DIR)) {
    // The language files are JSON as well but hold no scene objects.
    if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "languages") continue;
    const std::string text = ReadFile(entry.path());
    // A plain text search first spares parsing the files that never mention the component.
    if (text.find("LocalizedTMProText") == std::string::npos) continue;
    CollectSceneKeys(nlohmann::json::parse(text), keys);
  }
  return keys;
}

TEST(LanguageFiles, BothCarryTheSameKeysAndNoEmptyText) {
  const auto english = ReadLanguage("english");
  const auto german = ReadLanguage("german");
  EXPECT_EQ(Keys(english), Keys(german));
  std::map<std::string, std::string> germanByKey(german.begin(), german.end());
  for (const auto& [key, value] : english) {
    EXPECT_FALSE(value.empty()) << "english " << key;
    // operator[] creates an empty string for a missing key, so a key absent from the German file
    // fails here as well as in the set comparison.
    EXPECT_FALSE(germanByKey[key].empty()) << "german " << key;
    // The lists are compared in order, so a translation that swaps two placeholders fails.
    EXPECT_EQ(Placeholders(value), Placeholders(germanByKey[key])) << key;
  }
}

TEST(LanguageFiles, TheGermanFileIsWrittenInGerman) {
  std::string all;
  for (const auto& [key, value] : ReadLanguage("german")) all += value;
  // The letters are strings, not chars, because each takes two bytes in UTF-8.
  for (const char* letter : {"ä", "ö", "ü", "ß", "Ü"}) EXPECT_NE(all.find(letter), std::string::npos) << letter;
  std::map<std::string, std::string> german;
  for (const auto& item : ReadLanguage("german")) german.insert(item);
  EXPECT_EQ(german["checkConnection"], "Bitte überprüfe deine Internetverbindung.");
}

TEST(LanguageFiles, TheLegalPagesLieOnTheConfiguredHost) {
  for (const char* language : {"english", "german"}) {
    std::map<std::string, std::string> table;
    for (const auto& item : ReadLanguage(language)) table.insert(item);
    // The file is read directly, not through the game's table, so {webHost} is still unfilled
    // here.
    EXPECT_EQ(table["dataProtectionUrl"], "{webHost}/aer/datenschutz") << language;
    EXPECT_EQ(table["termsOfUseUrl"], "{webHost}/aer/allgemine-geschaeftsbedingungen") << language;
  }
}

TEST(LanguageFiles, EveryKeyAskedForExists) {
  // Keys listed by hand; those found in code and scenes are added below, and the set merges
  // repeats.
  std::set<std::string> asked = {
      "levelModeArena", "levelModeNormal", "levelModeIntervall", "levelModeEscape", "levelModeArenaDescription",
      "levelModeNormalDescription", "levelModeIntervallDescription", "levelModeEscapeDescription",
      "unlockLevelViaCharLevelDescription", "unlockLevelViaEnemyDescription", "unlockLevelViaScoreDescription",
      "charImproveHealth", "charImproveInvincibility", "charImproveDamage", "charImproveOverheat", "playerId",
      "playerIdNotConnected", "usernameIsAvailable", "usernameSuccessfullyChanged", "enterpromoCodeFailInvalidText",
      "enterpromoCodeFailAlreadyUsedText", "enterpromoCodeSuccessText", "serverNotAvailable", "checkConnection",
      "usernameNotAvailable", "dataProtectionUrl", "termsOfUseUrl"};
  const auto inCode = KeysInCode();
  const auto inScenes = KeysInScenes();
  asked.insert(inCode.begin(), inCode.end());
  asked.insert(inScenes.begin(), inScenes.end());
  // English alone is enough, since the first test holds both files to the same keys.
  const auto english = Keys(ReadLanguage("english"));
  for (const std::string& key : asked) EXPECT_TRUE(english.contains(key)) << key;
}

}  // namespace
