/*
 * Stores component types and looks them up by dotted name or C++ type. Insert puts each new
 * TypeInfo in types_, which owns it, while byName_ and byType_ point to it; FindField and
 * FindOperation then search within one type.
 */
#include "engine/scene/TypeRegistry.h"

#include <stdexcept>

namespace engine {

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
  // Registering a type again (several hosts in one test process) keeps the first.
  if (auto it = byType_.find(info->type); it != byType_.end()) return *it->second;
  // Checked before anything is stored, so a clash leaves the registry unchanged.
  if (byName_.count(info->name)) throw std::logic_error("two component types share the name " + info->name);
  const TypeInfo* raw = info.get();
  byName_.emplace(raw->name, raw);
  byType_.emplace(raw->type, raw);
  // Growing types_ moves the unique_ptrs, not the TypeInfos, so pointers handed out stay valid.
  types_.push_back(std::move(info));
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view dottedName) const {
  auto it = byName_.find(std::string(dottedName));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // Later entries win, so a subclass may re-register a base field.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->name == field) return &*it;
  return nullptr;
}

// Searched from the back like FindField: if a base and then its subclass register "Disable", the
// subclass's entry is found.
const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
  for (auto it = operations.rbegin(); it != operations.rend(); ++it)
    if (it->name == operation) return &*it;
  return nullptr;
}

}  // namespace engine
