// Every map opens in the real editor and loads the same after the editor wrote it
// again: Tiled's command line re-exports each map and its tile sets, and the level
// scenes built from the copies equal those built from the originals.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "LevelFiles.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "engine/app/Engine.h"
#include "engine/tiled/TiledMap.h"
#include "engine/tiled/TiledScene.h"

namespace fs = std::filesystem;

namespace {

bool EditorExports(const std::string& kind, const fs::path& in, const fs::path& out) {
  const std::string command = "QT_QPA_PLATFORM=offscreen tiled --export-" + kind + " json '" + in.string() + "' '" +
                              out.string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 && fs::exists(out);
}

// The map with its tile sets read from beside the file itself.
engine::TiledMap ParseFile(const fs::path& file, const std::string& source) {
  return engine::TiledMap::Parse(aw_test::ReadText(file), source, [&](const std::string& relative) {
    return aw_test::ReadText(file.parent_path() / relative);
  });
}

}  // namespace

TEST(EditorRoundTrip, EveryLevelMapLoadsTheSameAfterTheEditorRewroteIt) {
  ASSERT_EQ(std::system("command -v tiled >/dev/null"), 0) << "the Tiled editor is missing: scripts/install-deps.sh";
  engine::Engine engine({.dataFolder = aw_test::ProcessTempFolder("aerowisp-round-trip-data"),
                         .resourceFolder = AW_ASSET_DIR, .logToFile = false});
  aerowisp::RegisterAppTypes();
  const fs::path copies = aw_test::ProcessTempFolder("aerowisp-round-trip");
  fs::remove_all(copies);
  fs::create_directories(copies);
  for (const std::string& set : aw_test::PackagedFiles("Maps", ".tsj"))
    ASSERT_TRUE(EditorExports("tileset", aw_test::kAssets / (set + ".tsj"), copies / (fs::path(set).filename().string() + ".tsj")))
        << set;

  int checked = 0;
  for (const std::string& scene : aw_test::ListedScenes()) {
    const auto map = aw_test::MapOf(scene);
    if (!map) continue;
    const fs::path original = aw_test::kAssets / (*map + ".tmj");
    const fs::path copy = copies / original.filename();
    ASSERT_TRUE(EditorExports("map", original, copy)) << *map << " does not open in the editor";
    const std::string source = *map + ".tmj";  // both name the same file in errors
    nlohmann::json fromOriginal = aw_test::SceneFile(scene), fromCopy = fromOriginal;
    engine::ExpandMapScene(fromOriginal, ParseFile(original, source), scene);
    engine::ExpandMapScene(fromCopy, ParseFile(copy, source), scene);
    EXPECT_EQ(fromOriginal, fromCopy) << *map << " loads differently after the editor's round trip";
    ++checked;
  }
  EXPECT_GE(checked, 8) << "every level is a map";
}
