// Preloaded into a saving process: passes every file system call on and logs, one
// line each, those that change files under $AW_POWERLOSS_ROOT (opens, writes,
// flushes, renames, removals) to $AW_POWERLOSS_LOG, so that a test can rebuild
// what a disk would hold after a power cut at any of them.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// Size of the table indexed by fd. Files with a higher fd still work but are not logged.
enum { kMaxFd = 4096 };
static char tracked[kMaxFd];  // fds opened under the root
static int logFd = -1;
static const char* root;

// The shim writes its log through this pointer, because a plain write() would enter the wrapper
// below.
static ssize_t (*realWrite)(int, const void*, size_t);

// Runs when the library is loaded, since the write wrapper uses realWrite without looking it up.
// The log is opened through the C library's own open, so it never passes through the tracking.
// Without both variables no log is opened.
__attribute__((constructor)) static void Init(void) {
  realWrite = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  root = getenv("AW_POWERLOSS_ROOT");
  const char* logPath = getenv("AW_POWERLOSS_LOG");
  int (*realOpen)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
  if (root && logPath) logFd = realOpen(logPath, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
}

// Compares text only: links and relative paths are not resolved, so the root must be spelled as
// the process spells its paths.
static int Under(const char* path) { return root && path && strncmp(path, root, strlen(root)) == 0; }

static void Log(const char* format, ...) {
  char line[8192];
  va_list args;
  va_start(args, format);
  const int n = vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (logFd >= 0 && n > 0) realWrite(logFd, line, (size_t)n);
}

// Marks the fd and logs it with its path. Later lines carry only the fd, so a reader of the log
// must match them to the latest open of that number. A failed open leaves no line. The fd is
// handed back unchanged, for the wrappers to return.
static int Opened(int fd, const char* path, int flags) {
  if (fd >= 0 && fd < kMaxFd && Under(path)) {
    tracked[fd] = 1;
    Log("open %d %d %s\n", fd, flags, path);
  }
  return fd;
}

// The next definition of fn (the C library's), looked up once.
#define REAL(fn)                 \
  static __typeof__(&fn) real;   \
  if (!real) real = (__typeof__(&fn))dlsym(RTLD_NEXT, #fn)

static int OpenWith(const char* path, int flags, mode_t mode) {
  REAL(open);
  return Opened(real(path, flags, mode), path, flags);
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
  va_end(args);
  return OpenWith(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
  va_end(args);
  return OpenWith(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
  va_end(args);
  REAL(openat);
  const int fd = real(dirfd, path, flags, mode);
  // A relative path depends on dirfd and cannot be compared with the root, so only absolute paths
  // are tracked here.
  return path[0] == '/' ? Opened(fd, path, flags) : fd;
}

// Logs after the real call and only the bytes it accepted, so a short write appears with its true
// length. The line is the word, the fd and the data in hex.
ssize_t write(int fd, const void* data, size_t size) {
  const ssize_t written = realWrite(fd, data, size);
  if (written > 0 && fd >= 0 && fd < kMaxFd && tracked[fd]) {
    Log("write %d ", fd);
    const unsigned char* bytes = data;
    char hex[4096];
    for (ssize_t i = 0; i < written;) {
      size_t n = 0;
      // The buffer takes 2047 bytes as hex at a time, leaving room for the zero that snprintf
      // adds. A write of 5000 bytes goes out in pieces of 2047, 2047 and 906, all on one line, as
      // the newline follows the loop.
      for (; i < written && n + 2 < sizeof hex; ++i, n += 2) snprintf(hex + n, 3, "%02x", bytes[i]);
      realWrite(logFd, hex, n);
    }
    realWrite(logFd, "\n", 1);
  }
  return written;
}

// Only a flush that succeeded is logged, as a failed one promises nothing about the disk. Folders
// opened under the root are tracked too, so their flushes appear as well.
int fsync(int fd) {
  REAL(fsync);
  const int result = real(fd);
  if (result == 0 && fd >= 0 && fd < kMaxFd && tracked[fd]) Log("fsync %d\n", fd);
  return result;
}

int fdatasync(int fd) {
  REAL(fdatasync);
  const int result = real(fd);
  // Logged with the same word as fsync, so the log does not tell the two apart.
  if (result == 0 && fd >= 0 && fd < kMaxFd && tracked[fd]) Log("fsync %d\n", fd);
  return result;
}

int close(int fd) {
  REAL(close);
  const int wasTracked = fd >= 0 && fd < kMaxFd && tracked[fd];
  // Cleared before the real close: once closed, the number can go to an open in another thread,
  // and clearing it later would wipe out that file's mark.
  if (wasTracked) tracked[fd] = 0;
  const int result = real(fd);
  if (wasTracked) Log("close %d\n", fd);
  return result;
}

int rename(const char* from, const char* to) {
  REAL(rename);
  const int result = real(from, to);
  // One end under the root is enough, so moves into and out of the folder are both seen.
  if (result == 0 && (Under(from) || Under(to))) Log("rename %s %s\n", from, to);
  return result;
}

int unlink(const char* path) {
  REAL(unlink);
  const int result = real(path);
  if (result == 0 && Under(path)) Log("unlink %s\n", path);
  return result;
}

// Also deletes empty folders, and logs those with the same word as a removed file.
int remove(const char* path) {
  REAL(remove);
  const int result = real(path);
  if (result == 0 && Under(path)) Log("unlink %s\n", path);
  return result;
}
