// The main menu by keys alone: from the first focused button the arrows reach every
// button and text field of every panel, Enter opens the panels, and Escape closes them with the
// focus back on the button that opened them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "KeyboardPlayer.h"
#include "MenuGame.h"
#include "engine/ads/AdsModule.h"
#include "engine/ads/LocalAdService.h"

using aw_test::KeyboardPlayer;

namespace {

// Climbs from the widget to its root and puts each parent's name in front, so a button B in a
// panel A reads "A/B". Used only in failure messages.
std::string PathOf(const engine::UiRect& widget) {
  std::string path = widget.gameObject().name();
  for (const engine::GameObject* up = widget.gameObject().parent(); up; up = up->parent())
    path = up->name() + "/" + path;
  return path;
}

struct Panel {
  const char* name;
  std::vector<std::string> opening;  // buttons pressed with Enter in turn, from the menu
  // False for the rows that leave the player on the menu itself; the test then skips the Escape
  // step, which needs a button that opened something.
  bool escapeCloses;
  bool waitsForAVideo = false;
};

// The credits take two presses, and the last one named is the opener that must get the focus back:
// the Credits Button, not the Settings Button.
const Panel kPanels[] = {
    {"the menu", {}, false},
    {"the second level page", {"Next Page"}, false},
    {"the play pop-up", {"Level 1"}, true},
    {"the unlock pop-up", {"Level 2"}, true},
    {"the goals pop-up", {"Level 4"}, true},
    {"the upgrades", {"Upgrades Button"}, true},
    {"the settings", {"Settings Button"}, true},
    {"the credits", {"Settings Button", "Credits Button"}, true},
    {"the free-coins video", {"Free Coins Button"}, true, true},
};

// The usual screen, a wide phone and a tablet: the layout, and so the arrows' ways, differ.
const aw_test::ScreenSize kScreens[] = {{1280, 720}, {2400, 1080}, {1024, 768}};

class KeyboardMenuTest : public ::testing::TestWithParam<std::tuple<Panel, aw_test::ScreenSize>> {};

TEST_P(KeyboardMenuTest, EveryButtonIsReachedByArrowsAndEscapeReturnsToTheOpener) {
  const auto& [panel, screen] = GetParam();
  aw_menu_test::MenuGame game("http://127.0.0.1:9/v2", "aw-menu-keys", screen);
  TavrelGames::Aerowisp::Data::SavegameHandler::SetUserId(42);  // registered: the settings' fields are usable
  game.Start("MainMenu");
  game.StepSeconds(0.2f);
  KeyboardPlayer keys(*game.engine);

  // Ends as the last button pressed and stays null for a row that opens nothing. It is only
  // compared with the focus later, not followed.
  engine::UiRect* opener = nullptr;
  for (const std::string& name : panel.opening) {
    // Walked anew for each press, because the panel that just opened changes which widgets the
    // arrows can reach.
    const KeyboardPlayer::FocusMap map = keys.Walk();
    const auto found = std::find_if(map.begin(), map.end(), [&](const auto& entry) {
      return entry.first->gameObject().name() == name;
    });
    ASSERT_NE(found, map.end()) << "no arrow reaches " << name;
    ASSERT_TRUE(keys.GoTo(map, found->first)) << name;
    opener = found->first;
    keys.Press(SDLK_RETURN);
    if (panel.waitsForAVideo) {
      // The video needs an unknown number of frames to appear, so the game steps until its overlay
      // exists instead of for a fixed time. The cast gives null for any other ad service, which
      // counts as not yet.
      ASSERT_TRUE(game.StepUntil([] {
        auto* service = dynamic_cast<engine::LocalAdService*>(engine::AdsModule::CurrentService());
        return service && service->overlay();
      })) << "the stand-in video shows";
    }
    game.StepSeconds(0.1f);
  }

  const KeyboardPlayer::FocusMap map = keys.Walk();
  const std::vector<engine::UiRect*> usable = keys.Usable();
  // With nothing usable the first loop below would pass without checking a single widget.
  ASSERT_FALSE(usable.empty());
  for (engine::UiRect* widget : usable)
    EXPECT_TRUE(map.contains(widget)) << "in " << panel.name << " no arrow reaches " << PathOf(*widget);
  // The other direction of the check above: together they require the widgets the arrows reach and
  // the usable ones to be the same set.
  for (const auto& [widget, ways] : map)
    EXPECT_NE(std::find(usable.begin(), usable.end(), widget), usable.end())
        << "the focus went to " << PathOf(*widget) << ", which the player cannot use";

  if (panel.escapeCloses) {
    keys.Press(SDLK_ESCAPE);
    game.StepSeconds(0.1f);
    // Must stop the test here when nothing has the focus, since the message of the next check
    // follows the pointer.
    ASSERT_NE(keys.focused(), nullptr) << "after closing " << panel.name;
    EXPECT_EQ(keys.focused(), opener) << "after closing " << panel.name << " the focus is on "
                                      << PathOf(*keys.focused());
  }
}

TEST(KeyboardMenu, APromotionCodeIsTypedAndSentWithoutAPointer) {
  aw_menu_test::MenuGame game;
  TavrelGames::Aerowisp::Data::SavegameHandler::SetUserId(42);  // codes are for registered players
  game.Start("MainMenu");
  game.StepSeconds(0.2f);
  KeyboardPlayer keys(*game.engine);
  // The ASSERT macros leave only this lambda when they fail, and need it to return nothing. The
  // walk is repeated on each call because the panel may have changed since the last one.
  const auto goTo = [&](const char* name) {
    const KeyboardPlayer::FocusMap map = keys.Walk();
    engine::GameObject* target = game.FindActive(name);
    ASSERT_NE(target, nullptr) << name;
    ASSERT_TRUE(keys.GoTo(map, target->GetComponent<engine::UiRect>())) << "no arrow reaches " << name;
  };
  goTo("Settings Button");
  keys.Press(SDLK_RETURN);
  goTo("Promo Code Input");
  // Enter is pressed on both sides of the typing: once on the focused field before the text, and
  // once after it, before the arrows are used again to reach the send button.
  keys.Press(SDLK_RETURN);
  keys.Type("SPRING");
  keys.Press(SDLK_RETURN);
  EXPECT_EQ(game.Get<engine::UiInputField>("Promo Code Input")->text(), "SPRING");
  goTo("Send Code Button");
  keys.Press(SDLK_RETURN);
  // No server answers here: the panel says so, which shows the code was sent.
  EXPECT_TRUE(game.StepUntil([&] { return !game.Get<engine::UiText>("Promo Code Info")->text.empty(); }));
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so the screen size is appended: "the play pop-up" at 1280 x 720 becomes
// "the_play_pop_up_1280x720".
std::string CaseName(const ::testing::TestParamInfo<KeyboardMenuTest::ParamType>& info) {
  std::string name = std::get<0>(info.param).name;
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold.
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  const aw_test::ScreenSize screen = std::get<1>(info.param);
  return name + "_" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

// Pairs every panel with every screen: 9 panels on 3 screens make 27 tests.
INSTANTIATE_TEST_SUITE_P(Panels, KeyboardMenuTest,
                         ::testing::Combine(::testing::ValuesIn(kPanels), ::testing::ValuesIn(kScreens)), CaseName);

}  // namespace
