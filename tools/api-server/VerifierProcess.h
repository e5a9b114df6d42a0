#pragma once
// One run of a verifier program on a record file, as an untrusted child: no shell (the
// program and its arguments go straight to exec), its own process group, no core files,
// bounded in address space and CPU seconds by setrlimit and in wall-clock time by a kill of
// the whole group. Only the start of what it prints is kept.

#include <chrono>
#include <cstddef>
#include <string>

namespace apiserver {

struct VerifierLimits {
  std::chrono::milliseconds wallClock{10000};
  int cpuSeconds = 10;
  std::size_t memoryBytes = std::size_t{1} << 30;  // address space; 0 sets no limit (sanitizer builds)
};

struct VerifierExit {
  enum class End { Exited, Signalled, TimedOut, NotStarted };
  End end = End::NotStarted;
  int code = 0;    // the exit code, for Exited
  int signal = 0;  // for Signalled
  std::string out;  // standard output, at most kKeptBytes
  std::string err;  // standard error, the same
  static constexpr std::size_t kKeptBytes = 4096;
};

// Runs `program --verify recordFile`.
VerifierExit RunVerifier(const std::string& program, const std::string& recordFile, const VerifierLimits& limits);

}  // namespace apiserver
