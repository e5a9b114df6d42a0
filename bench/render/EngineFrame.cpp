/*
 * Builds a scene in a running engine from a FrameLayout and renders it offscreen, so that its
 * frames can be timed and read back. The constructor does all the setup: camera, backdrop,
 * sprites, bursts and interface, then it steps the bursts to their ages and holds scaled time.
 * After that Step redraws the same debris, Pixels copies out the last frame, and TextRasterCount
 * sums over the text widgets gathered during setup.
 */
#include "bench/render/EngineFrame.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/data/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/ParallaxLayer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/DisplayLayer.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiText.h"
#include "game/character/HurtScreenEdge.h"

namespace bench {
namespace {
constexpr const char* kHold = "render bench: steady debris";

engine::EngineConfig Config() {
  return {.dataFolder = std::filesystem::temp_directory_path() / "aerowisp-render-bench",
          .resourceFolder = AW_ASSET_DIR,
          .loadProjectSettings = false,
          .logToFile = false};
}
}  // namespace

EngineFrame::EngineFrame(const FrameLayout& layout) : engine_(Config()) {
  render_ = &engine_.AddModule<engine::RenderModule>(engine::RenderSettings{
      .backend = engine::RenderBackend::Offscreen, .width = kCanvasWidth, .height = kCanvasHeight,
      .logicalWidth = kCanvasWidth, .logicalHeight = kCanvasHeight});
  engine_.AddModule<engine::UiModule>();
  engine::World& world = engine_.world();
  auto* camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
  // Half the visible height in world units: 720 / 2 / 32 = 11.25, so one unit covers 32 canvas
  // pixels.
  camera->orthographicSize = kCanvasHeight / 2.0f / kAtlasPixelsPerUnit;
  camera->backgroundColor = {0, 0, 0, 1};

  for (const BackdropLayer& b : layout.backdrop) {
    engine::GameObject* o = world.CreateObject(b.name);
    o->transform().SetLocalPosition({b.anchorX, b.anchorY, 0});
    auto* layer = o->AddComponent<engine::ParallaxLayer>();
    layer->sprite.path = "Sprites/MeadowBackdrop#" + b.name;
    layer->sprite.asset = engine::Assets::Load<engine::Sprite>(layer->sprite.path);
    layer->factor = layer->verticalFactor = b.factor;
    layer->orderInLayer = -1;
  }

  for (const SpriteQuad& q : layout.sprites) {
    auto sprite = engine::Assets::Load<engine::Sprite>("demo/atlas#" + q.name);
    // The canvas point of the pivot, then back into the world the camera shows.
    const float pivotX = q.mirrored ? 1 - sprite->pivot.x : sprite->pivot.x;
    // The pivot's height counts from the bottom but canvas rows from the top, hence 1 - pivot.y.
    // Mirroring by a scale of -1 turns the sprite about its pivot, so a pivot at 0.25 of a 40
    // pixel width lies 30 pixels from the drawn left edge. A 32 x 32 tile with a central pivot at
    // (64, 256) gives canvas point (80, 272), which is world (-17.5, 2.75).
    const float canvasX = q.left + pivotX * sprite->rect.w, canvasY = q.top + (1 - sprite->pivot.y) * sprite->rect.h;
    engine::GameObject* o = world.CreateObject(q.name);
    o->transform().SetLocalPosition({(canvasX - kCanvasWidth / 2.0f) / kAtlasPixelsPerUnit,
                                     (kCanvasHeight / 2.0f - canvasY) / kAtlasPixelsPerUnit, 0});
    if (q.mirrored) o->transform().SetLocalScale({-1, 1, 1});
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    // Keeps the layout's order, which lists the opaque tiles before the blended sprites.
    r->orderInLayer = q.opaque ? 0 : 1;
    r->flash = q.flash;
  }

  std::vector<engine::ParticleBurst*> bursts;
  for (const DebrisBurst& b : layout.debris) {
    auto* burst = world.CreateObject("Debris")->AddComponent<engine::ParticleBurst>();
    burst->orderInLayer = 2;
    burst->count = b.count;
    burst->lifetimeSeconds = b.lifetimeSeconds;
    burst->minSpeed = b.minSpeed;
    burst->maxSpeed = b.maxSpeed;
    burst->size = b.size;
    burst->gravity = b.gravity;
    burst->startColor = b.startColor;
    burst->gradient = b.gradient;
    burst->ownRandom = true;
    // The raw loop's squares are computed from this same seed, so both paths need it to show the
    // same debris.
    burst->SeedOwnRandom(b.seed);
    bursts.push_back(burst);
  }

  engine::GameObject* ui = world.CreateObject("Ui");
  ui->AddComponent<engine::DisplayLayer>();
  auto* edge = world.CreateObject("HurtScreenEdge", ui)->AddComponent<TavrelGames::Aerowisp::Character::HurtScreenEdge>();
  edge->anchorMin = {0, 0};
  edge->anchorMax = {1, 1};
  edge->sizeDelta = {0, 0};
  for (auto [band, name] : {std::pair{&edge->top, "top"}, {&edge->bottom, "bottom"}, {&edge->left, "left"}, {&edge->right, "right"}}) {
    band->path = std::string("Sprites/Effects#hurt_edge_") + name;
    band->asset = engine::Assets::Load<engine::Sprite>(band->path);
  }
  edge->bandFraction = layout.hurtEdge.bandFraction;
  for (const TextQuad& q : layout.texts) {
    auto* text = world.CreateObject("Text", ui)->AddComponent<engine::UiText>();
    text->anchorMin = text->anchorMax = {0, 1};
    text->pivot = {0, 1};
    // y rises from the top-left anchor, so a text at left 512, top 90 is placed at (512, -90).
    text->anchoredPosition = {static_cast<float>(q.left), static_cast<float>(-q.top)};
    text->sizeDelta = {kTextWidth, kTextHeight};
    text->alignment = engine::TextAlignment::Left;
    text->fontSize = kTextPoints;
    text->text = q.text;
    texts_.push_back(text);
  }

  // Each burst begins its age in frames before the timed frames, which then hold scaled
  // time so that every frame draws the same debris (it would fly off and die otherwise).
  int oldest = 0;
  for (const DebrisBurst& b : layout.debris) oldest = std::max(oldest, b.frames);
  // Counts down so that all bursts reach their ages on the same step: with ages 4, 7 and 10, the
  // third starts at 10, the second at 7 and the first at 4. Each starts before its round's Step,
  // which therefore counts towards its age. A burst of age 0 would not be started.
  for (int frame = oldest; frame > 0; --frame) {
    for (size_t i = 0; i < bursts.size(); ++i)
      if (layout.debris[i].frames == frame) bursts[i]->PlayAt(layout.debris[i].at);
    Step();
  }
  // The glow at a steady strength rather than fading (set after its start hid it).
  edge->color.a = layout.hurtEdge.alpha;
  // The last Step ran before the glow's strength was set, so one more Step is needed before Pixels
  // shows it.
  engine::Time::Hold(kHold);
}

// The hold is taken by a static call rather than through engine_, so it is given back here under
// the same name.
EngineFrame::~EngineFrame() { engine::Time::Release(kHold); }

void EngineFrame::Step() { engine_.StepFrame(kFrameSeconds); }

std::vector<uint32_t> EngineFrame::Pixels() const {
  std::vector<uint32_t> pixels(static_cast<size_t>(kCanvasWidth) * kCanvasHeight);
  SDL_RenderReadPixels(render_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kCanvasWidth * 4);
  return pixels;
}

int EngineFrame::TextRasterCount() const {
  int count = 0;
  for (const engine::UiText* t : texts_) count += t->texture().renderCount();
  return count;
}

}  // namespace bench
