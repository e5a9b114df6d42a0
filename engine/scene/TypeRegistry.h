#pragma once
// Reflection for scene data: every component type registers its dotted name, a
// factory, its settable fields and the operations that may be called by name.
//
//   class Bullet : public engine::Component {
//    public:
//     static constexpr const char* TypeName = "TavrelGames.Aerowisp.Weapon.Bullet";
//     static void Reflect(engine::TypeBuilder& t) {
//       t.Field("speed", &Bullet::speed).Operation("Disable", &Bullet::Disable);
//     }
//     float speed = 10;  // units per second
//   };
//   registry.Add<Bullet>();
// A number field may name the range it takes from data: t.Field("count", &Pool::count, {0, 10000}).
// A subclass's Reflect calls its base's Reflect first to inherit fields and operations.
//
// The JSON library stays out of this header, which every component header includes:
// a file whose Reflect calls Field includes engine/scene/FieldCodec.h as well (the
// compiler names the codec as an incomplete type where it is missing).

#include <functional>
#include <type_traits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Assets.h"
#include "engine/data/DataError.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LoadContext.h"

namespace engine {

class Component;
class GameObject;
class LoadContext;

// How a field's type is read from scene data: engine/scene/FieldCodec.h.
template <class T, class Enable>
struct FieldCodec;

namespace detail {
[[noreturn]] void ThrowOutsideLimits(const nlohmann::json& value, const std::string& min, const std::string& max);
}  // namespace detail

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct TypeInfo {
  std::string name;  // full dotted name
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  uint8_t hooks = 0;  // ComponentHooks the type overrides
  uint32_t kind = 0;  // what `create` makes (ComponentKind.h)
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
};

// The inclusive range of a number field; values outside it are data errors.
template <class T>
struct FieldLimits {
  T min;
  T max;
};

class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    info_.fields.push_back({name, [member](Component& component, const nlohmann::json& value, LoadContext& context) {
                              FieldCodec<F, void>::Read(value, static_cast<C&>(component).*member, context);
                            }});
    return *this;
  }

  template <class C, class F>
    requires std::is_arithmetic_v<F>
  TypeBuilder& Field(const char* name, F C::*member, FieldLimits<F> limits) {
    info_.fields.push_back({name, [member, limits](Component& component, const nlohmann::json& value, LoadContext& context) {
                              F read{};
                              FieldCodec<F, void>::Read(value, read, context);
                              if (read < limits.min || read > limits.max)
                                detail::ThrowOutsideLimits(value, std::to_string(limits.min), std::to_string(limits.max));
                              static_cast<C&>(component).*member = read;
                            }});
    return *this;
  }

  template <class C>
  TypeBuilder& Operation(const char* name, void (C::*method)()) {
    info_.operations.push_back({name, [method](Component& component) { (static_cast<C&>(component).*method)(); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
concept Reflectable = requires(TypeBuilder& t) { T::Reflect(t); };

class TypeRegistry {
 public:
  static TypeRegistry& Global();

  template <class T>
  const TypeInfo& Add() {
    static_assert(std::is_base_of_v<Component, T>);
    auto info = std::make_unique<TypeInfo>();
    info->name = T::TypeName;
    info->type = typeid(T);
    info->hooks = HooksOf<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    {
      info->create = [] { return std::unique_ptr<Component>(new T()); };
      info->kind = detail::ComponentKindOf<T>();
    }
    if constexpr (Reflectable<T>) {
      TypeBuilder builder(*info);
      T::Reflect(builder);
    }
    return Insert(std::move(info));
  }

  const TypeInfo* Find(std::string_view dottedName) const;
  const TypeInfo* Find(std::type_index type) const;
  size_t size() const { return byName_.size(); }

 private:
  const TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

// The dotted name of a registered or named type.
template <class T>
std::string_view TypeNameOf() {
  return T::TypeName;
}

}  // namespace engine
