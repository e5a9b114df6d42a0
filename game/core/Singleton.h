#pragma once
// One scene-wide instance of a component type, created on first use and kept
// across scene loads.
//
//   class GameHandler : public TavrelGames::Utilities::Singleton<GameHandler> {
//    public:
//     static constexpr const char* TypeName = "TavrelGames.Aerowisp.Data.GameHandler";
//   };
//   GameHandler* handler = GameHandler::Instance();  // nullptr once quitting
//
// Once any instance of T is destroyed, T counts as quitting and Instance()
// returns nothing from then on. A subclass that overrides OnDestroy calls
// Singleton<T>::OnDestroy() first.

#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace TavrelGames::Utilities {

namespace detail {
void LogQuitting(const std::string& typeName);
void LogMoreThanOne();
void LogCreated(const std::string& typeName, const std::string& objectName);
void LogUsingExisting(const std::string& objectName);
}  // namespace detail

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    State& s = GetState();
    // The instance's destruction was asked for, though its OnDestroy has not run yet
    // (objects go at the end of the frame): it counts as destroyed already.
    if (s.instance.expired()) s.applicationIsQuitting = true;
    if (s.applicationIsQuitting) {
      detail::LogQuitting(T::TypeName);
      return nullptr;
    }
    std::lock_guard lock(s.lock);
    if (!s.instance) {
      engine::World& world = engine::World::Current();
      const auto found = world.FindComponentsOfType<T>(true);
      if (found.size() > 1) {
        detail::LogMoreThanOne();
        s.instance = found.front();
      } else if (found.empty()) {
        engine::GameObject* object = world.CreateObject(std::string("(singleton) ") + T::TypeName);
        s.instance = object->AddComponent<T>();
        object->KeepAcrossSceneLoads();
        detail::LogCreated(T::TypeName, object->name());
      } else {
        s.instance = found.front();
        detail::LogUsingExisting(found.front()->gameObject().name());
      }
    }
    return s.instance.get();
  }

  static bool applicationIsQuitting() { return GetState().applicationIsQuitting; }

 protected:
  void OnDestroy() override { GetState().applicationIsQuitting = true; }

 private:
  struct State {
    std::mutex lock;
    engine::Ref<T> instance;
    bool applicationIsQuitting = false;
    uint64_t worldGeneration = 0;
  };

  // Per type, and fresh for every new world (a process runs one; tests run many).
  static State& GetState() {
    static State state;
    const uint64_t generation = engine::World::HasCurrent() ? engine::World::Current().generation() : 0;
    if (state.worldGeneration != generation) {
      state.instance.Reset();
      state.applicationIsQuitting = false;
      state.worldGeneration = generation;
    }
    return state;
  }
};

}  // namespace TavrelGames::Utilities
