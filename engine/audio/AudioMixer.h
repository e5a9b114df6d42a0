#pragma once
// A mixer description as a packaged asset: the output groups and their parents.
// The groups' volumes live in AudioModule; this names them for routing.
//
//   {"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master"}]}
// A group's path is its parents' names and its own joined by "/" ("Master/SFX").

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioMixerGroup {
  std::string name;
  std::string path;  // "Master/SFX"
};

struct AudioMixer {
  std::string resourcePath;
  std::vector<AudioMixerGroup> groups;  // file order

  // Groups whose path contains `subPath` ("Master" lists Master and everything under it).
  std::vector<const AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

  // By resource path without extension; throws DataError (missing file, unknown parent, loop).
  static std::shared_ptr<AudioMixer> Load(const std::string& path);
};

}  // namespace engine
