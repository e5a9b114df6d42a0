#pragma once
// A mixer description as a packaged asset: the output groups and their parents,
// and the snapshots, each a set of group volumes the running audio can move to.
// The groups' live volumes are AudioModule's; this names them for routing.
//
//   {"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master"}],
//    "snapshots": [{"name": "quiet", "volumes": {"SFX": 0.2}}]}
// A group's path is its parents' names and its own joined by "/" ("Master/SFX").
// A snapshot sets every group: one it does not list plays at full volume (1).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

struct AudioMixerGroup {
  std::string name;
  std::string path;  // "Master/SFX"
};

struct AudioMixer {
  std::string resourcePath;
  std::vector<AudioMixerGroup> groups;  // file order
  std::vector<AudioSnapshot> snapshots;  // file order; volumes name every group

  // Groups whose path contains `subPath` ("Master" lists Master and everything under it).
  std::vector<const AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
  const AudioSnapshot* FindSnapshot(std::string_view name) const;

  // By resource path without extension; throws DataError (missing file, unknown parent,
  // loop, a snapshot of an unknown group or with a volume outside 0..1, a name twice).
  static std::shared_ptr<AudioMixer> Load(const std::string& path);
};

// One snapshot of a packaged mixer, as scene data names it:
//   {"mixer": "Audio/MasterMixer", "snapshot": "allOn"}, or null for none.
struct AudioMixerSnapshot {
  std::shared_ptr<const AudioMixer> mixer;
  std::string name;

  explicit operator bool() const { return mixer && mixer->FindSnapshot(name); }
  // Moves the running audio's group volumes to this snapshot's over `seconds` (0: at
  // once). Without audio, or when unset, nothing happens.
  void TransitionTo(float seconds) const;
};

template <>
struct FieldCodec<AudioMixerSnapshot> {
  static void Read(const nlohmann::json& v, AudioMixerSnapshot& out, LoadContext& context);
};

}  // namespace engine
