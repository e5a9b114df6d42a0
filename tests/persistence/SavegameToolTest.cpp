// savegame-tool end to end: dump, write, wrap, and its answers to bad input.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FixtureSupport.h"

namespace {

namespace fs = std::filesystem;

// exitCode is -1 when the tool did not exit by itself, for example when a signal ended it, so a
// crash matches none of the expected codes.
struct ToolRun {
  int exitCode;
  std::string out;
};

// The shell splits the arguments, so paths must be free of spaces and shell characters. Standard
// error joins standard output in the one pipe, which lets tests count message lines. The pipe is
// read to its end before pclose, so a tool with much to print is not cut off.
ToolRun Tool(const std::string& arguments) {
  const std::string command = std::string(SAVEGAME_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Fixture(const std::string& name) { return aerowisp_test::FixturePath(name, ".bin"); }

class SavegameToolTest : public testing::Test {
 protected:
  // The name holds only the process id, so tests of one process use the same folder in turn;
  // TearDown removes it to give the next one an empty start.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("aw-tool-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(SavegameToolTest, DumpPrintsTheFieldsInOrderAndUnwrapsTheWrapper) {
  const std::string expected =
      "{\"id\":42,\"playedTutorial\":true,\"name\":\"pilot7\",\"downloadCode\":\"AB12\",\"healthLevel\":3,"
      "\"invincibilityLevel\":4,\"weaponOverheatLevel\":5,\"weaponDamageLevel\":6,\"totalCollectedScore\":123456,"
      "\"totalEnemiesKilled\":789,\"secondsPlayed\":3600,\"currency\":12345,"
      "\"levelUnlocked\":[[1,true],[2,false],[3,true]],\"highscore\":[[1,500],[2,17179869185]],"
      "\"currentHighscoreIsUploaded\":[[1,true]]}\n";
  // Three different streams of the same record have to give the same text, byte for byte.
  for (const char* name : {"b-full", "e-wrapper-b", "y-untyped-all-b"}) {
    const ToolRun run = Tool("dump " + Fixture(name));
    EXPECT_EQ(run.exitCode, 0) << name;
    EXPECT_EQ(run.out, expected) << name;
  }
  // A null text is printed as null, which keeps it apart from the empty string a fresh record has
  // for its name.
  EXPECT_NE(Tool("dump " + Fixture("g-null-texts")).out.find("\"name\":null,\"downloadCode\":null"), std::string::npos);
}

TEST_F(SavegameToolTest, WriteRebuildsTheStreamAndWrapsOnRequest) {
  const ToolRun dumped = Tool("dump " + Fixture("b-full"));
  // The temporary stream is closed at the end of the statement, so the tool finds the whole file.
  std::ofstream(Path("b.json")) << dumped.out;
  ASSERT_EQ(Tool("write " + Path("b.json") + " " + Path("b.bin")).exitCode, 0);
  // The library record is taken out of both streams, so a difference there does not count;
  // everything else must match the original bytes.
  EXPECT_EQ(aerowisp_test::WithoutLibraryRecord(aerowisp_test::ReadFileBytes(Path("b.bin"))),
            aerowisp_test::WithoutLibraryRecord(aerowisp_test::FixtureBytes("b-full")));
  ASSERT_EQ(Tool("write " + Path("b.json") + " " + Path("w.bin") + " --wrap").exitCode, 0);
  EXPECT_EQ(Tool("dump " + Path("w.bin")).out, dumped.out);

  // Missing fields keep the initial values.
  std::ofstream(Path("partial.json")) << "{\"currency\":5,\"highscore\":[[3,9]]}";
  ASSERT_EQ(Tool("write " + Path("partial.json") + " " + Path("p.bin")).exitCode, 0);
  EXPECT_NE(Tool("dump " + Path("p.bin")).out.find("\"id\":-1,\"playedTutorial\":false,\"name\":\"\""), std::string::npos);
}

TEST_F(SavegameToolTest, BadInputIsOneLineAndExit1WrongUsageExit2) {
  std::ofstream(Path("garbage.bin")) << "not a stream";
  std::ofstream(Path("bad.json")) << "{\"currency\":\"lots\"}";
  std::ofstream(Path("broken.json")) << "{";
  // 4294967296 is 2^32, one more than 32 bits can hold; cut down it would pass as level 0.
  std::ofstream(Path("range.json")) << "{\"levelUnlocked\":[[4294967296,true]]}";
  for (const std::string& arguments :
       {"dump " + Path("garbage.bin"), "dump " + Path("missing.bin"), "write " + Path("bad.json") + " " + Path("o"),
        "write " + Path("broken.json") + " " + Path("o"), "write " + Path("range.json") + " " + Path("o")}) {
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(run.exitCode, 1) << arguments;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  }
  // These fail on the command line itself: no command, missing operands, an unknown command and an
  // unknown option.
  for (const char* arguments : {"", "dump", "write a", "frobnicate x", "write a b --zip"}) EXPECT_EQ(Tool(arguments).exitCode, 2) << arguments;
}

}  // namespace
