// Tiled maps turned into scene objects: what each layer and object becomes, the
// placeholders a scene fills from its map, and the errors that name the map file,
// the layer and the object at fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/data/DataError.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/render/TileRenderRegistry.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/World.h"
#include "engine/tiled/TiledMap.h"
#include "engine/tiled/TiledScene.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileRegistry.h"

using nlohmann::json;

namespace {

// Serves two readers: Config hands it to the engine as the resource folder, and ParseMap reads
// Cells.tsj from below it, so templates and tile set come from the same tree.
const std::filesystem::path kResources = std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources";

// Runs as the argument of the Engine constructor, so the types are registered before the engine
// exists. Each test calls it again, so in one process the registrations run many times on the same
// global registry.
engine::EngineConfig Config() {
  engine::RegisterTileTypes(engine::TypeRegistry::Global());
  engine::RegisterTileRenderTypes(engine::TypeRegistry::Global());
  engine::RegisterPhysicsTypes(engine::TypeRegistry::Global());
  engine::RegisterTiledMaps();
  return {.dataFolder = aw_test::ProcessTempFolder("aerowisp-tiled-tests"),
          .resourceFolder = kResources,
          .logToFile = false};
}

// The declared type and the value are separate arguments so that a test can set them against each
// other, as the "active" property of type "bool" with the value "no" does.
json Prop(const std::string& name, const std::string& type, json value) {
  // The JSON library turns a brace list into an object when every element is a pair that starts
  // with a string; any other list becomes an array. The literals in these tests depend on that
  // rule.
  return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// Takes x and y in map pixels, with y counted down from the top edge as Tiled stores it. The scene
// positions the tests expect are in cells, with y counted up from the bottom.
json Point(int id, const std::string& name, const std::string& type, double x, double y, json properties = json::array()) {
  return {{"id", id}, {"name", name}, {"type", type}, {"point", true}, {"x", x}, {"y", y},
          {"width", 0}, {"height", 0}, {"rotation", 0}, {"visible", true}, {"properties", std::move(properties)}};
}

// A 4 x 3 map of 32-pixel cells: rock along the bottom row, grass above its left end;
// a marker, two boxes and a start point.
json SmallMap() {
  // The data lists rows from the top: an empty one, then 2 at its left end, then four 1s. With
  // firstgid 1, id 1 is tile 0 of Cells.tsj and id 2 is tile 1; 0 is an empty cell. Box A carries
  // "oops" as its collider size on purpose: expanding the map accepts it and only Instantiate
  // rejects it, so a test that instantiates the scene has to replace or remove that object first,
  // unless the error is what it wants.
  return {{"type", "map"}, {"version", "1.8"}, {"orientation", "orthogonal"}, {"infinite", false},
          {"width", 4}, {"height", 3}, {"tilewidth", 32}, {"tileheight", 32},
          {"properties", json::array({Prop("rounds", "int", 3)})},
          {"tilesets", {{{"firstgid", 1}, {"source", "Cells.tsj"}}}},
          {"layers",
           {{{"id", 1}, {"name", "Ground"}, {"type", "tilelayer"}, {"width", 4}, {"height", 3},
             {"properties", json::array({Prop("tag", "string", "Ground")})},
             {"data", {0, 0, 0, 0, 2, 0, 0, 0, 1, 1, 1, 1}}},
            {{"id", 2}, {"name", "Boxes"}, {"type", "objectgroup"},
             {"objects",
              {Point(7, "Box A", "Prefabs/Marker", 32, 64, json::array({Prop("BoxCollider.size", "string", "oops")})),
               Point(8, "Box B", "Prefabs/Marker", 96, 32, json::array({Prop("active", "bool", false)}))}}},
            {{"id", 3}, {"name", "Markers"}, {"type", "objectgroup"},
             {"objects", {Point(9, "Start", "", 16, 80),
                          {{"id", 10}, {"name", "Area"}, {"type", "Prefabs/Marker"}, {"x", 32}, {"y", 0},
                           {"width", 64}, {"height", 32}}}}}}}};
}

// Goes through text rather than handing over the JSON value, so the map is parsed as a file's
// content would be. The path given here is the one the error tests look for in messages.
engine::TiledMap ParseMap(const json& map) {
  return engine::TiledMap::Parse(map.dump(), "Maps/Small.tmj", [](const std::string& file) -> std::string {
    // Only this one name resolves. The "missing tile set" case depends on the throw: its expected
    // message holds this text behind the prefix that names the tile set.
    if (file != "Cells.tsj") throw engine::DataError("no tile set \"" + file + "\"");
    std::ifstream in(kResources / "Maps" / "Cells.tsj");
    // Stream buffer iterators copy the file character by character without skipping white space.
    // If the file can't be opened the result is an empty string, not an exception.
    return std::string(std::istreambuf_iterator<char>(in), {});
  });
}

// Takes the scene by value because ExpandMapScene rewrites it in place: callers can pass a
// literal, and a scene they keep stays as it was. The scene name given here is the one that
// placeholder errors must mention.
json Expand(json scene, const json& map) {
  engine::ExpandMapScene(scene, ParseMap(map), "Scenes/Small.json");
  return scene;
}

// Returns a reference into the caller's array, so that array must outlive the result. The first
// match wins, and an object without a name counts as having an empty one.
const json& Named(const json& objects, const std::string& name) {
  for (const json& o : objects)
    if (o.value("name", "") == name) return o;
  // Static, so the reference returned for a missing object still refers to a living value after
  // the function ends.
  static const json none;
  // The ASSERT macros return without a value and so can't be used in a function that returns
  // something; this one records the failure and carries on to the return.
  ADD_FAILURE() << "no object " << name;
  return none;
}

// Catches DataError alone. Any other exception passes through and fails the test, so each use also
// checks that the error has the right type.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const engine::DataError& e) {
    return e.what();
  }
  // A text none of the expected fragments occurs in, so an action that fails to throw shows up as
  // a failed search with a readable message.
  return "(no error)";
}

}  // namespace

TEST(TiledScene, ObjectsArePlacedInCellsWithTheirTypeAndProperties) {
  // Not used by name afterwards, but building it runs Config, so the types are registered before
  // the map is expanded.
  engine::Engine engine(Config());
  json small = SmallMap();
  // Two elements in braces make an array here, because objects are not string-led pairs. Lists of
  // one element are written with json::array instead, since braces around a single value may copy
  // it rather than wrap it, depending on the compiler.
  small["layers"][1]["objects"][0]["properties"] = {Prop("BoxCollider.size", "string", "oops"), Prop("z", "float", 5)};
  const json scene = Expand({{"objects", json::array()}}, small);
  const json& objects = scene["objects"];
  EXPECT_EQ(objects[0]["name"], "Map") << "tile layers first";
  const json& a = Named(objects, "Box A");
  EXPECT_EQ(a["template"], "Prefabs/Marker");
  EXPECT_EQ(a["id"], -7) << "map ids are negative, so they never meet the scene's";
  // Box A lies at pixel (32, 64): x is 32 / 32 = 1, and y is 3 - 64 / 32 = 1 in a map three cells
  // high. Without a "z" property the position has only two numbers, as "Area" shows below.
  EXPECT_EQ(a["position"], json({1.0, 1.0, 5.0})) << "y counts up from the map's bottom edge; z from its property";
  EXPECT_EQ(a["overrides"][0]["component"], "Engine.Physics.BoxCollider") << "the short name finds the full one";
  EXPECT_EQ(a["overrides"][0]["fields"]["size"], "oops");
  EXPECT_EQ(Named(objects, "Box B")["active"], false);
  // The rectangle starts at (32, 0) and measures 64 x 32, so its centre is pixel (64, 16): x is 64
  // / 32 = 2 and y is 3 - 16 / 32 = 2.5.
  EXPECT_EQ(Named(objects, "Area")["position"], json({2.0, 2.5})) << "a rectangle is placed at its centre";
  EXPECT_FALSE(scene.contains("map"));
  for (const json& o : objects) EXPECT_NE(o.value("name", ""), "Start") << "an object without a type is only a marker";
}

TEST(TiledScene, APropertyWithAChildPathSetsAFieldOnTheTemplatesDescendant) {
  engine::Engine engine(Config());
  json small = SmallMap();
  // Replaces the whole object list, which also drops Box A and its bad collider size; otherwise
  // Instantiate would throw. In the property name the part before the slash is the child, then
  // come the component and, after the dot, the field.
  small["layers"][1]["objects"] = json::array({Point(7, "Held", "Prefabs/Holder", 32, 64,
                                                      json::array({Prop("Inside/BoxCollider.isTrigger", "bool", false)}))});
  // The expanded scene is written out and parsed again, so whatever the expansion adds must
  // survive as plain JSON.
  auto data = engine::SceneData::Parse(Expand({{"objects", json::array()}}, small).dump(), "Scenes/Small.json");
  auto roots = engine::Instantiate(engine.world(), *data);
  engine::GameObject* inside = nullptr;
  for (auto* root : roots)
    if (root->name() == "Held") inside = root->FindChild("Inside");
  ASSERT_NE(inside, nullptr);
  EXPECT_FALSE(inside->GetComponent<engine::BoxCollider>()->isTrigger());

  // Here the wrong child is found by Expand itself, before any object is created, and the message
  // quotes the property name in full.
  small["layers"][1]["objects"][0]["properties"] = json::array({Prop("Outside/BoxCollider.isTrigger", "bool", false)});
  const std::string error = ErrorOf([&] { Expand({{"objects", json::array()}}, small); });
  EXPECT_NE(error.find("object 7 \"Held\", property \"Outside/BoxCollider.isTrigger\": template \"Prefabs/Holder\" has no child \"Outside\""),
            std::string::npos)
      << error;
}

TEST(TiledScene, TileLayersBecomeTileLayersWithTheTileSetsSprites) {
  engine::Engine engine(Config());
  json small = SmallMap();
  small["layers"].erase(1);  // the boxes' wrong field type is another test's business
  // Appended to the list so that the layer's "tag" property stays and is checked as well. The
  // layer takes component fields by the same dotted names as objects do.
  small["layers"][0]["properties"].push_back(Prop("TileLayerRenderer.color", "color", "#80ff0000"));
  auto data = engine::SceneData::Parse(Expand({{"objects", json::array()}}, small).dump(), "Scenes/Small.json");
  auto roots = engine::Instantiate(engine.world(), *data);
  // The first root is the "Map" object, and the tile layer is its child, named after the layer.
  auto* ground = roots.front()->FindChild("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->tag(), "Ground");
  auto* layer = ground->GetComponent<engine::TileLayer>();
  ASSERT_NE(layer, nullptr);
  // Four rock cells and one of grass; the seven zeros in the data place nothing.
  EXPECT_EQ(layer->tileCount(), 5u);
  // The row is flipped: data index 8 starts row 2 from the top, which is y = 3 - 1 - 2 = 0, and
  // index 4 starts row 1, which is y = 1.
  EXPECT_EQ(layer->SpritePathAt({0, 0, 0}), "Sprites/Cells#rock") << "the last row of the data is the bottom one";
  EXPECT_TRUE(layer->BlocksAt({3, 0, 0}));
  EXPECT_EQ(layer->SpritePathAt({0, 1, 0}), "Sprites/Cells#grass");
  EXPECT_FALSE(layer->BlocksAt({0, 1, 0}));
  const engine::Color tint = ground->GetComponent<engine::TileLayerRenderer>()->color;
  EXPECT_FLOAT_EQ(tint.r, 1.0f) << "the editor's #aarrggbb";
  EXPECT_FLOAT_EQ(tint.g, 0.0f);
  // The first byte is the alpha: 0x80 is 128 / 255, about 0.502, hence the tolerance. Read as red
  // first, the same text would give a red of 0.5 and fail the check above.
  EXPECT_NEAR(tint.a, 0.5f, 0.01f);
}

TEST(TiledScene, PlaceholdersAreFilledFromTheMap) {
  engine::Engine engine(Config());
  // Uses a placeholder as a position, as field values and, for a layer, also as an entry of the
  // object list itself, where it stands for several objects.
  const json scene = Expand(
      json::parse(R"({"objects": [
        {"id": 1, "name": "Camera", "position": {"mapPosition": "Start"}, "components": [{"type": "X", "fields": {
          "bounds": {"mapSize": true}, "boxes": {"mapLayer": "Boxes"}, "first": {"mapObject": "Box A"},
          "rounds": {"mapProperty": "rounds"}}}]},
        {"mapLayer": "Boxes"},
        {"id": 2, "name": "Last"}]})"),
      SmallMap());
  const json& objects = scene["objects"];
  const json& camera = Named(objects, "Camera");
  // Start lies at pixel (16, 80): 16 / 32 = 0.5 and 3 - 80 / 32 = 0.5. It can give its position
  // although it has no type and becomes no object.
  EXPECT_EQ(camera["position"], json({0.5, 0.5}));
  const json& fields = camera["components"][0]["fields"];
  // The size is in cells, 4 x 3, not in pixels.
  EXPECT_EQ(fields["bounds"], json({4, 3}));
  // References carry the negated map ids, 7 becoming -7, in the order the layer lists its objects.
  EXPECT_EQ(fields["boxes"], json::parse(R"([{"object": -7}, {"object": -8}])"));
  EXPECT_EQ(fields["first"], json::parse(R"({"object": -7})"));
  EXPECT_EQ(fields["rounds"], 3);
  // Map, Camera, the boxes where the scene put them, Last, then the layers not placed.
  ASSERT_EQ(objects.size(), 6u);
  EXPECT_EQ(objects[2]["name"], "Box A");
  EXPECT_EQ(objects[3]["name"], "Box B");
  EXPECT_EQ(objects[4]["name"], "Last");
  EXPECT_EQ(objects[5]["name"], "Area");
}

TEST(TiledScene, AWrongFieldTypeNamesTheMapLayerAndObject) {
  engine::Engine engine(Config());
  // Expand lets the wrong size through, so the error first arises in Instantiate, after the scene
  // has been written out and parsed again. The map, layer and object names must therefore travel
  // inside the expanded scene.
  auto data = engine::SceneData::Parse(Expand({{"objects", json::array()}}, SmallMap()).dump(), "Scenes/Small.json");
  const std::string error = ErrorOf([&] { engine::Instantiate(engine.world(), *data); });
  EXPECT_NE(error.find("Maps/Small.tmj, layer \"Boxes\", object 7 \"Box A\""), std::string::npos) << error;
  EXPECT_NE(error.find("field \"size\""), std::string::npos) << error;
  // The error comes from Box A, which the scene lists after "Map", so this checks that no object
  // made before the failure stays in the world.
  EXPECT_TRUE(engine.world().RootObjects().empty()) << "a bad map leaves nothing behind";
}

TEST(TiledScene, BadMapsAreRejectedNamingWhatIsWrong) {
  engine::Engine engine(Config());
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    std::string expected;  // part of the message
  };
  // The return type is spelled out as a reference; without it the lambda would return a copy and
  // the cases would change nothing in the map.
  const auto objects = [](json& map) -> json& { return map["layers"][1]["objects"]; };
  // Cells in the messages count y from the bottom: data[0] is the top left cell, (0, 2), and
  // data[8] is (0, 0). Id 3 less firstgid 1 is tile 2 of the set. In 0x80000001 the top bit is
  // Tiled's horizontal flip flag, set on tile id 1. Erasing one entry leaves 11 ids for 12 cells.
  const Case cases[] = {
      {"unknown template", [&](json& m) { objects(m)[1]["type"] = "Prefabs/Nothing"; },
       "layer \"Boxes\", object 8 \"Box B\": unknown template \"Prefabs/Nothing\""},
      {"tile id no tile set has", [](json& m) { m["layers"][0]["data"][0] = 9; },
       "layer \"Ground\": cell (0, 2): unknown tile id 9"},
      {"tile without sprite", [](json& m) { m["layers"][0]["data"][1] = 3; },
       "layer \"Ground\": tile 2 of Cells.tsj: unknown tile property \"colour\""},
      {"property value against its type", [&](json& m) { objects(m)[1]["properties"] = json::array({Prop("active", "bool", "no")}); },
       "layer \"Boxes\", object 8 \"Box B\", property \"active\": a value of type \"bool\" was expected"},
      {"field of a component the object lacks", [&](json& m) { objects(m)[1]["properties"] = json::array({Prop("Rigidbody.mass", "float", 2)}); },
       "object 8 \"Box B\", property \"Rigidbody.mass\": the object has no component \"Rigidbody\""},
      {"own property of the wrong type", [&](json& m) { objects(m)[1]["properties"] = json::array({Prop("active", "int", 1)}); },
       "object 8 \"Box B\", property \"active\": not a field"},
      {"reference to a marker", [&](json& m) { objects(m)[1]["properties"] = json::array({Prop("BoxCollider.other", "object", 9)}); },
       "property \"BoxCollider.other\": refers to object 9, which is no object of the scene"},
      {"unknown layer property", [](json& m) { m["layers"][0]["properties"] = json::array({Prop("colour", "string", "red")}); },
       "layer \"Ground\": unknown layer property \"colour\""},
      {"flipped tile", [](json& m) { m["layers"][0]["data"][8] = 0x80000001u; },
       "layer \"Ground\": cell (0, 0): flipped or rotated tiles are not supported"},
      {"compressed tile data", [](json& m) { m["layers"][0]["encoding"] = "base64"; },
       "layer \"Ground\": tile data must be stored as CSV"},
      {"short tile data", [](json& m) { m["layers"][0]["data"].erase(0); },
       "layer \"Ground\": \"data\" must list one tile id per cell"},
      {"embedded tile set", [](json& m) { m["tilesets"][0] = {{"firstgid", 1}, {"name", "inline"}}; },
       "tile sets must be external .tsj files"},
      {"missing tile set", [](json& m) { m["tilesets"][0]["source"] = "Gone.tsj"; },
       "tile set \"Gone.tsj\": no tile set \"Gone.tsj\""},
      {"group layer", [](json& m) { m["layers"][2]["type"] = "group"; },
       "layer \"Markers\": layers of type \"group\" are not supported"},
      {"two layers of one name", [](json& m) { m["layers"][2]["name"] = "Boxes"; },
       "layer \"Boxes\": two layers have this name"},
      {"tile object", [&](json& m) { objects(m)[0]["gid"] = 1; },
       "object 7 \"Box A\": only points, rectangles and ellipses are supported"},
      {"isometric map", [](json& m) { m["orientation"] = "isometric"; }, "only orthogonal maps are supported"},
      {"not JSON", [](json& m) { m = "{"; }, "this is not a Tiled map"},
      {"orientation of the wrong type", [](json& m) { m["orientation"] = 5; }, "type must be string"},
      {"point flag of the wrong type", [&](json& m) { objects(m)[0]["point"] = "yes"; }, "type must be boolean"},
  };
  for (const Case& c : cases) {
    // A new map for each case, since spoil edits it in place and one fault must not hide the next.
    json map = SmallMap();
    c.spoil(map);
    const std::string error = ErrorOf([&] { Expand({{"objects", json::array()}}, map); });
    EXPECT_NE(error.find("Maps/Small.tmj"), std::string::npos) << c.what << ": " << error;
    // The last two expected texts are the JSON library's own wording for a wrong type. They count
    // only because the error arrives as a DataError, the one kind ErrorOf catches.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

TEST(TiledScene, BadPlaceholdersNameTheSceneAndTheName) {
  engine::Engine engine(Config());
  // Some of these names do exist in the map but are of the wrong sort: "Start" is a marker that
  // becomes no object, and "Ground" is a tile layer, not an object layer.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"mapPosition": "Nowhere"})", "has no object named \"Nowhere\""},
      {R"({"mapObject": "Start"})", "map object \"Start\" has no type"},
      {R"({"mapLayer": "Ground"})", "has no object layer \"Ground\""},
      {R"({"mapProperty": "speed"})", "has no property \"speed\""},
      {R"({"mapPosition": 3})", "takes a name"},
  };
  for (const auto& [placeholder, expected] : cases) {
    // Each placeholder is put in the position, even those that don't give one; the error about the
    // name is expected all the same.
    json scene = {{"objects", {{{"id", 1}, {"position", json::parse(placeholder)}}}}};
    const std::string error = ErrorOf([&] { Expand(scene, SmallMap()); });
    EXPECT_NE(error.find("Scenes/Small.json"), std::string::npos) << error;
    EXPECT_NE(error.find(expected), std::string::npos) << placeholder << ": " << error;
  }
}

TEST(TiledScene, AMalformedMapClassIsAnErrorOfTheScene) {
  engine::Engine engine(Config());
  json small = SmallMap();
  // Gives Box A a type that is no template path, so the scene's "mapClasses" entry of that name
  // decides what it becomes.
  small["layers"][1]["objects"][0]["type"] = "Odd";
  for (const char* odd : {R"({"template": "Prefabs/Marker", "overrides": [{"component": 5, "fields": {}}]})",
                          R"({"template": "Prefabs/Marker", "overrides": "none"})", R"({"template": 7})", R"([1])"}) {
    json scene = {{"mapClasses", {{"Odd", json::parse(odd)}}}, {"objects", json::array()}};
    const std::string error = ErrorOf([&] { Expand(scene, small); });
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the scene's name: the class is written there, not in the map.
    EXPECT_EQ(error.rfind("Scenes/Small.json: ", 0), 0u) << odd << ": " << error;
  }
}

TEST(TiledScene, ASceneNamesItsMapAndAMissingMapIsAnError) {
  engine::Engine engine(Config());
  // Does nothing if the folder is there. It makes sure that what is missing is the map, not the
  // folder it would lie in.
  std::filesystem::create_directories(kResources / "Maps");
  const std::string error = ErrorOf([] {
    // Unlike the tests above, which hand Expand a map in memory, this one lets SceneData::Parse
    // look up the map that the scene names.
    engine::SceneData::Parse(R"({"map": "Maps/Absent", "objects": []})", "Scenes/Level.json");
  });
  EXPECT_NE(error.find("Scenes/Level.json: no map \"Maps/Absent\""), std::string::npos) << error;
  EXPECT_NE(ErrorOf([] { engine::SceneData::Parse(R"({"map": 4, "objects": []})", "Scenes/Level.json"); })
                .find("\"map\" must be a map path"),
            std::string::npos);
}
