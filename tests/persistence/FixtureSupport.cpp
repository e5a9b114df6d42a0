/*
 * Loads savegame fixtures from the test source tree and prepares them for comparison. A fixture is
 * a base name with a suffix: ".bin" holds the serialized bytes, ".expected.json" the values they
 * stand for. SavegameFromValues builds a Savegame from those values, and WithoutLibraryRecord cuts
 * one record out of a stream to make a variant of it.
 */
#include "FixtureSupport.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace aerowisp_test {

using TavrelGames::Aerowisp::Data::Savegame;

std::vector<std::string> FixtureNames() {
  return {"a-default", "b-full", "c-maps4", "c-maps18", "e-wrapper-b", "g-null-texts", "i-unicode", "y-untyped-all-b"};
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Throws so that a missing file is not mistaken for an empty one.
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FixturePath(const std::string& name, const std::string& suffix) {
  return std::string(AW_TEST_SOURCE_DIR) + "/fixtures/nrbf/" + name + suffix;
}

std::vector<uint8_t> FixtureBytes(const std::string& name) { return ReadFileBytes(FixturePath(name, ".bin")); }

// Uses ordered JSON, so the maps keep the entry order of the file and Fill sets them in that
// order.
nlohmann::ordered_json FixtureValues(const std::string& name) {
  const std::string path = FixturePath(name, ".expected.json");
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  return nlohmann::ordered_json::parse(in);
}

namespace {

std::optional<std::string> Text(const nlohmann::ordered_json& value) {
  // A null text becomes an absent value, which stays distinct from an empty string.
  if (value.is_null()) return std::nullopt;
  return value.get<std::string>();
}

template <class Map, class V>
void Fill(Map& map, const nlohmann::ordered_json& values) {
  // JSON keys are text, so each is converted to its level number: "12" sets level 12. A key that
  // does not start with a number throws.
  for (const auto& [key, value] : values.items()) map.Set(std::stoi(key), value.template get<V>());
}

}  // namespace

// Reads each value with at(), so a key absent from the file throws instead of silently leaving a
// default in the savegame.
Savegame SavegameFromValues(const nlohmann::ordered_json& values) {
  Savegame s;
  s.SetId(values.at("id"));
  s.SetPlayedTutorial(values.at("playedTutorial"));
  s.SetName(Text(values.at("name")));
  s.SetDownloadCode(Text(values.at("downloadCode")));
  s.SetHealthLevel(values.at("healthLevel"));
  s.SetInvincibilityLevel(values.at("invincibilityLevel"));
  s.SetWeaponOverheatLevel(values.at("weaponOverheatLevel"));
  s.SetWeaponDamageLevel(values.at("weaponDamageLevel"));
  s.SetTotalCollectedScore(values.at("totalCollectedScore"));
  s.SetTotalEnemiesKilled(values.at("totalEnemiesKilled"));
  s.SetSecondsPlayed(values.at("secondsPlayed"));
  s.SetCurrency(values.at("currency"));
  Fill<Savegame::LevelFlags, bool>(s.levelUnlocked, values.at("levelUnlocked"));
  Fill<Savegame::LevelScores, int64_t>(s.highscore, values.at("highscore"));
  Fill<Savegame::LevelFlags, bool>(s.currentHighscoreIsUploaded, values.at("currentHighscoreIsUploaded"));
  return s;
}

std::vector<uint8_t> WithoutLibraryRecord(const std::vector<uint8_t>& stream) {
  // Header (17 bytes), then 0c, library id (4 bytes), one-byte text length (names here are short).
  constexpr std::size_t libraryStart = 17;
  // At least 23 bytes are needed to read the length byte at index 22. A length of 0x80 or more
  // would continue in a further byte, which this function does not handle, so it is refused.
  if (stream.size() < libraryStart + 6 || stream[libraryStart] != 0x0c || stream[libraryStart + 5] >= 0x80)
    throw std::runtime_error("no library record after the header");
  // The record is six bytes plus the text: with a length of 20, end is 43 and bytes 17 to 42 are
  // removed.
  const std::size_t end = libraryStart + 6 + stream[libraryStart + 5];
  std::vector<uint8_t> rest = stream;
  rest.erase(rest.begin() + std::ptrdiff_t(libraryStart), rest.begin() + std::ptrdiff_t(end));
  return rest;
}

}  // namespace aerowisp_test
