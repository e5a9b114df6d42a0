#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>

namespace engine::net {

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

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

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

HttpClient::HttpClient(std::size_t maxResponseBytes) : maxResponseBytes(maxResponseBytes) {
  InitCurlOnce();
  multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  while (!active.empty()) Remove(active.size() - 1);
  curl_multi_cleanup(Multi(multi));
}

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

std::shared_ptr<HttpTransfer> HttpClient::Send(const HttpRequest& request) {
  auto transfer = std::make_shared<HttpTransfer>();
  auto entry = std::make_unique<Active>();
  entry->transfer = transfer;
  entry->maxBytes = maxResponseBytes;
  entry->easy = curl_easy_init();
  if (!entry->easy || !multi) {
    transfer->done = true;
    transfer->result.networkFailure = true;
    transfer->result.errorText = "cannot create an HTTP transfer";
    return transfer;
  }
  CURL* easy = entry->easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, request.timeout.count())));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, entry.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, entry.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, entry->errorBuffer);

  for (const auto& [name, value] : request.headers)
    entry->headers = curl_slist_append(entry->headers, (name + ": " + value).c_str());
  if (request.method == HttpMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, reinterpret_cast<const char*>(request.body.data()));
    if (!request.contentType.empty())
      entry->headers = curl_slist_append(entry->headers, ("Content-Type: " + request.contentType).c_str());
    // Without this libcurl waits for a "100 Continue" before larger bodies.
    entry->headers = curl_slist_append(entry->headers, "Expect:");
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, entry->headers);

  if (curl_multi_add_handle(Multi(multi), easy) != CURLM_OK) {
    transfer->done = true;
    transfer->result.networkFailure = true;
    transfer->result.errorText = "cannot start an HTTP transfer";
    curl_slist_free_all(entry->headers);
    curl_easy_cleanup(easy);
    return transfer;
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

  int running = 0;
  curl_multi_perform(Multi(multi), &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Active* entry = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &entry);
    Finish(*entry, message->data.result);
    for (std::size_t i = 0; i < active.size(); ++i)
      if (active[i].get() == entry) {
        Remove(i);
        break;
      }
  }
}

void HttpClient::WaitForAll() {
  for (Poll(); !active.empty(); Poll()) curl_multi_poll(Multi(multi), nullptr, 0, 100, nullptr);
}

void HttpClient::Finish(Active& entry, int curlCode) {
  auto transfer = entry.transfer.lock();
  if (!transfer || transfer->cancelled) return;
  HttpResult& result = transfer->result;
  curl_easy_getinfo(entry.easy, CURLINFO_RESPONSE_CODE, &result.status);
  const auto code = static_cast<CURLcode>(curlCode);
  if (entry.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.responseTooLarge = true;
    result.errorText = "response larger than " + std::to_string(entry.maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    result.networkFailure = true;
    result.errorText = entry.errorBuffer[0] ? entry.errorBuffer : curl_easy_strerror(code);
  } else {
    result.body = std::move(entry.body);
  }
  transfer->done = true;
}

void HttpClient::Remove(std::size_t index) {
  Active& entry = *active[index];
  curl_multi_remove_handle(Multi(multi), entry.easy);
  curl_easy_cleanup(entry.easy);
  curl_slist_free_all(entry.headers);
  active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace engine::net
