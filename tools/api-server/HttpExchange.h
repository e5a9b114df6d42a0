#pragma once
// One HTTP request as the endpoints see it, and the answer they fill in.

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace apiserver {

struct HttpRequest {
  std::string method;
  std::string path;  // without the query
  // The query's fields, and a form body's (application/x-www-form-urlencoded), decoded.
  std::multimap<std::string, std::string> params;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;

  bool HasParam(const std::string& name) const { return params.count(name) > 0; }
  // The first value of the field; "" when there is none.
  std::string Param(const std::string& name) const;
  // The first header of that name, compared without case; "" when there is none.
  std::string Header(std::string_view name) const;
  // The first value of the field as a whole decimal number that fits `Number`, or nothing.
  template <class Number>
  std::optional<Number> NumberParam(const std::string& name) const {
    if (!HasParam(name)) return std::nullopt;
    const std::string text = Param(name);
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
  }
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  void SetContent(std::string content, const std::string& contentType);
  // Replaces a header of the same name.
  void SetHeader(const std::string& name, std::string value);
  std::string Header(std::string_view name) const;
};

// "/a%2Fb+c" as "/a/b+c": percent escapes decoded, '+' kept, as in a path.
std::string DecodePercent(std::string_view text);
// "a=1&b=x%20y+z" into its fields, percent and '+' decoded; fields without '=' have "" as value.
void ParseFormFields(std::string_view text, std::multimap<std::string, std::string>& into);

}  // namespace apiserver
