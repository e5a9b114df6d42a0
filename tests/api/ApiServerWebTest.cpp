// The server as the web build's host: the built page from --web-root on the same
// origin as the API, and CORS answers for pages served from the allowed origins.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "tests/api/LocalApiServer.h"
#include "tests/api/RawClient.h"
#include "tools/api-server/ServerCommandLine.h"

namespace {

namespace fs = std::filesystem;
using testing_api::LocalApiServer;
using testing_api::RawClient;

// Builds a small web folder on disk and removes it at the end. The served part is the page
// subfolder; secret.txt lies one level above it, where a request must not reach.
class WebRoot {
 public:
  WebRoot() {
    // The name depends on the process alone, so two objects alive at once would share the folder,
    // and the first to go would delete it for both.
    folder = fs::temp_directory_path() / ("aerowisp-web-root-" + std::to_string(::getpid()));
    fs::create_directories(folder / "page" / "levels");
    Write("page/index.html", "<!doctype html><title>Aerowisp</title>");
    // The length is given because the first byte is zero; without it the string would be empty.
    Write("page/aerowisp.wasm", std::string("\0asm\1\0\0\0", 8));
    for (const char* name : {"page/game.js", "page/page.css", "page/game.data", "page/icon.png", "page/levels.json",
                             "page/notes.unknown", "page/levels/index.html"})
      Write(name, name);
    // Its text occurs in no other file here, so finding it in an answer proves that the server
    // left the page folder.
    Write("secret.txt", "not for the page");
  }
  ~WebRoot() { fs::remove_all(folder); }
  fs::path Page() const { return folder / "page"; }

 private:
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a server reads it. Binary mode keeps the bytes as given. The folder must exist already,
  // as an ofstream does not create one.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name, std::ios::binary) << text; }
  fs::path folder;
};

apiserver::ApiServerSettings WithWebRoot(const fs::path& root) {
  apiserver::ApiServerSettings settings;
  settings.webRoot = root;
  return settings;
}

TEST(ApiServerWebRoot, ServesThePageBesideTheApiAndNothingOutsideItsFolder) {
  // Declared before the server, so the folder is deleted only after the server has stopped.
  WebRoot root;
  LocalApiServer server(WithWebRoot(root.Page()));
  httplib::Client client("127.0.0.1", server.Port());

  auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<!doctype html><title>Aerowisp</title>");
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html");
  auto wasm = client.Get("/aerowisp.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->status, 200);
  // Browsers compile a module while it downloads only when it comes as application/wasm.
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  // The web root must not hide the API: both are served from one port, and so from one origin.
  EXPECT_EQ(client.Get("/v2/getid")->status, 200);
  for (const char* outside : {"/../secret.txt", "/%2e%2e/secret.txt", "/missing.js"}) {
    auto answer = client.Get(outside);
    // How such a path is turned down is left open: no answer, 400 or 404 will do. What counts is
    // that the secret text does not appear in a body. The second path hides its dots behind
    // percent encoding, and the last is a file that does not exist.
    EXPECT_TRUE(!answer || answer->status == 404 || answer->status == 400) << outside;
    if (answer) {
      EXPECT_EQ(answer->body.find("not for the page"), std::string::npos) << outside;
    }
  }
}

TEST(ApiServerWebRoot, GivesEachFileTheTypeItsLoaderExpects) {
  WebRoot root;
  LocalApiServer server(WithWebRoot(root.Page()));
  httplib::Client client("127.0.0.1", server.Port());
  const std::vector<std::pair<std::string, std::string>> types = {
      {"/game.js", "text/javascript"},   {"/page.css", "text/css"},
      {"/game.data", "application/octet-stream"}, {"/icon.png", "image/png"},
      {"/levels.json", "application/json"}, {"/notes.unknown", "application/octet-stream"},
      {"/levels/", "text/html"}};
  // A path that ends in a slash is answered with the folder's index.html, hence text/html for
  // /levels/. An unknown ending falls back to application/octet-stream.
  for (const auto& [path, type] : types) {
    auto answer = client.Get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 200) << path;
    EXPECT_EQ(answer->get_header_value("Content-Type"), type) << path;
  }
  EXPECT_EQ(client.Post("/index.html", "", "text/plain")->status, 404) << "only GET and HEAD read files";
}

TEST(ApiServerWebRoot, AnswersHeadWithTheLengthAndNoBody) {
  WebRoot root;
  LocalApiServer server(WithWebRoot(root.Page()));
  // A raw connection shows every byte the server sends. An HTTP client knows that HEAD has no body
  // and might not report one sent by mistake.
  RawClient client(server.Port());
  ASSERT_TRUE(client.Send("HEAD / HTTP/1.1\r\nHost: x\r\n\r\n"));
  const std::string answers = client.Receive(std::chrono::milliseconds(2000));
  // With the connection closed nothing more can follow, so the empty rest checked at the end is
  // final.
  EXPECT_TRUE(client.ClosedByServer());
  const auto headEnd = answers.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos) << answers;
  const std::string head = answers.substr(0, headEnd);
  EXPECT_EQ(head.substr(0, 15), "HTTP/1.1 200 OK") << head;
  EXPECT_NE(head.find("Content-Type: text/html"), std::string::npos) << head;
  // 38 is the size of index.html, so HEAD gives the length that GET would deliver.
  EXPECT_NE(head.find("Content-Length: 38"), std::string::npos) << head;
  // Skips the four bytes of the blank line that ends the headers.
  EXPECT_EQ(answers.substr(headEnd + 4), "") << "no body after the headers";
}

TEST(ApiServerWebRoot, WithoutOneThereIsNoPage) {
  LocalApiServer server;
  httplib::Client client("127.0.0.1", server.Port());
  EXPECT_EQ(client.Get("/")->status, 404);
}

class ApiServerCors : public ::testing::Test {
 protected:
  // The server takes its settings in its constructor, so a lambda fills them inside the
  // initializer list. The server has to be declared before the client, which asks it for its port.
  ApiServerCors() : server([] {
      apiserver::ApiServerSettings settings;
      settings.allowedOrigins = {"http://127.0.0.1:8080", "https://play.example.org"};
      return settings;
    }()),
    client("127.0.0.1", server.Port()) {}
  LocalApiServer server;
  httplib::Client client;
};

TEST_F(ApiServerCors, AnswersCarryTheAllowedOriginOnlyForAnAllowedOne) {
  for (const char* origin : {"http://127.0.0.1:8080", "https://play.example.org"}) {
    auto answer = client.Get("/v2/getid", {{"Origin", origin}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), origin);
    // The allowed origin differs from request to request, so a cache must keep the answers apart
    // by Origin. Otherwise a page could be given an answer meant for another one.
    EXPECT_EQ(answer->get_header_value("Vary"), "Origin");
  }
  // Errors carry it too, so the page sees the status instead of a network failure.
  auto refused = client.Post("/v2/sethighscore", {{"Origin", "https://play.example.org"}}, "{", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "https://play.example.org");

  // So does a body refused from its announced length, before it is read.
  auto tooLarge = client.Post("/v2/sethighscore", {{"Origin", "https://play.example.org"}},
                              std::string(100 * 1024, ' '), "application/json");
  ASSERT_TRUE(tooLarge);
  EXPECT_EQ(tooLarge->status, 413);
  EXPECT_EQ(tooLarge->get_header_value("Access-Control-Allow-Origin"), "https://play.example.org");

  // Near misses: another host in the same domain, the right host on a different port, and the word
  // null, which browsers send for pages without a usable origin.
  for (const char* origin : {"https://evil.example.org", "http://127.0.0.1:8081", "null"}) {
    auto answer = client.Get("/v2/getid", {{"Origin", origin}});
    ASSERT_TRUE(answer);
    // The request itself is still answered. It is the missing header that makes the browser
    // withhold the answer from the page.
    EXPECT_FALSE(answer->has_header("Access-Control-Allow-Origin")) << origin;
  }
  // A request without an Origin header gets no CORS header either.
  EXPECT_FALSE(client.Get("/v2/getid")->has_header("Access-Control-Allow-Origin"));
}

TEST_F(ApiServerCors, APreflightIsAnsweredForAnAllowedOriginAndRefusedForOthers) {
  // Browsers send such a preflight before a cross-origin POST with JSON or a login, and hold the
  // real request back until it is allowed.
  const httplib::Headers asked = {{"Origin", "https://play.example.org"},
                                  {"Access-Control-Request-Method", "POST"},
                                  {"Access-Control-Request-Headers", "authorization, content-type"}};
  auto answer = client.Options("/v2/redeemcode", asked);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 204);
  EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "https://play.example.org");
  EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Methods"), "GET, POST");
  // The names come back in another case than they were asked for, which is fine because header
  // names ignore case.
  EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Headers"), "Authorization, Content-Type");

  auto refused = client.Options("/v2/redeemcode", {{"Origin", "https://evil.example.org"},
                                                   {"Access-Control-Request-Method", "POST"}});
  ASSERT_TRUE(refused);
  // The refusal has a status of its own, and without the allow header the browser does not send
  // the real request.
  EXPECT_EQ(refused->status, 403);
  EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin"));
}

TEST(ApiServerWebCommandLine, TakesAWebRootAndOriginsAndRefusesWhatCannotBeOne) {
  WebRoot root;
  // The origin option may be repeated; the values are collected in the order given, not
  // overwritten.
  const auto line = apiserver::ServerCommandLine::Parse({"--db", "x.db", "--web-root", root.Page().string(),
                                                         "--allow-origin", "http://127.0.0.1:8080",
                                                         "--allow-origin", "https://play.example.org"});
  EXPECT_EQ(line.server.webRoot, root.Page());
  EXPECT_EQ(line.server.allowedOrigins,
            (std::vector<std::string>{"http://127.0.0.1:8080", "https://play.example.org"}));

  // Only the last argument of each line is wrong. An Origin header holds scheme, host and port, so
  // the entry with a trailing slash could never equal one, and the star is not taken as a
  // wildcard.
  const std::vector<std::vector<std::string>> bad = {
      {"--db", "x.db", "--web-root", (root.Page() / "index.html").string()},  // a file, not a folder
      {"--db", "x.db", "--web-root", (root.Page() / "missing").string()},
      {"--db", "x.db", "--allow-origin", "play.example.org"},               // no scheme
      {"--db", "x.db", "--allow-origin", "https://play.example.org/"},      // an address, not an origin
      {"--db", "x.db", "--allow-origin", "ftp://play.example.org"},
      {"--db", "x.db", "--allow-origin", "*"},
  };
  for (const auto& arguments : bad)
    EXPECT_THROW(apiserver::ServerCommandLine::Parse(arguments), std::invalid_argument) << arguments.back();
}

}  // namespace
