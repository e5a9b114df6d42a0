/*
 * Gives requests and responses their header and parameter lookups, and turns URL-encoded text into
 * plain strings. Both header lookups share one case-insensitive scan, and the setter matches names
 * by the same comparison. Path and form decoding share one routine that differs only in how it
 * treats '+'.
 */
#include "tools/api-server/HttpExchange.h"

#include <strings.h>

namespace apiserver {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  // Equal sizes are checked first, so the comparison stays inside both views, which need not be
  // null-terminated.
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

template <class Headers>
std::string Find(const Headers& headers, std::string_view name) {
  for (const auto& [key, value] : headers)
    if (SameName(key, name)) return value;
  return "";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A malformed escape stays as it was sent.
std::string Decode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (plusIsSpace && text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, which is '/'.
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      // Output is not scanned again, so "%2541" becomes "%41", not "A".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string HttpRequest::Param(const std::string& name) const {
  const auto found = params.find(name);
  return found == params.end() ? "" : found->second;
}

std::string HttpRequest::Header(std::string_view name) const { return Find(headers, name); }

void HttpResponse::SetContent(std::string content, const std::string& contentType) {
  body = std::move(content);
  SetHeader("Content-Type", contentType);
}

void HttpResponse::SetHeader(const std::string& name, std::string value) {
  for (auto& [key, existing] : headers)
    if (SameName(key, name)) {
      // The name keeps the spelling it was first added with; only the value changes.
      existing = std::move(value);
      return;
    }
  headers.emplace_back(name, std::move(value));
}

std::string HttpResponse::Header(std::string_view name) const { return Find(headers, name); }

std::string DecodePercent(std::string_view text) { return Decode(text, false); }

void ParseFormFields(std::string_view text, std::multimap<std::string, std::string>& into) {
  while (!text.empty()) {
    const auto end = text.find('&');
    const std::string_view field = text.substr(0, end);
    if (!field.empty()) {
      const auto equals = field.find('=');
      // Splitting comes before decoding, so an escaped separator stays data: "a=b%26c" is one
      // field with value "b&c".
      into.emplace(Decode(field.substr(0, equals), true),
                   equals == std::string_view::npos ? std::string() : Decode(field.substr(equals + 1), true));
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace apiserver
