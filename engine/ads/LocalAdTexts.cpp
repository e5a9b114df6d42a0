/*
 * Puts the seconds into the countdown text: 3 gives "Reward in 3 s". Only the first placeholder is
 * replaced, and a text without one comes back unchanged.
 */
#include "engine/ads/LocalAdTexts.h"

#include <string_view>

namespace engine {

std::string LocalAdTexts::Countdown(int seconds) const {
  static constexpr std::string_view kSeconds = "{seconds}";
  std::string text = countdown;
  if (const size_t at = text.find(kSeconds); at != std::string::npos)
    text.replace(at, kSeconds.size(), std::to_string(seconds));
  return text;
}

}  // namespace engine
