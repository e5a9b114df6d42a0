#pragma once
// Inactive copies of templates made in advance and handed out on request. A copy
// goes back to the pool by deactivating itself: every inactive copy is free.

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Utilities {

class PoolSystem : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Utilities.PoolSystem";
  static void Reflect(engine::TypeBuilder& t);
  // Far above any level's pools; a typo of a few zeros would otherwise fill the memory.
  static constexpr int kMaxPoolAmount = 10000;

  bool multiObjectPool = false;           // false: copies of pooledObject; true: of objectsPrefabToPool
  engine::TemplateRef pooledObject;
  int poolAmount = 20;                    // copies made at creation; growth is governed from there on
  bool willGrow = true;
  bool limitPoolSize = false;
  int maximumPoolAmountAllowed = 100;
  std::vector<engine::Ref<engine::GameObject>> pooledObjects;  // every copy made, in creation order
  std::vector<engine::TemplateRef> objectsPrefabToPool;

  // A free copy, still inactive (the caller places and activates it), or nullptr.
  engine::GameObject* GetObjectFromPool();
  // Makes one more inactive copy of pooledObject.
  engine::GameObject* AddObjectToPool();

 protected:
  void OnCreate() override;

 private:
  engine::GameObject* AddCopy(const engine::TemplateRef& source);
  engine::GameObject* GetFromMultiPool();
  engine::GameObject* GetFromSinglePool();
};

}  // namespace TavrelGames::Utilities
