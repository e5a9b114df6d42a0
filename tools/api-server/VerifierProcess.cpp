#include "tools/api-server/VerifierProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

extern char** environ;

namespace apiserver {

namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
  int read = -1;
  int write = -1;
  bool Open() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    read = ends[0];
    write = ends[1];
    return true;
  }
  void Close() {
    for (int* end : {&read, &write})
      if (*end >= 0) ::close(std::exchange(*end, -1));
  }
};

// In the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void BecomeVerifier(const Pipe& out, const Pipe& err, const VerifierLimits& limits, char** argv) {
  ::setpgid(0, 0);
  // The server holds back its stop signals and ignores broken pipes; the verifier starts clean.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  const int nothing = ::open("/dev/null", O_RDONLY);
  if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(out.write, STDOUT_FILENO) < 0 ||
      ::dup2(err.write, STDERR_FILENO) < 0)
    ::_exit(127);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds)};
  if (::setrlimit(RLIMIT_CPU, &cpu) != 0) ::_exit(127);
  if (limits.memoryBytes > 0) {
    const rlimit memory{limits.memoryBytes, limits.memoryBytes};
    if (::setrlimit(RLIMIT_AS, &memory) != 0) ::_exit(127);
  }
  ::execve(argv[0], argv, environ);
  ::_exit(127);
}

// Reads what is there; false at the end of the output. Past the kept bytes it reads on and drops.
bool Drain(int fd, std::string& into) {
  char chunk[4096];
  const ssize_t got = ::read(fd, chunk, sizeof chunk);
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  if (got == 0) return false;
  const std::size_t room = VerifierExit::kKeptBytes - std::min(VerifierExit::kKeptBytes, into.size());
  into.append(chunk, std::min(room, static_cast<std::size_t>(got)));
  return true;
}

}  // namespace

VerifierExit RunVerifier(const std::string& program, const std::string& recordFile, const VerifierLimits& limits) {
  VerifierExit result;
  std::string programCopy = program, flag = "--verify", fileCopy = recordFile;
  std::vector<char*> argv{programCopy.data(), flag.data(), fileCopy.data(), nullptr};
  Pipe out, err;
  if (!out.Open() || !err.Open()) {
    out.Close();
    err.Close();
    return result;
  }
  const pid_t pid = ::fork();
  if (pid == 0) BecomeVerifier(out, err, limits, argv.data());
  ::close(std::exchange(out.write, -1));
  ::close(std::exchange(err.write, -1));
  if (pid < 0) {
    out.Close();
    err.Close();
    return result;
  }
  ::setpgid(pid, pid);  // also from here, so the group exists before any kill of it

  const auto deadline = Clock::now() + limits.wallClock;
  bool outOpen = true, errOpen = true, timedOut = false;
  while (outOpen || errOpen) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd ready[2] = {{outOpen ? out.read : -1, POLLIN, 0}, {errOpen ? err.read : -1, POLLIN, 0}};
    if (::poll(ready, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if (outOpen && ready[0].revents) outOpen = Drain(out.read, result.out);
    if (errOpen && ready[1].revents) errOpen = Drain(err.read, result.err);
  }
  // The whole group: what the verifier started goes with it, and nothing holds its pipes.
  ::kill(-pid, SIGKILL);
  out.Close();
  err.Close();
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) {
    result.end = VerifierExit::End::TimedOut;
  } else if (WIFEXITED(status)) {
    result.end = VerifierExit::End::Exited;
    result.code = WEXITSTATUS(status);
  } else {
    result.end = VerifierExit::End::Signalled;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return result;
}

}  // namespace apiserver
