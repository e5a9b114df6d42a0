#pragma once
// Which music loop each scene plays, as a packaged data file ("Audio/Music"):
//
//   {"crossFadeSeconds": 1.5, "volume": 0.8,
//    "tracks": {"MainMenu": "Audio/Music/MenuTheme", "1": "Audio/Music/LevelTheme1"}}
// A scene the table does not name plays no music.

#include <map>
#include <memory>
#include <string>

namespace TavrelGames::Aerowisp::Audio {

struct MusicTable {
  float crossFadeSeconds = 1.5f;
  float volume = 0.8f;                        // of every loop, 0..1
  std::map<std::string, std::string> tracks;  // scene name -> clip path

  // The track of `scene`, empty for none.
  std::string TrackFor(const std::string& scene) const;

  // By resource path without extension; throws DataError (missing file, not JSON,
  // a volume outside 0..1, a negative fade, a track that is not a path).
  static MusicTable Load(const std::string& path);
};

}  // namespace TavrelGames::Aerowisp::Audio
