/*
 * Builds the table from JSON and looks up tracks by scene name. Load fills a local table and
 * returns it only after each entry has passed its checks, so a bad entry throws and no half-filled
 * table gets out. The two numbers are optional, while the "tracks" object is required.
 */
#include "game/audio/MusicTable.h"

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/platform/Platform.h"

namespace TavrelGames::Aerowisp::Audio {

std::string MusicTable::TrackFor(const std::string& scene) const {
  auto it = tracks.find(scene);
  return it == tracks.end() ? std::string() : it->second;
}

MusicTable MusicTable::Load(const std::string& path) {
  const auto text = engine::Platform::ReadResourceText(path);
  if (!text) throw engine::DataError("no music table \"" + path + "\"");
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    throw engine::DataError("the music table \"" + path + "\" is not JSON: " + e.what());
  }
  const std::string where = "the music table \"" + path + "\"";
  if (!root.is_object()) throw engine::DataError(where + " is not an object");
  MusicTable table;
  const auto number = [&](const char* key, float& out, float low, float high) {
    const auto it = root.find(key);
    // A missing key keeps the default of MusicTable, such as 1.5 seconds for the fade.
    if (it == root.end()) return;
    // Both bounds are allowed: a volume of 1 passes, 1.01 throws. A number in quotes is refused
    // too.
    if (!it->is_number() || !(it->get<double>() >= low && it->get<double>() <= high))
      throw engine::DataError(where + ": \"" + key + "\" is not a number from " + std::to_string(low) + " to " +
                              std::to_string(high));
    out = it->get<float>();
  };
  number("crossFadeSeconds", table.crossFadeSeconds, 0, 60);
  number("volume", table.volume, 0, 1);
  const auto tracks = root.find("tracks");
  // An empty object is accepted and leaves every scene without music.
  if (tracks == root.end() || !tracks->is_object()) throw engine::DataError(where + " has no object \"tracks\"");
  for (const auto& [scene, track] : tracks->items()) {
    // TrackFor returns an empty string for no music, so an empty path is refused here; a silent
    // scene is simply left out of the table.
    if (!track.is_string() || track.get<std::string>().empty())
      throw engine::DataError(where + ": the track of scene \"" + scene + "\" is not a path");
    table.tracks[scene] = track.get<std::string>();
  }
  return table;
}

}  // namespace TavrelGames::Aerowisp::Audio
