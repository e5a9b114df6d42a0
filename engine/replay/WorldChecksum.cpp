#include "engine/replay/WorldChecksum.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// FNV-1a, 64 bits: cheap, and any changed byte changes the result.
class Fnv {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ULL;
  }
  void Text(std::string_view s) {
    // The length goes first, so "ab" then "c" differs from "a" then "bc".
    Number(s.size());
    Bytes(s.data(), s.size());
  }
  void Number(uint64_t v) { Bytes(&v, sizeof v); }
  // Hashes the bit pattern, so 0.0 and -0.0 count as different.
  void Float(float f) { Number(std::bit_cast<uint32_t>(f)); }
  void Vector(Vec3 v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void AddObject(Fnv& fnv, const GameObject& object) {
  fnv.Text(object.name());
  fnv.Text(object.tag());
  fnv.Number(static_cast<uint64_t>(object.layer()));
  fnv.Number(object.activeSelf());
  const Transform& t = object.transform();
  fnv.Vector(t.localPosition());
  fnv.Float(t.localRotation());
  fnv.Vector(t.localScale());
  // The child count separates a child from a following sibling, which would otherwise feed the
  // same bytes.
  fnv.Number(object.children().size());
  for (const GameObject* child : object.children()) AddObject(fnv, *child);
}

}  // namespace

uint64_t WorldChecksum(const World& world) {
  Fnv fnv;
  fnv.Number(Time::FrameCount());
  fnv.Number(std::bit_cast<uint64_t>(Time::TimeSinceStart()));
  fnv.Number(Random::StateFingerprint());
  // Objects kept across scene loads are the host's services: a run started from a
  // scene in a new process makes them at other moments, or not at all.
  std::vector<const GameObject*> roots;
  for (const GameObject* root : world.RootObjects())
    if (!root->keptAcrossSceneLoads()) roots.push_back(root);
  fnv.Number(roots.size());
  for (const GameObject* root : roots) AddObject(fnv, *root);
  return fnv.value();
}

std::string ChecksumText(uint64_t checksum) {
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, checksum);
  return text;
}

}  // namespace engine
