// HttpClient in the browser: the same interface and outcomes as the libcurl
// build, over emscripten's fetch. The browser delivers completions between
// frames; they reach the transfer handles only in Poll, so callers still see
// them in the frame in which Poll runs.
//
// What the browser decides for itself: it follows redirects, it may refuse a
// cross-origin answer (that shows up as a network failure, as the answer never
// reaches us), and it sends its own Origin and User-Agent headers.

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine {

struct HttpClient::Active {
  emscripten_fetch_t* fetch = nullptr;
  std::weak_ptr<HttpTransfer> transfer;
  std::size_t maxBytes = 0;
  std::vector<std::string> headerText;  // name, value, name, value...
  std::vector<const char*> headerList;  // pointers into headerText, null-terminated
  std::vector<std::uint8_t> body;
  bool completed = false;  // the browser reported the end of the transfer
};

namespace {

// Emscripten's fetch runs over XMLHttpRequest, which node lacks: there a request fails as
// an unreachable network would, instead of ending the program.
EM_JS(int, aw_can_fetch, (), { return typeof XMLHttpRequest !== 'undefined' ? 1 : 0; });

bool AllowedScheme(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

HttpClient::HttpClient(std::size_t maxResponseBytes) : maxResponseBytes(maxResponseBytes) {}

HttpClient::~HttpClient() {
  while (!active.empty()) Remove(active.size() - 1);
}

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

std::shared_ptr<HttpTransfer> HttpClient::Send(const HttpRequest& request) {
  auto transfer = std::make_shared<HttpTransfer>();
  auto Failed = [](std::shared_ptr<HttpTransfer> failed, std::string why) {
    failed->done = true;
    failed->result.networkFailure = true;
    failed->result.errorText = std::move(why);
    return failed;
  };
  if (!AllowedScheme(request.url)) return Failed(transfer, "only http and https addresses are allowed: " + request.url);
  if (!aw_can_fetch()) return Failed(transfer, "no HTTP transport here (XMLHttpRequest is missing)");
  auto entry = std::make_unique<Active>();
  entry->transfer = transfer;
  entry->maxBytes = maxResponseBytes;
  for (const auto& [name, value] : request.headers) {
    entry->headerText.push_back(name);
    entry->headerText.push_back(value);
  }
  if (request.method == HttpMethod::Post && !request.contentType.empty()) {
    entry->headerText.push_back("Content-Type");
    entry->headerText.push_back(request.contentType);
  }
  for (const auto& text : entry->headerText) entry->headerList.push_back(text.c_str());
  entry->headerList.push_back(nullptr);
  entry->body = request.body;

  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, request.method == HttpMethod::Post ? "POST" : "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.requestHeaders = entry->headerList.data();
  if (request.method == HttpMethod::Post) {
    attributes.requestData = reinterpret_cast<const char*>(entry->body.data());
    attributes.requestDataSize = entry->body.size();
  }
  attributes.userData = entry.get();
  attributes.onsuccess = [](emscripten_fetch_t* fetch) { static_cast<Active*>(fetch->userData)->completed = true; };
  attributes.onerror = attributes.onsuccess;
  entry->fetch = emscripten_fetch(&attributes, request.url.c_str());
  if (!entry->fetch) return Failed(transfer, "cannot start an HTTP transfer");
  active.push_back(std::move(entry));
  return transfer;
}

void HttpClient::Poll() {
  for (std::size_t i = active.size(); i-- > 0;) {
    Active& entry = *active[i];
    auto transfer = entry.transfer.lock();
    if (!transfer || transfer->cancelled) {
      Remove(i);
    } else if (entry.completed) {
      Finish(entry, 0);
      Remove(i);
    }
  }
}

// The browser cannot be waited on inside a frame: answers still out land in a later frame.
void HttpClient::WaitForAll() { Poll(); }

void HttpClient::Finish(Active& entry, int /*unused*/) {
  auto transfer = entry.transfer.lock();
  if (!transfer || transfer->cancelled) return;
  const emscripten_fetch_t& fetch = *entry.fetch;
  HttpResult& result = transfer->result;
  result.status = fetch.status;
  if (fetch.status == 0) {
    // No HTTP answer reached the page: connection, name, TLS or a refused cross-origin answer.
    result.networkFailure = true;
    result.errorText = fetch.statusText[0] ? fetch.statusText : "network failure";
  } else if (std::size_t(fetch.numBytes) > entry.maxBytes) {
    result.responseTooLarge = true;
    result.errorText = "response larger than " + std::to_string(entry.maxBytes) + " bytes";
  } else if (fetch.data) {
    result.body.assign(fetch.data, fetch.data + fetch.numBytes);
  }
  transfer->done = true;
}

void HttpClient::Remove(std::size_t index) {
  // Closing a transfer that is still out aborts it; its callbacks never run after this.
  if (active[index]->fetch) emscripten_fetch_close(active[index]->fetch);
  active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace engine
