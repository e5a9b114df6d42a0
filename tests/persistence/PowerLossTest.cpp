// Power loss at every step of a save. A kill keeps the page cache; a power cut
// keeps only what was flushed. The saver runs with a preloaded shim that logs each
// file system call of the save; the test then rebuilds, for a cut after each call
// in turn, what the disk holds afterwards, and starts the game's loader on it:
// it must read the old record or the new one, and the new one once the save has
// returned. Two disks: one that loses every write and every name change not yet
// flushed, and one whose journal keeps name changes at once but file data only
// when flushed (the zero-length file after a rename).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CrashGeneration.h"
#include "FixtureSupport.h"
#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/IOHandler.h"

namespace {

namespace fs = std::filesystem;
using aerowisp_test::CrashGeneration;
using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Utilities::IOHandler;
using Bytes = std::vector<uint8_t>;

struct Call {
  std::string kind, path, to;
  int fd = -1, flags = 0;
  Bytes bytes;
  std::string Text() const {
    const auto name = [](const std::string& p) { return fs::path(p).filename().string(); };
    if (kind == "open") return "open " + name(path);
    if (kind == "rename") return "rename " + name(path) + " -> " + name(to);
    if (kind == "unlink") return "unlink " + name(path);
    if (kind == "write") return "write " + std::to_string(bytes.size()) + " bytes";
    return kind;
  }
};

std::vector<Call> ReadLog(const fs::path& file) {
  std::vector<Call> calls;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    Call call;
    words >> call.kind;
    if (call.kind == "open") words >> call.fd >> call.flags >> call.path;
    else if (call.kind == "rename") words >> call.path >> call.to;
    else if (call.kind == "unlink") words >> call.path;
    else if (call.kind == "write") {
      std::string hex;
      words >> call.fd >> hex;
      for (std::size_t i = 0; i + 1 < hex.size(); i += 2) call.bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    } else words >> call.fd;
    calls.push_back(std::move(call));
  }
  return calls;
}

// Files by path, each with what it holds now and what the disk holds of it.
class SimulatedDisk {
 public:
  explicit SimulatedDisk(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const Bytes content = aerowisp_test::ReadFileBytes(entry.path().string());
      files.push_back({content, content});
      names[entry.path().string()] = flushedNames[entry.path().string()] = files.size() - 1;
    }
  }

  void Apply(const Call& call) {
    if (call.kind == "open") {
      if (call.flags & O_DIRECTORY) {
        open[call.fd] = {npos, 0, call.path};
        return;
      }
      auto named = names.find(call.path);
      if (named == names.end()) {
        files.push_back({});
        named = names.emplace(call.path, files.size() - 1).first;
      } else if (call.flags & O_TRUNC) {
        files[named->second].now.clear();
      }
      open[call.fd] = {named->second, 0, call.path};
    } else if (call.kind == "write") {
      OpenFile& f = open.at(call.fd);
      Bytes& now = files[f.file].now;
      if (now.size() < f.offset + call.bytes.size()) now.resize(f.offset + call.bytes.size());
      std::copy(call.bytes.begin(), call.bytes.end(), now.begin() + std::ptrdiff_t(f.offset));
      f.offset += call.bytes.size();
    } else if (call.kind == "fsync") {
      const OpenFile& f = open.at(call.fd);
      if (f.file != npos) {
        files[f.file].flushed = files[f.file].now;
        return;
      }
      // A flushed folder keeps its names as they are now.
      std::erase_if(flushedNames, [&](const auto& entry) { return fs::path(entry.first).parent_path() == f.path; });
      for (const auto& [path, file] : names)
        if (fs::path(path).parent_path() == f.path) flushedNames[path] = file;
    } else if (call.kind == "close") {
      open.erase(call.fd);
    } else if (call.kind == "rename") {
      const std::size_t file = names.at(call.path);
      names.erase(call.path);
      names[call.to] = file;
    } else if (call.kind == "unlink") {
      names.erase(call.path);
    }
  }

  // What the disk holds after the power cut: names as flushed (or all names, when the
  // journal keeps them), each with its flushed data.
  std::map<std::string, Bytes> AfterPowerLoss(bool journalKeepsNames) const {
    std::map<std::string, Bytes> image;
    for (const auto& [path, file] : journalKeepsNames ? names : flushedNames) image[path] = files[file].flushed;
    return image;
  }

 private:
  static constexpr std::size_t npos = std::size_t(-1);
  struct File {
    Bytes now, flushed;
  };
  struct OpenFile {
    std::size_t file;
    std::size_t offset;
    std::string path;
  };
  std::vector<File> files;
  std::map<std::string, std::size_t> names, flushedNames;
  std::map<int, OpenFile> open;
};

struct Scenario {
  const char* name;
  int savesBefore;  // generations 1..savesBefore are on disk; the save cut is the next one
  bool staleTemporary = false;  // an earlier save was cut after it began its temporary file
};

class PowerLossTest : public testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    fs::remove_all(root);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  }
  void TearDown() override {
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    fs::remove_all(root);
  }

  // Saves the next generation in a process of its own with the shim; returns its calls.
  std::vector<Call> LoggedSave(int generation, const char* extra = "") {
    const fs::path log = root / "calls.log";
    const std::string command = "AW_POWERLOSS_ROOT='" + (root / "data").string() + "' AW_POWERLOSS_LOG='" +
                                log.string() + "' LD_PRELOAD='" + POWER_LOSS_SHIM +
                                "' ASAN_OPTIONS=verify_asan_link_order=0 '" + POWER_LOSS_SAVER + "' '" +
                                (root / "data").string() + "' " + std::to_string(generation) + " " + extra;
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return ReadLog(log);
  }

  // The record the game's loader finds on a disk holding `image` (paths under the data folder).
  Savegame LoadFrom(const std::map<std::string, Bytes>& image) {
    const fs::path after = root / "after";
    fs::remove_all(after);
    fs::create_directories(after / "aer");
    for (const auto& [path, bytes] : image) {
      std::ofstream out(after / fs::relative(path, root / "data"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    engine::Platform::SetDataFolder(after);
    return IOHandler::LoadData("aer", "savegame", Savegame{}, ".xxx");
  }

  // Prepares the folder, logs the save of the next generation, and returns one line
  // per cut: "old", "new" or "NEITHER" for each of the two disks.
  std::vector<std::string> CutAtEveryCall(int savesBefore, bool staleTemporary = false, const char* extra = "") {
    engine::Platform::SetDataFolder(root / "data");
    fs::create_directories(root / "data" / "aer");
    for (int n = 1; n <= savesBefore; ++n) IOHandler::SaveData("aer", "savegame", CrashGeneration(n), ".xxx");
    if (staleTemporary) std::ofstream(root / "data" / "aer" / "savegame.xxx.tmp") << "torn";
    const Savegame old = savesBefore > 0 ? CrashGeneration(savesBefore) : Savegame{};
    const Savegame fresh = CrashGeneration(savesBefore + 1);
    const SimulatedDisk before(root / "data" / "aer");
    const std::vector<Call> calls = LoggedSave(savesBefore + 1, extra);
    EXPECT_GT(calls.size(), 4u) << "the shim saw the save";

    std::vector<std::string> outcomes;
    for (std::size_t cut = 0; cut <= calls.size(); ++cut) {
      SimulatedDisk disk = before;
      for (std::size_t i = 0; i < cut; ++i) disk.Apply(calls[i]);
      std::string line = cut == 0 ? "before the save" : "after " + calls[cut - 1].Text();
      for (const bool journal : {false, true}) {
        const Savegame loaded = LoadFrom(disk.AfterPowerLoss(journal));
        line += loaded == fresh ? " | new" : loaded == old ? " | old" : " | NEITHER";
      }
      outcomes.push_back(line);
    }
    return outcomes;
  }

  fs::path root = aw_test::ProcessTempFolder("aw-power-loss");
};

TEST_P(PowerLossTest, ACutAtAnyCallLeavesTheOldOrTheNewRecordAndTheNewOneOnceSaved) {
  const std::vector<std::string> outcomes = CutAtEveryCall(GetParam().savesBefore, GetParam().staleTemporary);
  std::cout << GetParam().name << ": cut | disk losing unflushed names | journal keeping names\n";
  for (const std::string& line : outcomes) {
    std::cout << "  " << line << "\n";
    EXPECT_EQ(line.find("NEITHER"), std::string::npos) << line;
  }
  EXPECT_TRUE(outcomes.back().ends_with("| new | new")) << "the save had returned: " << outcomes.back();
}

INSTANTIATE_TEST_SUITE_P(Saves, PowerLossTest,
                         testing::Values(Scenario{"TheFirstSave", 0}, Scenario{"TheSecondSave", 1},
                                         Scenario{"ASaveOverAFileAndItsBackup", 2},
                                         Scenario{"ASaveAfterOneCutShort", 2, true}),
                         [](const testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// The same cuts notice a save that does not flush: once it has returned, a power
// cut still takes it back.
TEST_F(PowerLossTest, ASaveThatDoesNotFlushIsSeenToBeLost) {
  const std::vector<std::string> outcomes = CutAtEveryCall(2, false, "--no-flush");
  EXPECT_TRUE(outcomes.back().ends_with("| old | old")) << outcomes.back();
}

}  // namespace
