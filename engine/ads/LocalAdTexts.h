#pragma once
// What the stand-in advertisement says. The engine's own words are English; a game
// that speaks other languages hands the stand-in a source of its own texts, asked
// each time a video starts, so a language table that loads later is still used.

#include <functional>
#include <string>

namespace engine {

struct LocalAdTexts {
  std::string caption = "Advertisement";
  std::string testCaption = "Test advertisement";
  std::string countdown = "Reward in {seconds} s";  // "{seconds}" stands for the seconds left
  std::string close = "Close";

  std::string Countdown(int seconds) const;
};

using LocalAdTextSource = std::function<LocalAdTexts()>;

}  // namespace engine
