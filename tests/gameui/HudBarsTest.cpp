// The in-level bars of the interface template, laid out as drawn: each fill stays
// inside its frame at every value, and the bars read at a glance without running
// into the displays beside them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LevelUiRegistry.h"
#include "engine/app/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/TypeRegistry.h"
#include "game/character/PlayerHealth.h"
#include "game/character/RectTransformBar.h"
#include "game/character/WeaponFire.h"
#include "game/persistence/InternalGameSettings.h"

using TavrelGames::Aerowisp::Character::Controls::WeaponFire;
using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Data::InternalGameSettings;
using TavrelGames::UI::RectTransformBar;

namespace {

struct HudBarsTest : ::testing::Test {
  static void SetUpTestSuite() { aw_test::RegisterLevelUiTypes(RectTransformBar::TypeName); }

  engine::Engine engine{{.dataFolder = "/tmp/aw_hud_bar_tests", .resourceFolder = AW_ASSET_DIR, .logToFile = false}};
  engine::GameObject* ui = engine::TemplateRef::Load("Prefabs/LevelUi").Instantiate(engine.world());

  RectTransformBar* Bar(const char* name) { return ui->FindChild(name)->GetComponent<RectTransformBar>(); }
  engine::CanvasRect Rect(const char* name) { return ui->FindChild(name)->GetComponent<engine::UiRect>()->Rect(); }
};

}  // namespace

TEST_F(HudBarsTest, FillsStayInsideTheirFramesAtEveryValue) {
  struct Case {
    const char* frame;
    const char* fill;
    const char* neighbour;  // what sits to the right of the bar
    float full;             // the frame's value, in the game's bar units
  } cases[] = {
      {"HealthBarBackground", "HealthBar", "MultiplierText",
       InternalGameSettings::GetHealthValueForLevel(1) * PlayerHealth::BarScalingFactor},
      {"HealthBarBackground", "HealthBar", "MultiplierText",
       InternalGameSettings::GetHealthValueForLevel(100) * PlayerHealth::BarScalingFactor},
      {"OverheatBarBackground", "OverheatBar", "UnlimitedShootingIcon",
       InternalGameSettings::GetShootValueForLevel(0) * WeaponFire::barMultiplicator},
      {"OverheatBarBackground", "OverheatBar", "UnlimitedShootingIcon",
       InternalGameSettings::GetShootValueForLevel(25) * WeaponFire::barMultiplicator},
  };
  ASSERT_NE(ui, nullptr);
  for (const Case& c : cases) {
    Bar(c.frame)->SetWidth(c.full);
    const engine::CanvasRect frame = Rect(c.frame);
    EXPECT_LE(frame.x + frame.w, Rect(c.neighbour).x) << c.frame << " at " << c.full << " runs into " << c.neighbour;
    for (float share : {0.0f, 0.25f, 0.5f, 1.0f, 1.2f}) {
      SCOPED_TRACE(std::string(c.fill) + " at " + std::to_string(share) + " of " + std::to_string(c.full));
      Bar(c.fill)->SetWidth(c.full * share);
      const engine::CanvasRect fill = Rect(c.fill);
      const float inset = fill.x - frame.x;
      EXPECT_GT(inset, 0);
      EXPECT_GT(fill.y, frame.y);
      EXPECT_LT(fill.y + fill.h, frame.y + frame.h);
      EXPECT_GE(fill.w, 0);
      // Full spans the inside, with the same margin right as left; more than full stops there.
      const float inside = frame.w - 2 * inset;
      EXPECT_NEAR(fill.w, std::min(share, 1.0f) * inside, 0.01f);
      EXPECT_LE(fill.x + fill.w, frame.x + frame.w - inset + 0.01f);
    }
  }
}

// Level 1: 100 hit points, and a bomb takes 5 of them.
TEST_F(HudBarsTest, TheHealthBarOfANewPlayerIsReadable) {
  ASSERT_NE(ui, nullptr);
  const float perPoint = PlayerHealth::BarScalingFactor;
  const int health = InternalGameSettings::GetHealthValueForLevel(1);
  Bar("HealthBarBackground")->SetWidth(health * perPoint);
  Bar("HealthBar")->SetWidth(health * perPoint);
  const engine::CanvasRect full = Rect("HealthBar");
  EXPECT_GE(full.w, 120);
  EXPECT_GE(full.h, 16);
  Bar("HealthBar")->SetWidth((health - 5) * perPoint);
  EXPECT_GE(full.w - Rect("HealthBar").w, 4) << "a bomb hit must show as a step of the bar";
}
