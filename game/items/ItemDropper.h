#pragma once
// The drop table of a creature. When a copy is activated, one draw decides
// whether it drops anything at its next death; at that death the table is walked
// from the most likely kind down, each kind with its own chance, and the first
// that succeeds comes from the item pool tagged with its name and "ItemPool".

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/weapon/PoolSystem.h"

namespace TavrelGames::Aerowisp::Items {

struct DropEntry {
  std::string kind;  // pick-up tag, e.g. "CoinPickUp"
  int percentage = 0;
};

class ItemDropper : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Items.ItemDropper";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* CoinTag = "CoinPickUp";
  static constexpr const char* HealthTag = "HealthPickUp";
  static constexpr const char* InvinciblePickUpTag = "InvinciblePickUp";
  static constexpr const char* ShootPickUpTag = "ShootPickUp";
  static constexpr const char* itemPoolTag = "ItemPool";

  int chanceToDrop = 20;             // percent of activations that drop at the next death
  bool randomizeDropChance = false;  // chanceToDrop drawn from 0..100 at each activation
  bool coin = true;
  bool randomizeCoinChance = false;  // each randomize flag draws its kind's percentage from 0..100 at activation
  int coinPercentage = 100;
  bool health = true;
  bool randomizeHealthChance = false;
  int healthPercentage = 20;
  bool invinciblePickUp = true;
  bool randomizeInvincibleChance = false;
  int invinciblePercentage = 5;
  bool shootPickUp = true;
  bool randomizeShootChance = false;
  int shootPercentage = 1;
  std::vector<DropEntry> itemsToDrop;  // the enabled kinds, most likely first after activation
  bool dropItemThisRound = false;      // decided at activation, used at the next death

  // The pools found so far, shared by every dropper. A pool goes with its level, and
  // its handle then reads empty: that counts as not found yet.
  static inline std::map<std::string, engine::Ref<Utilities::PoolSystem>> itemPools;

  // Called once per death; drops at most one pick-up at this object's position.
  void DropItem();

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  void Randomize(bool enabled, bool randomize, const char* kind);
  const DropEntry* ChooseEntry() const;
  Utilities::PoolSystem* ItemPool(const std::string& kind);
};

}  // namespace TavrelGames::Aerowisp::Items
