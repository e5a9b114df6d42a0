/*
 * Reads a mixer asset from JSON into a flat list of groups with their full paths and a list of
 * snapshots, and hands a chosen snapshot to the audio module. Groups must be read before
 * snapshots, since a snapshot's volumes are checked against them and filled in from them.
 * Malformed input ends in a DataError, so Load does not return a partly read mixer. A snapshot
 * reference in other data is resolved, loading its mixer, when that data is read.
 */
#include "engine/audio/AudioMixer.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Works in two passes, so a child may be listed before its parent: first names and parents are
// collected, then paths are built by climbing to the root. Names must be unique because they key
// the parent map.
void ReadGroups(const nlohmann::json& list, AudioMixer& mixer) {
  const std::string& path = mixer.resourcePath;
  std::map<std::string, std::string> parentOf;
  for (const auto& g : list) {
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
      throw DataError("the mixer \"" + path + "\" has a group without a name");
    const std::string name = g["name"].get<std::string>();
    if (parentOf.count(name)) throw DataError("the mixer \"" + path + "\" has two groups \"" + name + "\"");
    const auto parent = g.find("parent");
    if (parent != g.end() && !parent->is_string())
      throw DataError("the mixer \"" + path + "\": the parent of group \"" + name + "\" is not a name");
    parentOf[name] = parent != g.end() ? parent->get<std::string>() : std::string();
    mixer.groups.push_back({name, {}});
  }
  for (AudioMixerGroup& g : mixer.groups) {
    g.path = g.name;
    std::string up = parentOf[g.name];
    // With Steps under Sfx under Master, the path grows from Steps to Sfx/Steps to
    // Master/Sfx/Steps. A chain longer than the number of groups must loop: if two groups name
    // each other, the check stops at depth 3.
    for (size_t depth = 0; !up.empty(); ++depth) {
      if (!parentOf.count(up) || depth > parentOf.size())
        throw DataError("the mixer \"" + path + "\": group \"" + g.name + "\" has an unknown or looping parent");
      g.path = up + "/" + g.path;
      up = parentOf[up];
    }
  }
}

void ReadSnapshots(const nlohmann::json& list, AudioMixer& mixer) {
  const std::string& path = mixer.resourcePath;
  if (!list.is_array()) throw DataError("the mixer \"" + path + "\": \"snapshots\" is not a list");
  std::set<std::string> seen;
  for (const auto& s : list) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
      throw DataError("the mixer \"" + path + "\" has a snapshot without a name");
    AudioSnapshot snapshot{s["name"].get<std::string>(), {}};
    const std::string where = "the mixer \"" + path + "\", snapshot \"" + snapshot.name + "\"";
    if (!seen.insert(snapshot.name).second) throw DataError(where + " occurs twice");
    // Starting the mixer's groups at 1 makes a snapshot complete, so a transition also restores
    // groups that an earlier snapshot had lowered.
    for (const AudioMixerGroup& g : mixer.groups) snapshot.volumes[g.name] = 1;
    const auto volumes = s.find("volumes");
    if (volumes != s.end()) {
      if (!volumes->is_object()) throw DataError(where + ": \"volumes\" is not an object");
      for (const auto& [group, volume] : volumes->items()) {
        if (!snapshot.volumes.count(group)) throw DataError(where + ": no group \"" + group + "\"");
        if (!volume.is_number() || !(volume.get<double>() >= 0 && volume.get<double>() <= 1))
          throw DataError(where + ": the volume of \"" + group + "\" is not a number from 0 to 1");
        snapshot.volumes[group] = volume.get<float>();
      }
    }
    mixer.snapshots.push_back(std::move(snapshot));
  }
}

}  // namespace

// Matches plain text anywhere in the path, so "Sfx" also finds the children of Sfx, and an empty
// text finds the whole list. The pointers refer into this mixer and last no longer than it does.
std::vector<const AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<const AudioMixerGroup*> found;
  for (const AudioMixerGroup& g : groups)
    if (g.path.find(subPath) != std::string::npos) found.push_back(&g);
  return found;
}

const AudioSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
  for (const AudioSnapshot& s : snapshots)
    if (s.name == name) return &s;
  return nullptr;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& path) {
  auto text = Platform::ReadResourceText(path);
  if (!text) throw DataError("no packaged mixer \"" + path + "\"");
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError("the mixer \"" + path + "\" is not JSON: " + e.what());
  }
  if (!root.is_object() || !root.contains("groups") || !root["groups"].is_array())
    throw DataError("the mixer \"" + path + "\" has no list \"groups\"");

  auto mixer = std::make_shared<AudioMixer>();
  mixer->resourcePath = path;
  ReadGroups(root["groups"], *mixer);
  if (root.contains("snapshots")) ReadSnapshots(root["snapshots"], *mixer);
  return mixer;
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
  AudioModule* audio = AudioModule::Current();
  const AudioSnapshot* snapshot = mixer ? mixer->FindSnapshot(name) : nullptr;
  // A reference without a mixer, or a run without audio, makes this a no-op.
  if (!audio || !snapshot) return;
  // Registered under the mixer's path too, so that two mixers' snapshots of one name stay apart.
  AudioSnapshot qualified = *snapshot;
  qualified.name = mixer->resourcePath + "#" + snapshot->name;
  // Copied first, because the move below may empty the name.
  const std::string key = qualified.name;
  audio->AddSnapshot(std::move(qualified));
  audio->TransitionTo(key, seconds);
}

void FieldCodec<AudioMixerSnapshot>::Read(const nlohmann::json& v, AudioMixerSnapshot& out, LoadContext&) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_object() || !v.contains("mixer") || !v["mixer"].is_string() || !v.contains("snapshot") ||
      !v["snapshot"].is_string())
    detail::ThrowWrongType(v, "{\"mixer\": path, \"snapshot\": name}");
  // Built apart from out, so a throw leaves the field's old value in place.
  AudioMixerSnapshot snapshot{Assets::Load<AudioMixer>(v["mixer"].get<std::string>()),
                              v["snapshot"].get<std::string>()};
  if (!snapshot) throw DataError("the mixer \"" + snapshot.mixer->resourcePath + "\" has no snapshot \"" +
                                 snapshot.name + "\"");
  out = std::move(snapshot);
}

}  // namespace engine
