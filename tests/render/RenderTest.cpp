// Render module scenarios: offscreen and null backends, sprites from the demo
// atlas, sorting, mirroring, tint, camera, particles and screenshots.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/data/Assets.h"
#include "engine/data/ProjectSettings.h"
#include "engine/render/Camera.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// These tests start an Engine from a shared config, add a RenderModule, build objects in its
// world, step frames, and then judge the result by pixels read back or by counters. Most scenes
// use a 320 x 180 output with a canvas of the same size, so canvas and output coordinates agree.
// Where a camera is sized, it is set so that 32 pixels make one unit and atlas pictures draw 1:1.
// Frames must be stepped after a change before pixels or draw calls show it. The asset cache is
// shared by the whole process, so the fixture empties it around each test.
EngineConfig TestConfig() {
  EngineConfig config;
  config.dataFolder = aw_test::ProcessTempFolder("aw_render_tests");
  config.resourceFolder = AW_ASSET_DIR;
  config.logToFile = false;
  return config;
}

// ARGB of a canvas pixel of the offscreen output.
uint32_t Pixel(RenderModule& module, int x, int y) {
  uint32_t px = 0;
  SDL_Rect r{x, y, 1, 1};
  SDL_RenderReadPixels(module.sdlRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  // The alpha byte is forced to opaque, so comparisons with Rgb() depend on colour alone, whatever
  // alpha the target holds.
  return px | 0xFF000000u;
}

// Channels are shifted without masking, so each must lie in 0..255 or it spills into its
// neighbour. Rgb(40, 110, 220) gives 0xFF286EDC.
uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// Tint multiplies the picture, so a white sprite shows exactly the colour a test sets on its
// renderer.
std::shared_ptr<Sprite> White() { return Assets::Load<Sprite>("demo/atlas#white"); }

// Drawing straight onto the 320 x 180 canvas of the tests' software renderer.
RenderContext CanvasContext(SDL_Renderer* sdl) {
  RenderContext context;
  context.renderer = sdl;
  context.logicalWidth = 320;
  context.logicalHeight = 180;
  return context;
}

// The largest difference of any red, green or blue value between two pictures of one size.
int WorstChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
  return worst;
}

class RenderTest : public ::testing::Test {
 protected:
  // Cached sprites are found by path. Without this, "demo/atlas" loaded from one resource folder
  // could answer a test that uses another folder.
  void SetUp() override { Assets::ClearCache(); }
  // Runs after the test body, when the Engine local to it has already been destroyed.
  void TearDown() override { Assets::ClearCache(); }
};

}  // namespace

TEST_F(RenderTest, AtlasSpriteHasRectPivotAndPixelsPerUnit) {
  Engine engine(TestConfig());
  engine.AddModule<RenderModule>(RenderSettings{.backend = RenderBackend::Null});
  auto hero = Assets::Load<Sprite>("demo/atlas#hero_0");
  EXPECT_EQ(hero->rect.w, 48);
  // The pivot is a fraction of the rect with 0 at the bottom, so the hero stands on its object's
  // position.
  EXPECT_FLOAT_EQ(hero->pivot.y, 0.0f);
  EXPECT_FLOAT_EQ(hero->pixelsPerUnit, 32.0f);
  EXPECT_FALSE(hero->opaque);
  EXPECT_TRUE(Assets::Load<Sprite>("demo/atlas#ground")->opaque);
  // An unknown name in an existing atlas throws; it does not yield a null sprite.
  EXPECT_THROW(Assets::Load<Sprite>("demo/atlas#nothing"), DataError);
}

TEST_F(RenderTest, AtlasRectsThatLeaveThePictureOrAreEmptyAreRejected) {
  // A resource folder of its own: the demo picture under a hand-written atlas.
  const auto folder = aw_test::ProcessTempFolder("aw_render_bad_atlas");
  std::filesystem::create_directories(folder / "demo");
  // The folder can survive an earlier run, and copy_file would fail on the existing picture
  // without overwrite_existing.
  std::filesystem::copy_file(std::filesystem::path(AW_ASSET_DIR) / "demo/atlas.png", folder / "demo/atlas.png",
                             std::filesystem::copy_options::overwrite_existing);
  // "inside" ends at 224 + 32 = 256 on both axes and must still load, so touching the edge is
  // allowed. "right" reaches 240 + 32 = 272, "below" reaches 250 + 8 = 258, "negative" starts at
  // -1, "empty" has no width and "short" gives three numbers. The temporary stream closes at the
  // end of the statement, so the file is complete before the engine reads it.
  std::ofstream(folder / "demo/atlas.json") << R"({"sprites": {"inside": {"rect": [224, 224, 32, 32]},
      "right": {"rect": [240, 0, 32, 32]}, "below": {"rect": [0, 250, 8, 8]}, "negative": {"rect": [-1, 0, 8, 8]},
      "empty": {"rect": [0, 0, 0, 8]}, "short": {"rect": [0, 0, 8]}}})";
  EngineConfig config = TestConfig();
  // Set before the Engine is built, since the engine takes its folders from the config it is
  // constructed with.
  config.resourceFolder = folder;
  Engine engine(config);
  engine.AddModule<RenderModule>(RenderSettings{.backend = RenderBackend::Null});
  EXPECT_NO_THROW(Assets::Load<Sprite>("demo/atlas#inside"));
  for (const char* name : {"right", "below", "negative", "empty", "short"}) {
    SCOPED_TRACE(name);
    try {
      Assets::Load<Sprite>(std::string("demo/atlas#") + name);
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      // The message must carry the sprite's name in quotes, so that the bad entry can be found in
      // an atlas with many.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + name + "\""), std::string::npos) << e.what();
    }
  }
}

// Parsing an atlas costs more than its sprites: a scene reads each atlas file once, and
// the next scene reads it again (here after it has changed on disk).
TEST_F(RenderTest, AnAtlasIsReadOncePerScene) {
  const auto folder = aw_test::ProcessTempFolder("aw_render_atlas_per_scene");
  std::filesystem::create_directories(folder / "demo");
  std::filesystem::create_directories(folder / "Scenes");
  std::filesystem::copy_file(std::filesystem::path(AW_ASSET_DIR) / "demo/atlas.png", folder / "demo/atlas.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(folder / "Scenes/Next.json") << R"({"objects": []})";
  const auto writeAtlas = [&](const char* sprite) {
    std::ofstream(folder / "demo/atlas.json") << R"({"sprites": {")" << sprite << R"(": {"rect": [0, 0, 8, 8]}}})";
  };
  writeAtlas("first");
  EngineConfig config = TestConfig();
  config.resourceFolder = folder;
  Engine engine(config);
  engine.AddModule<RenderModule>(RenderSettings{.backend = RenderBackend::Null});
  EXPECT_NO_THROW(Assets::Load<Sprite>("demo/atlas#first"));
  writeAtlas("second");
  EXPECT_THROW(Assets::Load<Sprite>("demo/atlas#second"), DataError) << "the scene's atlas was read again";
  engine.scenes().LoadSceneNow("Next");
  EXPECT_NO_THROW(Assets::Load<Sprite>("demo/atlas#second")) << "the next scene reads it afresh";
  std::filesystem::remove_all(folder);
}

// The software renderer draws a stretched picture from a copy stretched and tinted once to
// the drawn size and blends that 1:1: the pixels are those of SDL's own stretching draw, at
// odd ratios both ways; blended ones within SDL's rounding (its 1:1 blend divides by 256).
// A one-colour swatch is drawn as a filled rectangle, with the same colour.
TEST_F(RenderTest, AStretchedDrawGivesTheSdlStretchsPixelsFromACopyMadeOncePerSize) {
  Engine engine(TestConfig());
  auto& render = engine.AddModule<RenderModule>(RenderSettings{.width = 320, .height = 180, .logicalWidth = 320, .logicalHeight = 180});
  SDL_Renderer* sdl = render.sdlRenderer();
  RenderContext context = CanvasContext(sdl);
  const struct {
    const char* sprite;
    Color tint;
    int w, h;
    int tolerance;  // per channel
  } cases[] = {{"demo/atlas#ground", Color::White(), 317, 23, 0},
               {"demo/atlas#ground", {0.5f, 1, 0.25f, 1}, 31, 170, 0},
               {"demo/atlas#hero_0", Color::White(), 97, 97, 2},
               {"demo/atlas#hero_0", {0.9f, 0.6f, 1, 0.7f}, 13, 7, 2},
               {"demo/atlas#hero_0", {1, 1, 1, 0.3f}, 300, 100, 2},
               {"demo/atlas#hero_0", {0.5f, 0.8f, 1, 0.6f}, 300, 100, 2},  // a fade: the kept copy refilled
               {"demo/atlas#white", {0.1f, 0.02f, 0.04f, 0.7f}, 320, 178, 2},  // a swatch: a filled rectangle
               {"demo/atlas#white", {0.3f, 0.6f, 0.9f, 1}, 100, 50, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sprite) + " at " + std::to_string(c.w) + " x " + std::to_string(c.h));
    auto sprite = Assets::Load<Sprite>(c.sprite);
    std::vector<uint32_t> pictures[2];
    for (int pass = 0; pass < 2; ++pass) {
      SDL_SetRenderDrawColor(sdl, 40, 80, 120, 255);
      SDL_RenderClear(sdl);
      if (pass == 0) {
        context.DrawSpriteRect(*sprite, 1, 2, static_cast<float>(c.w), static_cast<float>(c.h), c.tint);
      } else {
        SDL_Texture* texture = sprite->image->Texture(sdl);
        const auto byte = [](float v) { return static_cast<Uint8>(v * 255 + 0.5f); };
        SDL_SetTextureColorMod(texture, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
        SDL_SetTextureAlphaMod(texture, byte(c.tint.a));
        SDL_SetTextureBlendMode(texture, sprite->opaque && c.tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect src{sprite->rect.x, sprite->rect.y, sprite->rect.w, sprite->rect.h}, dst{1, 2, c.w, c.h};
        SDL_RenderCopy(sdl, texture, &src, &dst);
      }
      pictures[pass].resize(320 * 180);
      SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pictures[pass].data(), 320 * 4);
    }
    const int worst = WorstChannelDifference(pictures[0], pictures[1]);
    EXPECT_LE(worst, c.tolerance);
  }
  auto hero = Assets::Load<Sprite>("demo/atlas#hero_0");
  SDL_Texture* made = hero->image->StretchedTexture(sdl, hero->rect, 317, 23);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(hero->image->StretchedTexture(sdl, hero->rect, 317, 23), made) << "made once";
  int w = 0, h = 0;
  SDL_QueryTexture(made, nullptr, nullptr, &w, &h);
  EXPECT_GE(w, 317);
  EXPECT_EQ(h, 23);
  for (int extra = 1; extra <= 8; ++extra) hero->image->StretchedTexture(sdl, hero->rect, 10 + extra, 10);
  EXPECT_NE(hero->image->StretchedTexture(sdl, hero->rect, 317, 23), nullptr) << "an older size is made again";
}

// A large blended fill on the software renderer is a 1:1 copy of a kept one-colour texture:
// over a picture with every level of each channel, its pixels are SDL's own blended fill's
// within its rounding, however large, wherever (partly off the canvas), in whichever
// colour one after another (the texture is refilled), and small fills stay SDL's fill.
// "Within rounding": SDL's per-surface alpha blend divides by 256, its fill by 255.
TEST_F(RenderTest, ALargeBlendedFillGivesSdlsBlendedFillsPixels) {
  Engine engine(TestConfig());
  auto& render = engine.AddModule<RenderModule>(RenderSettings{.width = 320, .height = 180, .logicalWidth = 320, .logicalHeight = 180});
  SDL_Renderer* sdl = render.sdlRenderer();
  RenderContext context = CanvasContext(sdl);
  std::vector<uint32_t> ramp(320 * 180);
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) ramp[y * 320 + x] = 0xFF000000u | (x * 255 / 319) << 16 | (y * 255 / 179) << 8 | ((x + y) & 0xFF);
  SDL_Texture* backdrop = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 320, 180);
  SDL_UpdateTexture(backdrop, nullptr, ramp.data(), 320 * 4);
  const struct {
    Color color;
    float x, y, w, h;
  } cases[] = {{{1, 1, 1, 0.7f}, 0, 0, 320, 180},           // the game-over dimming
               {{0.1f, 0.02f, 0.04f, 0.3f}, 3, 4, 300, 170},
               {{0.9f, 0.5f, 0.2f, 0.02f}, -40, -30, 400, 100},  // partly off the canvas
               {{0, 0, 0, 0.99f}, 100, 20, 64, 64},
               {{0.3f, 0.6f, 0.9f, 0.5f}, 10, 10, 20, 20}};      // small: SDL's fill itself
  for (const auto& c : cases) {
    SCOPED_TRACE("a " + std::to_string(c.w) + " x " + std::to_string(c.h) + " fill at alpha " + std::to_string(c.color.a));
    std::vector<uint32_t> pictures[2];
    for (int pass = 0; pass < 2; ++pass) {
      SDL_RenderCopy(sdl, backdrop, nullptr, nullptr);
      if (pass == 0) {
        context.FillRect(c.x, c.y, c.w, c.h, c.color);
      } else {
        const auto byte = [](float v) { return static_cast<Uint8>(v * 255 + 0.5f); };
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, byte(c.color.r), byte(c.color.g), byte(c.color.b), byte(c.color.a));
        const SDL_Rect r{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w), static_cast<int>(c.h)};
        SDL_RenderFillRect(sdl, &r);
      }
      pictures[pass].resize(320 * 180);
      SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pictures[pass].data(), 320 * 4);
    }
    const int worst = WorstChannelDifference(pictures[0], pictures[1]);
    EXPECT_LE(worst, 2);
    EXPECT_NE(pictures[0], ramp) << "nothing was drawn";
  }
  SDL_DestroyTexture(backdrop);
}

// Frames are still counted on this backend, so code that waits on framesRendered() works without
// graphics, while draw calls stay at 0 and a screenshot reports failure.
TEST_F(RenderTest, NullBackendRunsFramesWithoutDrawing) {
  Engine engine(TestConfig());
  auto& render = engine.AddModule<RenderModule>(RenderSettings{.backend = RenderBackend::Null});
  auto* o = engine.world().CreateObject("Sprite");
  o->AddComponent<SpriteRenderer>()->SetSprite(White());
  engine.StepFrames(3);
  EXPECT_EQ(render.framesRendered(), 3u);
  EXPECT_EQ(render.drawCallsLastFrame(), 0);
  EXPECT_FALSE(render.SaveScreenshot("/tmp/never.png"));
}

TEST_F(RenderTest, OrderInLayerAndSortingLayerDecideWhatIsOnTop) {
  Engine engine(TestConfig());
  // The sorting layers are listed from back to front: a layer's place in this list, not its name,
  // decides what covers what.
  ProjectSettings::SetCurrent(ProjectSettings::Parse(R"({"layers": ["Default"], "sortingLayers": ["Background", "Default", "Front"]})", "test"));
  auto& render = engine.AddModule<RenderModule>(RenderSettings{.width = 320, .height = 180, .logicalWidth = 320, .logicalHeight = 180});
  auto* cam = engine.world().CreateObject("Camera")->AddComponent<Camera>();
  cam->orthographicSize = 180.0f / 2 / 32;  // 32 canvas px per unit: the atlas draws 1:1
  auto add = [&](Color c, const char* layer, int order) {
    auto* o = engine.world().CreateObject("S");
    // The three sprites share one position and size, so only sorting decides the colour at the
    // canvas centre.
    o->transform().SetLocalScale({4, 4, 1});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetSprite(White());
    s->color = c;
    s->sortingLayer = layer;
    s->orderInLayer = order;
  };
  add({1, 0, 0, 1}, "Front", -5);     // red, front layer
  add({0, 1, 0, 1}, "Default", 100);  // green, high order in a lower layer
  add({0, 0, 1, 1}, "Background", 0);
  engine.StepFrames(1);
  // Red wins with order -5 against green's 100, because the layer is compared first and the order
  // only breaks ties within a layer.
  EXPECT_EQ(Pixel(render, 160, 90), Rgb(255, 0, 0));
  // Covered sprites are still drawn, so all three count.
  EXPECT_EQ(render.drawCallsLastFrame(), 3);
}

TEST_F(RenderTest, NegativeScaleMirrorsAroundThePivot) {
  Engine engine(TestConfig());
  auto& render = engine.AddModule<RenderModule>(RenderSettings{.width = 320, .height = 180, .logicalWidth = 320, .logicalHeight = 180});
  engine.world().CreateObject("Camera")->AddComponent<Camera>()->orthographicSize = 180.0f / 2 / 32;
  // The hero's jetpack (grey) is on its left, the body (blue) right of the middle.
  auto* o = engine.world().CreateObject("Hero");
  o->AddComponent<SpriteRenderer>()->SetSprite(Assets::Load<Sprite>("demo/atlas#hero_0"));
  engine.StepFrames(1);
  // Pivot at the bottom middle sits at the canvas centre (160, 90); the body is at x 20..34 of 48.
  const uint32_t body = Pixel(render, 160 - 24 + 27, 90 - 48 + 25);
  EXPECT_EQ(body, Rgb(40, 110, 220));
  o->transform().SetLocalScale({-1, 1, 1});
  engine.StepFrames(1);
  // Picture column 27 lies 3 to 4 pixels right of the pivot, at canvas column 163. Mirrored, it
  // spans 4 to 3 pixels left of it, which is column 156; the -1 accounts for the pixel's own
  // width.
  EXPECT_EQ(Pixel(render, 160 + 24 - 1 - 27, 90 - 48 + 25), Rgb(40, 110, 220));
  // The old place must have changed too, or a sprite drawn in both directions would pass.
  EXPECT_NE(Pixel(render, 160 - 24 + 27, 90 - 48 + 25), Rgb(40, 110, 220));
}

TEST_F(RenderTest, FlashPaintsTheSilhouetteWhiteAndLeavesTheRestAlone) {
  Engine engine(TestConfig());
  auto& render = engine.AddModule<RenderModule>(RenderSettings{.width = 320, .height = 180, .logicalWidth = 320, .logicalHeight = 180});
  auto* cam = engine.world().CreateObject("Camera")->AddComponent<Camera>();
  cam->orthographicSize = 180.0f / 2 / 32;
  // Black keeps a wrongly flashed corner, which would be white, apart from the background.
  cam->backgroundColor = {0, 0, 0, 1};
  auto* o = engine.world().CreateObject("Hero");
  auto* s = o->AddComponent<SpriteRenderer>();
  s->SetSprite(Assets::Load<Sprite>("demo/atlas#hero_0"));
  // The 1:1 copy, the mirrored texture, and the scaled and rotated copies each draw the flash.
  struct Case {
    const char* name;
    Vec3 scale;
    float rotation;
  };
  for (const Case& c : {Case{"1:1", {1, 1, 1}, 0}, Case{"mirrored", {-1, 1, 1}, 0}, Case{"scaled", {2, 2, 1}, 0},
                        Case{"rotated", {1, 1, 1}, 180}}) {
    SCOPED_TRACE(c.name);
    o->transform().SetLocalScale(c.scale);
    o->transform().SetRotation(c.rotation);
    // A pixel of the body, wherever this case puts it, and the empty corner of the sprite's box.
    const float k = std::fabs(c.scale.x);
    // A half turn reverses both axes, while a negative scale reverses only its own. The rotated
    // case has positive scales, so the two need not be combined.
    const float sx = c.rotation != 0 ? -1.0f : c.scale.x / k, sy = c.rotation != 0 ? -1.0f : c.scale.y / k;
    // Takes a distance from the pivot in picture pixels and returns the canvas pixel. The .5 in
    // the arguments aims at a pixel's middle, so floor picks the right one after a flip. For (3.5,
    // 22.5), 1:1 gives (163, 67), mirrored (156, 67), doubled (167, 45) and rotated (156, 112).
    auto at = [&](float right, float up) {
      return std::pair{static_cast<int>(std::floor(160 + sx * k * right)), static_cast<int>(std::floor(90 - sy * k * up))};
    };
    const auto [bodyX, bodyY] = at(3.5f, 22.5f);     // picture column 27, row 25
    const auto [cornerX, cornerY] = at(23.5f, 47.5f);  // its top-right corner
    s->flash = 0;
    engine.StepFrames(1);
    // The unflashed body is asserted first; if the point missed it, the checks below would mean
    // nothing.
    ASSERT_EQ(Pixel(render, bodyX, bodyY), Rgb(40, 110, 220));
    const int callsWithout = render.drawCallsLastFrame();
    s->flash = 1;
    engine.StepFrames(1);
    EXPECT_EQ(Pixel(render, bodyX, bodyY), Rgb(255, 255, 255));
    EXPECT_EQ(Pixel(render, cornerX, cornerY), Rgb(0, 0, 0));
    // The flash costs one extra draw on top of the sprite's own, and only while it is on.
    EXPECT_EQ(render.drawCallsLastFrame(), callsWithout + 1);
    s->flash = 0.5f;
    engine.StepFrames(1);
    const uint32_t half = Pixel(render, bodyX, bodyY);
    // Half a flash lies midway to white: red goes from 40 to about 147 and blue from 220 to about
    // 237. The tolerance of 2 absorbs rounding in the blend.
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), (40 + 255) / 2, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), (220 + 255) / 2, 2);
  }
}

TEST_F(RenderTest, CameraFollowsItsTransformAndTintMultiplies) {
  Engine engine(TestConfig());
  auto& render = engine.AddModule<RenderModule>(RenderSettings{.width = 320, .height = 180, .logicalWidth = 320, .logicalHeight = 180});
  auto* camObject = engine.world().CreateObject("Camera");
  auto* cam = camObject->AddComponent<Camera>();
  cam->orthographicSize = 180.0f / 2 / 32;
  cam->backgroundColor = {0, 0, 0, 1};
  auto* o = engine.world().CreateObject("Sprite");
  o->transform().SetPosition(Vec2{2, 0});  // 64 canvas px right of the centre
  auto* s = o->AddComponent<SpriteRenderer>();
  s->SetSprite(White());
  s->color = {1, 0.5f, 0, 1};
  engine.StepFrames(1);
  // Green 0.5 of 255 is 127.5, which comes out as 128.
  EXPECT_EQ(Pixel(render, 224, 90), Rgb(255, 128, 0));
  EXPECT_EQ(Pixel(render, 160, 90), Rgb(0, 0, 0));
  // With the camera at the sprite's x, the sprite moves to the canvas centre, though its own
  // transform did not change.
  camObject->transform().SetPosition(Vec2{2, 0});
  engine.StepFrames(1);
  EXPECT_EQ(Pixel(render, 160, 90), Rgb(255, 128, 0));
}

TEST_F(RenderTest, ExtendKeepsTheDesignSizeAndGrowsToTheScreensShape) {
  Engine engine(TestConfig());
  auto& wide = engine.AddModule<RenderModule>(RenderSettings{.width = 2400, .height = 1080});
  // The output is 1.5 times the design height, so the canvas keeps 720 and its width becomes 2400
  // / 1.5 = 1600.
  EXPECT_EQ(wide.canvasHeight(), 720);
  EXPECT_EQ(wide.canvasWidth(), 1600);  // 20:9
  // Filling 3:1 would need a canvas 2160 wide. The limit of 1680 leaves equal bars at the sides,
  // so the middle of the output must still map to the middle of the canvas, 840.
  RenderModule tooWide(RenderSettings{.width = 3000, .height = 1000});
  EXPECT_EQ(tooWide.canvasWidth(), 1680);  // 21:9 at most; the rest is bars
  const Vec2 centre = tooWide.OutputToCanvas({1500, 500});
  EXPECT_NEAR(centre.x, 840, 1);
  EXPECT_NEAR(centre.y, 360, 1);
  // Letterbox keeps the design size whatever the output's shape.
  RenderModule box(RenderSettings{.width = 1024, .height = 768, .scaleMode = ScaleMode::Letterbox});
  EXPECT_EQ(box.canvasWidth(), 1280);
  EXPECT_EQ(box.canvasHeight(), 720);
  // A tablet: the design width stays, the canvas grows taller, and no bars are left.
  RenderModule tablet(RenderSettings{.width = 1024, .height = 768});
  EXPECT_EQ(tablet.canvasWidth(), 1280);
  EXPECT_EQ(tablet.canvasHeight(), 960);
  // At 0.8 output pixels per canvas pixel, the far corner (1024, 768) maps to (1280, 960), which
  // shows that no bars are left.
  const Vec2 corner = tablet.OutputToCanvas({1024, 768});
  EXPECT_NEAR(corner.x, 1280, 1);
  EXPECT_NEAR(corner.y, 960, 1);
  RenderModule tooTall(RenderSettings{.width = 1000, .height = 1000});
  EXPECT_EQ(tooTall.canvasHeight(), 960);  // 4:3 at most; the rest is bars
}

TEST_F(RenderTest, ParticleColourFollowsTheGradientAndDies) {
  Engine engine(TestConfig());
  engine.AddModule<RenderModule>(RenderSettings{.width = 320, .height = 180, .logicalWidth = 320, .logicalHeight = 180});
  auto* burst = engine.world().CreateObject("Burst")->AddComponent<ParticleBurst>();
  burst->startColor = {1, 1, 1, 1};
  burst->gradient = {{1, 0, 0, 1}, {0, 0, 1, 0}};
  burst->lifetimeSeconds = 0.5f;
  burst->PlayAt({0, 0});
  EXPECT_EQ(burst->AliveCount(), 20u);
  // The argument is a share of the life, not seconds: 0.5 is halfway between the two gradient
  // colours, though the lifetime is itself 0.5 s.
  EXPECT_EQ(burst->ColorAt(0.5f), (Color{0.5f, 0, 0.5f, 0.5f}));
  // Ten steps stay below the lifetime and sixteen pass it, so the test relies on a frame step
  // between about 0.031 and 0.05 seconds.
  engine.StepFrames(10);
  EXPECT_EQ(burst->AliveCount(), 20u);
  engine.StepFrames(6);
  EXPECT_EQ(burst->AliveCount(), 0u);
}

TEST_F(RenderTest, BurstsWithGeneratorsOfTheirOwnScatterApartAndLeaveTheSharedSequence) {
  Engine engine(TestConfig());
  engine.AddModule<RenderModule>(RenderSettings{.width = 320, .height = 180, .logicalWidth = 320, .logicalHeight = 180});
  auto makeBurst = [&] {
    auto* burst = engine.world().CreateObject("Debris")->AddComponent<ParticleBurst>();
    burst->ownRandom = true;
    return burst;
  };
  ParticleBurst* first = makeBurst();
  ParticleBurst* second = makeBurst();
  // Taken after the bursts exist and before they play, so any draw from the shared generator while
  // they play would change the fingerprint.
  const uint64_t shared = engine::Random::StateFingerprint();
  first->PlayAt({0, 0});
  second->PlayAt({0, 0});
  engine.StepFrames(3);
  EXPECT_EQ(engine::Random::StateFingerprint(), shared);
  EXPECT_NE(first->Positions(), second->Positions()) << "two bursts played together scatter alike";

  // A seeded burst repeats its picture exactly.
  ParticleBurst* again = makeBurst();
  // Seeding comes just before PlayAt, since playing takes numbers from the generator; the first
  // burst has already used its own.
  first->SeedOwnRandom(7);
  again->SeedOwnRandom(7);
  ParticleBurst* bursts[] = {first, again};
  for (ParticleBurst* burst : bursts) burst->PlayAt({2, 1});
  engine.StepFrames(1);
  // The first burst may still hold particles from its earlier PlayAt. New ones stand at the end of
  // its list, so only the last n positions are compared; n must not exceed the list's size.
  const auto tail = [](const std::vector<engine::Vec2>& all, size_t n) {
    return std::vector<engine::Vec2>(all.end() - static_cast<long>(n), all.end());
  };
  EXPECT_EQ(tail(first->Positions(), again->AliveCount()), again->Positions());
}

TEST_F(RenderTest, ScreenshotAtFrameWritesAPngHeadless) {
  const auto file = aw_test::ProcessTempFolder("aw_render_shot.png");
  // A picture left by an earlier run would defeat the check that nothing is written before frame
  // 3.
  std::filesystem::remove(file);
  Engine engine(TestConfig());
  auto& render = engine.AddModule<RenderModule>(RenderSettings{.width = 640, .height = 360});
  render.SetScreenshot(file.string(), 3);
  engine.world().CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
  engine.StepFrames(2);
  EXPECT_FALSE(std::filesystem::exists(file));
  engine.StepFrames(1);
  ASSERT_TRUE(std::filesystem::exists(file));
  SDL_Surface* shot = IMG_Load(file.string().c_str());
  ASSERT_NE(shot, nullptr);
  // The picture has the size of the output, not of the larger 1280 x 720 canvas.
  EXPECT_EQ(shot->w, 640);
  EXPECT_EQ(shot->h, 360);
  SDL_FreeSurface(shot);
}
