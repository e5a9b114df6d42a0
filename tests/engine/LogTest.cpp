/*
 * Checks what reaches the log file: how repeated lines are held back and counted, how a full file
 * is rotated, and how lines are stamped. Each test opens a log in a freshly emptied folder, writes
 * to it, closes it and reads the text back. Log settings are shared by the whole process, so the
 * fixture puts them back afterwards. Burst windows follow a fake clock, which tests move by
 * changing now_.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "TestFolder.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int CountOf(const std::string& text, const std::string& needle) {
  int count = 0;
  // The search resumes one character on, so overlapping matches count too: "aa" is found twice in
  // "aaa".
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

class LogFileTest : public ::testing::Test {
 protected:
  LogFileTest() : folder_(aw_test::ProcessTempFolder("aerowisp-log-tests")) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // The member is read at each call, so adding to now_ moves log time without sleeping. The
    // lambda holds this, so the destructor has to replace it.
    engine::Log::SetClock([this] { return now_; });
  }
  ~LogFileTest() override {
    // Closing comes first because it can still write counts that are due, and the folder can then
    // be removed.
    engine::Log::CloseFile();
    engine::Log::SetClock({});
    engine::Log::SetBurstLimit({});
    engine::Log::SetFileSizeLimit(uintmax_t{2} << 20);
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    engine::Log::SetListener({});
    fs::remove_all(folder_);
  }
  fs::path path() const { return folder_ / "log.txt"; }

  fs::path folder_;
  double now_ = 100;
};

}  // namespace

TEST_F(LogFileTest, ABurstOfOneKindIsCountedAfterTheFirstFewLines) {
  int heard = 0;
  engine::Log::SetListener([&](engine::LogLevel, std::string_view) { ++heard; });
  engine::Log::OpenFile(path().string());
  for (int i = 0; i < 300; ++i) {
    // Only digits differ between these lines, which the log takes as one kind; the count line
    // quotes the first of them.
    engine::Log::Info("Encountered collision on trigger at (" + std::to_string(i) + ".50, 0.50, 0.00)");
    if (i % 50 == 0) engine::Log::Info("Bomb exploded");
    now_ += 0.05;  // fifteen seconds in all, inside one window
  }
  engine::Log::CloseFile();
  const std::string text = ReadAll(path());
  EXPECT_EQ(CountOf(text, "Encountered collision on trigger at"), 6) << text;  // five lines and the count
  EXPECT_NE(text.find("[INFO] Encountered collision on trigger at (0.50, 0.50, 0.00)"), std::string::npos);
  EXPECT_NE(text.find("(295 more lines of this kind: Encountered collision on trigger at (0.50, 0.50, 0.00))"),
            std::string::npos)
      << text;
  // Logged at i = 0, 50, 100, 150, 200 and 250; the sixth is past the limit of five and is only
  // counted.
  EXPECT_EQ(CountOf(text, "[INFO] Bomb exploded"), 5) << "other kinds are written on their own";
  EXPECT_EQ(heard, 306) << "the listener hears every line";
}

TEST_F(LogFileTest, ASteadyStreamIsCountedOncePerWindowAndAQuietKindStartsAfresh) {
  engine::Log::SetBurstLimit({.linesPerKind = 2, .windowSeconds = 10});
  engine::Log::OpenFile(path().string());
  // Time runs from 100 to 130, three windows of ten seconds. Ticks 0 and 1 are written and the
  // rest counted, giving three count lines that each quote tick 0.
  for (int i = 0; i < 30; ++i) {  // one line a second for 30 s
    engine::Log::Warning("tick " + std::to_string(i));
    now_ += 1;
  }
  now_ += 60;
  engine::Log::Warning("tick 99");
  engine::Log::CloseFile();
  const std::string text = ReadAll(path());
  EXPECT_EQ(CountOf(text, "more lines of this kind: tick 0)"), 3) << text;
  EXPECT_EQ(CountOf(text, "[WARNING] tick "), 2 + 1) << "after a quiet window the kind is new again";
  EXPECT_NE(text.find("[WARNING] tick 99"), std::string::npos);
}

TEST_F(LogFileTest, AFullFileIsRotatedOnceAndTheNewOneBegunEmpty) {
  engine::Log::SetFileSizeLimit(1000);
  {
    std::ofstream old(path());
    old << std::string(1500, 'x') << "\n";  // a long log from earlier runs
  }
  engine::Log::OpenFile(path().string());
  EXPECT_TRUE(fs::exists(folder_.string() + "/log.txt.1")) << "rotated on open";
  // The 26 kinds differ in letters, not digits, so bursts hold back too little to keep the file
  // under its limit.
  for (int i = 0; i < 200; ++i) engine::Log::Error("line of a distinct kind " + std::string(1 + i % 26, 'a' + i % 26));
  engine::Log::CloseFile();
  EXPECT_LE(fs::file_size(path()), 1000u + 200u);
  EXPECT_LE(fs::file_size(folder_.string() + "/log.txt.1"), 1000u + 200u) << "only one older file is kept";
  // The x line was the first log.txt.1, so its absence shows that a later rotation replaced that
  // file.
  EXPECT_EQ(ReadAll(folder_.string() + "/log.txt.1").find(std::string(1500, 'x')), std::string::npos);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 2);
}

// Each line of the file says when it was written, in UTC to the millisecond.
TEST_F(LogFileTest, FileLinesCarryTheirTime) {
  engine::Log::OpenFile(path().string());
  const auto before = std::chrono::system_clock::now();
  engine::Log::Warning("Directory to save data NOT exists.");
  engine::Log::CloseFile();
  const std::string text = ReadAll(path());
  std::smatch match;
  ASSERT_TRUE(std::regex_search(
      text, match,
      std::regex(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)\.\d{3}Z \[WARNING\] Directory to save data NOT exists\.\n)")))
      << text;
  std::tm written{};
  written.tm_year = std::stoi(match[1]) - 1900;
  written.tm_mon = std::stoi(match[2]) - 1;
  written.tm_mday = std::stoi(match[3]);
  written.tm_hour = std::stoi(match[4]);
  written.tm_min = std::stoi(match[5]);
  written.tm_sec = std::stoi(match[6]);
  // timegm takes the fields as UTC, where mktime would apply the local zone. Dropping the
  // milliseconds can make the stamp almost a second early, hence the two seconds allowed.
  const auto stamp = std::chrono::system_clock::from_time_t(::timegm(&written));
  EXPECT_LE(std::chrono::abs(stamp - before), std::chrono::seconds(2));
}
