#pragma once
// The api-server executable as a child process, with its standard output.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace testing_api {

class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), AW_API_SERVER_EXE);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid, AW_API_SERVER_EXE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    stdoutFd = out[0];
  }
  ~ServerProcess() {
    if (pid > 0 && !exited) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    if (stdoutFd >= 0) ::close(stdoutFd);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The next line of standard output, or "" after 10 s or at the end of output.
  std::string ReadLine() {
    std::string line;
    char c = 0;
    while (true) {
      pollfd ready{stdoutFd, POLLIN, 0};
      if (::poll(&ready, 1, 10000) <= 0 || ::read(stdoutFd, &c, 1) != 1 || c == '\n') return line;
      line += c;
    }
  }

  // Everything up to the end of its output (or 10 s of silence).
  std::string ReadAll() {
    std::string text;
    char chunk[4096];
    while (true) {
      pollfd ready{stdoutFd, POLLIN, 0};
      if (::poll(&ready, 1, 10000) <= 0) return text;
      const ssize_t got = ::read(stdoutFd, chunk, sizeof chunk);
      if (got <= 0) return text;
      text.append(chunk, static_cast<std::size_t>(got));
    }
  }

  // The port from the "listening on" line; 0 when the server did not start.
  int ListeningPort() {
    const std::string line = ReadLine();
    std::smatch match;
    if (!std::regex_search(line, match, std::regex(R"(listening on 127\.0\.0\.1:(\d+)$)"))) return 0;
    return std::stoi(match[1]);
  }

  int ExitCode() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    exited = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Sends a signal, as a supervisor stopping the service would.
  void Signal(int signal) { ::kill(pid, signal); }

  // Ends the process at once, as a crash or an out-of-memory kill would.
  void Kill() {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    exited = true;
  }

 private:
  pid_t pid = -1;
  int stdoutFd = -1;
  bool exited = false;
};

}  // namespace testing_api
