#pragma once
// "2027-01-04T09:18:09.123Z": a moment on the wall clock in UTC to the millisecond, for log
// lines that sort across runs, machines and time zones. Header-only, so the server tools use
// it without the engine.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace engine {

inline std::string UtcTimeStamp(std::chrono::system_clock::time_point when = std::chrono::system_clock::now()) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(when);
  const auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace engine
