#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/net/CurlLibrary.h"

namespace engine {

// libcurl keeps raw pointers to this entry and its errorBuffer, so it must stay at one address
// until its easy handle is cleaned up; the vector therefore holds it by unique_ptr.
struct HttpClient::Active {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::weak_ptr<HttpTransfer> transfer;
  std::vector<std::uint8_t> body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// Every transfer exists only after Curl() succeeded, so what ends one may take it as loaded.
const CurlFunctions& LoadedCurl() {
  std::string unused;
  return *Curl(unused);
}

}  // namespace

// Called by libcurl for each piece of the body. The size is checked before appending, so the body
// never grows past maxBytes: with a cap of 100 and 90 held, a piece of 20 is refused whole.
std::size_t HttpClient::WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* entry = static_cast<Active*>(user);
  const std::size_t bytes = size * count;
  if (entry->body.size() + bytes > entry->maxBytes) {
    entry->tooLarge = true;
    return 0;  // makes libcurl abort the transfer
  }
  entry->body.insert(entry->body.end(), data, data + bytes);
  return bytes;
}

HttpClient::HttpClient(std::size_t maxResponseBytes) : maxResponseBytes(maxResponseBytes) {}

HttpClient::~HttpClient() {
  while (!active.empty()) Remove(active.size() - 1);
  if (multi) LoadedCurl().multi_cleanup(Multi(multi));
}

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

std::shared_ptr<HttpTransfer> HttpClient::Send(const HttpRequest& request) {
  auto transfer = std::make_shared<HttpTransfer>();
  const auto failed = [&](std::string errorText) {
    transfer->done = true;
    transfer->result.networkFailure = true;
    transfer->result.errorText = std::move(errorText);
    return transfer;
  };
  std::string loadError;
  const CurlFunctions* curl = Curl(loadError);
  if (!curl) return failed(loadError);
  if (!multi) multi = curl->multi_init();
  auto entry = std::make_unique<Active>();
  entry->transfer = transfer;
  entry->maxBytes = maxResponseBytes;
  entry->easy = curl->easy_init();
  if (!entry->easy || !multi) {
    if (entry->easy) curl->easy_cleanup(entry->easy);
    return failed("cannot create an HTTP transfer");
  }
  CURL* easy = entry->easy;
  const auto setopt = curl->easy_setopt;
  setopt(easy, CURLOPT_URL, request.url.c_str());
  setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  setopt(easy, CURLOPT_NOSIGNAL, 1L);
  setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, request.timeout.count())));
  setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes));
  setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  setopt(easy, CURLOPT_WRITEDATA, entry.get());
  setopt(easy, CURLOPT_PRIVATE, entry.get());
  setopt(easy, CURLOPT_ERRORBUFFER, entry->errorBuffer);

  for (const auto& [name, value] : request.headers)
    entry->headers = curl->slist_append(entry->headers, (name + ": " + value).c_str());
  if (request.method == HttpMethod::Post) {
    setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    setopt(easy, CURLOPT_COPYPOSTFIELDS, reinterpret_cast<const char*>(request.body.data()));
    if (!request.contentType.empty())
      entry->headers = curl->slist_append(entry->headers, ("Content-Type: " + request.contentType).c_str());
    // Without this libcurl waits for a "100 Continue" before larger bodies.
    entry->headers = curl->slist_append(entry->headers, "Expect:");
  }
  setopt(easy, CURLOPT_HTTPHEADER, entry->headers);

  if (curl->multi_add_handle(Multi(multi), easy) != CURLM_OK) {
    curl->slist_free_all(entry->headers);
    curl->easy_cleanup(easy);
    return failed("cannot start an HTTP transfer");
  }
  active.push_back(std::move(entry));
  return transfer;
}

void HttpClient::Poll() {
  for (std::size_t i = active.size(); i-- > 0;) {
    auto transfer = active[i]->transfer.lock();
    if (!transfer || transfer->cancelled) Remove(i);
  }
  if (active.empty()) return;

  const CurlFunctions& curl = LoadedCurl();
  int running = 0;
  curl.multi_perform(Multi(multi), &running);
  int queued = 0;
  while (CURLMsg* message = curl.multi_info_read(Multi(multi), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Active* entry = nullptr;
    curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &entry);
    Finish(*entry, message->data.result);
    for (std::size_t i = 0; i < active.size(); ++i)
      if (active[i].get() == entry) {
        Remove(i);
        break;
      }
  }
}

void HttpClient::WaitForAll() {
  for (Poll(); !active.empty(); Poll()) LoadedCurl().multi_poll(Multi(multi), nullptr, 0, 100, nullptr);
}

void HttpClient::Finish(Active& entry, int curlCode) {
  auto transfer = entry.transfer.lock();
  if (!transfer || transfer->cancelled) return;
  const CurlFunctions& curl = LoadedCurl();
  HttpResult& result = transfer->result;
  curl.easy_getinfo(entry.easy, CURLINFO_RESPONSE_CODE, &result.status);
  const auto code = static_cast<CURLcode>(curlCode);
  if (entry.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.responseTooLarge = true;
    result.errorText = "response larger than " + std::to_string(entry.maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    result.networkFailure = true;
    result.errorText = entry.errorBuffer[0] ? entry.errorBuffer : curl.easy_strerror(code);
  } else {
    result.body = std::move(entry.body);
  }
  transfer->done = true;
}

void HttpClient::Remove(std::size_t index) {
  Active& entry = *active[index];
  const CurlFunctions& curl = LoadedCurl();
  curl.multi_remove_handle(Multi(multi), entry.easy);
  curl.easy_cleanup(entry.easy);
  curl.slist_free_all(entry.headers);
  active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace engine
