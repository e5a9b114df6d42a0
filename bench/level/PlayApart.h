#pragma once
// Plays in a child process and hands back what it measured: the game keeps its session
// in statics, so a second run in the same process would not start from the same state.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <type_traits>

namespace aw_bench {

// `play` returns a plain record (sent through a pipe byte for byte); nothing when the child fails.
template <class Play>
auto PlayApart(Play play) -> std::optional<decltype(play())> {
  using Result = decltype(play());
  static_assert(std::is_trivially_copyable_v<Result>);
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(channel[0]);
    const Result result = play();
    std::exit(write(channel[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result) ? 0 : 1);
  }
  close(channel[1]);
  Result result;
  const bool received = read(channel[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return result;
}

}  // namespace aw_bench
