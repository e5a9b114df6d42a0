/*
 * Builds addresses and requests, sends them through the shared HTTP client and turns the answer
 * into a callback. The GET, form and JSON helpers all end in SendRequest, which sends and then
 * awaits AwaitAnswer; that routine passes the body on for status 200 and otherwise goes through
 * ThrowError and ErrorOf. A returned routine has to be started by a component, whose lifetime then
 * bounds the request. The base URL override is shared by the whole process, and the byte
 * conversions simply forward to Aerowisp::Data.
 */
#include "game/api/BaseApiCaller.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/PercentEncoding.h"

#ifndef AW_API_BASE_URL
#define AW_API_BASE_URL "https://api.aerowisp.invalid/v2"
#endif

namespace TavrelGames::API {

namespace {

// Built on first use, so it does not depend on the order of static initialisation; an empty string
// means no override.
std::string& BaseUrlOverride() {
  static std::string url;
  return url;
}

// Removes every slash at the end, so "host/v2//" becomes "host/v2"; GenerateApiUrl adds the single
// separator itself.
std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// Other 2xx codes count as failures too: a 204 ends in the error callback as UNKNOWNERROR.
bool Succeeded(const engine::HttpResult& result) {
  return !result.networkFailure && !result.responseTooLarge && result.status == 200;
}

}  // namespace

std::string BaseApiCaller::BASEURL() {
  if (!BaseUrlOverride().empty()) return BaseUrlOverride();
  // A variable that is set but empty is treated as unset and falls through to the build setting.
  if (const char* env = std::getenv("AEROWISP_API_BASE"); env && *env) return WithoutTrailingSlash(env);
  return WithoutTrailingSlash(AW_API_BASE_URL);
}

void BaseApiCaller::SetBaseUrl(std::string url) { BaseUrlOverride() = WithoutTrailingSlash(std::move(url)); }

engine::Routine BaseApiCaller::SendGetRequest(std::string apiUrl, DoOnSuccess doOnSuccess, DoOnError doOnError) {
  return SendRequest(engine::HttpRequest{.url = std::move(apiUrl)}, "Error on Webrequest in Get Request",
                     std::move(doOnSuccess), std::move(doOnError));
}

engine::Routine BaseApiCaller::SendFormRequest(std::string apiUrl, engine::HttpForm form, DoOnSuccess doOnSuccess,
                                               DoOnError doOnFailure) {
  return SendRequest(engine::HttpRequest{.method = engine::HttpMethod::Post,
                                              .url = std::move(apiUrl),
                                              .contentType = engine::HttpForm::kContentType,
                                              .body = form.Encode()},
                     "", std::move(doOnSuccess), std::move(doOnFailure));
}

// The parameters are taken by value because the coroutine frame must own them; references to the
// caller's arguments could dangle once it suspends.
engine::Routine BaseApiCaller::SendRequest(engine::HttpRequest request, std::string failureLog,
                                           DoOnSuccess doOnSuccess, DoOnError doOnError) {
  co_await AwaitAnswer(engine::HttpClient::Shared().Send(request), std::move(failureLog), std::move(doOnSuccess),
                       std::move(doOnError));
}

engine::Routine BaseApiCaller::AwaitAnswer(std::shared_ptr<engine::HttpTransfer> transfer,
                                           std::string failureLog, DoOnSuccess doOnSuccess, DoOnError doOnError) {
  // The frame owns the transfer: when the owner ends this sequence, dropping it cancels the request.
  engine::HttpTransfer* watched = transfer.get();
  // Cancellation has to end the wait as well, or a transfer that never becomes done would keep the
  // routine suspended.
  co_await engine::WaitUntil([watched] { return watched->Done() || watched->Cancelled(); });
  if (transfer->Cancelled()) co_return;
  // This refers into the transfer, which the frame keeps alive until the callback has returned.
  const engine::HttpResult& result = transfer->Result();
  if (Succeeded(result)) {
    if (doOnSuccess) doOnSuccess(result.body);
    co_return;
  }
  if (!failureLog.empty()) engine::Log::Error(failureLog);
  ThrowError(result, doOnError);
}

std::string BaseApiCaller::GenerateApiUrl(const std::string& baseUrl, const std::string& path) {
  return baseUrl + "/" + path;
}

std::string BaseApiCaller::GenerateGetApiUrl(const std::string& baseUrl, const std::string& path,
                                             const std::optional<std::vector<std::string>>& getIdentifier,
                                             const std::optional<std::vector<std::string>>& getParamter) {
  std::string url = GenerateApiUrl(baseUrl, path);
  if (!getIdentifier || !getParamter) return url;
  // Checked before the loop, which reads both lists with one index.
  if (getIdentifier->size() != getParamter->size()) {
    engine::Log::Error("Error on build 'get api url': identifier and parameter are not the same length");
    return url;
  }
  for (std::size_t i = 0; i < getIdentifier->size(); ++i) {
    // Identifiers {"a", "b"} with values {"1", "x&y"} give "?a=1&b=x%26y"; two empty lists leave
    // the address without a "?".
    url += i == 0 ? "?" : "&";
    url += engine::PercentEncode((*getIdentifier)[i]) + "=" + engine::PercentEncode((*getParamter)[i]);
  }
  return url;
}

TavrelApiError BaseApiCaller::ErrorOf(const engine::HttpResult& webRequest) {
  // The two flags are tested before the status, so an answer that is too large reports
  // UNKNOWNERROR even with status 400. Statuses such as 404 or 500 also end there.
  if (webRequest.networkFailure) return TavrelApiError::NETWORKERROR;
  if (webRequest.responseTooLarge) return TavrelApiError::UNKNOWNERROR;
  if (webRequest.status == 400) return TavrelApiError::ERROR_400;
  if (webRequest.status == 401) return TavrelApiError::ERROR_401;
  return TavrelApiError::UNKNOWNERROR;
}

void BaseApiCaller::ThrowError(const engine::HttpResult& webRequest, const DoOnError& doOnFailure) {
  if (doOnFailure) doOnFailure(ErrorOf(webRequest));
}

std::string BaseApiCaller::CreateBaseAuthenticationCredentials(const std::string& username,
                                                               const std::string& password) {
  std::vector<std::uint8_t> ascii;
  for (const char c : username + ":" + password) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) ascii.push_back(byte);
    else if ((byte & 0xC0) != 0x80) ascii.push_back('?');  // one per character, not per UTF-8 byte
  }
  return "Basic " + GetStringFromByteArray(ascii);
}

std::vector<std::uint8_t> BaseApiCaller::ObjectToByteArray(const Aerowisp::Data::Savegame& obj) {
  return Aerowisp::Data::ObjectToByteArray(obj);
}

std::vector<std::uint8_t> BaseApiCaller::ObjectToByteArray(const Aerowisp::Data::SavegameAsString& obj) {
  return Aerowisp::Data::ObjectToByteArray(obj);
}

Aerowisp::Data::StreamRoot BaseApiCaller::ByteArrayToObject(std::span<const std::uint8_t> arrBytes) {
  return Aerowisp::Data::ByteArrayToObject(arrBytes);
}

std::string BaseApiCaller::GetStringFromByteArray(std::span<const std::uint8_t> b) {
  return Aerowisp::Data::GetStringFromByteArray(b);
}

std::vector<std::uint8_t> BaseApiCaller::GetByteArrayFromString(std::string_view s) {
  return Aerowisp::Data::GetByteArrayFromString(s);
}

std::string BaseApiCaller::GetJsonStringFromByteArray(std::span<const std::uint8_t> b) {
  return Aerowisp::Data::GetJsonStringFromByteArray(b);
}

}  // namespace TavrelGames::API
