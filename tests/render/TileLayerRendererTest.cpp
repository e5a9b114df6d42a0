// The tile-layer renderer on the offscreen backend: tiles at their cell centres at
// 1:1, changes seen on the next frame, cells off the view skipped, tint, and a
// tile whose sprite does not exist reported once while the others still draw.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileLayer.h"

using namespace engine;

namespace {

// The fixture builds one scene for these tests: a camera at the origin and a tile layer under a
// grid of one-unit cells, drawn to a canvas where a cell covers 32 x 32 pixels. Tests put tiles
// into the layer, step a frame so the renderer picks up the change, and compare cell centres with
// the atlas picture or count draw calls. One drawn tile costs one draw call, which is how skipped
// cells are noticed.
constexpr int kWidth = 320, kHeight = 180, kPixelsPerUnit = 32;  // the demo atlas draws 1:1

EngineConfig Config() {
  EngineConfig config;
  config.dataFolder = aw_test::ProcessTempFolder("aw_tile_render_tests");
  config.resourceFolder = AW_ASSET_DIR;
  config.logToFile = false;
  return config;
}

// The tile stores just the sprite's path, so a tile can name a sprite that does not exist; that
// comes to light when it is drawn.
std::shared_ptr<SpriteTile> Tile(const std::string& sprite) {
  auto tile = std::make_shared<SpriteTile>();
  tile->sprite = sprite;
  return tile;
}

// The colour at the middle of an atlas sprite, as the picture holds it.
uint32_t SpriteCentre(const std::string& path) {
  auto sprite = Assets::Load<Sprite>(path);
  const SDL_Surface* s = sprite->image->surface();
  const int x = sprite->rect.x + sprite->rect.w / 2, y = sprite->rect.y + sprite->rect.h / 2;
  // The pitch is in bytes, so the row is found through a byte pointer and only then indexed in
  // whole pixels. This relies on 32-bit pixels in the same ARGB order that CellPixel reads.
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] | 0xFF000000u;
}

class TileLayerRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::ClearCache();
    render = &engine.AddModule<RenderModule>(
        RenderSettings{.width = kWidth, .height = kHeight, .logicalWidth = kWidth, .logicalHeight = kHeight});
    auto* camera = engine.world().CreateObject("Camera")->AddComponent<Camera>();
    // The size is half the view's height in units: 180 / 2 / 32 = 2.8125.
    camera->orthographicSize = kHeight / 2.0f / kPixelsPerUnit;
    camera->backgroundColor = {0, 0, 0, 1};
    GameObject* gridObject = engine.world().CreateObject("Grid");
    gridObject->AddComponent<Grid>()->cellSize = {1, 1};
    // The layer's object is a child of the grid's object, which is how its cells get their size.
    GameObject* layerObject = engine.world().CreateObject("Ground", gridObject);
    layer = layerObject->AddComponent<TileLayer>();
    renderer = layerObject->AddComponent<TileLayerRenderer>();
  }
  void TearDown() override {
    // A test's listener can capture locals that are gone once its body ends, so it is removed
    // before anything else can log.
    Log::SetListener({});
    Assets::ClearCache();
  }

  // The canvas pixel at the centre of a cell (cell (0, 0) spans world 0..1 both ways).
  uint32_t CellPixel(int x, int y) {
    const int px = kWidth / 2 + x * kPixelsPerUnit + kPixelsPerUnit / 2;
    // World y grows upward and canvas y downward, hence the subtraction. Cell (-2, 1) is read at
    // (160 - 64 + 16, 90 - 32 - 16) = (112, 42).
    const int py = kHeight / 2 - y * kPixelsPerUnit - kPixelsPerUnit / 2;
    uint32_t pixel = 0;
    const SDL_Rect r{px, py, 1, 1};
    SDL_RenderReadPixels(render->sdlRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel | 0xFF000000u;
  }

  // Built before SetUp runs and destroyed after TearDown, so the pointers below stay within its
  // lifetime.
  Engine engine{Config()};
  RenderModule* render = nullptr;
  TileLayer* layer = nullptr;
  TileLayerRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(TileLayerRendererTest, TilesDrawAtTheirCellsAndChangesShowNextFrame) {
  const uint32_t ground = SpriteCentre("demo/atlas#ground"), rock = SpriteCentre("demo/atlas#rock");
  // If both pictures had the same centre colour, the swap below could not be seen.
  ASSERT_NE(ground, rock);
  layer->SetTile({0, 0, 0}, Tile("demo/atlas#ground"));
  layer->SetTile({-2, 1, 0}, Tile("demo/atlas#rock"));
  engine.StepFrames(1);
  EXPECT_EQ(CellPixel(0, 0), ground);
  EXPECT_EQ(CellPixel(-2, 1), rock);
  EXPECT_EQ(CellPixel(1, 0), 0xFF000000u);  // empty cell: background
  EXPECT_EQ(render->drawCallsLastFrame(), 2);

  layer->SetTile({0, 0, 0}, Tile("demo/atlas#rock"));
  layer->SetTile({-2, 1, 0}, nullptr);
  engine.StepFrames(1);
  EXPECT_EQ(CellPixel(0, 0), rock);
  EXPECT_EQ(CellPixel(-2, 1), 0xFF000000u);
}

TEST_F(TileLayerRendererTest, CellsOffTheViewAreSkipped) {
  // The view is 10 x 5.6 units around the origin.
  struct Case {
    CellPos cell;
    int drawCalls;
  } cases[] = {{{0, 0, 0}, 1}, {{4, 2, 0}, 1}, {{-5, -3, 0}, 1}, {{40, 0, 0}, 0}, {{0, -30, 0}, 0}, {{-12, 9, 0}, 0}};
  // Cells (4, 2) and (-5, -3) are cut by the view's edge at 2.8125 units above or below the
  // origin, and must still draw. The last three lie wholly outside: to the right, below, and up to
  // the left.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.x << ", " << c.cell.y);
    layer->SetTile(c.cell, Tile("demo/atlas#ground"));
    engine.StepFrames(1);
    EXPECT_EQ(render->drawCallsLastFrame(), c.drawCalls);
    // Cleared so that the next count belongs to one cell alone.
    layer->SetTile(c.cell, nullptr);
  }
}

TEST_F(TileLayerRendererTest, TintMultipliesEveryTile) {
  layer->SetTile({0, 0, 0}, Tile("demo/atlas#white"));
  renderer->color = {1, 0, 0, 1};
  engine.StepFrames(1);
  EXPECT_EQ(CellPixel(0, 0) & 0x00FFFFFFu, 0xFF0000u);
}

TEST_F(TileLayerRendererTest, AMissingSpriteIsReportedOnceAndTheRestStillDraws) {
  std::vector<std::string> errors;
  Log::SetListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  layer->SetTile({0, 0, 0}, Tile("demo/atlas#nothing"));
  // Two cells with the same missing sprite over three frames give six chances to report it; one
  // error is expected.
  layer->SetTile({1, 0, 0}, Tile("demo/atlas#nothing"));
  layer->SetTile({2, 0, 0}, Tile("demo/atlas#ground"));
  engine.StepFrames(3);
  // The count is from the last frame: only the ground tile draws, and the missing ones add no
  // call.
  EXPECT_EQ(render->drawCallsLastFrame(), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"nothing\""), std::string::npos) << errors[0];
  EXPECT_EQ(CellPixel(2, 0), SpriteCentre("demo/atlas#ground"));
}
