// The game as a program: its first frame loads only the libraries that frame uses.
// libcurl and SDL_mixer (and the dozens of libraries under them) are opened when a web
// request or a non-WAV sound first needs them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TestFolder.h"

namespace {

// The shared objects the dynamic loader opened for one headless frame, one "file=" line each.
std::string LoaderFilesOfFirstFrame(const std::filesystem::path& folder) {
  const auto log = folder / "loader.txt";
  const std::string command = "LD_DEBUG=files LD_DEBUG_OUTPUT='" + (folder / "ld").string() + "' AEROWISP_ASSET_DIR='" +
                              AW_ASSET_DIR + "' timeout 60 '" + AW_GAME_BINARY + "' --headless --frames 1 --data-dir '" +
                              (folder / "data").string() + "' >/dev/null 2>&1 && cat '" + folder.string() +
                              "'/ld.* | grep -o 'file=[^ ]*' >'" + log.string() + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StartUpLibraries, FirstFrameLeavesTheWebClientAndTheMixerUnloaded) {
  const auto folder = aw_test::ProcessTempFolder("startup-libraries");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string files = LoaderFilesOfFirstFrame(folder);
  std::filesystem::remove_all(folder);
  ASSERT_NE(files.find("libSDL2-2.0.so"), std::string::npos) << "the loader's log was not read:\n" << files;
  for (const char* deferred : {"libcurl", "libSDL2_mixer", "libfluidsynth", "libgnutls", "libssh2"})
    EXPECT_EQ(files.find(deferred), std::string::npos) << deferred << " was loaded for the first frame:\n" << files;
}

}  // namespace
