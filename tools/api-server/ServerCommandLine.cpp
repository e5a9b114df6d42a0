/*
 * Turns arguments and environment variables into a ServerCommandLine by way of CLI11. Describe
 * ties each option to a field of the line it is given, so parsing writes straight into that line,
 * and subcommand callbacks set its action. Parse then makes the checks CLI11 was told to leave
 * alone: unknown arguments and a missing store. Usage runs the same description over a throwaway
 * line, which keeps the help text and the parser in step.
 */
#include "tools/api-server/ServerCommandLine.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "tools/api-server/ApiStore.h"

namespace apiserver {

namespace {

// "http://host" or "https://host:port": what a browser sends as Origin, nothing more.
std::string CheckOrigin(const std::string& text) {
  const auto schemeEnd = text.find("://");
  const std::string scheme = schemeEnd == std::string::npos ? "" : text.substr(0, schemeEnd);
  const std::string rest = schemeEnd == std::string::npos ? "" : text.substr(schemeEnd + 3);
  if ((scheme == "http" || scheme == "https") && !rest.empty() && rest.find_first_of("/?#@ ") == std::string::npos)
    return {};
  return "takes an origin such as https://example.org:8080, not " + text;
}

std::string CheckExecutable(const std::string& path) {
  std::error_code ignored;
  // A directory can pass the X_OK test too, hence the check for a regular file first. The
  // error_code overload makes a missing path a plain false instead of an exception. The path is
  // taken as given, with no search through PATH.
  if (std::filesystem::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0) return {};
  return "takes a program that can be run, not " + path;
}

constexpr const char* kAbout =
    "The game's web API. STORE is a SQLite file, or postgresql://... to share one PostgreSQL database\n"
    "between servers. Each option may instead come from the environment variable named after it.";

// The options keep references into line, so it has to outlive the parse. The defaults named in the
// help texts are plain words; a changed default in the settings must be changed here as well.
void DescribeReplays(CLI::App& app, ServerCommandLine& line) {
  ApiServerSettings& server = line.server;
  VerifySettings& verify = line.verify;
  // The upper bound is 16 << 20 = 16777216 bytes, 16 MiB.
  app.add_option("--max-replay-bytes", server.maxReplayBytes, "largest replay upload (default 262144)")
      ->check(CLI::Range(std::size_t{1024}, std::size_t{16} << 20))->option_text("BYTES")
      ->envname("AEROWISP_SERVER_MAX_REPLAY_BYTES");
  app.add_option("--replay-rate-limit", server.replayRateLimitPerMinute,
                 "replay uploads per client address and per user and minute (default 6); 0: off")
      ->check(CLI::Range(0, 1000000))->option_text("PER_MINUTE")->envname("AEROWISP_SERVER_REPLAY_RATE_LIMIT");
  app.add_flag("--verified-only", server.verifiedOnly, "best score, rank and record count only verified scores")
      ->envname("AEROWISP_SERVER_VERIFIED_ONLY");
  // A list option would otherwise take several words in a row. With one value per --verifier, a
  // stray word after the path is reported as unknown rather than tried as another program.
  app.add_option("--verifier", verify.verifiers, "a game build's verifier (PATH --verify FILE); repeatable")
      ->check(CLI::Validator(CheckExecutable, "PATH"))->allow_extra_args(false)->option_text("PATH")
      ->envname("AEROWISP_SERVER_VERIFIER");
  app.add_option("--verify-workers", verify.workers, "replays verified at once (default 1)")
      ->check(CLI::Range(0, 256))->option_text("COUNT")->envname("AEROWISP_SERVER_VERIFY_WORKERS");
  // One number sets two limits, which is why this is a function and not a bound field. CPU time
  // alone would not stop a verifier that sleeps or waits.
  app.add_option_function<int>(
         "--verify-seconds",
         [&verify](int seconds) {
           verify.limits.wallClock = std::chrono::seconds(seconds);
           verify.limits.cpuSeconds = seconds;
         },
         "wall-clock and CPU seconds a verifier may take on one replay (default 10)")
      ->check(CLI::Range(1, 3600))->option_text("SECONDS")->envname("AEROWISP_SERVER_VERIFY_SECONDS");
  // Stored in bytes: 1024 becomes 1024 << 20 = 1073741824. A 0 stays 0 through the shift and so
  // keeps its meaning of no limit.
  app.add_option_function<std::size_t>(
         "--verify-memory-mb", [&verify](std::size_t megabytes) { verify.limits.memoryBytes = megabytes << 20; },
         "address space of a verifier in MiB (default 1024); 0: no limit")
      ->check(CLI::Range(std::size_t{0}, std::size_t{1} << 20))->option_text("MB")
      ->envname("AEROWISP_SERVER_VERIFY_MEMORY_MB");
}

// One line per option: the parser, the help text and the environment names come from here.
void Describe(CLI::App& app, ServerCommandLine& line) {
  ApiServerSettings& server = line.server;
  // Removes CLI11's own help flag, which would end the parse with an exception that Parse turns
  // into an error. The flag added below only sets line.help.
  app.set_help_flag();
  // Unknown arguments are collected for Parse to report. Subcommands inherit this setting when
  // they are created, so it has to come before add_subcommand.
  app.allow_extras();
  app.add_flag("-h,--help", line.help, "this text");
  app.add_flag("--version", line.version, "the version, then exit");
  // Not marked as required for CLI11, because --help and --version must work without a store;
  // Parse checks it afterwards.
  app.add_option("--db", line.database, "the store (required)")->option_text("STORE")->envname("AEROWISP_SERVER_DB");
  app.add_option("--port", server.port, "port to listen on; 0 picks a free one (default 0)")
      ->check(CLI::Range(0, 65535))->option_text("PORT")->envname("AEROWISP_SERVER_PORT");
  app.add_option("--host", server.host, "address to bind (default 127.0.0.1)")
      ->option_text("ADDRESS")->envname("AEROWISP_SERVER_HOST");
  app.add_option("--transfer-path", server.transferPath, "path of the transfer-code endpoint under /v2")
      ->option_text("PATH")->envname("AEROWISP_SERVER_TRANSFER_PATH");
  app.add_option("--basic-auth", server.basicAuth, "ask for Basic authentication on the transfer-code endpoint")
      ->option_text("USER:PASSWORD")->envname("AEROWISP_SERVER_BASIC_AUTH");
  app.add_option("--rate-limit", server.rateLimitPerMinute, "name requests per client address and minute; 0: off")
      ->check(CLI::Range(0, 1000000))->option_text("PER_MINUTE")->envname("AEROWISP_SERVER_RATE_LIMIT");
  app.add_option("--threads", server.threads, "requests answered at once (default 64)")
      ->check(CLI::Range(1, 1024))->option_text("COUNT")->envname("AEROWISP_SERVER_THREADS");
  app.add_option("--access-log", server.accessLog, "one line per request: text, json or off (default text)")
      ->transform(CLI::CheckedTransformer(
          std::map<std::string, AccessLog>{{"text", AccessLog::Text}, {"json", AccessLog::Json}, {"off", AccessLog::Off}}))
      ->option_text("FORMAT")->envname("AEROWISP_SERVER_ACCESS_LOG");
  app.add_option("--shutdown-seconds", server.shutdownTimeout, "on SIGTERM, how long requests in flight may take")
      ->check(CLI::Range(0, 3600))->option_text("SECONDS")->envname("AEROWISP_SERVER_SHUTDOWN_SECONDS");
  app.add_option_function<std::string>(
         "--web-root", [&server](const std::string& folder) { server.webRoot = folder; },
         "serve this folder (the web build, build/web) under / beside the API")
      ->check(CLI::ExistingDirectory)->option_text("DIR")->envname("AEROWISP_SERVER_WEB_ROOT");
  app.add_option("--allow-origin", server.allowedOrigins, "an origin whose pages may call the API (CORS); repeatable")
      ->check(CLI::Validator(CheckOrigin, "ORIGIN"))->allow_extra_args(false)->option_text("ORIGIN")
      ->envname("AEROWISP_SERVER_ALLOW_ORIGIN");
  DescribeReplays(app, line);

  auto* promo = app.add_subcommand("add-promo", "add a promotion code worth COINS, once per user id");
  promo->add_option("CODE", line.code)->required();
  promo->add_option("COINS", line.coins)->required()->check(CLI::Range(std::int64_t{1}, ApiStore::kMaxPromoCoins));
  // Runs during the parse when the subcommand was given. With no subcommand, action keeps its
  // initial value, Serve.
  promo->callback([&line] { line.action = ServerCommandLine::Action::AddPromo; });
  auto* transfer = app.add_subcommand("add-transfer", "add a transfer code that restores the savegame file");
  transfer->add_option("CODE", line.code)->required();
  transfer->add_option("SAVEGAME_FILE", line.savegameFile)->required();
  transfer->callback([&line] { line.action = ServerCommandLine::Action::AddTransfer; });
  // None means serve, and two at once are an error. That also lets both subcommands share
  // line.code.
  app.require_subcommand(0, 1);
}

}  // namespace

std::string ServerCommandLine::Usage() {
  // Describe needs fields to bind to, though nothing is parsed into them here.
  ServerCommandLine unused;
  CLI::App app(kAbout, "api-server");
  Describe(app, unused);
  return app.help();
}

std::string ServerCommandLine::Version() { return std::string("api-server ") + AW_SERVER_VERSION + "\n"; }

ServerCommandLine ServerCommandLine::Parse(const std::vector<std::string>& arguments) {
  ServerCommandLine line;
  CLI::App app(kAbout, "api-server");
  Describe(app, line);
  // CLI11 skips the first entry as the program's name. The other pointers lead into arguments,
  // which stays unchanged until the parse is over.
  std::vector<const char*> argv{"api-server"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    // Callers need to know only std::invalid_argument, not CLI11's exception types.
    throw std::invalid_argument(error.what());
  }
  // CLI11 would list every unexpected argument, last first; the first one says enough.
  if (const auto extra = app.remaining(true); !extra.empty())
    throw std::invalid_argument("unknown argument " + extra.front());
  if (!line.help && !line.version && line.database.empty())
    throw std::invalid_argument("--db STORE (or AEROWISP_SERVER_DB) is required");
  return line;
}

}  // namespace apiserver
