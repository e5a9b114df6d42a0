#include "engine/net/HttpForm.h"

#include "engine/net/PercentEncoding.h"

namespace engine {

void HttpForm::AddField(std::string name, std::string value) {
  fields.emplace_back(std::move(name), std::move(value));
}

void HttpForm::AddField(std::string name, std::int64_t value) {
  fields.emplace_back(std::move(name), std::to_string(value));
}

std::vector<std::uint8_t> HttpForm::Encode() const {
  std::string text;
  for (const auto& [name, value] : fields) {
    // A written field leaves at least "=" behind, so even an empty first name gets its separator.
    if (!text.empty()) text += '&';
    text += PercentEncode(name);
    text += '=';
    text += PercentEncode(value);
  }
  return {text.begin(), text.end()};
}

}  // namespace engine
