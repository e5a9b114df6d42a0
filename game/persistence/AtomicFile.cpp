#include "game/persistence/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace TavrelGames::Utilities::AtomicFile {
namespace {

// Must be called right after the failed system call, before another call can change errno.
[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd; }
  // Hands ownership to the caller; the stored -1 keeps the destructor from closing the same
  // descriptor again.
  int Release() { return std::exchange(fd, -1); }

 private:
  int fd;
};

void WriteAll(int fd, std::span<const uint8_t> bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    // A write may accept fewer bytes than offered: if 4 of 10 are taken, the next round offers the
    // other 6. An interrupted call is repeated with the same bytes.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot write", path);
    }
    bytes = bytes.subspan(std::size_t(written));
  }
}

// A rename changes the folder, not the file, so the new name needs a flush of its own to survive a
// power loss.
void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) ThrowErrno("cannot open folder", folder);
  if (::fsync(fd.Get()) != 0) ThrowErrno("cannot flush folder", folder);
}

}  // namespace

std::optional<std::system_error> Write(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                                      const std::filesystem::path& backup, bool durable) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  std::optional<std::system_error> backupError;
  try {
    // Whatever sits at the temporary path (a stale file, a planted link) is removed, and
    // the new file is created fresh: never written through a link or into another's file.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) ThrowErrno("cannot remove the stale", temporary);
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0) ThrowErrno("cannot create", temporary);
    WriteAll(fd.Get(), bytes, temporary);
    if (durable && ::fsync(fd.Get()) != 0) ThrowErrno("cannot flush", temporary);
    if (::close(fd.Release()) != 0) ThrowErrno("cannot close", temporary);

    // The previous good file becomes the backup; a crash right here leaves only
    // the backup, which the loader falls back to. Something that is not ours in the
    // backup's place only costs the backup: the replace below is atomic by itself.
    if (!backup.empty() && ::rename(target.c_str(), backup.c_str()) != 0 && errno != ENOENT)
      backupError.emplace(errno, std::generic_category(), "cannot keep backup " + backup.string());
    if (::rename(temporary.c_str(), target.c_str()) != 0) ThrowErrno("cannot replace", target);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (durable) SyncFolder(target.parent_path().empty() ? "." : target.parent_path());
  return backupError;
}

std::vector<uint8_t> Read(const std::filesystem::path& file, std::size_t maxBytes) {
  // Non-blocking, so that a named pipe under the name cannot stall the open; it
  // changes nothing for a regular file.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) ThrowErrno("cannot open", file);
  struct stat info {};
  // Asks the open descriptor rather than the path, so the checks apply to the very file that is
  // read.
  if (::fstat(fd.Get(), &info) != 0) ThrowErrno("cannot inspect", file);
  if (!S_ISREG(info.st_mode))
    throw std::system_error(std::make_error_code(std::errc::invalid_argument), "not a regular file " + file.string());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (std::size_t(info.st_size) > maxBytes)
    throw std::system_error(std::make_error_code(std::errc::file_too_large), "file too large " + file.string());
  std::vector<uint8_t> bytes(std::size_t(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot read", file);
    }
    // The file became shorter after its size was taken; the resize below cuts off the unread zero
    // bytes.
    if (got == 0) break;
    done += std::size_t(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace TavrelGames::Utilities::AtomicFile
