// Runs the web API server, or adds promotion and transfer codes to its store.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/api-server/ApiServer.h"
#include "tools/api-server/ApiStore.h"
#include "tools/api-server/ServerCommandLine.h"
#include "tools/api-server/TransferAnswer.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  // Binary mode and the stream buffer iterators below pass every byte through unchanged,
  // whitespace and line ends included.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Run(const apiserver::ServerCommandLine& line) {
  using Action = apiserver::ServerCommandLine::Action;
  // Declared before the server, which is handed a reference to it, so the store is destroyed last.
  const auto store = apiserver::OpenApiStore(line.database);
  switch (line.action) {
    case Action::AddPromo:
      store->AddPromoCode(line.code, line.coins);
      std::printf("promotion code added: %lld coins\n", static_cast<long long>(line.coins));
      return 0;
    case Action::AddTransfer: {
      // The file is read and checked before the store is touched; if either step throws, no code
      // is added.
      const auto answer = apiserver::TransferAnswerFromFile(ReadFile(line.savegameFile));
      store->AddTransferCode(line.code, answer);
      std::printf("transfer code added: %zu bytes\n", answer.size());
      return 0;
    }
    case Action::Serve:
      break;
  }
  apiserver::ApiServer server(*store, line.server);
  const int port = server.Bind();
  std::printf("listening on %s:%d\n", line.server.host.c_str(), port);
  // Output to a pipe or file is buffered in blocks, so without the flush this line could stay
  // unseen while Serve runs.
  std::fflush(stdout);
  server.Serve();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    auto line = apiserver::ServerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    // The environment only fills a gap: a value from the command line wins, and an empty variable
    // counts as unset.
    if (const char* auth = std::getenv("AEROWISP_SERVER_BASIC_AUTH"); auth && *auth && !line.server.basicAuth)
      line.server.basicAuth = auth;
    return Run(line);
  } catch (const std::invalid_argument& error) {
    // This handler must stand before the general one, which would also catch invalid_argument.
    // Usage and status 2 go with bad arguments, status 1 with other failures.
    std::fprintf(stderr, "api-server: %s\n%s", error.what(), apiserver::ServerCommandLine::Usage());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "api-server: %s\n", error.what());
    return 1;
  }
}
