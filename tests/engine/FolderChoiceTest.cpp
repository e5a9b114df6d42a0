// Where resources and per-user data are looked for: the installed tree, the
// environment, the build tree; XDG_DATA_HOME with its empty and relative forms.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestFolder.h"
#include "engine/platform/FolderChoice.h"
#include "engine/platform/Platform.h"

namespace {

namespace fs = std::filesystem;
using engine::Platform::ChooseResourceFolder;
using engine::Platform::UserDataHome;

// Builds a throwaway installation in a temporary folder. Only bin exists at first; share/aerowisp
// appears when a test calls Install, so each test decides whether there is an installed tree to
// find.
class ResourceFolderChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // An interrupted run may have left share/aerowisp behind, which would turn the cases without
    // an installation into installed ones.
    fs::remove_all(root);
    fs::create_directories(prefix / "bin");
  }
  void TearDown() override { fs::remove_all(root); }
  void Install() { fs::create_directories(prefix / "share" / "aerowisp"); }

  const fs::path root = aw_test::ProcessTempFolder("aw-folder-choice");
  // Built from root, so it must stay declared after it: members are initialised in declaration
  // order.
  const fs::path prefix = root / "opt" / "aerowisp";
  const fs::path buildTree = "/src/aerowisp/assets";
};

TEST_F(ResourceFolderChoice, InstalledTreeComesFirstEvenWithTheEnvironmentSet) {
  Install();
  EXPECT_EQ(ChooseResourceFolder(prefix / "bin", "/elsewhere", buildTree), prefix / "share" / "aerowisp");
}

TEST_F(ResourceFolderChoice, MovedTreeIsFoundWhereverItLies) {
  Install();
  const fs::path moved = root / "moved";
  // The whole prefix moves, so bin and share stay siblings; the answer has to come from the bin
  // folder passed in, not from a fixed location.
  fs::rename(prefix, moved);
  EXPECT_EQ(ChooseResourceFolder(moved / "bin", nullptr, buildTree), moved / "share" / "aerowisp");
}

TEST_F(ResourceFolderChoice, WithoutAnInstalledTreeTheEnvironmentThenTheBuildTree) {
  EXPECT_EQ(ChooseResourceFolder(prefix / "bin", "/elsewhere", buildTree), fs::path("/elsewhere"));
  // An empty variable counts as unset, just like the null pointer below.
  EXPECT_EQ(ChooseResourceFolder(prefix / "bin", "", buildTree), buildTree);
  EXPECT_EQ(ChooseResourceFolder(prefix / "bin", nullptr, buildTree), buildTree);
  // No executable path known (no /proc): the environment still counts.
  EXPECT_EQ(ChooseResourceFolder({}, "/elsewhere", buildTree), fs::path("/elsewhere"));
}

// An absolute XDG_DATA_HOME is taken as it is. Otherwise the result is HOME plus .local/share, so
// "relative/path" with /home/me gives /home/me/.local/share; with neither usable it is the empty
// path.
TEST(UserDataHome, EmptyAndRelativeXdgDataHomeCountAsUnset) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me"},
      {"", "/home/me", "/home/me/.local/share"},
      {nullptr, "/home/me", "/home/me/.local/share"},
      {"relative/path", "/home/me", "/home/me/.local/share"},
      {"", "", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UserDataHome(c.xdg, c.home), fs::path(c.expected))
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
}

// The real data folder under an empty XDG_DATA_HOME lies in HOME, not at the file system root.
TEST(DataFolder, EmptyXdgDataHomeFallsBackToHome) {
#if !defined(__linux__) || defined(__ANDROID__)
  // The skip returns from the test, so the environment is left alone on other platforms.
  GTEST_SKIP() << "the desktop's environment is read on Linux only";
#endif
  const fs::path home = aw_test::ProcessTempFolder("aw-empty-xdg");
  fs::remove_all(home);
  fs::create_directories(home);
  ::unsetenv("AEROWISP_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "", 1);
  ::setenv("HOME", home.c_str(), 1);
  // Leaves no explicit folder in force, so that the result has to come from the variables set
  // above.
  engine::Platform::SetDataFolder({});
  const fs::path folder = engine::Platform::DataFolder();
  EXPECT_EQ(fs::path(folder).lexically_normal(), home / ".local" / "share" / "Tavrel Games" / "Aerowisp");
  // Only home itself was created above, so the folders below it must have been made while the data
  // folder was being chosen.
  EXPECT_TRUE(fs::is_directory(home / ".local" / "share" / "Tavrel Games" / "Aerowisp"));
  fs::remove_all(home);
}

}  // namespace
