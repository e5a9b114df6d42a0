// The language table: which file a device loads, its log lines, lookups, faulty
// files, and the text widgets that show its values.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/localization/LocalizedTMProText.h"
#include "game/localization/Manager.h"
#include "game/localization/WebHost.h"

namespace {

namespace fs = std::filesystem;
using TavrelGames::Localization::LocalizedTMProText;
using TavrelGames::Localization::Manager;

// A resource folder whose language files the test writes itself.
class ManagerTest : public testing::Test {
 protected:
  // The folder is emptied before use, so files left by an earlier test or an aborted run cannot
  // decide which table is found.
  void SetUp() override {
    fs::remove_all(resources);
    fs::create_directories(resources / "languages");
    // The listener gets a string_view, so the line is copied into a std::string that outlives the
    // call. It captures this and has to be taken off again before the fixture goes.
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view line) {
      lines.emplace_back(level, std::string(line));
    });
  }
  // The listener goes first, because it writes into a member of this fixture, while the engine is
  // destroyed later, together with the members. The language is set for the whole process, so it
  // is reset here too and does not carry over into the next test.
  void TearDown() override {
    engine::Log::SetListener({});
    engine::Platform::SetSystemLanguage("");
    fs::remove_all(resources);
  }

  // The temporary stream closes at the end of the statement, so the file is complete before an
  // engine reads it. Binary mode keeps the bytes as given, and a second call with the same name
  // replaces the file.
  void WriteLanguage(const std::string& name, const std::string& text) {
    std::ofstream(resources / "languages" / (name + ".json"), std::ios::binary) << text;
  }
  engine::Engine& StartEngine() {
    // The old engine is destroyed before the new one is built. With the assignment below alone,
    // make_unique would construct the second engine while the first still lived.
    engine_.reset();
    // The data folder lies inside the resource folder, so removing that one folder clears both.
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{
        .fixedFrameSeconds = 1.0f / 30, .dataFolder = resources / "data", .resourceFolder = resources,
        .logToFile = false});
    // The reference holds until the next StartEngine call or the end of the test.
    return *engine_;
  }
  // Level and whole line must match exactly; a part of a line does not count. The search covers
  // what was logged since SetUp or since the test last cleared the lines.
  bool Logged(engine::LogLevel level, const std::string& text) const {
    for (const auto& [l, line] : lines)
      if (l == level && line == text) return true;
    return false;
  }

  const fs::path resources = aw_test::ProcessTempFolder("aw-l10n");
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  // Declared last and so destroyed first, while the lines and the folder path still exist.
  std::unique_ptr<engine::Engine> engine_;
};

// The number of items matters as well as their content: the loading test expects "3 entries" in
// the log. The umlaut shows that UTF-8 text comes through unchanged.
constexpr const char* kThreeItems =
    R"({"items":[{"key":"hello","value":"Hallo"},{"key":"bye","value":"Tschüss"},{"key":"x","value":"y"}]})";

// French has no table here and falls back to English. Upper case, region and encoding do not
// matter: "DE" and "de_AT.UTF-8" both lead to German.
TEST_F(ManagerTest, TheDeviceLanguageChoosesTheFile) {
  WriteLanguage("english", R"({"items":[{"key":"which","value":"english"}]})");
  WriteLanguage("german", R"({"items":[{"key":"which","value":"german"}]})");
  const std::pair<const char*, const char*> cases[] = {
      {"de", "german"}, {"fr", "english"}, {"en", "english"}, {"DE", "german"}, {"de_AT.UTF-8", "german"}};
  for (auto [language, expected] : cases) {
    engine::Platform::SetSystemLanguage(language);
    StartEngine();
    EXPECT_EQ(Manager::GetLocalizedValue("which"), expected) << language;
  }
}

// LANGUAGE=fr:de:en on a French desktop: no French table, so German, the second choice.
TEST_F(ManagerTest, TheFirstLanguageOfTheListThatHasATableWins) {
#if !defined(__linux__) || defined(__ANDROID__)
  GTEST_SKIP() << "the desktop's environment is read on Linux only";
#endif
  WriteLanguage("english", R"({"items":[{"key":"which","value":"english"}]})");
  WriteLanguage("german", R"({"items":[{"key":"which","value":"german"}]})");
  // These variables could decide the language ahead of the two set below; LC_ALL and LC_MESSAGES
  // take precedence over LANG.
  for (const char* name : {"AEROWISP_LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  ::setenv("LANGUAGE", "fr:de:en", 1);
  StartEngine();
  // An English table exists too, so this tells the list's order from the plain fallback, which
  // would give "english" for French.
  EXPECT_EQ(Manager::GetLocalizedValue("which"), "german");
  ::unsetenv("LANGUAGE");
  ::unsetenv("LANG");
}

TEST_F(ManagerTest, LoadingLogsTheNumberOfEntries) {
  WriteLanguage("english", kThreeItems);
  engine::Platform::SetSystemLanguage("en");
  StartEngine();
  // The table is loaded on first use, so a call to Manager has to come before the log line is
  // looked for.
  EXPECT_TRUE(Manager::GetIsReady());
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "Data loaded, dictionary contains: 3 entries"));
  EXPECT_EQ(Manager::GetLocalizedValue("bye"), "Tschüss");
}

TEST_F(ManagerTest, LookupsMatchTheExactKey) {
  WriteLanguage("english", kThreeItems);
  StartEngine();
  EXPECT_TRUE(Manager::HasText("hello"));
  // Differences in case, a trailing space, the empty key and an absent key all count as not found,
  // and the lookup then gives a fixed text instead of the key.
  for (const char* key : {"Hello", "HELLO", "hello ", "", "nothing"}) {
    EXPECT_FALSE(Manager::HasText(key)) << key;
    EXPECT_EQ(Manager::GetLocalizedValue(key), "Localized text not found.") << key;
  }
}

TEST_F(ManagerTest, FaultyFilesLeaveAnEmptyTableThatIsStillReady) {
  // Each pair is the file's text and the exact error line. A null text means no file, and a null
  // line leaves the wording open, so that some error is enough. An empty file is reported like a
  // missing one.
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "Cannot find file!"},  // no file at all
      {"", "Cannot find file!"},
      {"{\"items\":[{\"key\":\"a\",\"value\":", nullptr},
      {"[1,2,3]", nullptr},
      {"{\"items\":[{\"key\":7,\"value\":\"seven\"}]}", nullptr},
      {"{\"items\":\"none\"}", nullptr},
  };
  for (auto [text, line] : cases) {
    fs::remove(resources / "languages" / "english.json");
    if (text) WriteLanguage("english", text);
    // Without this, an error logged for an earlier case would satisfy the checks of this one.
    lines.clear();
    StartEngine();
    // A std::string must not be built from a null pointer, so the case without a file gets a name
    // of its own.
    const std::string shown = text ? text : "(no file)";
    EXPECT_TRUE(Manager::GetIsReady()) << shown;
    EXPECT_FALSE(Manager::HasText("a")) << shown;
    EXPECT_EQ(Manager::GetLocalizedValue("seven"), "Localized text not found.") << shown;
    if (line) {
      EXPECT_TRUE(Logged(engine::LogLevel::Error, line)) << shown;
    }
    if (!text) {
      EXPECT_TRUE(Logged(engine::LogLevel::Error, "File not found in Resources"));
    }
    bool loggedAnError = false;
    for (const auto& entry : lines) loggedAnError |= entry.first == engine::LogLevel::Error;
    EXPECT_TRUE(loggedAnError) << shown;
  }
}

// The count is of distinct keys: two items with the key "a" make 1 entry, and the warning names
// both file and key.
TEST_F(ManagerTest, AKeyGivenTwiceKeepsItsFirstValue) {
  WriteLanguage("english", R"({"items":[{"key":"a","value":"first"},{"key":"a","value":"second"}]})");
  StartEngine();
  EXPECT_EQ(Manager::GetLocalizedValue("a"), "first");
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "Data loaded, dictionary contains: 1 entries"));
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "The language file \"english\" holds the key \"a\" twice."));
}

// Drawing a text of 200,000 characters took gigabytes; no real value comes near 2,000.
TEST_F(ManagerTest, AValueLongerThanAnyRealTextIsCutAndSaysSo) {
  // The letter takes two bytes in UTF-8, so 2,000 characters are 4,000 bytes. A limit counted in
  // bytes would cut "edge" as well and fail the test.
  std::string longest, tooLong;
  for (int i = 0; i < 2000; ++i) longest += "\u00fc";
  for (int i = 0; i < 200000; ++i) tooLong += "\u00fc";
  WriteLanguage("english", R"({"items":[{"key":"long","value":")" + tooLong + R"("},{"key":"edge","value":")" +
                               longest + R"("}]})");
  StartEngine();
  EXPECT_EQ(Manager::GetLocalizedValue("long"), longest) << "cut after 2,000 characters, not inside one";
  EXPECT_EQ(Manager::GetLocalizedValue("edge"), longest);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "The language file \"english\" holds a value longer than 2000 "
                                                "characters under the key \"long\"; it is cut there."));
  // A value of exactly 2,000 characters is still within the limit: it stays whole and brings no
  // warning.
  EXPECT_FALSE(Logged(engine::LogLevel::Warning, "The language file \"english\" holds a value longer than 2000 "
                                                 "characters under the key \"edge\"; it is cut there."));
}

TEST_F(ManagerTest, TheWebHostIsFilledIntoTheValues) {
  WriteLanguage("english", R"({"items":[{"key":"page","value":"{webHost}/aer/datenschutz"}]})");
  StartEngine();
  const std::string host = TavrelGames::Localization::WebHost();
  EXPECT_EQ(Manager::GetLocalizedValue("page"), host + "/aer/datenschutz");
  EXPECT_TRUE(host.ends_with(".invalid")) << "the default host is a placeholder: " << host;
  // Neighbouring placeholders are both replaced, while one without its closing brace stays as it
  // is.
  EXPECT_EQ(TavrelGames::Localization::WithWebHost("{webHost}{webHost}", "h"), "hh");
  EXPECT_EQ(TavrelGames::Localization::WithWebHost("a{webHost", "h"), "a{webHost");
}

// A text widget with the localising component on it, activated by the test.
struct LocalizedLabel {
  // Plain pointers that own nothing; they are of use only while the engine that made the object
  // lives.
  engine::GameObject* object;
  engine::UiText* widget;
  LocalizedTMProText* localized;
};

LocalizedLabel MakeLabel(engine::Engine& engine, const std::string& key) {
  engine::GameObject* object = engine.world().CreateObject("Label");
  // Inactive while it is put together, so the localising component does not start looking before
  // its key is set.
  object->SetActive(false);
  auto* widget = object->AddComponent<engine::UiText>();
  widget->text = "placeholder";
  auto* localized = object->AddComponent<LocalizedTMProText>();
  localized->key = key;
  return {object, widget, localized};
}

TEST_F(ManagerTest, ALabelShowsItsTextTheFrameAfterItsKeyIsFound) {
  WriteLanguage("english", kThreeItems);
  engine::Engine& engine = StartEngine();
  LocalizedLabel label = MakeLabel(engine, "hello");
  label.object->SetActive(true);  // the table loads now, at the first test of the key
  EXPECT_TRUE(label.localized->textfound);
  EXPECT_EQ(label.widget->text, "placeholder") << "not in the frame of the first test";
  engine.StepFrames(1);
  EXPECT_EQ(label.widget->text, "Hallo");
  // The routine that waited for the key has ended once the text is written.
  EXPECT_EQ(label.localized->RunningRoutineCount(), 0u);

  // No frame is stepped from here on, so the text can only come back through the activation
  // itself.
  label.widget->text = "changed";
  label.object->SetActive(false);
  label.object->SetActive(true);
  EXPECT_EQ(label.widget->text, "Hallo") << "a key found once is written at once on activation";
}

TEST_F(ManagerTest, ALabelWithAnUnknownKeyKeepsAskingAndNeverWrites) {
  WriteLanguage("english", kThreeItems);
  engine::Engine& engine = StartEngine();
  // Differs from the table's "hello" in its first letter only, which is enough to stay unknown.
  LocalizedLabel label = MakeLabel(engine, "Hello");
  label.object->SetActive(true);
  engine.StepFrames(5);
  EXPECT_EQ(label.widget->text, "placeholder");
  EXPECT_FALSE(label.localized->textfound);
  // One routine after five frames: the same one goes on asking, and no new one is added per frame.
  EXPECT_EQ(label.localized->RunningRoutineCount(), 1u) << "still testing once per frame";
  label.object->SetActive(false);
  EXPECT_EQ(label.localized->RunningRoutineCount(), 0u) << "the test ends with the activity";
}

// With no UiText on the object, the component writes to the button's label instead, after the same
// one frame of delay as for a text widget.
TEST_F(ManagerTest, AButtonWithoutATextWidgetGetsItsCaptionWritten) {
  WriteLanguage("english", kThreeItems);
  engine::Engine& engine = StartEngine();
  engine::GameObject* object = engine.world().CreateObject("Button");
  object->SetActive(false);
  auto* button = object->AddComponent<engine::UiButton>();
  button->label = "placeholder";
  object->AddComponent<LocalizedTMProText>()->key = "hello";
  object->SetActive(true);
  engine.StepFrames(1);
  EXPECT_EQ(button->label, "Hallo");
}

}  // namespace
