/*
 * Converts a savegame record to ordered JSON and back. ToJson writes the fields straight from the
 * record's getters and maps. FromJson passes each field it finds through a checking reader, and
 * the first bad value ends the conversion with an exception that carries the field's name. The
 * field names are spelled out in both directions, so a renamed or added field must be changed in
 * both.
 */
#include "SavegameJson.h"

#include <limits>
#include <stdexcept>

namespace savegame_tool {
namespace {

using nlohmann::ordered_json;
using TavrelGames::Aerowisp::Data::Savegame;

// Starting from an explicit array makes an empty map come out as [] instead of null, which MapFrom
// would refuse. Pairs also let the keys stay numbers, since JSON object keys must be strings.
template <class Map>
ordered_json Pairs(const Map& map) {
  ordered_json pairs = ordered_json::array();
  for (const auto& [key, value] : map) pairs.push_back(ordered_json::array({key, value}));
  return pairs;
}

[[noreturn]] void Wrong(const std::string& field, const std::string& expected) {
  throw std::invalid_argument("field '" + field + "' must be " + expected);
}

// Reads a whole number only if it fits Int; nothing is rounded or cut. For int32_t, 2147483647
// passes, while 2147483648 and 1.0 both throw.
template <class Int>
Int Integer(const ordered_json& value, const std::string& field) {
  const char* expected = sizeof(Int) == 4 ? "a 32-bit integer" : "a 64-bit integer";
  // Unsigned values are tested first because those above the int64_t maximum would wrap to
  // negative numbers in the signed read below.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() > uint64_t(std::numeric_limits<Int>::max())) Wrong(field, expected);
    return Int(value.get<uint64_t>());
  }
  if (!value.is_number_integer()) Wrong(field, expected);
  const int64_t number = value.get<int64_t>();
  if (number < std::numeric_limits<Int>::min() || number > std::numeric_limits<Int>::max()) Wrong(field, expected);
  return Int(number);
}

bool Boolean(const ordered_json& value, const std::string& field) {
  if (!value.is_boolean()) Wrong(field, "true or false");
  return value.get<bool>();
}

// JSON null becomes an empty optional, which is distinct from an empty string; ToJson writes the
// same distinction.
std::optional<std::string> Text(const ordered_json& value, const std::string& field) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) Wrong(field, "a text or null");
  return value.get<std::string>();
}

// Builds the map pair by pair, with 32-bit keys and values read by the given reader. Any malformed
// pair throws, so no partly filled map is returned.
template <class Map, class ReadValue>
Map MapFrom(const ordered_json& pairs, const std::string& field, ReadValue readValue) {
  if (!pairs.is_array()) Wrong(field, "an array of [key, value] pairs");
  Map map;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Puts the position into error messages: a bad key in the third highscore pair is reported as
    // 'highscore[2] key'.
    const std::string where = field + "[" + std::to_string(i) + "]";
    const ordered_json& pair = pairs[i];
    if (!pair.is_array() || pair.size() != 2) Wrong(where, "a [key, value] pair");
    map.Set(Integer<int32_t>(pair[0], where + " key"), readValue(pair[1], where + " value"));
  }
  return map;
}

}  // namespace

// ordered_json keeps insertion order, so the order of these assignments is the order of the
// output.
ordered_json ToJson(const Savegame& s) {
  ordered_json json;
  json["id"] = s.Id();
  json["playedTutorial"] = s.PlayedTutorial();
  json["name"] = s.Name() ? ordered_json(*s.Name()) : ordered_json(nullptr);
  json["downloadCode"] = s.DownloadCode() ? ordered_json(*s.DownloadCode()) : ordered_json(nullptr);
  json["healthLevel"] = s.HealthLevel();
  json["invincibilityLevel"] = s.InvincibilityLevel();
  json["weaponOverheatLevel"] = s.WeaponOverheatLevel();
  json["weaponDamageLevel"] = s.WeaponDamageLevel();
  json["totalCollectedScore"] = s.TotalCollectedScore();
  json["totalEnemiesKilled"] = s.TotalEnemiesKilled();
  json["secondsPlayed"] = s.SecondsPlayed();
  json["currency"] = s.Currency();
  json["levelUnlocked"] = Pairs(s.levelUnlocked);
  json["highscore"] = Pairs(s.highscore);
  json["currentHighscoreIsUploaded"] = Pairs(s.currentHighscoreIsUploaded);
  return json;
}

Savegame FromJson(const ordered_json& json) {
  if (!json.is_object()) throw std::invalid_argument("the JSON text is not an object");
  Savegame s;
  // Calls the setter only for a name that is present. A present null still reaches the reader: it
  // clears a text field but is an error for numbers, booleans and maps.
  auto field = [&](const char* name, auto apply) {
    if (auto found = json.find(name); found != json.end()) apply(*found, std::string(name));
  };
  field("id", [&](auto& v, auto n) { s.SetId(Integer<int32_t>(v, n)); });
  field("playedTutorial", [&](auto& v, auto n) { s.SetPlayedTutorial(Boolean(v, n)); });
  field("name", [&](auto& v, auto n) { s.SetName(Text(v, n)); });
  field("downloadCode", [&](auto& v, auto n) { s.SetDownloadCode(Text(v, n)); });
  field("healthLevel", [&](auto& v, auto n) { s.SetHealthLevel(Integer<int32_t>(v, n)); });
  field("invincibilityLevel", [&](auto& v, auto n) { s.SetInvincibilityLevel(Integer<int32_t>(v, n)); });
  field("weaponOverheatLevel", [&](auto& v, auto n) { s.SetWeaponOverheatLevel(Integer<int32_t>(v, n)); });
  field("weaponDamageLevel", [&](auto& v, auto n) { s.SetWeaponDamageLevel(Integer<int32_t>(v, n)); });
  field("totalCollectedScore", [&](auto& v, auto n) { s.SetTotalCollectedScore(Integer<int64_t>(v, n)); });
  field("totalEnemiesKilled", [&](auto& v, auto n) { s.SetTotalEnemiesKilled(Integer<int64_t>(v, n)); });
  field("secondsPlayed", [&](auto& v, auto n) { s.SetSecondsPlayed(Integer<int64_t>(v, n)); });
  field("currency", [&](auto& v, auto n) { s.SetCurrency(Integer<int32_t>(v, n)); });
  // Assigns a finished map, so the pairs given in the JSON replace the record's initial content
  // instead of being merged into it.
  field("levelUnlocked", [&](auto& v, auto n) { s.levelUnlocked = MapFrom<Savegame::LevelFlags>(v, n, Boolean); });
  field("highscore", [&](auto& v, auto n) { s.highscore = MapFrom<Savegame::LevelScores>(v, n, Integer<int64_t>); });
  field("currentHighscoreIsUploaded",
        [&](auto& v, auto n) { s.currentHighscoreIsUploaded = MapFrom<Savegame::LevelFlags>(v, n, Boolean); });
  return s;
}

}  // namespace savegame_tool
