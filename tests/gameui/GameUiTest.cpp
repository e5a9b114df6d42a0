// Overlays made on demand per scene, click sounds on the SFX group, the menu base,
// the in-level score label, the statistics panel and the in-level interface template.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <vector>

#include "LevelUiRegistry.h"
#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/audio/AudioModule.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiText.h"
#include "game/overlays/BaseMenu.h"
#include "game/overlays/UiHandler.h"
#include "game/session/GameHandler.h"
#include "game/ui/HighscoreHandler.h"
#include "game/ui/StatsUI.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::UI::UiHandler;
using TavrelGames::UI::UiType;

namespace {

// Empties the data folder on each call, so a new engine starts without the savegame of the test
// before. A frame is a fixed 1/30 second. The resource folder can be swapped for one without
// assets, to see what happens when files are missing.
engine::EngineConfig Config(std::filesystem::path resources = AW_ASSET_DIR) {
  const auto data = aw_test::ProcessTempFolder("aw_gameui_tests");
  std::filesystem::remove_all(data);
  return {.fixedFrameSeconds = 1.0f / 30, .dataFolder = data, .resourceFolder = resources, .logToFile = false};
}

struct GameUiTest : ::testing::Test {
  // Runs once, before the first fixture and its engine are built, so the component types are known
  // by the time a template that names them is instantiated.
  static void SetUpTestSuite() { aw_test::RegisterLevelUiTypes(UiHandler::TypeName); }

  engine::Engine engine{Config()};

  // Looks the overlay up with find, since the index operator would add an entry just by asking.
  // Null stands for two cases: the overlay was never made, or its handle is empty because the
  // object went with its scene.
  engine::GameObject* Overlay(UiType type) {
    auto& uis = UiHandler::Instance()->uis;
    auto it = uis.find(type);
    return it == uis.end() ? nullptr : it->second.get();
  }
};

}  // namespace

TEST_F(GameUiTest, EachOverlayComesFromItsTemplateOncePerScene) {
  const std::pair<UiType, const char*> cases[] = {{UiType::LoadingScreen, "LoadingScreenUi"},
                                                  {UiType::InternetConnection, "InternetConnectionUi"},
                                                  {UiType::GameOver, "GameOverUi"}};
  for (auto [type, root] : cases) {
    UiHandler::EnableUi(type);
    engine::GameObject* first = Overlay(type);
    ASSERT_NE(first, nullptr) << root;
    EXPECT_EQ(first->name(), root);
    EXPECT_TRUE(first->activeSelf());
    // The second call has to find the entry of the first. A new instance here would leave two
    // overlays on top of each other.
    UiHandler::EnableUi(type);
    EXPECT_EQ(Overlay(type), first) << "shown twice in one scene: the same instance";
  }

  // A handle, not the address: a new overlay may be built where the old one was freed.
  const engine::Ref<engine::GameObject> before(Overlay(UiType::LoadingScreen));
  engine.scenes().LoadSceneNow("Blank");
  engine.StepFrames(1);
  EXPECT_EQ(Overlay(UiType::LoadingScreen), nullptr) << "gone with its scene";
  EXPECT_FALSE(before) << "the first overlay went with its scene";
  // The entry from the old scene may still be in the map with an empty handle, so showing must go
  // by the handle and build the overlay again.
  UiHandler::EnableLoadingScreen();
  ASSERT_NE(Overlay(UiType::LoadingScreen), nullptr);
}

TEST_F(GameUiTest, HidingAnOverlayNeverShownCreatesItHidden) {
  // Hiding uses the same creation on demand as showing, so a caller need not know whether the
  // overlay exists yet.
  UiHandler::DisbaleInternetConnectionUi();
  engine::GameObject* overlay = Overlay(UiType::InternetConnection);
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->activeSelf());
  UiHandler::EnableGameOverUi();
  UiHandler::DisableGameOverUi();
  EXPECT_FALSE(Overlay(UiType::GameOver)->activeSelf());
}

TEST(GameUiWithoutResources, ClicksWithoutTheirSoundFilesDoNothing) {
  // Does not use the fixture, whose engine is bound to the real assets: this one needs a resource
  // folder in which the sound files are not found.
  engine::Engine engine{Config(aw_test::ProcessTempFolder("aw_gameui_root"))};
  auto& audio = engine.AddModule<engine::AudioModule>();
  // Called for its effect: it makes the handler exist, so the frame below can start it and let it
  // look for its sounds.
  UiHandler::Instance();
  engine.StepFrames(1);
  EXPECT_EQ(UiHandler::Instance()->buttonClickedAudio, nullptr);
  UiHandler::ClickedButton();
  // Two floats, one per stereo channel, for each of the 256 sample frames asked for. Comparing
  // with exactly 0 works because silence is mixed as plain zeros.
  std::vector<float> out(2 * 256);
  audio.Mix(out.data(), 256);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
}

TEST_F(GameUiTest, ClicksPlayTheirSoundsOnTheSfxGroupOnceStarted) {
  auto& audio = engine.AddModule<engine::AudioModule>();
  UiHandler::ClickedButton();  // not started yet: no source, no sound
  std::vector<float> out(2 * 256);
  audio.Mix(out.data(), 256);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));

  // The first frame starts the handler, and from then on it has its clips and its audio source.
  // The early click must not be queued, only dropped.
  engine.StepFrames(1);
  UiHandler* handler = UiHandler::Instance();
  ASSERT_NE(handler->buttonClickedAudio, nullptr);
  ASSERT_NE(handler->buttonbackClickedAudio, nullptr);
  EXPECT_EQ(handler->audioSource->mixerGroup, "SFX");  // the default output is "Master"

  // Both clicks go through the same checks by way of function pointers, so each sound is heard on
  // its own.
  for (auto click : {&UiHandler::ClickedButton, &UiHandler::ClickedBackButton}) {
    click();
    audio.Mix(out.data(), 256);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float s) { return s != 0; }));
    // A quarter of a second at 44100 Hz: 11025 sample frames, 22050 floats. Without this the tail
    // of the first click could pass for the sound of the second.
    std::vector<float> rest(2 * 44100 / 4);
    audio.Mix(rest.data(), 44100 / 4);  // let the click end
  }
}

TEST(AudioMixerFile, MasterMixerListsItsGroupsUnderMaster) {
  engine::Engine engine{Config()};
  auto mixer = engine::AudioMixer::Load("Audio/MasterMixer");
  std::vector<std::string> paths;
  // Asking for "Master" also gives the groups below it, as their paths contain the word, while
  // "SFX" fits a single path. The order is part of the check: the parent first, then its children.
  for (const auto* g : mixer->FindMatchingGroups("Master")) paths.push_back(g->path);
  EXPECT_EQ(paths, (std::vector<std::string>{"Master", "Master/Music", "Master/SFX"}));
  EXPECT_EQ(mixer->FindMatchingGroups("SFX").size(), 1u);
}

namespace {

// Counts the calls of the Initialize hook, which the base class makes, so a test can tell one call
// from several.
class ProbeMenu : public TavrelGames::UI::BaseMenu {
 public:
  static constexpr const char* TypeName = "ProbeMenu";
  int initialized = 0;

 protected:
  void Initialize() override { ++initialized; }
};

}  // namespace

TEST_F(GameUiTest, MenuInitializesOnceAndOpensAndClosesItsPanel) {
  engine::GameObject* object = engine.world().CreateObject("Menu");
  engine::GameObject* panel = engine.world().CreateObject("Panel");
  panel->SetActive(false);
  auto* menu = object->AddComponent<ProbeMenu>();
  menu->myPanel = engine::Ref<engine::GameObject>(panel);
  // Switching the object off and on activates the menu a second time. Initialize must not run
  // again, so the counter stays at 1.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(menu->initialized, 1);

  menu->Open();
  EXPECT_TRUE(panel->activeSelf());
  menu->Close();
  EXPECT_FALSE(panel->activeSelf());

  // This menu has no panel. Opening and closing it must neither create one nor fall back on the
  // menu's own object, hence the checks on the object count and on its active state.
  auto* bare = engine.world().CreateObject("Bare")->AddComponent<ProbeMenu>();
  const size_t objects = engine.world().ObjectCount();
  bare->Open();
  bare->Close();
  EXPECT_EQ(engine.world().ObjectCount(), objects);
  EXPECT_TRUE(bare->gameObject().activeSelf());
}

TEST_F(GameUiTest, ScoreLabelFollowsTheScoreWhileActive) {
  engine::GameObject* object = engine.world().CreateObject("Score");
  // Kept inactive while it is wired, so the label first becomes active with its text field already
  // set.
  object->SetActive(false);
  auto* text = object->AddComponent<engine::UiText>();
  auto* label = object->AddComponent<TavrelGames::UI::HighscoreHandler>();
  label->textGui = engine::Ref<engine::UiText>(text);
  // The label must outlive the load below, or nothing would be left to show the reset of the
  // score.
  object->KeepAcrossSceneLoads();
  object->SetActive(true);
  EXPECT_EQ(text->text, "");  // nothing of its own before the first change

  GameHandler::AddScore(120);
  EXPECT_EQ(text->text, "120");
  engine.scenes().LoadSceneNow("Blank");
  EXPECT_EQ(text->text, "0") << "the scene-load reset reaches the label";
}

TEST_F(GameUiTest, ScoreLabelStopsListeningWhenDeactivated) {
  // This object is active from the start, so the label is already listening before its text is set
  // on the next lines. That works because the text is used when the score changes, not when
  // listening begins.
  auto* text = engine.world().CreateObject("Score")->AddComponent<engine::UiText>();
  auto* label = text->gameObject().AddComponent<TavrelGames::UI::HighscoreHandler>();
  label->textGui = engine::Ref<engine::UiText>(text);
  GameHandler::AddScore(5);
  text->gameObject().SetActive(false);
  // The score is now 10, but the text keeps the 5 from before. The empty listener list shows that
  // the label took itself off, and did not merely ignore the call.
  GameHandler::AddScore(5);
  EXPECT_EQ(text->text, "5");
  EXPECT_TRUE(GameHandler::Instance()->doOnScoreUpdate.empty());
}

// Fractions follow the device's number format: a German phone shows "5,25".
TEST_F(GameUiTest, NewSavegameStatisticsInTheDevicesNumberFormat) {
  using TavrelGames::Aerowisp::UI::StatsUI;
  struct Case {
    const char* language;
    const char* invincibility;
    char separator, otherSeparator;
  } cases[] = {{"en", "5.25", '.', ','}, {"de", "5,25", ',', '.'}};
  const char* saved = std::getenv("AEROWISP_LANGUAGE");
  // Copied at once, because setenv may invalidate the text that getenv points to. The pointer
  // itself is later used only to tell "was set" from "was not set".
  const std::string before = saved ? saved : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    setenv("AEROWISP_LANGUAGE", c.language, 1);
    engine::GameObject* panel = engine.world().CreateObject("Stats");
    // The panel writes its texts when it becomes active, so it stays inactive until all eight
    // fields have a text to write to.
    panel->SetActive(false);
    auto* stats = panel->AddComponent<StatsUI>();
    // The order matters: the first six fields are compared by index with the expected texts, and
    // indices 6 and 7 are checked for their form only.
    engine::Ref<engine::UiText> StatsUI::*fields[] = {
        &StatsUI::characterLevelText, &StatsUI::totalScoreText,     &StatsUI::totalKilledEnemiesText,
        &StatsUI::healthAmnountText,  &StatsUI::shieldAmountText,   &StatsUI::weapondamageLevelText,
        &StatsUI::overheatAmountText, &StatsUI::unlimitedShootingTimeText};
    for (auto field : fields)
      stats->*field = engine::Ref<engine::UiText>(engine.world().CreateObject("Text")->AddComponent<engine::UiText>());
    panel->SetActive(true);  // becoming active writes the texts

    // The figures of an empty savegame: level, score and kills at 0, health 100, the shield's
    // seconds with the language's separator, and weapon level 1.
    const char* expected[] = {"0", "0", "0", "100", c.invincibility, "1"};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ((stats->*fields[i])->text, expected[i]) << i;
    for (size_t i : {6, 7}) {  // overheat capacity and unlimited time: fractions too
      const std::string& text = (stats->*fields[i])->text;
      EXPECT_NE(text.find(c.separator), std::string::npos) << text;
      // Rejects two wrong forms at once: an exponent, as in "1e+01", and the other language's
      // separator. For "de" the forbidden characters are "e" and ".".
      EXPECT_EQ(text.find_first_of(std::string("e") + c.otherSeparator), std::string::npos) << text;
    }
  }
  // Puts the environment back for later tests, removing the variable if it was not set before. The
  // loop above uses only EXPECT, so a failed check does not return before this point.
  if (saved) setenv("AEROWISP_LANGUAGE", before.c_str(), 1);
  else unsetenv("AEROWISP_LANGUAGE");
}

TEST_F(GameUiTest, LevelInterfaceTemplateWiresItsDisplays) {
  engine::GameObject* ui = engine::TemplateRef::Load("Prefabs/LevelUi").Instantiate(engine.world());
  ASSERT_NE(ui, nullptr);
  for (const char* name : {"HealthBar", "HealthBarBackground", "OverheatBar", "OverheatBarBackground",
                           "UnlimitedShootingIcon", "MultiplierText", "CoinCounter", "ScoreLabel", "FpsDisplay"})
    EXPECT_NE(ui->FindChild(name), nullptr) << name;

  GameHandler::AddScore(42);
  GameHandler::AddCoin(3);
  // No frame has been stepped since the score and the coins changed: these displays are told of
  // the change. The frame rate display is read only after a few frames have run.
  EXPECT_EQ(ui->FindChild("ScoreLabel")->FindChild("ScoreText")->GetComponent<engine::UiText>()->text, "42");
  EXPECT_EQ(ui->FindChild("CoinCounter")->GetComponent<engine::UiText>()->text, "3");
  engine.StepFrames(3);
  EXPECT_NE(ui->FindChild("FpsDisplay")->GetComponent<engine::UiText>()->text.find("fps"), std::string::npos);
}
