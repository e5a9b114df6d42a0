/*
 * Turns JSON scene and template text into live objects in a world. Parse checks the outer shape
 * and lets registered expansions rewrite the tree, after which the data is read-only and can be
 * instantiated many times. Each Instantiate uses a fresh Builder with two passes: the first
 * creates all objects detached and queues their component fields, the second applies the fields,
 * when every id is known. Adoption comes last, so component hooks see finished objects. A template
 * entry runs the same path in a nested Builder without adoption, and its overrides are queued in
 * the outer one.
 */
#include "engine/scene/SceneData.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/data/DataJson.h"
#include "engine/data/ProjectSettings.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// BuildObject rejects a key that is not listed here, so a misspelt "postion" is an error and not a
// silently ignored value. A new key has to be added here as well as read there.
const std::unordered_set<std::string> kObjectKeys = {"id",       "name",     "tag",   "layer",      "active",
                                                     "position", "rotation", "scale", "components", "children",
                                                     "keepAcrossSceneLoads", "template", "overrides", "from"};
const std::unordered_set<std::string> kOverrideKeys = {"path", "component", "fields"};

// Objects built inside one another: children, template copies, and copies made while a
// copy is being created (a pool filling up). No real level comes near the limit; a
// template that holds itself would otherwise recurse until the stack runs out.
constexpr int kMaxNesting = 256;
// Lives outside Builder because each template copy starts a new Builder; a member would start
// again at 0 there and miss the recursion. Each thread counts its own call stack.
thread_local int nesting = 0;

// One level of that nesting, given back however the level ends.
class NestingLevel {
 public:
  NestingLevel() { ++nesting; }
  ~NestingLevel() { --nesting; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;
  // The count already includes this level, so 256 passes and 257 fails. Run takes one level and
  // each BuildObject another, so a template copy inside an object costs two.
  bool tooDeep() const { return nesting > kMaxNesting; }
};

// Raised at the innermost level and passed on unchanged, so that the message does not
// grow by a file name at each of hundreds of levels.
class NestingTooDeep : public DataError {
 public:
  using DataError::DataError;
};

// A descendant by child names separated by "/" ("" is the object itself).
GameObject* FindByPath(GameObject* root, const std::string& path) {
  // "Arm/Hand" looks up "Arm" from 0 to 3, then "Hand" from 4 to 8, where min() replaces the npos
  // of the last find. start becomes 9 and the loop ends. A trailing "/" is ignored, while a
  // leading or doubled one asks for a child with an empty name. A missing child gives null and
  // ends the walk.
  GameObject* at = root;
  size_t start = 0;
  while (at && start < path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    at = at->FindChild(std::string_view(path).substr(start, end - start));
    start = end + 1;
  }
  return at;
}
const std::unordered_set<std::string> kComponentKeys = {"type", "enabled", "fields"};

std::unordered_map<std::string, SceneData::Expansion>& Expansions() {
  // Built on first use, so start-up code in other source files can register an expansion whatever
  // the order of static initialization.
  static std::unordered_map<std::string, SceneData::Expansion> expansions;
  return expansions;
}

// Builds one file's objects detached, applies the fields, then adopts them.
class Builder final : public LoadContext {
 public:
  // Both references are kept for the whole run, and pending_ points into the JSON of data, so the
  // data must outlive the Builder.
  Builder(World& world, const SceneData& data) : world_(world), data_(data) {}

  std::vector<GameObject*> Run(const InstantiateOptions& options) {
    const NestingLevel level;
    if (level.tooDeep()) FailTooDeep("objects");
    try {
      const nlohmann::json& objects = data_.objects();
      for (const auto& object : objects) BuildObject(object, options.parent, true);
      // Fields wait until all objects exist, which lets a reference name an object that stands
      // later in the file.
      for (const auto& pending : pending_) ApplyFields(pending);
    } catch (...) {
      for (GameObject* root : roots_) world_.DiscardDetached(root);
      throw;
    }
    // Comes after the fields and before adoption, so the given position replaces the one in the
    // file and OnCreate already sees it. With several roots it is not applied.
    if (options.position && roots_.size() == 1) roots_[0]->transform().SetPosition(*options.position);
    if (options.adopt) {
      try {
        for (GameObject* root : roots_) world_.Adopt(root);
      } catch (...) {
        // Their creation failed half-way (a copy made while creating them was bad).
        for (GameObject* root : roots_) world_.Destroy(root);
        throw;
      }
    }
    return roots_;
  }

  GameObject* ResolveObject(const nlohmann::json& reference) override {
    if (!reference.is_object() || !reference.contains("object") || !reference["object"].is_number_integer())
      throw DataError("a reference must look like {\"object\": ID}");
    // byId_ holds the ids of this file alone. Ids inside a template belong to the nested Builder,
    // so a scene reaches into a template copy through the copy's own id plus "path".
    const int64_t id = reference["object"].get<int64_t>();
    auto it = byId_.find(id);
    if (it == byId_.end()) throw DataError("dangling reference to object id " + std::to_string(id));
    auto path = reference.find("path");
    if (path == reference.end()) return it->second;
    if (!path->is_string()) throw DataError("\"path\" must be child names separated by \"/\"");
    GameObject* found = FindByPath(it->second, path->get<std::string>());
    if (!found) throw DataError("object id " + std::to_string(id) + " has no descendant \"" + path->get<std::string>() + "\"");
    return found;
  }

  Component* ResolveComponent(const nlohmann::json& reference,
                              const std::function<Component*(GameObject&)>& match) override {
    GameObject* object = ResolveObject(reference);
    // A named component is chosen by its exact type name, and the first wins if the object has two
    // of them. The match function is asked only when no name is given.
    if (auto type = reference.find("component"); type != reference.end()) {
      if (!type->is_string()) throw DataError("\"component\" must be a type name");
      for (const auto& c : object->components())
        if (c->typeInfo() && c->typeInfo()->name == type->get<std::string>()) return c.get();
      throw DataError("object id " + reference["object"].dump() + " has no component " + type->get<std::string>());
    }
    if (Component* c = match(*object)) return c;
    throw DataError("object id " + reference["object"].dump() + " has no component of the field's type");
  }

 private:
  // Work for the second pass. The fields pointer refers to the caller's scene data and is not
  // owned, while the description is a copy, because the locals of BuildObject are gone by then.
  struct Pending {
    Component* component;
    const TypeInfo* type;
    const nlohmann::json* fields;
    std::string where;
  };

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw DataError(data_.source() + ": " + where + ": " + what);
  }

  [[noreturn]] void FailTooDeep(const std::string& where) const {
    throw NestingTooDeep(data_.source() + ": " + where + ": objects nest too deep, more than " +
                         std::to_string(kMaxNesting) +
                         " levels (children within children, or a template that holds itself, directly or through a pool)");
  }

  static std::string Describe(const nlohmann::json& object) {
    // Runs before the entry is validated, so a name that is not a string is left out instead of
    // throwing. An entry with name "Player" and id 5 becomes: object "Player" (id 5).
    std::string text = "object";
    if (auto name = object.find("name"); name != object.end() && name->is_string())
      text += " \"" + name->get<std::string>() + "\"";
    if (auto id = object.find("id"); id != object.end()) text += " (id " + id->dump() + ")";
    if (auto from = object.find("from"); from != object.end() && from->is_string())
      text += " from " + from->get<std::string>();
    return text;
  }

  template <class T>
  T Read(const nlohmann::json& object, const char* key, T fallback, const std::string& where) {
    // The fallback doubles as the output: a missing key returns it untouched, otherwise the codec
    // reads into it. Callers pass the object's current value, so a template copy keeps what the
    // scene does not mention.
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    try {
      FieldCodec<T>::Read(*it, fallback, *this);
    } catch (const DataError& e) {
      Fail(where, std::string("\"") + key + "\": " + e.what());
    }
    return fallback;
  }

  GameObject* BuildObject(const nlohmann::json& object, GameObject* parent, bool isRoot) {
    if (!object.is_object()) Fail("objects", "every object must be a JSON object");
    const std::string where = Describe(object);
    const NestingLevel level;
    if (level.tooDeep()) FailTooDeep(where);
    for (const auto& [key, value] : object.items())
      if (!kObjectKeys.count(key)) Fail(where, "unknown key \"" + key + "\"");

    const ProjectSettings& settings = ProjectSettings::Current();
    GameObject* built = object.contains("template")
                            ? BuildTemplateInstance(object, parent, where)
                            : world_.CreateDetached(Read<std::string>(object, "name", "GameObject", where), parent);
    // Recorded before the checks below, so that if one of them throws, Run finds this root and
    // discards it.
    if (isRoot) roots_.push_back(built);
    if (auto id = object.find("id"); id != object.end()) {
      if (!id->is_number_integer()) Fail(where, "\"id\" must be an integer");
      // emplace keeps the first entry and reports false for a repeated id, so a reference can
      // never be ambiguous.
      if (!byId_.emplace(id->get<int64_t>(), built).second) Fail(where, "duplicate id " + id->dump());
    }
    const std::string tag = Read<std::string>(object, "tag", built->tag(), where);
    // "Untagged" is the default of every new object and passes even if the project settings do not
    // list it.
    if (tag != "Untagged" && !settings.HasTag(tag)) Fail(where, "unknown tag \"" + tag + "\"");
    built->SetTag(tag);
    if (auto layer = object.find("layer"); layer != object.end()) {
      if (!layer->is_string()) Fail(where, "\"layer\" must be a layer name");
      auto index = settings.LayerIndex(layer->get<std::string>());
      if (!index) Fail(where, "unknown layer \"" + layer->get<std::string>() + "\"");
      built->SetLayer(*index);
    }
    // A template instance keeps the template's values where the scene says nothing.
    Transform& t = built->transform();
    // The object is still detached, so this stores the flag without running any hook.
    built->SetActive(Read<bool>(object, "active", built->activeSelf(), where));
    t.SetLocalPosition(Read<Vec3>(object, "position", t.localPosition(), where));
    t.SetLocalRotation(Read<float>(object, "rotation", t.localRotation(), where));
    t.SetLocalScale(Read<Vec3>(object, "scale", t.localScale(), where));
    // A child that asks for this marks the top of its hierarchy. A false or missing value clears
    // nothing that a template has set.
    if (Read<bool>(object, "keepAcrossSceneLoads", false, where)) built->KeepAcrossSceneLoads();

    if (auto components = object.find("components"); components != object.end()) {
      if (!components->is_array()) Fail(where, "\"components\" must be a list");
      for (const auto& component : *components) AddComponent(*built, component, where);
    }
    if (auto children = object.find("children"); children != object.end()) {
      if (!children->is_array()) Fail(where, "\"children\" must be a list");
      for (const auto& child : *children) BuildObject(child, built, false);
    }
    return built;
  }

  // {"id": 5, "template": "Prefabs/Player", "position": [...], "overrides": [{"path": "Muzzle",
  //  "component": "Dotted.Name", "fields": {...}}]}: a copy of the template whose root takes the
  // scene's id, and whose overridden fields may refer to the scene's objects.
  GameObject* BuildTemplateInstance(const nlohmann::json& object, GameObject* parent, const std::string& where) {
    // The copy's structure comes from the template alone; the scene may change values in it
    // through "overrides".
    if (object.contains("components") || object.contains("children"))
      Fail(where, "a template instance takes \"overrides\", not components or children");
    const nlohmann::json& path = object["template"];
    if (!path.is_string()) Fail(where, "\"template\" must be a template path");
    GameObject* root = nullptr;
    try {
      const TemplateRef source = TemplateRef::Load(path.get<std::string>());
      // Left detached, so no hook of the copy runs before the outer scene is complete. front() is
      // valid because Load accepts only templates with exactly one root.
      root = engine::Instantiate(world_, *source.data(), {.parent = parent, .adopt = false}).front();
    } catch (const NestingTooDeep&) {
      // This handler must stand before the one for DataError, its base class, which would
      // otherwise catch the exception and add a prefix at each level.
      throw;
    } catch (const DataError& e) {
      Fail(where, e.what());
    }
    try {
      if (auto name = object.find("name"); name != object.end()) {
        if (!name->is_string()) Fail(where, "\"name\" must be a text");
        root->SetName(name->get<std::string>());
      }
      if (auto overrides = object.find("overrides"); overrides != object.end()) {
        if (!overrides->is_array()) Fail(where, "\"overrides\" must be a list");
        for (const auto& entry : *overrides) AddOverride(*root, entry, where);
      }
    } catch (...) {
      // The outer roots_ does not hold this copy yet, so Run could not clean it up. Overrides
      // already queued for it are not applied, since the exception ends the run.
      world_.DiscardDetached(root);
      throw;
    }
    return root;
  }

  void AddOverride(GameObject& root, const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object() || !entry.contains("component") || !entry["component"].is_string() ||
        !entry.contains("fields") || !entry["fields"].is_object())
      Fail(where, "an override needs a \"component\" name and \"fields\"");
    for (const auto& [key, value] : entry.items())
      if (!kOverrideKeys.count(key)) Fail(where, "unknown override key \"" + key + "\"");
    std::string path;  // the template's root when there is none
    if (auto given = entry.find("path"); given != entry.end()) {
      if (!given->is_string()) Fail(where, "an override's \"path\" must be child names separated by \"/\"");
      path = given->get<std::string>();
    }
    GameObject* target = FindByPath(&root, path);
    if (!target) Fail(where, "the template has no object \"" + path + "\" to override");
    const std::string typeName = entry["component"].get<std::string>();
    for (const auto& c : target->components())
      if (c->typeInfo() && c->typeInfo()->name == typeName) {
        // The template's own fields were applied inside the nested run, so this later write wins.
        // It is read with the outer Builder as context, which is why its references use the
        // scene's ids.
        pending_.push_back({c.get(), c->typeInfo(), &entry["fields"], where + ", override of " + typeName});
        return;
      }
    Fail(where, "\"" + path + "\" has no component " + typeName + " to override");
  }

  void AddComponent(GameObject& object, const nlohmann::json& component, const std::string& where) {
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
      Fail(where, "every component needs a \"type\" name");
    const std::string typeName = component["type"].get<std::string>();
    const std::string here = where + ", component " + typeName;
    for (const auto& [key, value] : component.items())
      if (!kComponentKeys.count(key)) Fail(here, "unknown key \"" + key + "\"");
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    if (!type) Fail(where, "unknown component type \"" + typeName + "\"");
    // GameObject::AddComponent returns null for such a type, and the result is used below without
    // a check.
    if (!type->create) Fail(where, "component type \"" + typeName + "\" cannot be created from data");
    // The object is inactive while detached, so this attaches the component without calling
    // OnCreate; that waits until the fields are in place.
    Component* added = object.AddComponent(*type);
    added->SetEnabled(Read<bool>(component, "enabled", true, here));
    if (auto fields = component.find("fields"); fields != component.end()) {
      if (!fields->is_object()) Fail(here, "\"fields\" must be an object");
      pending_.push_back({added, type, &*fields, here});
    }
  }

  void ApplyFields(const Pending& pending) {
    // nlohmann::json keeps object keys sorted, so fields are read in order of their names, not in
    // file order. A reader must not count on another field having been set first.
    for (const auto& [key, value] : pending.fields->items()) {
      const FieldInfo* field = pending.type->FindField(key);
      if (!field) Fail(pending.where, "unknown field \"" + key + "\"");
      try {
        field->read(*pending.component, value, *this);
      } catch (const DataError& e) {
        Fail(pending.where + ", field \"" + key + "\"", e.what());
      }
    }
  }

  World& world_;
  const SceneData& data_;
  std::unordered_map<int64_t, GameObject*> byId_;
  std::vector<GameObject*> roots_;
  std::vector<Pending> pending_;
};

}  // namespace

std::shared_ptr<const SceneData> SceneData::Parse(const std::string& text, std::string source) {
  nlohmann::json root = ParseDataJson(text, source);
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
    throw DataError(source + ": the file must be an object with a list \"objects\"");
  // The map has no fixed order, so expansions must not depend on one another. Each can rely on
  // "objects" being a list, which was checked above.
  for (const auto& [key, expansion] : Expansions())
    if (root.contains(key)) expansion(root, source);
  // The constructor is private, which rules out make_shared.
  return std::shared_ptr<const SceneData>(new SceneData(std::move(root), std::move(source)));
}

void SceneData::RegisterExpansion(const std::string& key, Expansion expansion) {
  // Registering a key again replaces the earlier expansion.
  Expansions()[key] = std::move(expansion);
}

std::shared_ptr<const SceneData> SceneData::LoadResource(const std::string& path) {
  // Nothing is cached here: each call reads and parses again. The resource's file name becomes the
  // source that error messages start with.
  const DataResource resource = ReadDataResource(path);
  return Parse(resource.text, resource.file.string());
}

std::vector<GameObject*> Instantiate(World& world, const SceneData& data, const InstantiateOptions& options) {
  return Builder(world, data).Run(options);
}

TemplateRef TemplateRef::Load(const std::string& path) {
  // Templates never change while the game runs, so each file is parsed once.
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const SceneData>> cache;
  // Held while the file is parsed, so an expansion must not call Load: a std::mutex cannot be
  // locked twice by one thread. Nested templates are fine, because they load during Instantiate,
  // after the lock is released.
  std::lock_guard lock(mutex);
  auto it = cache.find(path);
  if (it == cache.end()) {
    // If loading or the root check throws, nothing has been stored yet and the next call tries the
    // file again.
    auto data = SceneData::LoadResource(path);
    if (data->objects().size() != 1) throw DataError(data->source() + ": a template must have exactly one root object");
    it = cache.emplace(path, std::move(data)).first;
  }
  return TemplateRef(it->second, path);
}

GameObject* TemplateRef::Instantiate(World& world, Vec3 position, GameObject* parent) const {
  // An empty reference creates nothing and gives null, so callers have to check the result.
  if (!data_) return nullptr;
  auto roots = engine::Instantiate(world, *data_, {.parent = parent, .position = position});
  return roots.empty() ? nullptr : roots.front();
}

GameObject* TemplateRef::Instantiate(World& world) const {
  if (!data_) return nullptr;
  // Without a position the root keeps the transform written in the template, and it gets no
  // parent.
  auto roots = engine::Instantiate(world, *data_, {});
  return roots.empty() ? nullptr : roots.front();
}

void FieldCodec<TemplateRef>::Read(const nlohmann::json& v, TemplateRef& out, LoadContext&) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) detail::ThrowWrongType(v, "a template path");
  // Loading here makes a bad path fail with the scene, not at the first copy. Only the data is
  // loaded, so a template may name itself in a field without recursing.
  out = TemplateRef::Load(v.get<std::string>());
}

}  // namespace engine
