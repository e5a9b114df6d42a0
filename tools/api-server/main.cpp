// Runs the web API server, or adds promotion and transfer codes to its store.

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/core/UtcTimeStamp.h"
#include "tools/api-server/ApiServer.h"
#include "tools/api-server/ApiStore.h"
#include "tools/api-server/ServerCommandLine.h"
#include "tools/api-server/TransferAnswer.h"
#include "tools/api-server/VerifyWorkers.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  // Binary mode and the stream buffer iterators below pass every byte through unchanged,
  // whitespace and line ends included.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Say(const std::string& text) {
  std::printf("%s %s\n", engine::UtcTimeStamp().c_str(), text.c_str());
  std::fflush(stdout);
}

// SIGTERM and SIGINT held back for sigwait. Before any thread starts (the store starts some),
// so every thread inherits the mask and none of them is ended by the signal.
sigset_t BlockStopSignals() {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  return stopSignals;
}

// Every connection is a descriptor, and the usual soft limit of 1024 would refuse clients long
// before memory runs short: take what the hard limit allows.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

// Serves until SIGTERM or SIGINT; then accepts nothing more, answers the requests in flight
// (for at most the shutdown time) and returns, so the store closes behind them.
// The verification workers stop after the server: each finishes the job in hand.
void ServeUntilStopped(apiserver::ApiStore& store, const apiserver::ApiServerSettings& settings,
                       const apiserver::VerifySettings& verify, sigset_t stopSignals) {
  RaiseOpenFileLimit();
  const apiserver::VerifyWorkers workers(store, verify);
  apiserver::ApiServer server(store, settings);
  const int port = server.Bind();
  Say("listening on " + settings.host + ":" + std::to_string(port));

  std::mutex mutex;
  std::condition_variable done;
  bool served = false;
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::unique_lock lock(mutex);
    if (served) return;  // woken by Serve() ending on its own
    server.Stop();
    Say(std::string(signal == SIGTERM ? "SIGTERM" : "SIGINT") + ": finishing the requests in flight");
    if (done.wait_for(lock, std::chrono::seconds(settings.shutdownTimeout), [&] { return served; })) return;
    Say("requests still in flight after " + std::to_string(settings.shutdownTimeout) + " s; exiting without them");
    std::_Exit(1);
  });
  server.Serve();
  {
    std::lock_guard lock(mutex);
    served = true;
  }
  done.notify_all();
  pthread_kill(stopper.native_handle(), SIGTERM);  // pending for it alone when no signal came
  stopper.join();
}

int Run(const apiserver::ServerCommandLine& line) {
  using Action = apiserver::ServerCommandLine::Action;
  std::optional<sigset_t> stopSignals;
  if (line.action == Action::Serve) stopSignals = BlockStopSignals();
  const auto store = apiserver::OpenApiStore(line.database);
  switch (line.action) {
    case Action::AddPromo:
      store->AddPromoCode(line.code, line.coins);
      std::printf("promotion code added: %lld coins\n", static_cast<long long>(line.coins));
      return 0;
    case Action::AddTransfer: {
      const auto answer = apiserver::TransferAnswerFromFile(ReadFile(line.savegameFile));
      store->AddTransferCode(line.code, answer);
      std::printf("transfer code added: %zu bytes\n", answer.size());
      return 0;
    }
    case Action::Serve:
      break;
  }
  ServeUntilStopped(*store, line.server, line.verify, *stopSignals);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const auto line = apiserver::ServerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (line.help || line.version) {
      std::fputs((line.help ? apiserver::ServerCommandLine::Usage() : apiserver::ServerCommandLine::Version()).c_str(),
                 stdout);
      return 0;
    }
    const int status = Run(line);
    if (line.action == apiserver::ServerCommandLine::Action::Serve) Say("stopped; the store is closed");
    return status;
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "api-server: %s\nTry 'api-server --help' for more information.\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s api-server: %s\n", engine::UtcTimeStamp().c_str(), error.what());
    return 1;
  }
}
