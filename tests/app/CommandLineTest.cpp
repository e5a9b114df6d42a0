/*
 * Checks how program arguments become a CommandLine, and what is then made of it. ParseCommandLine
 * fills the object it is given and returns an empty optional on success or a value on bad usage,
 * so EXPECT_FALSE here means that the arguments were accepted. Nearly every case parses into a
 * fresh object, so that no setting carries over from an earlier one. FirstScene then turns the
 * parsed options and a scene list into the scene to start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using aerowisp::CommandLine;
using aerowisp::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
  CommandLine c;
  EXPECT_FALSE(ParseCommandLine({"--headless", "--scene", "1", "--frames", "9000", "--seed", "7", "--data-dir", "/tmp/x",
                                 "--api-base", "http://127.0.0.1:9/v2", "--bot", "--no-render", "--screenshot", "s.png", "--at-frame", "40"},
                                c));
  EXPECT_TRUE(c.headless);
  EXPECT_TRUE(c.bot);
  // The one option here that switches something off: rendering is on unless --no-render clears it.
  EXPECT_FALSE(c.render);
  EXPECT_EQ(c.scene, "1");
  EXPECT_EQ(c.frames, 9000u);
  EXPECT_EQ(c.seed, 7u);
  EXPECT_EQ(c.dataDir, "/tmp/x");
  EXPECT_EQ(c.apiBase, "http://127.0.0.1:9/v2");
  EXPECT_EQ(c.screenshot, "s.png");
  EXPECT_EQ(c.screenshotFrame, 40u);
}

TEST(CommandLine, ShowsTheFrameRateAndSizesThePictureOnlyWhenAsked) {
  CommandLine plain, asked;
  EXPECT_FALSE(ParseCommandLine({"--headless"}, plain));
  EXPECT_FALSE(plain.showFps);
  EXPECT_EQ(plain.width, 1280);
  EXPECT_EQ(plain.height, 720);
  EXPECT_FALSE(ParseCommandLine({"--show-fps", "--size", "2400x1080"}, asked));
  EXPECT_TRUE(asked.showFps);
  EXPECT_EQ(asked.width, 2400);
  EXPECT_EQ(asked.height, 1080);
}

TEST(CommandLine, RecordsOrReplays) {
  CommandLine recording, replaying;
  EXPECT_FALSE(ParseCommandLine({"--record", "run.awreplay"}, recording));
  EXPECT_EQ(recording.record, "run.awreplay");
  // The option not given stays without a value, which tells it apart from an empty file name.
  // Giving both is refused, as the bad usage cases show.
  EXPECT_FALSE(recording.replay.has_value());
  EXPECT_FALSE(ParseCommandLine({"--replay", "run.awreplay", "--headless"}, replaying));
  EXPECT_EQ(replaying.replay, "run.awreplay");
  EXPECT_FALSE(replaying.record.has_value());
}

TEST(CommandLine, ChoosesEitherLanguage) {
  for (const char* language : {"english", "german"}) {
    CommandLine c;
    EXPECT_FALSE(ParseCommandLine({"--language", language}, c));
    EXPECT_EQ(c.language, language);
  }
  CommandLine c;
  EXPECT_FALSE(ParseCommandLine({}, c));
  EXPECT_FALSE(c.language.has_value()) << "the device's language unless asked";
}

TEST(CommandLine, StartsInTheStartSceneUnlessASceneOrTheBotSaysOtherwise) {
  const std::vector<std::string> scenes = {"Start", "Tutorial", "MainMenu", "1"};
  // An explicit --scene beats --bot, which on its own starts in "1". Scene "2" is not in the list
  // above and is still returned, so FirstScene does not check the requested name against it.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{}, "Start"},
      {{"--scene", "Tutorial"}, "Tutorial"},
      {{"--bot"}, "1"},
      {{"--bot", "--scene", "2"}, "2"},
  };
  for (const auto& [arguments, expected] : cases) {
    CommandLine c;
    ASSERT_FALSE(ParseCommandLine(arguments, c));
    EXPECT_EQ(aerowisp::FirstScene(c, scenes), expected);
  }
  EXPECT_EQ(aerowisp::FirstScene(CommandLine{}, {}), "") << "no scene list, nothing to start";
}

TEST(CommandLine, ChoosesEachLevelMode) {
  // Names are matched exactly and stored as numbers: "Normal" gives 2, while "normal" and "2"
  // itself are refused as bad usage.
  const std::pair<const char*, int> modes[] = {{"Arena", 0}, {"Intervall", 1}, {"Normal", 2}, {"Escape", 3}};
  for (const auto& [name, number] : modes) {
    CommandLine c;
    EXPECT_FALSE(ParseCommandLine({"--mode", name}, c));
    EXPECT_EQ(c.mode, number) << name;
  }
  CommandLine c;
  EXPECT_FALSE(ParseCommandLine({}, c));
  EXPECT_FALSE(c.mode.has_value()) << "the mode level selection chose unless asked";
}

TEST(CommandLine, BadUsageIsAnError) {
  // A number must use up its whole text, so "12x" fails rather than reading as 12. A size needs
  // both sides of the "x"; "10x10" and "99999x720" are well formed and fail for their dimensions
  // alone.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "-3"}, {"--frames", "12x"}, {"--seed", ""}, {"--scene"}, {"--fly"},
      {"--language"}, {"--language", "french"}, {"--language", "German"},
      {"--mode"}, {"--mode", "normal"}, {"--mode", "2"}, {"--record"}, {"--replay"},
      {"--record", "a.awreplay", "--replay", "b.awreplay"},
      {"--size"}, {"--size", "1280"}, {"--size", "1280x"}, {"--size", "x720"}, {"--size", "1280*720"},
      {"--size", "10x10"}, {"--size", "99999x720"}};
  for (const auto& arguments : bad) {
    CommandLine c;
    EXPECT_TRUE(ParseCommandLine(arguments, c).has_value()) << arguments.front();
  }
}

TEST(CommandLine, TakesValuesAfterAnEqualsSignToo) {
  CommandLine c;
  // The value is everything after the equals sign within one argument, so the space in "/tmp/a b"
  // survives.
  ASSERT_FALSE(ParseCommandLine({"--scene=MainMenu", "--frames=300", "--size=1024x768", "--data-dir=/tmp/a b",
                                 "--language=german", "--mode=Escape"},
                                c));
  EXPECT_EQ(c.scene, "MainMenu");
  EXPECT_EQ(c.frames, 300u);
  EXPECT_EQ(c.width, 1024);
  EXPECT_EQ(c.height, 768);
  EXPECT_EQ(c.dataDir, "/tmp/a b");
  EXPECT_EQ(c.language, "german");
  EXPECT_EQ(c.mode, 3);
  // The first row spells out its type so that the compiler can deduce the list's element type; the
  // other rows convert to it. "--frames=" supplies an empty value, which is an error just as an
  // empty --seed is.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--frames=x"}, {"--size=10x10"}, {"--frames="}}) {
    CommandLine d;
    EXPECT_TRUE(ParseCommandLine(bad, d).has_value()) << bad.front();
  }
}

TEST(CommandLine, AsksForHelpOrTheVersion) {
  CommandLine help, shortHelp, version;
  // Asking for help or the version is no usage error, so a caller has to look at these flags even
  // after a successful parse.
  ASSERT_FALSE(ParseCommandLine({"--help"}, help));
  ASSERT_FALSE(ParseCommandLine({"-h"}, shortHelp));
  ASSERT_FALSE(ParseCommandLine({"--version"}, version));
  EXPECT_TRUE(help.help);
  EXPECT_TRUE(shortHelp.help);
  EXPECT_TRUE(version.version);
  EXPECT_FALSE(version.help);
  // Only the start of the text is compared, so the test holds for any version beginning with 0.
  EXPECT_THAT(aerowisp::VersionText(), ::testing::StartsWith("aerowisp 0."));
  // Every option is in the help text.
  const std::string usage = aerowisp::UsageText();
  // This list is kept by hand: a new option is checked against the help text only once it is added
  // here.
  for (const char* option : {"--headless", "--scene", "--frames", "--mode", "--bot", "--no-render", "--seed", "--data-dir",
                             "--api-base", "--language", "--screenshot", "--at-frame", "--size", "--show-fps",
                             "--record", "--replay", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}
