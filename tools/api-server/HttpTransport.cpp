#include "tools/api-server/HttpTransport.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace apiserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

constexpr std::size_t kMaxHeaderBytes = 8192;
constexpr std::size_t kReadChunk = 4096;
// After a failed accept (out of file descriptors, say) the loop tries again this much later.
constexpr milliseconds kAcceptRetry{50};

}  // namespace

struct HttpTransport::Loop {
  Loop(Limits limits, Handler handler, Logger logger, Decorator decorator)
      : limits(limits), handler(std::move(handler)), logger(std::move(logger)), decorator(std::move(decorator)),
        loops(MakeLoops(limits.threads)),
        acceptor(*loops.front()), retry(*loops.front()) {
    for (auto& io : loops) keepRunning.emplace_back(io->get_executor());
  }

  static std::vector<std::unique_ptr<asio::io_context>> MakeLoops(std::size_t count) {
    std::vector<std::unique_ptr<asio::io_context>> made;
    for (std::size_t i = 0; i < std::max<std::size_t>(1, count); ++i) made.push_back(std::make_unique<asio::io_context>(1));
    return made;
  }
  // The loops take the new connections in turn.
  asio::io_context& NextLoop() { return *loops[nextLoop++ % loops.size()]; }

  void Accept();
  void CloseIdleConnections();

  const Limits limits;
  const Handler handler;
  const Logger logger;
  const Decorator decorator;
  // One event loop per thread: no lock between them, and a request that blocks its thread (on
  // the store) holds up only the connections of that loop.
  std::vector<std::unique_ptr<asio::io_context>> loops;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;  // until Stop()
  std::size_t nextLoop = 0;  // on the first loop, with the acceptor
  tcp::acceptor acceptor;
  // Its descriptor, for Stop() to refuse new connections at once from any thread; -1 once it has.
  std::atomic<int> listeningSocket = -1;
  asio::steady_timer retry;
  std::atomic<bool> serving = false;
  std::atomic<bool> stopping = false;
  std::mutex connectionsMutex;
  std::unordered_map<Connection*, std::weak_ptr<Connection>> connections;
};

// One client connection, on the one thread of its loop.
class HttpTransport::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Loop& loop, tcp::socket socket, std::string remoteAddress)
      : loop(loop), stream(std::move(socket)), remoteAddress(std::move(remoteAddress)) {}
  ~Connection() {
    std::lock_guard lock(loop.connectionsMutex);
    loop.connections.erase(this);
  }

  void Start() {
    {
      std::lock_guard lock(loop.connectionsMutex);
      loop.connections.emplace(this, weak_from_this());
    }
    WaitForRequest();
  }

  // On the connection's strand.
  void CloseIfIdle() {
    if (idle) Close();
  }
  auto Executor() { return stream.get_executor(); }

 private:
  void WaitForRequest() {
    if (loop.stopping || served == loop.limits.requestsPerConnection) return Close();
    if (buffer.size() > 0) return StartRequest();  // the next request came with the last one
    idle = true;
    stream.expires_after(loop.limits.readTimeout);
    stream.async_read_some(buffer.prepare(kReadChunk), [self = shared_from_this()](beast::error_code error,
                                                                                     std::size_t got) {
      self->idle = false;
      if (error) return self->Close();
      self->buffer.commit(got);
      self->StartRequest();
    });
  }

  void StartRequest() {
    parser.emplace();
    parser->header_limit(kMaxHeaderBytes);
    parser->body_limit(LargestBody());
    deadline = Clock::now() + loop.limits.requestTimeout;
    Read();
  }

  // Reads on until the headers, then the body, are in; each read bounded by the read time-out
  // and by the request's deadline.
  void Read() {
    if (parser->is_header_done() && !headerChecked) {
      headerChecked = true;
      if (!CheckHeader()) return;
    }
    if (parser->is_done()) return Answer();
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return Close();
    stream.expires_after(std::min(left, loop.limits.readTimeout));
    http::async_read_some(stream, buffer, *parser, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (!error) return self->Read();
      // Refused from the announced length: the header is all in, though the parser has not marked it done.
      if (error == http::error::body_limit) return self->Refuse(413, "request body too large", true);
      // The parser's own verdicts on what arrived; a hang-up or a time-out gets no answer.
      if (error.category() == http::make_error_code(http::error::bad_target).category() &&
          error != http::error::end_of_stream && error != http::error::partial_message)
        return self->Refuse(400, "malformed request: " + error.message());
      self->Close();
    });
  }

  std::size_t LargestBody() const {
    std::size_t largest = loop.limits.maxBodyBytes;
    for (const auto& [path, limit] : loop.limits.bodyLimitsByPath) largest = std::max(largest, limit);
    return largest;
  }

  std::size_t BodyLimitOf(std::string_view target) const {
    const auto path = loop.limits.bodyLimitsByPath.find(std::string(target.substr(0, target.find('?'))));
    return path == loop.limits.bodyLimitsByPath.end() ? loop.limits.maxBodyBytes : path->second;
  }

  // False when the request was refused.
  bool CheckHeader() {
    const auto& header = parser->get();
    const auto lengths = header.count(http::field::content_length);
    if (lengths > 1 || (lengths == 1 && header[http::field::content_length].find(',') != beast::string_view::npos)) {
      Refuse(400, "malformed request: more than one Content-Length");
      return false;
    }
    // The parser held the body to the largest limit of all paths; from here on to its own path's.
    // The header is all it has taken in, so the body counts from its first byte.
    const std::size_t limit = BodyLimitOf(std::string_view(header.target().data(), header.target().size()));
    if (const auto length = parser->content_length(); length && *length > limit) {
      Refuse(413, "request body too large", true);
      return false;
    }
    parser->body_limit(limit);
    if (beast::iequals(header[http::field::expect], "100-continue") && !parser->is_done()) {
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      beast::error_code ignored;
      asio::write(stream.socket(), asio::buffer(kContinue.data(), kContinue.size()), ignored);
    }
    return true;
  }

  HttpRequest RequestFromHeader(bool headerIn) const {
    HttpRequest request;
    request.remoteAddress = remoteAddress;
    if (!parser || !headerIn) return request;
    const auto& message = parser->get();
    request.method = std::string(message.method_string());
    const std::string_view target(message.target().data(), message.target().size());
    const auto query = target.find('?');
    request.path = std::string(target.substr(0, query));
    if (query != std::string_view::npos) ParseFormFields(target.substr(query + 1), request.params);
    for (const auto& field : message)
      request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    return request;
  }

  void Answer() {
    HttpRequest request = RequestFromHeader(true);
    request.body = std::move(parser->get().body());
    if (request.Header("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
      ParseFormFields(request.body, request.params);
    const auto started = Clock::now();
    HttpResponse response;
    loop.handler(request, response);
    ++served;
    const bool keepAlive =
        parser->get().keep_alive() && !loop.stopping && served < loop.limits.requestsPerConnection;
    Write(std::move(request), std::move(response), keepAlive, started);
  }

  void Refuse(int status, const std::string& reason, bool headerIn = false) {
    HttpResponse response;
    response.status = status;
    response.SetContent(reason, "text/plain");
    Write(RequestFromHeader(headerIn || (parser && parser->is_header_done())), std::move(response), false, Clock::now());
  }

  void Write(HttpRequest request, HttpResponse response, bool keepAlive, Clock::time_point started) {
    loop.decorator(request, response);
    answer.emplace(static_cast<http::status>(response.status), 11);
    for (const auto& [name, value] : response.headers) answer->set(name, value);
    answer->body() = response.body;
    answer->keep_alive(keepAlive);
    answer->prepare_payload();
    if (request.method == "HEAD") answer->body().clear();
    headerChecked = false;
    idle = false;
    stream.expires_after(loop.limits.writeTimeout);
    http::async_write(stream, *answer,
                      [self = shared_from_this(), request = std::move(request), response = std::move(response),
                       keepAlive, started](beast::error_code error, std::size_t) {
                        self->loop.logger(request, response, Clock::now() - started);
                        if (error || !keepAlive) return self->Close();
                        self->WaitForRequest();
                      });
  }

  void Close() {
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.close();
  }

  Loop& loop;
  beast::tcp_stream stream;
  const std::string remoteAddress;
  beast::flat_buffer buffer{kMaxHeaderBytes + kReadChunk};
  std::optional<http::request_parser<http::string_body>> parser;
  std::optional<http::response<http::string_body>> answer;
  Clock::time_point deadline;
  std::size_t served = 0;
  bool headerChecked = false;
  bool idle = false;
};

void HttpTransport::Loop::Accept() {
  acceptor.async_accept(NextLoop(), [this](beast::error_code error, tcp::socket socket) {
    if (!acceptor.is_open()) return;
    if (error) {
      retry.expires_after(kAcceptRetry);
      retry.async_wait([this](beast::error_code waited) {
        if (!waited) Accept();
      });
      return;
    }
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    const auto remote = socket.remote_endpoint(ignored);
    std::make_shared<Connection>(*this, std::move(socket), remote.address().to_string())->Start();
    Accept();
  });
}

void HttpTransport::Loop::CloseIdleConnections() {
  std::vector<std::shared_ptr<Connection>> open;
  {
    // Released outside the lock: dropping the last reference ends a connection, whose destructor takes it.
    std::lock_guard lock(connectionsMutex);
    for (const auto& [raw, weak] : connections)
      if (auto connection = weak.lock()) open.push_back(std::move(connection));
  }
  for (auto& connection : open) asio::post(connection->Executor(), [connection] { connection->CloseIfIdle(); });
}

HttpTransport::HttpTransport(Limits limits, Handler handler, Logger logger, Decorator decorator)
    : loop(std::make_unique<Loop>(limits, std::move(handler), std::move(logger), std::move(decorator))) {}

HttpTransport::~HttpTransport() = default;

int HttpTransport::Bind(const std::string& host, int port) {
  beast::error_code error;
  tcp::resolver resolver(*loop->loops.front());
  const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
  if (error || found.empty()) return -1;
  const tcp::endpoint endpoint = found.begin()->endpoint();
  auto& acceptor = loop->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  // A burst of new connections beyond the queue loses its SYNs, and each client then waits a
  // second for the retry.
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) return -1;
  loop->listeningSocket = acceptor.native_handle();
  return acceptor.local_endpoint().port();
}

void HttpTransport::Serve() {
  asio::post(*loop->loops.front(), [this] {
    if (!loop->stopping) loop->Accept();
  });
  loop->serving = true;
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < loop->loops.size(); ++i) helpers.emplace_back([this, i] { loop->loops[i]->run(); });
  loop->loops.front()->run();
  for (auto& helper : helpers) helper.join();
}

bool HttpTransport::IsServing() const { return loop->serving; }

void HttpTransport::Stop() {
  // The loop closes the acceptor when it gets to it; until then the kernel would still take
  // connections that nobody answers.
  if (const int listening = loop->listeningSocket.exchange(-1); listening >= 0) ::shutdown(listening, SHUT_RDWR);
  asio::post(*loop->loops.front(), [this] {
    loop->stopping = true;
    beast::error_code ignored;
    loop->acceptor.close(ignored);
    loop->retry.cancel();
    loop->CloseIdleConnections();
    // Each loop ends once its connections have.
    for (auto& guard : loop->keepRunning) guard.reset();
  });
}

}  // namespace apiserver
