/*
 * Parses a colon-separated locale list into ordered codes and picks the first one the caller
 * knows, working on its arguments alone.
 */
#include "engine/platform/LanguageChoice.h"

#include <algorithm>
#include <cctype>

namespace engine::Platform {

std::vector<std::string> LanguageCodes(std::string_view list) {
  std::vector<std::string> codes;
  while (!list.empty()) {
    const size_t colon = list.find(':');
    std::string_view entry = list.substr(0, colon);
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    // Without this test "POSIX" would come out as the code "posix".
    if (entry == "C" || entry.starts_with("C.") || entry == "POSIX") continue;
    std::string code;
    for (char c : entry) {
      // The first character that is no letter ends the code, so "pt_BR.UTF-8" gives "pt". The cast
      // matters because isalpha is undefined for negative char values.
      if (!std::isalpha(static_cast<unsigned char>(c))) break;
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() < 2) continue;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  return codes;
}

std::string FirstKnownLanguage(const std::vector<std::string>& preferred, std::initializer_list<std::string_view> known,
                               std::string_view fallback) {
  for (const std::string& code : preferred)
    if (std::find(known.begin(), known.end(), code) != known.end()) return code;
  return std::string(fallback);
}

}  // namespace engine::Platform
