#include "tools/api-server/AccessLogLine.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace apiserver {

namespace {

// A client's text with its control characters blanked, so it cannot forge a line of its own.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace

std::string AccessLogLine(AccessLog format, const AccessRecord& r) {
  switch (format) {
    case AccessLog::Off:
      return "";
    case AccessLog::Json: {
      nlohmann::ordered_json line = {{"time", r.time},     {"client", r.client}, {"method", r.method},
                                     {"path", r.path},     {"status", r.status},
                                     {"ms", std::round(r.milliseconds * 1000) / 1000}};
      if (!r.reason.empty()) line["reason"] = r.reason;
      // Paths and reasons come from clients: replace what is not UTF-8 rather than fail.
      return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    case AccessLog::Text: {
      char latency[32];
      std::snprintf(latency, sizeof latency, "%.3fms", r.milliseconds);
      std::string line = r.time + " " + r.client + " " + Printable(r.method) + " " + Printable(r.path) + " " +
                         std::to_string(r.status) + " " + latency;
      if (!r.reason.empty()) line += " (" + Printable(r.reason) + ")";
      return line;
    }
  }
  return "";
}

}  // namespace apiserver
