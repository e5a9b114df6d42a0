#pragma once
// One line of the access log: when, from whom, what, the answer and how long it took;
// with the reason of a refusal. The path only: queries carry user names.

#include <string>

#include "tools/api-server/ApiServerSettings.h"

namespace apiserver {

struct AccessRecord {
  std::string time;    // UTC, "2027-01-04T09:18:09.123Z"
  std::string client;  // the peer's address
  std::string method;
  std::string path;
  int status = 0;
  double milliseconds = 0;
  std::string reason;  // why a request was refused; empty for an answer
};

// Text: "TIME CLIENT METHOD PATH STATUS 1.234ms [REASON]"; JSON: one object a line.
// Empty for AccessLog::Off.
std::string AccessLogLine(AccessLog format, const AccessRecord& record);

}  // namespace apiserver
