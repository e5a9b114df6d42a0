// The device's languages in the order the user gave them: LANGUAGE lists, locales, C.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/LanguageChoice.h"
#include "engine/platform/Platform.h"

namespace {

using Codes = std::vector<std::string>;

// Each entry is cut to its lower-case language code, without territory, encoding or modifier.
// Repeats are dropped, so pt_BR:pt:en gives pt only once, and C, POSIX and empty entries add
// nothing.
TEST(LanguageCodes, ReadsAColonListInOrder) {
  const std::pair<const char*, Codes> cases[] = {
      {"fr:de:en", {"fr", "de", "en"}},
      {"de_AT.UTF-8:fr", {"de", "fr"}},
      {"pt_BR:pt:en", {"pt", "en"}},
      {"sr@latin", {"sr"}},
      {"C", {}},
      {"C.UTF-8:POSIX::", {}},
      {"DE", {"de"}},
      {"", {}},
  };
  for (const auto& [list, expected] : cases) EXPECT_EQ(engine::Platform::LanguageCodes(list), expected) << list;
}

// The order of the wanted languages decides, not that of the known ones: fr is unknown, so de
// wins. The last argument is the answer when nothing matches, even for an empty list.
TEST(FirstKnownLanguage, TakesTheFirstThatExists) {
  EXPECT_EQ(engine::Platform::FirstKnownLanguage({"fr", "de", "en"}, {"de", "en"}, "en"), "de");
  EXPECT_EQ(engine::Platform::FirstKnownLanguage({"fr", "it"}, {"de", "en"}, "en"), "en");
  EXPECT_EQ(engine::Platform::FirstKnownLanguage({}, {"de", "en"}, "en"), "en");
}

// The real environment, as a desktop session sets it.
class SystemLanguagesFromTheEnvironment : public ::testing::Test {
 protected:
  // The environment and the set language belong to the process and outlast a test, so both are
  // cleared before each one; otherwise the session's own locale would show through.
  void SetUp() override {
    for (const char* name : {"AEROWISP_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
    engine::Platform::SetSystemLanguage("");
  }
};

TEST_F(SystemLanguagesFromTheEnvironment, LanguageListComesBeforeTheLocale) {
#if !defined(__linux__) || defined(__ANDROID__)
  GTEST_SKIP() << "the desktop's environment is read on Linux only";
#endif
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  ::setenv("LANGUAGE", "it:de:en", 1);
  // The list keeps its order and the locale's fr follows it. Of these, it is not among the
  // languages offered below, so de is preferred.
  EXPECT_EQ(engine::Platform::SystemLanguages(), (Codes{"it", "de", "en", "fr"}));
  EXPECT_EQ(engine::Platform::SystemLanguage(), "it");
  EXPECT_EQ(engine::Platform::PreferredLanguage({"de", "en"}), "de");
}

// The C locale outweighs LANGUAGE: de is offered and listed, yet the result is the fallback en.
TEST_F(SystemLanguagesFromTheEnvironment, PlainCLocaleTurnsTheListOff) {
  ::setenv("LC_ALL", "C", 1);
  ::setenv("LANGUAGE", "de", 1);
  EXPECT_EQ(engine::Platform::SystemLanguages(), Codes{});
  EXPECT_EQ(engine::Platform::PreferredLanguage({"de", "en"}), "en");
}

TEST_F(SystemLanguagesFromTheEnvironment, OwnVariableAndOptionComeFirst) {
  ::setenv("LANGUAGE", "de", 1);
  ::setenv("AEROWISP_LANGUAGE", "en_GB.UTF-8", 1);
  EXPECT_EQ(engine::Platform::PreferredLanguage({"de", "en"}), "en");
  // The language set in code wins over AEROWISP_LANGUAGE, which in turn won over LANGUAGE.
  engine::Platform::SetSystemLanguage("de");
  EXPECT_EQ(engine::Platform::PreferredLanguage({"de", "en"}), "de");
  engine::Platform::SetSystemLanguage("");
}

}  // namespace
