#pragma once
// Stand-ins for the game's verifier (PROGRAM --verify FILE), as small shell scripts in a
// folder of the test's own. The scripted one answers what the record file tells it: its
// payload (after the 8 bytes of "AWRZ" and length) is "EXIT LINE", so one program serves
// jobs that each expect another answer.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_api {

class FakeVerifiers {
 public:
  FakeVerifiers()
      : folder(std::filesystem::temp_directory_path() / ("fake-verifiers-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
    std::filesystem::create_directories(folder);
  }
  ~FakeVerifiers() { std::filesystem::remove_all(folder); }
  FakeVerifiers(const FakeVerifiers&) = delete;
  FakeVerifiers& operator=(const FakeVerifiers&) = delete;

  // A program running `body` with the record file in $2.
  std::string Script(const std::string& name, const std::string& body) const {
    const auto path = folder / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path.string();
  }
  // Prints the record's LINE and exits with its EXIT.
  std::string Scripted() const {
    return Script("scripted", "tail -c +9 \"$2\" | { read -r code line; [ -n \"$line\" ] && printf '%s\\n' \"$line\"; "
                              "exit \"$code\"; }");
  }
  // Says "another build" for every record.
  std::string OtherBuild() const { return Script("other-build", "echo 'replay from build 0.0.9' >&2; exit 4"); }
  // Starts a child that waits for ever, leaves its pid in StartedMark() and waits for it.
  std::string Hanging() const {
    return Script("hanging", "sleep 600 & echo $! > '" + StartedMark().string() + "'; wait");
  }
  std::filesystem::path StartedMark() const { return folder / "started"; }

  const std::filesystem::path folder;
};

// Alive and not a zombie waiting for its parent.
inline bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto state = line.find(") ");
  return state != std::string::npos && line[state + 2] != 'Z' && line[state + 2] != 'X';
}

// A record file as far as the server looks: "AWRZ", a length, then `payload`.
inline std::vector<std::uint8_t> TestRecord(const std::string& payload) {
  const std::string bytes = std::string("AWRZ\x64\0\0\0", 8) + payload;
  return {bytes.begin(), bytes.end()};
}

// The scripted verifier's payload: exit 0 with the line of a run of `level` scoring `score`.
inline std::string Reproduces(std::int64_t level, std::int64_t score) {
  return "0 level " + std::to_string(level) + ", mode Normal, score " + std::to_string(score) +
         ", checksum 0123456789abcdef, frames 9000";
}

}  // namespace testing_api
