// The game as a program on savegames no real player has: every number at the
// ends of its range, tens of thousands of levels, a name of 20,000 characters.
// Each screen that reads the record runs to the end without a fault (the
// sanitizer build stops the program at any undefined arithmetic).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestFolder.h"
#include "engine/platform/Platform.h"
#include "game/persistence/IOHandler.h"
#include "game/persistence/Savegame.h"
#include "tests/persistence/HostileSavegames.h"

namespace {

namespace fs = std::filesystem;
using TavrelGames::Aerowisp::Data::Savegame;
using aw_test::HostileSavegame;

struct Screen {
  const char* name;
  const char* arguments;
};

// Every screen that reads the record: the menu with its level buttons, the shops
// and statistics, the settings, and a level played by the bot (enemy damage).
const Screen kScreens[] = {
    {"MainMenu", "--scene MainMenu --frames 120"},
    {"Shop", "--scene ShopPreview --frames 60"},
    {"ShopV2", "--scene ShopPreviewV2 --frames 60"},
    {"Settings", "--scene SettingsPreview --frames 60"},
    {"Level", "--bot --seed 3 --frames 450"},
};

class HostileSavegameTest : public testing::TestWithParam<HostileSavegame> {
 protected:
  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder / "aer");
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder = aw_test::ProcessTempFolder("aerowisp-hostile-savegame");
};

TEST_P(HostileSavegameTest, EveryScreenRunsWithoutAFault) {
  for (const Screen& screen : kScreens) {
    const fs::path data = folder / screen.name;
    engine::Platform::SetDataFolder(data);
    fs::create_directories(data / "aer");
    ASSERT_TRUE(TavrelGames::Utilities::IOHandler::SaveData("aer", "savegame", GetParam().record(), ".xxx"));

    const fs::path output = folder / "output.txt";
    const std::string command = std::string("AEROWISP_ASSET_DIR='") + AW_ASSET_DIR + "' timeout 300 '" +
                                AW_GAME_BINARY + "' --headless --no-render --api-base http://127.0.0.1:9 " +
                                screen.arguments + " --data-dir '" + data.string() + "' >'" + output.string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen.name << "\n" << text.str();
    EXPECT_EQ(text.str().find("runtime error"), std::string::npos) << screen.name << "\n" << text.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Savegames, HostileSavegameTest, testing::ValuesIn(aw_test::HostileSavegames()),
                         [](const testing::TestParamInfo<HostileSavegame>& info) { return info.param.name; });

}  // namespace
