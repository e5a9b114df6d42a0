/*
 * Reads a Tiled map and its external tile sets from JSON into plain structs and stops with a
 * DataError at the first thing it does not support. Loading finds the map among the resources and
 * passes its text on with a callback that fetches tile sets. Parsing checks the header, then reads
 * the tile sets, then the layers, since cells are checked against the tiles collected before. A
 * Place travels down through the readers and grows by layer, object or tile, so that an error
 * names its spot.
 */
#include "engine/tiled/TiledMap.h"

#include <filesystem>
#include <set>

#include "engine/data/DataError.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Where in a file a value sits, for the error message.
class Place {
 public:
  explicit Place(std::string text) : text_(std::move(text)) {}
  // Returns a longer copy and leaves this Place as it is, so one parent serves all its children in
  // a loop.
  Place Layer(const std::string& name) const { return Place(text_ + ", layer \"" + name + "\""); }
  Place Object(int id, const std::string& name) const {
    return Place(text_ + ", object " + std::to_string(id) + (name.empty() ? "" : " \"" + name + "\""));
  }
  Place Tile(int id) const { return Place(text_ + ", tile " + std::to_string(id)); }
  [[noreturn]] void Fail(const std::string& what) const { throw DataError(text_ + ": " + what); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// For keys that must exist. The result refers into `object`, which has to outlive it.
const nlohmann::json& Member(const nlohmann::json& object, const char* key, const Place& at) {
  auto it = object.find(key);
  if (it == object.end()) at.Fail(std::string("\"") + key + "\" is missing");
  return *it;
}

int Int(const nlohmann::json& object, const char* key, const Place& at) {
  const auto& v = Member(object, key, at);
  if (!v.is_number_integer()) at.Fail(std::string("\"") + key + "\" must be a whole number");
  return v.get<int>();
}

// A missing key gives the fallback, but a present one of the wrong type is still an error; Text
// works the same way with an empty string.
double Number(const nlohmann::json& object, const char* key, double fallback, const Place& at) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) at.Fail(std::string("\"") + key + "\" must be a number");
  return it->get<double>();
}

std::string Text(const nlohmann::json& object, const char* key, const Place& at) {
  auto it = object.find(key);
  if (it == object.end()) return {};
  if (!it->is_string()) at.Fail(std::string("\"") + key + "\" must be a text");
  return it->get<std::string>();
}

// The JSON type each property type must hold.
bool Holds(const std::string& type, const nlohmann::json& value) {
  if (type == "string" || type == "color" || type == "file") return value.is_string();
  if (type == "int" || type == "object") return value.is_number_integer();
  if (type == "float") return value.is_number();
  if (type == "bool") return value.is_boolean();
  // An unknown type holds nothing, so a new property type must be added above before Properties
  // accepts it.
  return false;
}

// Returns the custom properties in file order, or an empty list when the owner has none. Names are
// unique within one owner, which lets FindProperty stop at its first match.
TiledProperties Properties(const nlohmann::json& owner, const Place& at) {
  TiledProperties out;
  auto list = owner.find("properties");
  if (list == owner.end()) return out;
  if (!list->is_array()) at.Fail("\"properties\" must be a list");
  std::set<std::string> seen;
  for (const auto& entry : *list) {
    if (!entry.is_object()) at.Fail("every property must be an object");
    TiledProperty property{Text(entry, "name", at), Text(entry, "type", at), Member(entry, "value", at)};
    // A property without a type counts as a string, so it has to be filled in before Holds looks
    // at it.
    if (property.type.empty()) property.type = "string";
    const Place here(at.text() + ", property \"" + property.name + "\"");
    if (!seen.insert(property.name).second) here.Fail("appears twice");
    if (property.type == "class") here.Fail("class properties are not supported");
    if (!Holds(property.type, property.value)) here.Fail("a value of type \"" + property.type + "\" was expected");
    out.push_back(std::move(property));
  }
  return out;
}

// The top four bits of a global tile id carry flips and rotation, not the tile's number:
// 0x80000005 is tile 5, flipped.
constexpr uint32_t kFlipFlags = 0xF0000000u;

// Needs the map's size and `map.tiles` filled in already. The layer must match the map's size, so
// a cell's index alone gives its column and row.
void ReadTileLayer(const nlohmann::json& layer, const TiledMap& map, TiledLayer& out, const Place& at) {
  if (layer.contains("encoding") && layer["encoding"] != "csv")
    at.Fail("tile data must be stored as CSV (Map Properties > Tile Layer Format)");
  if (layer.contains("chunks")) at.Fail("infinite maps are not supported");
  if (Int(layer, "width", at) != map.width || Int(layer, "height", at) != map.height)
    at.Fail("the layer must be as large as the map");
  const auto& data = Member(layer, "data", at);
  // Widened before the multiplication, so the product of a large width and height does not
  // overflow an int.
  if (!data.is_array() || data.size() != static_cast<size_t>(map.width) * map.height)
    at.Fail("\"data\" must list one tile id per cell");
  out.cells.reserve(data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    // The parser stores whole numbers from zero up as unsigned, so this turns away negative ids as
    // well as fractions and texts.
    if (!data[i].is_number_unsigned()) at.Fail("tile ids must be whole numbers");
    const uint32_t gid = data[i].get<uint32_t>();
    const auto cell = [&] {
      const size_t column = i % map.width, row = i / map.width;
      // The file lists rows from the top, but the message counts them from the bottom, as the
      // scene does. In a map 10 wide and 5 high, index 13 is column 3 of row 1 and is reported as
      // (3, 3).
      return "cell (" + std::to_string(column) + ", " + std::to_string(map.height - 1 - row) + ")";
    };
    if (gid & kFlipFlags) at.Fail(cell() + ": flipped or rotated tiles are not supported");
    // `map.tiles` holds only tiles that have properties, so a painted tile without any is refused
    // here as well.
    if (gid != 0 && !map.tiles.count(gid)) at.Fail(cell() + ": unknown tile id " + std::to_string(gid));
    out.cells.push_back(gid);
  }
}

void ReadObjectLayer(const nlohmann::json& layer, TiledLayer& out, const Place& at) {
  const auto& objects = Member(layer, "objects", at);
  if (!objects.is_array()) at.Fail("\"objects\" must be a list");
  for (const auto& entry : objects) {
    if (!entry.is_object()) at.Fail("every object must be a JSON object");
    TiledObject object;
    object.id = Int(entry, "id", at);
    object.name = Text(entry, "name", at);
    // From here on errors name the object; before its id and name are read, only the layer can be
    // named.
    const Place here = at.Object(object.id, object.name);
    object.type = Text(entry, "type", here);
    if (object.type.empty()) object.type = Text(entry, "class", here);
    object.x = Number(entry, "x", 0, here);
    object.y = Number(entry, "y", 0, here);
    object.width = Number(entry, "width", 0, here);
    object.height = Number(entry, "height", 0, here);
    object.point = entry.value("point", false);
    // An ellipse passes these checks and is kept as its bounding rectangle.
    if (entry.contains("gid") || entry.contains("polygon") || entry.contains("polyline") || entry.contains("text"))
      here.Fail("only points, rectangles and ellipses are supported");
    if (entry.contains("template")) here.Fail("editor templates are not supported; set the object's type");
    if (Number(entry, "rotation", 0, here) != 0) here.Fail("rotated objects are not supported");
    object.properties = Properties(entry, here);
    out.objects.push_back(std::move(object));
  }
}

// Adds the described tiles of one set to the map. Their keys are global ids: with a first id of
// 101, local tile 4 is stored under 105.
void ReadTileSet(const nlohmann::json& set, uint32_t firstGid, const std::string& file, TiledMap& map) {
  const Place at(file);
  if (!set.is_object()) at.Fail("a tile set must be a JSON object");
  if (set.contains("type") && set["type"] != "tileset") at.Fail("this is not a tile set");
  const int count = Int(set, "tilecount", at);
  if (count < 0) at.Fail("\"tilecount\" must not be negative");
  if (auto tiles = set.find("tiles"); tiles != set.end()) {
    if (!tiles->is_array()) at.Fail("\"tiles\" must be a list");
    for (const auto& tile : *tiles) {
      if (!tile.is_object()) at.Fail("every tile must be a JSON object");
      const int id = Int(tile, "id", at);
      if (id < 0 || id >= count) at.Tile(id).Fail("the id lies outside the tile set");
      TiledTile entry{file, id, Properties(tile, at.Tile(id))};
      // Tiles without properties are left out, which is what makes ReadTileLayer refuse them.
      if (!entry.properties.empty()) map.tiles[firstGid + static_cast<uint32_t>(id)] = std::move(entry);
    }
  }
}

}  // namespace

// The pointer leads into the given list and is valid only while that list is neither changed nor
// destroyed. Null means there is no such property.
const TiledProperty* FindProperty(const TiledProperties& properties, const std::string& name) {
  for (const auto& property : properties)
    if (property.name == name) return &property;
  return nullptr;
}

// The public way in: it turns JSON library exceptions into DataError, so a caller has one type to
// catch for bad data. A DataError from the checks passes through unchanged.
TiledMap TiledMap::Parse(const std::string& text, const std::string& source,
                         const std::function<std::string(const std::string&)>& readTileSet) {
  try {
    return ParseChecked(text, source, readTileSet);
  } catch (const nlohmann::json::exception& e) {
    // A value of a type the checks above did not expect.
    throw DataError(source + ": " + e.what());
  }
}

TiledMap TiledMap::ParseChecked(const std::string& text, const std::string& source,
                                const std::function<std::string(const std::string&)>& readTileSet) {
  const Place at(source);
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    at.Fail(std::string("JSON syntax error: ") + e.what());
  }
  // `value` falls back only when the key is missing; a value of another type throws a JSON
  // exception, which Parse converts.
  if (!root.is_object() || root.value("type", "") != "map") at.Fail("this is not a Tiled map");
  if (root.value("orientation", "") != "orthogonal") at.Fail("only orthogonal maps are supported");
  if (root.value("infinite", false)) at.Fail("infinite maps are not supported");
  TiledMap map;
  map.source = source;
  map.width = Int(root, "width", at);
  map.height = Int(root, "height", at);
  map.tileWidth = Int(root, "tilewidth", at);
  map.tileHeight = Int(root, "tileheight", at);
  if (map.width <= 0 || map.height <= 0 || map.tileWidth <= 0 || map.tileHeight <= 0)
    at.Fail("the map and its tiles must have a size");
  map.properties = Properties(root, at);

  // Must come before the layers, whose cells are looked up in `map.tiles`. Without tile sets only
  // empty cells are valid.
  if (auto sets = root.find("tilesets"); sets != root.end()) {
    if (!sets->is_array()) at.Fail("\"tilesets\" must be a list");
    for (const auto& reference : *sets) {
      if (!reference.is_object() || !reference.contains("source"))
        at.Fail("tile sets must be external .tsj files (Tileset > Export Tileset As)");
      const std::string file = Text(reference, "source", at);
      const int firstGid = Int(reference, "firstgid", at);
      if (firstGid <= 0) at.Fail("\"firstgid\" must be positive");
      const Place setAt(source + ", tile set \"" + file + "\"");
      nlohmann::json set;
      try {
        set = nlohmann::json::parse(readTileSet(file));
      } catch (const nlohmann::json::parse_error& e) {
        setAt.Fail(std::string("JSON syntax error: ") + e.what());
      } catch (const DataError& e) {
        // The callback knows only the tile set, so its error is wrapped to name the map that asked
        // for it.
        setAt.Fail(e.what());
      }
      ReadTileSet(set, static_cast<uint32_t>(firstGid), file, map);
    }
  }

  const auto& layers = Member(root, "layers", at);
  if (!layers.is_array()) at.Fail("\"layers\" must be a list");
  std::set<std::string> names;
  for (const auto& entry : layers) {
    if (!entry.is_object()) at.Fail("every layer must be a JSON object");
    TiledLayer layer;
    layer.id = Int(entry, "id", at);
    layer.name = Text(entry, "name", at);
    const Place here = at.Layer(layer.name);
    // Names are unique across tile and object layers, because scenes refer to layers by name. Two
    // layers without a name clash too.
    if (!names.insert(layer.name).second) here.Fail("two layers have this name");
    layer.properties = Properties(entry, here);
    const std::string type = Text(entry, "type", here);
    if (type == "tilelayer") {
      layer.kind = TiledLayer::Kind::Tiles;
      ReadTileLayer(entry, map, layer, here);
    } else if (type == "objectgroup") {
      layer.kind = TiledLayer::Kind::Objects;
      ReadObjectLayer(entry, layer, here);
    } else {
      here.Fail("layers of type \"" + type + "\" are not supported");
    }
    map.layers.push_back(std::move(layer));
  }
  return map;
}

TiledMap TiledMap::LoadResource(const std::string& path) {
  std::error_code error;
  auto file = Platform::FindResource(path, error);
  auto text = file ? Platform::ReadResourceText(path, error) : std::nullopt;
  // Tested first, since a failed read also leaves `text` empty and would otherwise be reported as
  // a missing map.
  if (error) throw DataError("cannot read the map \"" + path + "\": " + error.message());
  if (!file || !text) throw DataError("no map \"" + path + "\"");
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return Parse(*text, file->string(), [&](const std::string& relative) {
    // Resources are named without extension, from the resource folder.
    std::filesystem::path set = (folder / relative).lexically_normal();
    // For the map "Maps/1" and the set "../Tiles/ground.tsj" the path becomes "Tiles/ground.tsj"
    // and then "Tiles/ground". It is passed on with forward slashes on every platform.
    set.replace_extension();
    auto setText = Platform::ReadResourceText(set.generic_string());
    if (!setText) throw DataError("no tile set \"" + set.generic_string() + "\"");
    return *setText;
  });
}

}  // namespace engine
