/*
 * Filters log lines through a count per kind before they reach stderr and the file, with all state
 * in one LogState behind one mutex. Write closes windows that have gone quiet, finds or creates
 * the Burst for the line's kind, writes or counts the line, and calls the listener last. The
 * helpers that take a LogState do no locking, so their callers must hold the mutex. No timer runs
 * here: the count of a quiet kind waits for a later call to write it out.
 */
#include "engine/core/Log.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "engine/core/UtcTimeStamp.h"

namespace engine::Log {
namespace {

// Bounds the map, which each Write walks in full; reaching it writes out and forgets every kind.
constexpr size_t kMaxKinds = 512;

struct Burst {
  LogLevel level;
  std::string example;   // the first line of the kind
  double countStart = 0;  // since when `suppressed` counts
  double lastSeen = 0;
  int written = 0;
  int suppressed = 0;
};

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string filePath;
  uintmax_t fileBytes = 0;
  uintmax_t fileSizeLimit = uintmax_t{2} << 20;
  LogLevel consoleLevel = LogLevel::Info;
  BurstLimit burstLimit;
  Clock clock;
  std::unordered_map<std::string, Burst> bursts;
  Listener listener;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
  }
  return "?";
}

double Now(const LogState& s) {
  // Runs with the mutex held, so a replacement clock must not log.
  if (s.clock) return s.clock();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// "hit at (10.10, 0.50)" and "hit at (3.00, 1.25)" are one kind.
std::string KindOf(std::string_view message) {
  // Minus signs stay, so "x=-3.5" gives "x=-#" and "x=2" gives "x=#", two kinds.
  std::string kind;
  kind.reserve(message.size());
  for (size_t i = 0; i < message.size();) {
    if (std::isdigit(static_cast<unsigned char>(message[i]))) {
      kind += '#';
      while (i < message.size() && (std::isdigit(static_cast<unsigned char>(message[i])) || message[i] == '.')) ++i;
    } else {
      kind += message[i++];
    }
  }
  return kind;
}

void RotateFile(LogState& s) {
  std::fclose(s.file);
  std::error_code error;
  // If the rename fails, the old file is reopened for appending and keeps its lines, and the
  // zeroed count puts off the next try until another limit's worth is written. The warning goes
  // straight to stderr because Write would lock the held mutex again.
  std::filesystem::rename(s.filePath, s.filePath + ".1", error);
  s.file = std::fopen(s.filePath.c_str(), error ? "a" : "w");
  s.fileBytes = 0;
  if (s.file && !error) return;
  std::fprintf(stderr, "[WARNING] the log file %s could not be started anew: %s\n", s.filePath.c_str(),
               error ? error.message().c_str() : std::strerror(errno));
}

void WriteToSinks(LogState& s, LogLevel level, std::string_view message) {
  const int length = static_cast<int>(message.size());
  // The console is read as it happens (or by a journal that keeps its own time); the file later.
  if (level >= s.consoleLevel) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), length, message.data());
  if (!s.file) return;
  const int written =
      std::fprintf(s.file, "%s [%s] %.*s\n", UtcTimeStamp().c_str(), LevelName(level), length, message.data());
  // Hands each line to the system at once, so it survives a crash of the process.
  std::fflush(s.file);
  if (written > 0) s.fileBytes += static_cast<uintmax_t>(written);
  if (s.fileBytes >= s.fileSizeLimit) RotateFile(s);
}

void WriteSummary(LogState& s, const Burst& burst) {
  if (burst.suppressed == 0) return;
  WriteToSinks(s, burst.level,
               "(" + std::to_string(burst.suppressed) + " more lines of this kind: " + burst.example + ")");
}

void CloseExpiredWindows(LogState& s, double now) {
  for (auto it = s.bursts.begin(); it != s.bursts.end();) {
    if (now - it->second.lastSeen >= s.burstLimit.windowSeconds) {
      WriteSummary(s, it->second);
      it = s.bursts.erase(it);
    } else {
      ++it;
    }
  }
}

void CloseAllWindows(LogState& s) {
  for (const auto& [kind, burst] : s.bursts) WriteSummary(s, burst);
  s.bursts.clear();
}

}  // namespace

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  Listener listener;
  {
    std::lock_guard lock(s.mutex);
    const double now = Now(s);
    // Comes before the lookup, so a kind returning after a quiet window gets a fresh Burst and its
    // full allowance of lines.
    CloseExpiredWindows(s, now);
    if (s.bursts.size() >= kMaxKinds) CloseAllWindows(s);
    auto [it, fresh] = s.bursts.try_emplace(KindOf(message));
    Burst& burst = it->second;
    if (fresh) burst = {level, std::string(message), now, now};
    burst.lastSeen = now;
    // With 5 lines and a 30 s window, a line each second from time 0 is written at 0 to 4 and
    // counted from 5 on; at 30 the summary reports 26 more, and counting restarts from there.
    if (burst.written < s.burstLimit.linesPerKind) {
      ++burst.written;
      WriteToSinks(s, level, message);
    } else if (++burst.suppressed, now - burst.countStart >= s.burstLimit.windowSeconds) {
      // A steady stream gets one count per window for as long as it lasts.
      WriteSummary(s, burst);
      burst.suppressed = 0;
      burst.countStart = now;
    }
    // Copied under the lock but called after its release, so a listener may call back into the log
    // without locking the mutex twice.
    listener = s.listener;
  }
  if (listener) listener(level, message);
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

void OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.filePath = path;
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) {
    std::fprintf(stderr, "[WARNING] the log file %s could not be opened: %s\n", path.c_str(), std::strerror(errno));
    return;
  }
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  // Appending continues an existing file, so its bytes count towards the limit and may call for
  // rotation at once.
  s.fileBytes = error ? 0 : size;
  if (s.fileBytes >= s.fileSizeLimit) RotateFile(s);
}

void CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Comes before the close so that pending counts still reach the file.
  CloseAllWindows(s);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void SetConsoleLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = level;
}

void SetBurstLimit(BurstLimit limit) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  CloseAllWindows(s);
  s.burstLimit = limit;
}

void SetFileSizeLimit(uintmax_t bytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.fileSizeLimit = bytes;
}

void SetClock(Clock clock) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Times from the old clock can't be compared with the new one's, so no Burst may outlive the
  // switch.
  CloseAllWindows(s);
  s.clock = std::move(clock);
}

void SetListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.listener = std::move(listener);
}

}  // namespace engine::Log
