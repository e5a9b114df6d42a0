#pragma once
// An "application/x-www-form-urlencoded" body: fields in the order added.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpForm {
 public:
  static constexpr const char* kContentType = "application/x-www-form-urlencoded";

  void AddField(std::string name, std::string value);
  void AddField(std::string name, std::int64_t value);  // decimal text

  // "name=value&name=value", both sides percent-encoded, as UTF-8 bytes.
  std::vector<std::uint8_t> Encode() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields;
};

}  // namespace engine
