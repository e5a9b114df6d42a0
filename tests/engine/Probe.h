#pragma once
// A component that records the moments it hears, for lifecycle tests.

#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/TypeRegistry.h"

namespace testing_support {

// Moments of every probe, as "label:moment", in the order they happened.
std::vector<std::string>& Journal();

class Probe : public engine::Component {
 public:
  static constexpr const char* TypeName = "Tests.Probe";
  static void Reflect(engine::TypeBuilder& t);

  std::string label = "probe";
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> partner;
  int count = 0;
  float ratio = 1;
  engine::TemplateRef spawn;  // copied when the probe is created, as a pool fills up

  void Ping() { Journal().push_back(label + ":Ping"); }

 protected:
  void Record(const char* moment) { Journal().push_back(label + ":" + moment); }
  void OnCreate() override {
    Record("Create");
    if (spawn) spawn.Instantiate(world());
  }
  void OnActivate() override { Record("Activate"); }
  void OnStart() override { Record("Start"); }
  void OnFrame() override { ++count; }
  void OnDeactivate() override { Record("Deactivate"); }
  void OnDestroy() override { Record("Destroy"); }
};

// An engine for tests: fixed 1/30 s frames, resources from tests/engine/resources,
// data in a fresh temporary folder.
engine::EngineConfig TestConfig();

}  // namespace testing_support
