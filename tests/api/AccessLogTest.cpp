// The access log's two forms, and what a client cannot make it say.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/api-server/AccessLogLine.h"

namespace {

using apiserver::AccessLog;
using apiserver::AccessLogLine;
using apiserver::AccessRecord;

// Formats one refused request in each of the log's modes and then feeds the formatter text that a
// client controls. AccessLogLine gets a format and a record and returns the finished line, which
// the JSON cases parse again to compare field by field. The record here is constant, and a test
// that needs different values changes a copy, so the tests can run in any order.
const AccessRecord kRefused{"2027-01-04T09:18:09.123Z", "10.0.0.7", "GET", "/v2/checkusername", 429, 0.25,
                            "rate limit: more than 60 name requests a minute from this address"};

TEST(AccessLogTest, TextAndJsonCarryTheSameFacts) {
  EXPECT_EQ(AccessLogLine(AccessLog::Text, kRefused),
            "2027-01-04T09:18:09.123Z 10.0.0.7 GET /v2/checkusername 429 0.250ms "
            "(rate limit: more than 60 name requests a minute from this address)");
  const auto json = nlohmann::json::parse(AccessLogLine(AccessLog::Json, kRefused));
  EXPECT_EQ(json["time"], kRefused.time);
  EXPECT_EQ(json["client"], "10.0.0.7");
  EXPECT_EQ(json["method"], "GET");
  EXPECT_EQ(json["path"], "/v2/checkusername");
  EXPECT_EQ(json["status"], 429);
  EXPECT_DOUBLE_EQ(json["ms"].get<double>(), 0.25);
  EXPECT_EQ(json["reason"], kRefused.reason);
  EXPECT_EQ(AccessLogLine(AccessLog::Off, kRefused), "");
  AccessRecord answered = kRefused;
  answered.status = 200;
  // With no reason to give, the JSON form must leave the key out altogether, so a reader can use
  // its presence to tell refusals from answers.
  answered.reason.clear();
  EXPECT_FALSE(nlohmann::json::parse(AccessLogLine(AccessLog::Json, answered)).contains("reason"));
}

// A path with a line break (sent percent-encoded) would otherwise write a forged line of its own.
TEST(AccessLogTest, ClientTextCannotBreakTheLine) {
  AccessRecord forged = kRefused;
  forged.path = "/v2/x\n2027-01-04T00:00:00.000Z 127.0.0.1 GET /admin 200";
  forged.reason = "bad\r\nline";
  for (const AccessLog format : {AccessLog::Text, AccessLog::Json}) {
    const std::string line = AccessLogLine(format, forged);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
  }
  // The byte 0xFF occurs nowhere in valid UTF-8, and nlohmann's dump() throws on such input unless
  // it is given another error handler.
  forged.path = "/v2/\xFF";
  EXPECT_NO_THROW(AccessLogLine(AccessLog::Json, forged)) << "bytes that are not UTF-8 are replaced";
}

}  // namespace
