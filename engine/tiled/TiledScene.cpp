/*
 * Rewrites a scene's JSON root in place so that whatever it takes from a Tiled map becomes plain
 * scene objects. Expander::Run works in fixed stages: it indexes the map's objects by id and name,
 * builds entries for tile and object layers, merges them with the scene's own objects, and
 * replaces placeholders last. The index has to come first, because object properties and
 * placeholders both look things up in it. Templates are loaded along the way to learn their
 * component names, so that short names in the editor's properties can be completed and unknown
 * ones rejected. Errors are thrown as DataError with the place in front, and ExpandMapScene
 * converts JSON type errors to the same type.
 */
#include "engine/tiled/TiledScene.h"

#include <map>
#include <set>

#include "engine/data/DataError.h"
#include "engine/scene/SceneData.h"

namespace engine {
namespace {

// Printable characters for the tile painter's rows, one per distinct tile of a layer.
constexpr std::string_view kSymbols =
    "#%&*+=@$0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!?<>()[]{}/|~^:;,._-'`";
// Compared with a depth that starts at 0, so a chain of 17 templates still passes and the 18th
// fails. Templates that name each other in a circle end here too.
constexpr int kMaxTemplateDepth = 16;

// A map object's place in scene units: cells, with y upwards from the map's bottom edge. Markers
// are indexed as well, with `built` false, so a position can be asked of them but not a reference.
struct Placed {
  int id = 0;
  double x = 0, y = 0;
  bool built = false;  // has a type, so it is an object of the scene
};

// Good for one Run: it moves entries out of the root and keeps references to all three constructor
// arguments, which must outlive it.
class Expander {
 public:
  Expander(nlohmann::json& root, const TiledMap& map, const std::string& sceneSource)
      : root_(root), map_(map), scene_(sceneSource) {}

  void Run() {
    if (auto classes = root_.find("mapClasses"); classes != root_.end()) {
      if (!classes->is_object()) Fail(scene_, "\"mapClasses\" must map class names to object entries");
      classes_ = *classes;
    }
    // Must precede BuildObject, which reads its own position from the index and may refer to an
    // object that comes later in the map.
    IndexObjects();
    std::map<std::string, nlohmann::json> byLayer;
    for (const TiledLayer& layer : map_.layers) {
      if (layer.kind != TiledLayer::Kind::Objects) continue;
      // An object layer without typed objects still gets an empty array, so a scene entry that
      // places this layer is accepted and adds nothing.
      nlohmann::json& built = byLayer[layer.name] = nlohmann::json::array();
      for (const TiledObject& object : layer.objects)
        if (!object.type.empty()) built.push_back(BuildObject(layer, object));
    }

    // Objects are created in file order: the scene may put a layer's objects where it
    // wants them with an entry {"mapLayer": "Name"}; the other layers follow the scene's
    // objects, so that they find the pools they look up by tag when they are created.
    nlohmann::json all = nlohmann::json::array();
    // The "Map" object goes in front of everything else, even when the map has no tile layers.
    all.push_back(TileLayers());
    std::set<std::string> placed;
    for (auto& o : root_["objects"]) {
      // The entry must consist of this one key. With a second key beside it, it is kept as an
      // ordinary object entry.
      if (o.is_object() && o.size() == 1 && o.contains("mapLayer") && o["mapLayer"].is_string()) {
        const std::string name = o["mapLayer"].get<std::string>();
        auto layer = byLayer.find(name);
        if (layer == byLayer.end()) Fail(scene_, "the map " + map_.source + " has no object layer \"" + name + "\"");
        // The first placement moves the built entries out, and a second one would also repeat
        // their ids.
        if (!placed.insert(name).second) Fail(scene_, "the map layer \"" + name + "\" is placed twice");
        for (auto& built : layer->second) all.push_back(std::move(built));
        continue;
      }
      all.push_back(std::move(o));
    }
    for (const TiledLayer& layer : map_.layers)
      if (layer.kind == TiledLayer::Kind::Objects && !placed.count(layer.name))
        for (auto& built : byLayer[layer.name]) all.push_back(std::move(built));
    // Runs after the merge for two reasons: entries copied from "mapClasses" get their
    // placeholders filled too, and the {"mapLayer": ...} entries that mark a place in the list are
    // gone by then. Filled earlier, those would turn into lists of references.
    Fill(all);
    root_["objects"] = std::move(all);
    root_.erase("map");
    root_.erase("mapClasses");
  }

 private:
  [[noreturn]] static void Fail(const std::string& where, const std::string& what) { throw DataError(where + ": " + what); }

  std::string LayerPlace(const TiledLayer& layer) const { return map_.source + ", layer \"" + layer.name + "\""; }
  // Gives for example: map.tmj, layer "Spawns", object 7 "Door". The same text starts error
  // messages and is stored as the built entry's "from".
  std::string ObjectPlace(const TiledLayer& layer, const TiledObject& object) const {
    return LayerPlace(layer) + ", object " + std::to_string(object.id) +
           (object.name.empty() ? "" : " \"" + object.name + "\"");
  }

  void IndexObjects() {
    for (const TiledLayer& layer : map_.layers) {
      if (layer.kind != TiledLayer::Kind::Objects) continue;
      for (const TiledObject& object : layer.objects) {
        Placed placed{object.id, object.x, object.y, !object.type.empty()};
        // The map stores a rectangle's top-left corner, so half the size is added to reach the
        // centre; a point has no size to correct for.
        if (!object.point) {
          placed.x += object.width / 2;
          placed.y += object.height / 2;
        }
        placed.x /= map_.tileWidth;
        // Flips y from downwards pixels to upwards cells. With 16-pixel tiles and a map 10 cells
        // high, a 16 x 32 rectangle at (32, 48) has its centre at (40, 64) and is placed at (2.5,
        // 6).
        placed.y = map_.height - placed.y / map_.tileHeight;
        // Ids must be unique because references are resolved through them. Names may repeat: the
        // multimap keeps them all, and Named complains only when a repeated name is looked up.
        if (!byId_.emplace(object.id, placed).second) Fail(ObjectPlace(layer, object), "two objects have this id");
        if (!object.name.empty()) byName_.emplace(object.name, placed);
      }
    }
  }

  // One child of "Map" per tile layer.
  nlohmann::json TileLayers() const {
    nlohmann::json children = nlohmann::json::array();
    for (const TiledLayer& layer : map_.layers)
      if (layer.kind == TiledLayer::Kind::Tiles) children.push_back(TileLayer(layer));
    return {{"name", "Map"},
            {"from", map_.source},
            {"components", {{{"type", "Engine.Tiles.Grid"}, {"fields", {{"cellSize", {1, 1}}}}}}},
            {"children", std::move(children)}};
  }

  // Turns the cells into rows of characters plus a legend that explains each character. Layer
  // properties are then read in two passes, since a field may name a component that a later
  // "components" property adds.
  nlohmann::json TileLayer(const TiledLayer& layer) const {
    const std::string where = LayerPlace(layer);
    std::map<uint32_t, char> symbols;
    nlohmann::json legend = nlohmann::json::array();
    // Starts with blanks, which stand for empty cells; the symbol table contains no blank, so the
    // two can't be confused.
    std::vector<std::string> rows(map_.height, std::string(map_.width, ' '));
    for (size_t i = 0; i < layer.cells.size(); ++i) {
      const uint32_t gid = layer.cells[i];
      if (gid == 0) continue;
      auto symbol = symbols.find(gid);
      if (symbol == symbols.end()) {
        if (symbols.size() == kSymbols.size()) Fail(where, "more distinct tiles than a layer can hold");
        // Symbols are handed out in order of first appearance: the first distinct tile gets "#",
        // the second "%". The count before insertion is the index of the next free symbol.
        symbol = symbols.emplace(gid, kSymbols[symbols.size()]).first;
        legend.push_back(LegendEntry(map_.tiles.at(gid), symbol->second, where));
      }
      // Cells run row by row from the top, so in a map 20 cells wide index 45 is row 2, column 5.
      rows[i / map_.width][i % map_.width] = symbol->second;
    }
    nlohmann::json object = {{"name", layer.name}, {"from", where}};
    nlohmann::json components = {
        {{"type", "Engine.Tiles.TileLayer"}},
        {{"type", "Engine.Tiles.TilePainter"},
         {"fields", {{"bottomLeftCell", {0, 0}}, {"rows", rows}, {"legend", std::move(legend)}}}},
        {{"type", "Engine.Tiles.TileCollider"}},
        {{"type", "Engine.Tiles.TileLayerRenderer"}}};
    for (const TiledProperty& property : layer.properties) {
      if (property.name == "tag" || property.name == "layer") {
        if (property.type != "string") Fail(where + ", property \"" + property.name + "\"", "must be a text");
        object[property.name] = property.value;
      } else if (property.name == "components") {
        if (property.type != "string") Fail(where + ", property \"components\"", "must be a text");
        for (const std::string& type : SplitList(property.value.get<std::string>()))
          components.push_back({{"type", type}});
      } else if (property.name.find('.') == std::string::npos) {
        // A name with a dot passes through here untouched and is handled as a field in the second
        // loop.
        Fail(where, "unknown layer property \"" + property.name + "\" (tag, layer, components or Component.field)");
      }
    }
    // Has to be stored before the second loop, because EntryComponents and SetField work on the
    // entry's own "components".
    object["components"] = std::move(components);
    // Fields of the layer's components, once every component is known.
    for (const TiledProperty& property : layer.properties) {
      const size_t dot = property.name.rfind('.');
      if (dot == std::string::npos || property.name == "components") continue;
      const std::string here = where + ", property \"" + property.name + "\"";
      const std::string type = FullComponentName(EntryComponents(object), property.name.substr(0, dot), here);
      SetField(object, "", type, property.name.substr(dot + 1), Value(property, here));
    }
    return object;
  }

  // Accepts a fixed set of tile properties and fails on others, so a misspelt name is reported
  // rather than ignored. "blocks" is written only if the tile has it.
  static nlohmann::json LegendEntry(const TiledTile& tile, char symbol, const std::string& layerPlace) {
    const std::string where = layerPlace + ": tile " + std::to_string(tile.localId) + " of " + tile.tileSet;
    nlohmann::json entry = {{"symbol", std::string(1, symbol)}};
    for (const TiledProperty& property : tile.properties) {
      const bool text = property.type == "string" || property.type == "file";
      if ((property.name == "sprite" || property.name == "tile") && text) {
        entry[property.name] = property.value;
      } else if (property.name == "blocks" && property.type == "bool") {
        entry["blocks"] = property.value;
      } else {
        Fail(where, "unknown tile property \"" + property.name + "\" of type " + property.type +
                        " (sprite and tile are texts, blocks is a bool)");
      }
    }
    // Equal means both or neither is present, and both cases are errors.
    if (entry.contains("sprite") == entry.contains("tile")) Fail(where, "a tile names either a sprite or a tile asset");
    if (entry.contains("tile") && entry.contains("blocks")) Fail(where, "a tile asset says itself whether it blocks");
    return entry;
  }

  // Splits at commas, trims blanks and drops empty parts: "A, B,,C" gives A, B and C, and an empty
  // text gives an empty list.
  static std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = std::min(text.find(',', start), text.size());
      std::string part = text.substr(start, end - start);
      part.erase(0, part.find_first_not_of(' '));
      part.erase(part.find_last_not_of(' ') + 1);
      if (!part.empty()) out.push_back(part);
      start = end + 1;
    }
    return out;
  }

  // The component type names on a template's root, following templates of templates,
  // or on its descendant by child names separated by "/".
  static std::vector<std::string> TemplateComponents(const std::string& path, const std::string& child,
                                                     const std::string& where, int depth = 0) {
    // Checked before loading, so the recursion ends even if the templates form a circle.
    if (depth > kMaxTemplateDepth) Fail(where, "templates nest too deep");
    TemplateRef ref;
    try {
      ref = TemplateRef::Load(path);
    } catch (const DataError& e) {
      Fail(where, "unknown template \"" + path + "\" (" + e.what() + ")");
    }
    // Points into data held by `ref`, which therefore has to stay in scope until the names are
    // copied out below.
    const nlohmann::json* entry = &ref.data()->objects().front();
    // If the template's root is itself made from a template, the names come from that inner
    // template. Child paths aren't followed through it and are refused.
    if (auto inner = entry->find("template"); inner != entry->end() && inner->is_string()) {
      if (!child.empty()) Fail(where, "the child \"" + child + "\" lies in a template of a template");
      return TemplateComponents(inner->get<std::string>(), child, where, depth + 1);
    }
    // An empty path gives no parts, so the loop is skipped and the root's own components are
    // returned.
    for (const std::string& name : SplitPath(child)) {
      const nlohmann::json* found = nullptr;
      if (auto children = entry->find("children"); children != entry->end() && children->is_array())
        for (const auto& c : *children)
          if (c.is_object() && c.value("name", "") == name) found = &c;
      if (!found) Fail(where, "template \"" + path + "\" has no child \"" + child + "\"");
      entry = found;
    }
    return EntryComponents(*entry);
  }

  // "Gun/Muzzle" gives Gun and Muzzle. Unlike SplitList it neither trims nor drops an empty part
  // in the middle, so "a//b" looks for a child with an empty name.
  static std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    for (size_t start = 0; start < path.size();) {
      const size_t end = std::min(path.find('/', start), path.size());
      parts.push_back(path.substr(start, end - start));
      start = end + 1;
    }
    return parts;
  }

  static std::vector<std::string> EntryComponents(const nlohmann::json& entry) {
    std::vector<std::string> names;
    if (auto components = entry.find("components"); components != entry.end() && components->is_array())
      for (const auto& c : *components)
        if (c.is_object() && c.contains("type") && c["type"].is_string()) names.push_back(c["type"].get<std::string>());
    return names;
  }

  // Completes a short name to the full type name, matching whole dotted parts from the end:
  // "TilePainter" finds "Engine.Tiles.TilePainter", but "Painter" does not. An exact match gets no
  // preference: with "Controller" and "Game.Controller" both present, "Controller" is ambiguous.
  // The same full name occurring twice is accepted.
  static std::string FullComponentName(const std::vector<std::string>& names, const std::string& wanted,
                                       const std::string& where) {
    std::string found;
    for (const std::string& name : names) {
      const bool match = name == wanted || (name.size() > wanted.size() && name.ends_with("." + wanted));
      if (!match) continue;
      if (!found.empty() && found != name) Fail(where, "\"" + wanted + "\" names more than one component");
      found = name;
    }
    if (found.empty()) Fail(where, "the object has no component \"" + wanted + "\"");
    return found;
  }

  // Builds the scene entry for one typed map object, starting from a copy of its class or from a
  // bare template reference. The object's own properties are applied on top, so they win over what
  // the class sets for the same field.
  nlohmann::json BuildObject(const TiledLayer& layer, const TiledObject& object) {
    const std::string where = ObjectPlace(layer, object);
    nlohmann::json entry;
    if (auto found = classes_.find(object.type); found != classes_.end()) {
      if (!found->is_object()) Fail(scene_, "map class \"" + object.type + "\" must be an object entry");
      entry = *found;
      // The id is derived from the map object below; one fixed in the class would be shared by its
      // objects.
      if (entry.contains("id")) Fail(scene_, "map class \"" + object.type + "\" must not have an id");
      if (entry.contains("template") && !entry["template"].is_string())
        Fail(scene_, "map class \"" + object.type + "\" names no template");
    } else {
      // The returned names are dropped; the call is made for its error when the type is neither a
      // class nor a loadable template.
      TemplateComponents(object.type, "", where);  // it must exist
      entry = {{"template", object.type}};
    }
    // The components a property may name: on the template's object at a child path, or the entry's own.
    const auto componentsAt = [&](const std::string& child, const std::string& here) {
      if (entry.contains("template")) return TemplateComponents(entry["template"].get<std::string>(), child, here);
      if (!child.empty()) Fail(here, "child paths need a template");
      return EntryComponents(entry);
    };
    const Placed& placed = byId_.at(object.id);
    // Map object 7 gets scene id -7. Value and Resolve negate ids in the same way, so references
    // match only as long as all three agree.
    entry["id"] = -object.id;
    entry["name"] = object.name.empty() ? object.type + " " + std::to_string(object.id) : object.name;
    entry["from"] = where;
    nlohmann::json position = {placed.x, placed.y};
    for (const TiledProperty& property : object.properties) {
      const std::string here = where + ", property \"" + property.name + "\"";
      const size_t dot = property.name.rfind('.');
      if (dot == std::string::npos) {
        if (property.name == "active" && property.type == "bool") {
          entry["active"] = property.value;
        } else if ((property.name == "tag" || property.name == "layer") && property.type == "string") {
          entry[property.name] = property.value;
        } else if (property.name == "z" && (property.type == "float" || property.type == "int")) {
          // Becomes the third element of the position, giving for example [2.5, 6, 1]. Without
          // this property the position has two elements.
          position.push_back(property.value);
        } else {
          Fail(here, "not a field (\"Component.field\") nor active (bool), tag, layer (texts) or z (number)");
        }
        continue;
      }
      // Searches backwards from the last dot. "Gun/Muzzle/Engine.Spawner.rate" splits into the
      // child path "Gun/Muzzle", the component "Engine.Spawner" and the field "rate".
      const size_t slash = property.name.rfind('/', dot);
      const std::string child = slash == std::string::npos ? "" : property.name.substr(0, slash);
      const size_t start = slash == std::string::npos ? 0 : slash + 1;
      const std::string component =
          FullComponentName(componentsAt(child, here), property.name.substr(start, dot - start), here);
      SetField(entry, child, component, property.name.substr(dot + 1), Value(property, here));
    }
    // Written last and unconditionally, so a position given by the class is replaced by the one
    // from the map.
    entry["position"] = std::move(position);
    return entry;
  }

  // Converts an editor value to what scene data expects; types other than "color" and "object"
  // pass through unchanged.
  nlohmann::json Value(const TiledProperty& property, const std::string& where) const {
    if (property.type == "color") {
      // The editor writes #aarrggbb; scene data reads #rrggbbaa.
      const std::string text = property.value.get<std::string>();
      // "#80ff0000" becomes "#ff000080". A text of another length, such as "#ff0000", has no alpha
      // pair to move and is returned as it is.
      return text.size() == 9 && text[0] == '#' ? "#" + text.substr(3) + text.substr(1, 2) : text;
    }
    if (property.type != "object") return property.value;
    const int id = property.value.get<int>();
    if (id == 0) return nullptr;  // the editor's "no object"
    auto found = byId_.find(id);
    // Markers are in the index but never become scene objects, so a reference to one is refused
    // just like an unknown id.
    if (found == byId_.end() || !found->second.built) Fail(where, "refers to object " + std::to_string(id) + ", which is no object of the scene");
    return {{"object", -id}};
  }

  // Writes one field of a component whose full name the caller has already resolved. Entries made
  // from a template get an override; others are changed directly in their "components". The field
  // name itself isn't checked here.
  static void SetField(nlohmann::json& entry, const std::string& child, const std::string& component,
                       const std::string& field, nlohmann::json value) {
    if (entry.contains("template")) {
      nlohmann::json& overrides = entry["overrides"];
      if (overrides.is_null()) overrides = nlohmann::json::array();
      // Reuses an override for the same component and child path, including one copied from the
      // class, so that fields collect in one place. A missing "path" counts as the root.
      for (auto& o : overrides)
        if (o.value("component", "") == component && o.value("path", "") == child) {
          o["fields"][field] = std::move(value);
          return;
        }
      nlohmann::json added = {{"component", component}, {"fields", {{field, std::move(value)}}}};
      if (!child.empty()) added["path"] = child;
      overrides.push_back(std::move(added));
      return;
    }
    for (auto& c : entry["components"])
      if (c.value("type", "") == component) {
        c["fields"][field] = std::move(value);
        return;
      }
  }

  // Looks a name up across all object layers and insists on exactly one hit, since a placeholder
  // has no way to say which of several it means.
  const Placed& Named(const std::string& name) const {
    auto [first, last] = byName_.equal_range(name);
    if (first == last) Fail(scene_, "the map " + map_.source + " has no object named \"" + name + "\"");
    if (std::next(first) != last) Fail(scene_, "the map " + map_.source + " has more than one object named \"" + name + "\"");
    return first->second;
  }

  // Replaces placeholders in place.
  void Fill(nlohmann::json& value) const {
    if (value.is_array()) {
      for (auto& item : value) Fill(item);
      return;
    }
    if (!value.is_object()) return;
    if (value.size() == 1) {
      const auto only = value.begin();
      // The key is copied because the assignments below overwrite the object it lives in.
      const std::string key = only.key();
      const nlohmann::json& argument = only.value();
      if (key == "mapSize") {
        value = {map_.width, map_.height};
        return;
      }
      if (key == "mapPosition" || key == "mapObject" || key == "mapLayer" || key == "mapProperty") {
        if (!argument.is_string()) Fail(scene_, "{\"" + key + "\": ...} takes a name");
        // `argument` still points into `value` here; that works because Resolve gets a copy of the
        // text and returns a finished result before `value` is replaced.
        value = Resolve(key, argument.get<std::string>());
        return;
      }
    }
    for (auto& [key, item] : value.items()) Fill(item);
  }

  // Gives the value for one placeholder. The key has already been checked by Fill, so whatever is
  // left after the three tests is "mapProperty".
  nlohmann::json Resolve(const std::string& key, const std::string& name) const {
    if (key == "mapPosition") {
      const Placed& placed = Named(name);
      return {placed.x, placed.y};
    }
    if (key == "mapObject") {
      const Placed& placed = Named(name);
      if (!placed.built) Fail(scene_, "map object \"" + name + "\" has no type, so it is no object of the scene");
      return {{"object", -placed.id}};
    }
    if (key == "mapLayer") {
      const TiledLayer* layer = nullptr;
      for (const TiledLayer& l : map_.layers)
        if (l.name == name && l.kind == TiledLayer::Kind::Objects) layer = &l;
      if (!layer) Fail(scene_, "the map " + map_.source + " has no object layer \"" + name + "\"");
      nlohmann::json list = nlohmann::json::array();
      // Keeps the map's order and leaves out markers, so the list matches the objects Run builds
      // for this layer. A layer of markers alone gives an empty list.
      for (const TiledObject& object : layer->objects)
        if (!object.type.empty()) list.push_back({{"object", -object.id}});
      return list;
    }
    const TiledProperty* property = FindProperty(map_.properties, name);
    if (!property) Fail(scene_, "the map " + map_.source + " has no property \"" + name + "\"");
    // Goes through Value, so a map property that is a colour or an object reference is converted
    // like one on an object.
    return Value(*property, map_.source + ", property \"" + name + "\"");
  }

  nlohmann::json& root_;
  const TiledMap& map_;
  const std::string& scene_;
  // Stays empty if the scene has no "mapClasses"; object types are then all read as template
  // paths.
  nlohmann::json classes_ = nlohmann::json::object();
  std::map<int, Placed> byId_;
  std::multimap<std::string, Placed> byName_;
};

}  // namespace

// After a throw `sceneRoot` may be half changed, since Run moves entries out of "objects" while it
// works.
void ExpandMapScene(nlohmann::json& sceneRoot, const TiledMap& map, const std::string& sceneSource) {
  try {
    Expander(sceneRoot, map, sceneSource).Run();
  } catch (const nlohmann::json::exception& e) {
    // A scene value of a type the checks did not expect (a class's component type that is no text).
    throw DataError(sceneSource + ": " + e.what());
  }
}

void RegisterTiledMaps() {
  SceneData::RegisterExpansion("map", [](nlohmann::json& root, const std::string& source) {
    const nlohmann::json& path = root["map"];
    if (!path.is_string()) throw DataError(source + ": \"map\" must be a map path without extension");
    TiledMap map;
    // Only loading is wrapped, to put the scene's name before an error about the map. The
    // expansion runs outside the try because its own messages already begin with a place.
    try {
      map = TiledMap::LoadResource(path.get<std::string>());
    } catch (const DataError& e) {
      throw DataError(source + ": " + e.what());
    }
    ExpandMapScene(root, map, source);
  });
}

}  // namespace engine
