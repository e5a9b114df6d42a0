#pragma once
// The base of every menu panel that opens and closes. A concrete menu wires its
// buttons in Initialize, which runs once when the menu is created.

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::UI {

class BaseMenu : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.UI.BaseMenu";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> myPanel;  // shown by Open, hidden by Close

  void Open();
  void Close();

 protected:
  virtual void Initialize() = 0;
  void OnCreate() override { Initialize(); }
};

}  // namespace TavrelGames::UI
