#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine::Log {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  LogLevel consoleLevel = LogLevel::Info;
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

}  // namespace

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  Listener listener;
  {
    std::lock_guard lock(s.mutex);
    const int length = static_cast<int>(message.size());
    if (level >= s.consoleLevel) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), length, message.data());
    if (s.file) {
      std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), length, message.data());
      std::fflush(s.file);
    }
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
  s.file = std::fopen(path.c_str(), "a");
}

void CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void SetConsoleLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = level;
}

void SetListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.listener = std::move(listener);
}

}  // namespace engine::Log
