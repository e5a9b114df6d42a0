// Mixer files with snapshots: the packaged mixer's four sound-switch states, the
// errors a bad file gets, and a snapshot named in scene data moving the running
// audio's group volumes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/scene/LoadContext.h"

namespace {

using Volumes = std::map<std::string, float>;

// Uses the game's packaged assets, so the tests that call this check the real mixer file and not a
// sample.
engine::EngineConfig Packaged() { return {.resourceFolder = AW_ASSET_DIR, .logToFile = false}; }

// A snapshot field refers to no scene object.
class NoReferences : public engine::LoadContext {
 public:
  // The codec must resolve a snapshot from its mixer and name alone. Should it ask for a scene
  // object or component, it gets an error instead of a null pointer.
  engine::GameObject* ResolveObject(const nlohmann::json&) override { throw engine::DataError("no objects here"); }
  engine::Component* ResolveComponent(const nlohmann::json&,
                                      const std::function<engine::Component*(engine::GameObject&)>&) override {
    throw engine::DataError("no objects here");
  }
};

// Sends one JSON value through the codec that scene fields use. The result starts out unset, and a
// DataError passes on to the caller. An engine must be alive at the time, because the mixer is
// loaded from its resource folder.
engine::AudioMixerSnapshot ReadSnapshot(const nlohmann::json& value) {
  NoReferences context;
  engine::AudioMixerSnapshot out;
  engine::FieldCodec<engine::AudioMixerSnapshot>::Read(value, out, context);
  return out;
}

TEST(MixerSnapshots, ThePackagedMixerHasTheFourSwitchStates) {
  engine::Engine engine{Packaged()};
  auto mixer = engine::AudioMixer::Load("Audio/MasterMixer");
  const std::map<std::string, Volumes> expected = {
      {"allOn", {{"Master", 1}, {"Music", 1}, {"SFX", 1}}},
      {"musicOnSfxOff", {{"Master", 1}, {"Music", 1}, {"SFX", 0}}},
      {"musicOffSfxOn", {{"Master", 1}, {"Music", 0}, {"SFX", 1}}},
      {"allOff", {{"Master", 1}, {"Music", 0}, {"SFX", 0}}}};
  // The size check catches a snapshot too many, and the loop below catches one that is missing or
  // renamed.
  ASSERT_EQ(mixer->snapshots.size(), expected.size());
  for (const auto& [name, volumes] : expected) {
    const engine::AudioSnapshot* snapshot = mixer->FindSnapshot(name);
    ASSERT_NE(snapshot, nullptr) << name;
    // Compares whole maps, so a group left out of the file fails here even if it would play at
    // full volume.
    EXPECT_EQ(snapshot->volumes, volumes) << name;
  }
  EXPECT_EQ(mixer->FindSnapshot("allon"), nullptr);  // letter case counts
}

// Gives each test an empty resource folder with an Audio directory, into which it writes its own
// mixer files. The folder is removed again afterwards.
class MixerFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Audio");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder / "Audio" / (name + ".json")) << text;
  }
  std::filesystem::path folder = aw_test::ProcessTempFolder("aw-mixer-files");
};

TEST_F(MixerFileTest, BadFilesAreRefusedWithTheirReason) {
  // Valid groups shared by most rows, so that the snapshots part is the only thing wrong there.
  // The last two rows bring their own groups because the fault lies in them.
  const std::string groups = R"("groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}])";
  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"UnknownGroup", "{" + groups + R"(, "snapshots": [{"name": "a", "volumes": {"Voice": 0}}]})", "no group"},
      {"LoudVolume", "{" + groups + R"(, "snapshots": [{"name": "a", "volumes": {"Music": 1.5}}]})", "0 to 1"},
      {"TextVolume", "{" + groups + R"(, "snapshots": [{"name": "a", "volumes": {"Music": "off"}}]})", "0 to 1"},
      {"TwoNames", "{" + groups + R"(, "snapshots": [{"name": "a"}, {"name": "a"}]})", "twice"},
      {"NoName", "{" + groups + R"(, "snapshots": [{"volumes": {}}]})", "without a name"},
      {"NotAList", "{" + groups + R"(, "snapshots": {"a": {}}})", "not a list"},
      {"VolumesList", "{" + groups + R"(, "snapshots": [{"name": "a", "volumes": [0]}]})", "not an object"},
      {"NumberParent", R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": 3}]})", "not a name"},
      {"TwoGroups", R"({"groups": [{"name": "Master"}, {"name": "Master"}]})", "two groups"},
  };
  for (const auto& c : cases) Write(c.name, c.text);
  engine::Engine engine{{.resourceFolder = folder, .logToFile = false}};
  for (const auto& c : cases) {
    try {
      engine::AudioMixer::Load(std::string("Audio/") + c.name);
      // Reached only when Load returned without an error. ADD_FAILURE does not leave the loop, so
      // the remaining files are still tried.
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const engine::DataError& e) {
      // Only a fragment of the message has to match. A volume of 1.5 and the text "off" must both
      // be answered with the allowed range, "0 to 1".
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST_F(MixerFileTest, ASnapshotSetsTheGroupsItDoesNotListToFullVolume) {
  Write("Partial", R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"},
                                  {"name": "SFX", "parent": "Master"}],
                       "snapshots": [{"name": "quietMusic", "volumes": {"Music": 0.25}}]})");
  engine::Engine engine{{.resourceFolder = folder, .logToFile = false}};
  auto& audio = engine.AddModule<engine::AudioModule>();
  // Silenced first, so the full volume expected at the end can only come from the snapshot, which
  // does not mention SFX.
  audio.SetGroupVolume("SFX", 0);
  const engine::AudioMixerSnapshot snapshot{engine::AudioMixer::Load("Audio/Partial"), "quietMusic"};
  // With a duration of 0 the volumes are in place when the call returns; no frame is stepped
  // before they are read.
  snapshot.TransitionTo(0);
  EXPECT_FLOAT_EQ(audio.GroupVolume("Music"), 0.25f);
  EXPECT_FLOAT_EQ(audio.GroupVolume("SFX"), 1);
}

TEST(MixerSnapshots, SceneDataNamesASnapshotThatMovesTheGroupsAtOnceOrOverTime) {
  engine::Engine engine{Packaged()};
  auto& audio = engine.AddModule<engine::AudioModule>();
  const auto off = ReadSnapshot({{"mixer", "Audio/MasterMixer"}, {"snapshot", "allOff"}});
  const auto on = ReadSnapshot({{"mixer", "Audio/MasterMixer"}, {"snapshot", "allOn"}});
  off.TransitionTo(0);
  EXPECT_EQ(audio.GroupVolume("Music"), 0);
  EXPECT_EQ(audio.GroupVolume("SFX"), 0);
  on.TransitionTo(1.0f);
  // At 30 frames a second, 15 frames take the fade from 0 to about 0.5. The tolerance of 0.05
  // allows for one frame more or less.
  engine.StepFrames(15);  // half of the second
  EXPECT_NEAR(audio.GroupVolume("Music"), 0.5f, 0.05f);
  // This makes 35 frames for a fade of 30, so the volumes must also stop at exactly 1 and not run
  // past it.
  engine.StepFrames(20);
  EXPECT_EQ(audio.GroupVolume("Music"), 1);
  EXPECT_EQ(audio.GroupVolume("SFX"), 1);
}

TEST(MixerSnapshots, SceneDataNamingNoSuchSnapshotOrMixerIsRefused) {
  engine::Engine engine{Packaged()};
  // No AudioModule is added in this test, so the audio loaders are registered by hand before the
  // codec looks for a mixer.
  engine::RegisterAudioAssetLoaders();
  // In order: an unknown snapshot in a real mixer, an unknown mixer, no snapshot given, and a
  // plain string where an object is expected.
  const nlohmann::json bad[] = {{{"mixer", "Audio/MasterMixer"}, {"snapshot", "musicOnly"}},
                                {{"mixer", "Audio/NoSuchMixer"}, {"snapshot", "allOn"}},
                                {{"mixer", "Audio/MasterMixer"}},
                                "Audio/MasterMixer#allOn"};
  for (const auto& value : bad)
    EXPECT_THROW(ReadSnapshot(value), engine::DataError) << value.dump();
  // Null is not an error, unlike the values above: it reads as a snapshot that is not set and
  // tests as false.
  const auto out = ReadSnapshot(nullptr);
  EXPECT_FALSE(out);
  out.TransitionTo(0);  // unset: nothing happens
}

}  // namespace
