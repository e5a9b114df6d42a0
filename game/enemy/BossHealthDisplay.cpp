/*
 * Polls for a boss each frame and mirrors its name and health into the panel. The boss held is
 * kept while it stays active; otherwise the world is searched again. Show runs only when the
 * result differs from the boss held, so panel and label change on a switch, while the bar is
 * refreshed as long as there is a boss.
 */
#include "game/enemy/BossHealthDisplay.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"
#include "game/enemy/EnemyHealth.h"
#include "game/localization/Manager.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void BossHealthDisplay::Reflect(engine::TypeBuilder& t) {
  t.Field("panel", &BossHealthDisplay::panel)
      .Field("nameText", &BossHealthDisplay::nameText)
      .Field("fill", &BossHealthDisplay::fill);
}

// Clearing the held boss makes the first one found count as a change, which opens the panel.
void BossHealthDisplay::OnActivate() { Show(nullptr); }

void BossHealthDisplay::OnFrame() {
  GameMode::BossEnemy* boss = shown_.get();
  if (!boss || !boss->gameObject().activeInHierarchy()) boss = world().FindComponentOfType<GameMode::BossEnemy>();
  if (boss != shown_.get()) Show(boss);
  if (!boss) return;
  const EnemyHealth* health = boss->GetComponent<EnemyHealth>();
  // The casts avoid an integer division: 30 of 120 gives 0.25. A maximum of 0 leaves the bar as it
  // was.
  if (TavrelGames::UI::RectTransformBar* bar = fill.get(); bar && health && health->maximumHealth > 0)
    bar->SetWidth(static_cast<float>(health->currentHealth) / static_cast<float>(health->maximumHealth));
}

void BossHealthDisplay::Show(GameMode::BossEnemy* boss) {
  shown_ = engine::Ref<GameMode::BossEnemy>(boss);
  if (engine::GameObject* shownPanel = panel.get()) shownPanel->SetActive(boss != nullptr);
  if (engine::UiText* label = nameText.get(); label && boss)
    label->text = boss->nameKey.empty() ? "" : Localization::Manager::GetLocalizedValue(boss->nameKey);
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy
