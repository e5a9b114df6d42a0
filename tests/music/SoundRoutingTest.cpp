// Every sound source the game's data places plays on a group a settings switch reaches:
// "SFX" for effects, "Music" for music. A source left on "Master" would play on with
// both switches off.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

TEST(SoundRouting, EveryAudioSourceInTheGamesDataPlaysOnASwitchedGroup) {
  int sources = 0;
  for (const char* folder : {"Prefabs", "Scenes", "UI/Prefabs"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(AW_ASSET_DIR) / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
      ASSERT_FALSE(data.is_discarded()) << entry.path();
      std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
        if (node.is_object() && node.value("type", "") == "AudioSource") {
          ++sources;
          const auto fields = node.value("fields", nlohmann::json::object());
          const std::string group = fields.value("mixerGroup", "Master");
          EXPECT_TRUE(group == "SFX" || group == "Music") << entry.path() << ": " << fields.dump();
        }
        if (node.is_structured())
          for (const auto& child : node) visit(child);
      };
      visit(data);
    }
  }
  EXPECT_GE(sources, 7);
}
