#pragma once
// The platform log: three levels, written to stderr and to "log.txt" in the data folder.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Opens (appending) the log file; until then lines go to stderr only.
void OpenFile(const std::string& path);
void CloseFile();

// Lines below this level are not written to stderr (the file gets everything).
void SetConsoleLevel(LogLevel level);

// Every line also goes to the listener (tests capture lines with it); pass {} to remove it.
using Listener = std::function<void(LogLevel, std::string_view)>;
void SetListener(Listener listener);

}  // namespace Log

// Booleans in log lines and diagnostic texts read "True"/"False".
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace engine
