/*
 * Turns a verifier run's exit and output into a verdict on a replay job. JudgeVerifierAnswer sorts
 * first by how the process ended, then by exit code, and for code 0 compares the parsed level and
 * score with the job's. Runs that settle nothing about the replay, such as a timeout or a signal,
 * give Queued; the others give Rejected or Verified. Verifier error text enters a reason only
 * through PlainText.
 */
#include "tools/api-server/VerifyVerdict.h"

#include <regex>

namespace apiserver {

namespace {

using State = ApiStore::ReplayState;

std::string Said(const VerifierExit& answer) {
  const std::string words = PlainText(answer.err);
  return words.empty() ? "" : ": " + words;
}

}  // namespace

std::string PlainText(const std::string& text) {
  std::string plain;
  for (const char c : text.substr(0, text.find('\n'))) {
    if (plain.size() == 200) break;
    plain += c >= 0x20 && c < 0x7f ? c : '?';
  }
  return plain;
}

std::optional<VerifierLine> ReadVerifierLine(const std::string& out) {
  // At most 18 digits per number keeps std::stoll within a 64-bit range, so a matched line always
  // converts. The whole first line must match, apart from an optional carriage return.
  static const std::regex kLine(
      R"(level (-?\d{1,18}), mode ([^,\n]{1,64}), score (-?\d{1,18}), checksum ([0-9a-f]{16}), frames (\d{1,18})\r?)");
  std::smatch match;
  const std::string first = out.substr(0, out.find('\n'));
  if (!std::regex_match(first, match, kLine)) return std::nullopt;
  return VerifierLine{std::stoll(match[1]), match[2], std::stoll(match[3]), match[4], std::stoll(match[5])};
}

VerifyVerdict JudgeVerifierAnswer(const ApiStore::VerifyJob& job, const VerifierExit& answer,
                                  const VerifierLimits& limits) {
  switch (answer.end) {
    case VerifierExit::End::NotStarted:
      return {State::Queued, "verifier could not be started"};
    case VerifierExit::End::TimedOut:
      return {State::Queued, "verifier took longer than " + std::to_string(limits.wallClock.count()) + " ms"};
    case VerifierExit::End::Signalled:
      return {State::Queued, "verifier ended by signal " + std::to_string(answer.signal)};
    case VerifierExit::End::Exited:
      break;
  }
  const auto line = ReadVerifierLine(answer.out);
  switch (answer.code) {
    case 0:
      if (!line) return {State::Rejected, "verifier printed no result line"};
      if (line->level != job.levelId)
        return {State::Rejected, "a run of level " + std::to_string(line->level) + ", uploaded for level " +
                                     std::to_string(job.levelId)};
      if (line->score != job.score)
        return {State::Rejected, "score " + std::to_string(job.score) + " claimed, " + std::to_string(line->score) +
                                     " reproduced"};
      return {State::Verified, ""};
    case 2:
      return {State::Rejected, "not a readable record" + Said(answer)};
    case 3:
      // The result line is optional for this code; it only adds the reproduced score to the
      // reason.
      return {State::Rejected, "the run does not reproduce its checksums" +
                                   (line ? " (score " + std::to_string(line->score) + " reproduced)" : std::string())};
    default:
      return {State::Queued, "verifier failed with exit code " + std::to_string(answer.code) + Said(answer)};
  }
}

VerifyVerdict UnknownBuildVerdict(const std::vector<VerifierExit>& answers) {
  // Only the first answer is quoted, and an empty list is allowed.
  return {State::UnknownBuild, "no verifier for its build" + (answers.empty() ? "" : Said(answers.front()))};
}

}  // namespace apiserver
