/*
 * Gives tests one process-wide record of events and a ready engine setup; asking for the setup
 * registers the probe type, so scene text can name it, and empties the record.
 */
#include "Probe.h"

#include <filesystem>

#include "TestFolder.h"

namespace testing_support {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Probe::Reflect(engine::TypeBuilder& t) {
  t.Field("label", &Probe::label)
      .Field("target", &Probe::target)
      .Field("partner", &Probe::partner)
      .Field("count", &Probe::count, {0, 1000})
      .Field("ratio", &Probe::ratio)
      .Field("spawn", &Probe::spawn)
      .Operation("Ping", &Probe::Ping);
}

engine::EngineConfig TestConfig() {
  engine::TypeRegistry::Global().Add<Probe>();
  // The journal is a static that outlives any engine, so entries from an earlier test would
  // otherwise still be there.
  Journal().clear();
  const auto data = aw_test::ProcessTempFolder("aerowisp-engine-tests");
  std::filesystem::create_directories(data);
  return {.fixedFrameSeconds = 1.0f / 30,
          .dataFolder = data,
          .resourceFolder = std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources",
          .logToFile = false};
}

}  // namespace testing_support
