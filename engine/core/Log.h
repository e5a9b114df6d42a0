#pragma once
// The platform log: three levels, written to stderr and to "log.txt" in the data folder
// (there each line begins with its UTC time, "2027-01-04T09:18:09.123Z [INFO] ...").
//
// The sinks (stderr and the file) collapse bursts: after the first few lines of one kind
// (a line with its numbers blanked) the rest are counted, and the count is written once
// per window while they go on and when the kind falls quiet for a window. The listener
// still hears every line.

#include <cstdint>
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

// Opens (appending) the log file; until then lines go to stderr only. A file that
// reaches the size limit is moved to `path` + ".1" (replacing the older one) and begun anew.
void OpenFile(const std::string& path);
void CloseFile();

// Lines below this level are not written to stderr (the file gets everything).
void SetConsoleLevel(LogLevel level);

struct BurstLimit {
  int linesPerKind = 5;       // written in full before counting starts
  double windowSeconds = 30;  // on the log's clock; a kind quiet this long starts afresh
};
void SetBurstLimit(BurstLimit limit);
void SetFileSizeLimit(uintmax_t bytes);  // 2 MiB unless set
// Seconds on a steady clock; tests replace it. Pass {} for the real one.
using Clock = std::function<double()>;
void SetClock(Clock clock);

// Every line also goes to the listener (tests capture lines with it); pass {} to remove it.
using Listener = std::function<void(LogLevel, std::string_view)>;
void SetListener(Listener listener);

}  // namespace Log

// Booleans in log lines and diagnostic texts read "True"/"False".
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace engine
