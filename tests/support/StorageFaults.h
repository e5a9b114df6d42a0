#pragma once
// File system faults that hold for root too (tests run as root in CI, where a
// read-only folder does not stop a write): each is armed for the life of the guard.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Sanitized.h"

namespace aw_test {

// The sanitizer runtime opens a pipe for some of its checks and, with no descriptor
// left, reports an error that is not there; such builds skip the descriptor fault.
inline constexpr bool canUseUpDescriptors = !kSanitized;
inline constexpr const char* descriptorFaultSkipped = "the sanitizer runtime needs free descriptors for its checks";

enum class WriteFault {
  DiskFull,                  // no file may grow beyond a few bytes (what a full disk does to a write)
  DirectoryAtTemporaryPath,  // the temporary file cannot be created
  TooManyOpenFiles,          // no file descriptor is left
};

inline std::string FaultName(WriteFault fault) {
  switch (fault) {
    case WriteFault::DiskFull: return "DiskFull";
    case WriteFault::DirectoryAtTemporaryPath: return "DirectoryAtTemporaryPath";
    case WriteFault::TooManyOpenFiles: return "TooManyOpenFiles";
  }
  return "?";
}

inline void PrintTo(WriteFault fault, std::ostream* os) { *os << FaultName(fault); }

// The reason the system gives for the fault, as it appears in an error text.
inline std::string FaultReason(WriteFault fault) {
  switch (fault) {
    case WriteFault::DiskFull: return "File too large";
    case WriteFault::DirectoryAtTemporaryPath: return "Is a directory";
    case WriteFault::TooManyOpenFiles: return "Too many open files";
  }
  return "?";
}

// Uses up every file descriptor below a lowered limit; gives them back when it ends.
class NoFreeFileDescriptors {
 public:
  NoFreeFileDescriptors() {
    ::getrlimit(RLIMIT_NOFILE, &previous);
    rlimit lowered = previous;
    if (lowered.rlim_cur > 256) lowered.rlim_cur = 256;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
  }
  ~NoFreeFileDescriptors() {
    for (int fd : held) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &previous);
  }
  NoFreeFileDescriptors(const NoFreeFileDescriptors&) = delete;
  NoFreeFileDescriptors& operator=(const NoFreeFileDescriptors&) = delete;

 private:
  rlimit previous{};
  std::vector<int> held;
};

// Lets no file of the process grow beyond a few bytes: writes fail part way, as on a
// full disk. (The saver never writes through a link, so /dev/full cannot stand in.)
class FileSizeLimit {
 public:
  FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit lowered = previous;
    lowered.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, previousHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous{};
  sighandler_t previousHandler = SIG_DFL;
};

// Makes every write of `target` (through "<target>.tmp") fail in the given way.
class ArmedWriteFault {
 public:
  ArmedWriteFault(WriteFault fault, const std::filesystem::path& target) : temporary(target.string() + ".tmp") {
    switch (fault) {
      case WriteFault::DiskFull: sizeLimit.emplace(); break;
      case WriteFault::DirectoryAtTemporaryPath: std::filesystem::create_directories(temporary); break;
      case WriteFault::TooManyOpenFiles: descriptors.emplace(); break;
    }
  }
  ~ArmedWriteFault() {
    descriptors.reset();
    sizeLimit.reset();
    std::error_code ignored;
    std::filesystem::remove_all(temporary, ignored);
  }
  ArmedWriteFault(const ArmedWriteFault&) = delete;
  ArmedWriteFault& operator=(const ArmedWriteFault&) = delete;

 private:
  std::filesystem::path temporary;
  std::optional<NoFreeFileDescriptors> descriptors;  // only for that fault
  std::optional<FileSizeLimit> sizeLimit;            // only for that fault
};

}  // namespace aw_test
