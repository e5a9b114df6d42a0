// The sound-source component from scene data: fields, play on start, pitch and
// mixer group reaching the mix, operations by name, stop on deactivation, bad clips,
// a pitch drawn per play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/TypeRegistry.h"

using namespace engine;

namespace {

EngineConfig Config() {
  EngineConfig c;
  c.logToFile = false;
  c.dataFolder = "/tmp/aw_audio_tests";
  c.resourceFolder = AW_ASSET_DIR;
  c.fixedFrameSeconds = 0.1f;
  return c;
}

// One object with an AudioSource of those fields (demo/click lasts 0.25 s).
AudioSource* Build(Engine& engine, const std::string& fields) {
  RegisterAudioTypes(TypeRegistry::Global());
  auto data = SceneData::Parse(R"({"objects": [{"id": 1, "name": "Speaker", "components": [
      {"type": "AudioSource", "fields": )" + fields + "}]}]}", "speaker.json");
  return Instantiate(engine.world(), *data).at(0)->GetComponent<AudioSource>();
}

float Peak(AudioModule& audio, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  audio.Mix(out.data(), frames);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  return peak;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void TearDown() override { Assets::ClearCache(); }
};

}  // namespace

TEST_F(AudioSourceTest, SceneFieldsArriveAndPlayOnStartFollowsPitch) {
  struct Case {
    float pitch;
    int framesStillPlaying, framesDone;  // 0.1 s frames
  } cases[] = {{1, 2, 3}, {2, 1, 2}, {0.5f, 4, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    Engine engine(Config());
    engine.AddModule<AudioModule>();
    AudioSource* source = Build(engine, R"({"clip": "demo/click", "volume": 0.5, "loop": false, "mixerGroup": "SFX",
                                           "playOnStart": true, "pitch": )" + std::to_string(c.pitch) + "}");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip.path, "demo/click");
    EXPECT_NEAR(source->clip->lengthSeconds(), 0.25f, 0.001f);
    EXPECT_EQ(source->mixerGroup, "SFX");
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    engine.StepFrames(c.framesStillPlaying);
    EXPECT_TRUE(source->isPlaying());
    engine.StepFrames(c.framesDone - c.framesStillPlaying);
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(AudioSourceTest, MixerGroupVolumeReachesTheMix) {
  struct Case {
    const char* group;
    float musicVolume;
    bool audible;
  } cases[] = {{"Music", 0, false}, {"Music", 1, true}, {"SFX", 0, true}, {"Master", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Engine engine(Config());
    auto& audio = engine.AddModule<AudioModule>();
    audio.SetGroupVolume("Music", c.musicVolume);
    AudioSource* source = Build(engine, std::string(R"({"clip": "demo/click", "mixerGroup": ")") + c.group + "\"}");
    engine.StepFrames(1);
    EXPECT_FALSE(source->isPlaying());  // no playOnStart
    source->Play();
    EXPECT_EQ(Peak(audio, 2000) > 0.1f, c.audible);
  }
}

TEST_F(AudioSourceTest, OperationsByNameAndDeactivationStopIt) {
  Engine engine(Config());
  engine.AddModule<AudioModule>();
  AudioSource* source = Build(engine, R"({"clip": "demo/click", "loop": true})");
  GameObject& object = source->gameObject();
  EXPECT_TRUE(object.CallOperation("Play"));
  engine.StepFrames(5);  // longer than the clip: the loop goes on
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(object.CallOperation("Stop"));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  object.SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

// playOnStart plays at the first life only; playOnActivate again at each reactivation.
TEST_F(AudioSourceTest, PlayOnActivatePlaysAgainAtEveryActivation) {
  struct Case {
    const char* field;
    bool playsAgain;
  } cases[] = {{"playOnStart", false}, {"playOnActivate", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Engine engine(Config());
    engine.AddModule<AudioModule>();
    AudioSource* source = Build(engine, std::string(R"({"clip": "demo/click", "loop": true, ")") + c.field + R"(": true})");
    engine.StepFrames(1);
    EXPECT_TRUE(source->isPlaying());
    for (int life = 0; life < 2; ++life) {
      source->gameObject().SetActive(false);
      source->gameObject().SetActive(true);
      engine.StepFrames(1);
      EXPECT_EQ(source->isPlaying(), c.playsAgain) << "life " << life + 2;
    }
  }
}

TEST_F(AudioSourceTest, OneShotsOverlapTheSourcesOwnSound) {
  Engine engine(Config());
  auto& audio = engine.AddModule<AudioModule>();
  // At half volume, so that two copies stay under the output limiter's ceiling.
  AudioSource* source = Build(engine, R"({"clip": "demo/click", "volume": 0.5})");
  source->Play();
  const float alone = Peak(audio, 2000);
  source->Play();
  source->PlayOneShot(source->clip.asset);
  // Two copies of the same clip in phase: twice the amplitude of one.
  EXPECT_NEAR(Peak(audio, 2000), 2 * alone, 1e-3f);
}

TEST_F(AudioSourceTest, AMissingClipFailsTheLoadNamingFieldAndPath) {
  Engine engine(Config());
  try {
    Build(engine, R"({"clip": "demo/nothing"})");
    FAIL() << "the scene loaded";
  } catch (const DataError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("clip"), std::string::npos) << message;
    EXPECT_NE(message.find("demo/nothing"), std::string::npos) << message;
    EXPECT_NE(message.find("Speaker"), std::string::npos) << message;
  }
}

// The scene field reaches every play: each is heard at a pitch of its own within the range.
TEST_F(AudioSourceTest, PitchVariationFromTheSceneVariesEachPlay) {
  Engine engine(Config());
  auto& audio = engine.AddModule<AudioModule>();
  AudioSource* source = Build(engine, R"({"mixerGroup": "SFX", "pitchVariation": 0.1})");
  auto ramp = std::make_shared<AudioClip>();
  for (int i = 0; i < 100; ++i) ramp->samples.insert(ramp->samples.end(), {i / 1000.0f, i / 1000.0f});
  source->SetClip(ramp);
  std::vector<float> heard;
  for (int play = 0; play < 20; ++play) {
    source->Play();
    std::vector<float> out(2 * 2);
    audio.Mix(out.data(), 2);
    heard.push_back((out[2] - out[0]) * 1000);  // the slope of the ramp is the pitch
  }
  const auto [low, high] = std::minmax_element(heard.begin(), heard.end());
  EXPECT_GE(*low, 0.9f - 1e-3f);
  EXPECT_LE(*high, 1.1f + 1e-3f);
  EXPECT_GT(*high - *low, 0.05f) << "every play at one pitch";
}
