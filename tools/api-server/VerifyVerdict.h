#pragma once
// What a verifier's answers make of a job. The verifier prints one line,
//   level 3, mode Normal, score 12345, checksum 0123456789abcdef, frames 9000
// and exits 0 (the run reproduced its checksums), 2 (not a readable record), 3 (it did not
// reproduce them), 4 (the record comes from another build) or 1 (anything else).

#include <optional>
#include <string>
#include <vector>

#include "tools/api-server/ApiStore.h"
#include "tools/api-server/VerifierProcess.h"

namespace apiserver {

// The exit code of a verifier that does not know the record's build: the next one is asked.
inline constexpr int kOtherBuildExit = 4;

struct VerifierLine {
  std::int64_t level;
  std::string mode;
  std::int64_t score;
  std::string checksum;
  std::int64_t frames;
};
// The first line of `out` when it has that form exactly; nothing for anything else.
std::optional<VerifierLine> ReadVerifierLine(const std::string& out);

struct VerifyVerdict {
  // Queued: no verdict; the job goes back to the queue (the verifier crashed, was killed or
  // timed out, or failed in itself).
  ApiStore::ReplayState state;
  std::string reason;
};

// The verdict on `job` from the answer of one verifier that did not exit with 4.
VerifyVerdict JudgeVerifierAnswer(const ApiStore::VerifyJob& job, const VerifierExit& answer,
                                  const VerifierLimits& limits);
// When every verifier answered 4: from a build the server has no verifier for.
VerifyVerdict UnknownBuildVerdict(const std::vector<VerifierExit>& answers);

// A verifier's words made safe to keep and show: printable ASCII, one line, at most 200 bytes.
std::string PlainText(const std::string& text);

}  // namespace apiserver
