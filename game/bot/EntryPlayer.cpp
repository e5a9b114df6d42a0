/*
 * Works out a purchase sequence on local copies of the four skills, always taking the cheapest
 * next level, and writes only the end result to the savegame. The skill levels stored before play
 * no part and are overwritten.
 */
#include "game/bot/EntryPlayer.h"

#include <array>

#include "game/persistence/Savegame.h"
#include "game/persistence/SavegameHandler.h"
#include "game/ui/shop/CharacterImproveUI_V2.h"

namespace TavrelGames::Aerowisp::Bot {

// A characterLevel of 0 or less buys nothing, returns 0 and stores level 1 for each skill.
int64_t BuyCheapestUpgrades(int32_t characterLevel) {
  using Shop = UI::CharacterImproveUI_V2;
  struct Skill {
    int32_t level, basePrice, maximum;
  };
  // In the shop's order, which also breaks ties between equal prices.
  std::array<Skill, 4> skills{{{1, Shop::baseHealthPrice, Data::Savegame::MaxLevel()},
                               {1, Shop::baseInvincibilityPrice, Data::Savegame::MaxLevel()},
                               {1, Shop::baseDamagePrice, Data::Savegame::MaxLevel()},
                               {1, Shop::baseOerheatPrice, Data::Savegame::MaximumWeaponOverheatLevel()}}};
  int64_t spent = 0;
  for (int32_t bought = 0; bought < characterLevel; ++bought) {
    Skill* cheapest = nullptr;
    for (Skill& skill : skills)
      if (skill.level < skill.maximum &&
          (!cheapest || Shop::NextLevelPrice(skill.level, skill.basePrice) <
                            Shop::NextLevelPrice(cheapest->level, cheapest->basePrice)))
        cheapest = &skill;
    // Every skill is at its maximum, so fewer levels than asked for are bought.
    if (!cheapest) break;
    // The price depends on the current level, so it is added before the level goes up.
    spent += Shop::NextLevelPrice(cheapest->level, cheapest->basePrice);
    ++cheapest->level;
  }
  // These indices rely on the order of the array above.
  Data::SavegameHandler::SetHealthLevel(skills[0].level);
  Data::SavegameHandler::SetInvincibilityLevel(skills[1].level);
  Data::SavegameHandler::SetDamageLevel(skills[2].level);
  Data::SavegameHandler::SetOerheatLevel(skills[3].level);
  return spent;
}

}  // namespace TavrelGames::Aerowisp::Bot
