/*
 * Owns the output (window, memory surface or nothing) and draws each frame onto it. The
 * constructor falls back from window to offscreen to null when a step fails, and rewrites
 * settings_.backend to match. Events mostly set flags: a size change marks the layout dirty, and
 * Render rebuilds it before it draws. Render then sets the view, draws the sorted renderers and
 * the overlays onto the canvas, scales that into the viewport, takes a due screenshot and
 * presents. UpdateLayout computes the sizes that both drawing and the coordinate conversions rely
 * on, so they agree between layouts.
 */
#include "engine/render/RenderModule.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/input/EventPump.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/WindowSize.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// The module constructed last; the destructor clears it only if it still points to that module, so
// destroying an older one leaves a newer one current.
RenderModule* current = nullptr;
uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The title bar and the task switcher show it; a missing picture leaves the system's icon.
void SetWindowIcon(SDL_Window* window, const std::string& icon) {
  const auto file = Platform::FindResource(icon);
  SDL_Surface* picture = file ? IMG_Load(file->c_str()) : nullptr;
  if (!picture) {
    Log::Warning("The window icon \"" + icon + "\" cannot be read" + (file ? std::string(": ") + IMG_GetError() : ""));
    return;
  }
  // SDL keeps its own copy of the icon, so the surface can be freed straight away.
  SDL_SetWindowIcon(window, picture);
  SDL_FreeSurface(picture);
}
}  // namespace

RenderModule* RenderModule::Current() { return current; }

RenderModule::RenderModule(RenderSettings settings) : settings_(std::move(settings)) {
  current = this;
  RegisterRenderAssetLoaders();
  if (settings_.backend == RenderBackend::Window) {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
      ownsVideo_ = true;
      Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
      if (settings_.resizable) flags |= SDL_WINDOW_RESIZABLE;
      if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings_.width,
                                 settings_.height, flags);
    }
    if (window_ && !settings_.icon.empty()) SetWindowIcon(window_, settings_.icon);
    if (window_) {
      Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
      if (settings_.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
      renderer_ = SDL_CreateRenderer(window_, -1, flags);
      // Without an accelerated renderer the window is kept and drawn by SDL's software renderer;
      // only if that fails too does the module go offscreen.
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      Log::Warning(std::string("No window could be opened (") + SDL_GetError() + "); drawing offscreen instead.");
      if (window_) SDL_DestroyWindow(window_);
      window_ = nullptr;
      // Changing the backend here makes the next block run, which is how a failed window turns
      // into an offscreen canvas. ownsVideo_ stays set if the subsystem did start, so the
      // destructor still shuts it down.
      settings_.backend = RenderBackend::Offscreen;
    }
  }
  if (settings_.backend == RenderBackend::Offscreen) {
    offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, settings_.width, settings_.height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = offscreen_ ? SDL_CreateSoftwareRenderer(offscreen_) : nullptr;
    if (!renderer_) {
      Log::Warning(std::string("No offscreen renderer (") + SDL_GetError() + "); nothing will be drawn.");
      settings_.backend = RenderBackend::Null;
    }
  }
  detail::BumpRendererGeneration();
  if (!settings_.screenshotPath.empty()) SetScreenshot(settings_.screenshotPath, settings_.screenshotFrame);
  listener_ = EventPump::AddListener([this](const SDL_Event& e) { HandleEvent(&e); });
  // Needs the renderer chosen above, since it asks it for the output size and creates the canvas
  // texture with it.
  UpdateLayout();
}

RenderModule::~RenderModule() {
  // The listener captures this, so it goes first. After it, things go before what they depend on:
  // the canvas before its renderer, and the renderer before the surface or window it draws to.
  EventPump::RemoveListener(listener_);
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  detail::BumpRendererGeneration();  // textures made for this renderer are gone with it
  if (offscreen_) SDL_FreeSurface(offscreen_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // Without this a module destroyed while paused would leave its hold on the game's time behind.
  if (paused_) Time::Release(kFocusHold);
  if (current == this) current = nullptr;
}

void RenderModule::SetScreenshot(std::string path, uint64_t frame) {
  settings_.screenshotPath = std::move(path);
  settings_.screenshotFrame = frame;
  // Arms the capture again, so a second request works after an earlier picture was written.
  screenshotWritten_ = false;
}

void RenderModule::HandleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      closeRequested_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      // Only marked here: several size events before the next frame cost one layout, and the
      // canvas is never replaced in the middle of drawing.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) layoutDirty_ = true;
      // The setting governs focus loss only; going to the background pauses regardless. Regaining
      // focus may always call SetPaused(false), which does nothing when not paused.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && settings_.pauseWhenUnfocused) SetPaused(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
        ToggleFullscreen();
      break;
    default:
      break;
  }
}

void RenderModule::SetPaused(bool paused) {
  // Keeps Hold and Release paired. The two background events, for instance, both ask for a pause,
  // and the second one ends here.
  if (paused_ == paused) return;
  paused_ = paused;
  if (paused)
    Time::Hold(kFocusHold);
  else
    Time::Release(kFocusHold);
  EventPump::SetAppPaused(paused);
}

void RenderModule::ToggleFullscreen() {
  if (!window_) return;
  // The desktop flag includes SDL's plain full-screen bit, so this is true for either kind of full
  // screen.
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The layout follows the size-change event; whether the size really changed is seen a little later.
  checkGrantAtTicks_ = SDL_GetTicks64() + kGrantMilliseconds;
}

void RenderModule::CheckFullscreenGranted() {
  // Waits until the deadline set by ToggleFullscreen; toggling again before then pushes it back.
  // The deadline is cleared before the comparison, so each one leads to a single check.
  if (checkGrantAtTicks_ == 0 || SDL_GetTicks64() < checkGrantAtTicks_) return;
  checkGrantAtTicks_ = 0;
  int actualWidth = 0, actualHeight = 0, width = 0, height = 0;
  if (!DisplayServerWindowSize(window_, actualWidth, actualHeight)) return;
  SDL_GetWindowSize(window_, &width, &height);
  if (width == actualWidth && height == actualHeight) return;
  Log::Warning("The window stayed " + std::to_string(actualWidth) + " x " + std::to_string(actualHeight) + " instead of " +
               std::to_string(width) + " x " + std::to_string(height) +
               " (no window manager granted the change); laid out for the window as it is.");
  // SDL believes its own request: give up the request and tell SDL the size there really is.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window_, 0);
  // Brings SDL's idea of the size back to the real one, so that the layout requested next is not
  // built from the size that was refused.
  SDL_SetWindowSize(window_, actualWidth, actualHeight);
  layoutDirty_ = true;
}

void RenderModule::UpdateLayout() {
  layoutDirty_ = false;
  // The settings stand in for the output size when there is no renderer, so the null backend has a
  // usable layout too. The minimum of 1 below keeps the divisions by these sizes valid.
  outputWidth_ = settings_.width;
  outputHeight_ = settings_.height;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
  outputWidth_ = std::max(outputWidth_, 1);
  outputHeight_ = std::max(outputHeight_, 1);
  canvasHeight_ = settings_.logicalHeight;
  canvasWidth_ = settings_.logicalWidth;
  if (settings_.scaleMode == ScaleMode::Extend) {
    // With the default settings a 2560 x 1080 output has aspect 2.37, clamped to 2.33, so the
    // canvas becomes 1680 x 720. A 1024 x 768 output has 1.33, below the design's 1.78, so the
    // canvas becomes 1280 x 960.
    const float aspect = Clamp(static_cast<float>(outputWidth_) / outputHeight_, settings_.minAspect, settings_.maxAspect);
    // The canvas always holds the whole design size: wider screens widen it, narrower ones heighten it.
    if (aspect * settings_.logicalHeight >= settings_.logicalWidth)
      canvasWidth_ = static_cast<int>(std::lround(canvasHeight_ * aspect));
    else
      canvasHeight_ = static_cast<int>(std::lround(canvasWidth_ / aspect));
  }
  // The smaller ratio lets the whole canvas fit. For 1680 x 720 on 2560 x 1080 that is min(1.52,
  // 1.5) = 1.5: a viewport of 2520 x 1080 with a bar of 20 pixels on either side.
  const float scale = std::min(static_cast<float>(outputWidth_) / canvasWidth_, static_cast<float>(outputHeight_) / canvasHeight_);
  viewportW_ = static_cast<int>(std::lround(canvasWidth_ * scale));
  viewportH_ = static_cast<int>(std::lround(canvasHeight_ * scale));
  viewportX_ = (outputWidth_ - viewportW_) / 2;
  viewportY_ = (outputHeight_ - viewportH_) / 2;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  // At equal sizes canvas_ stays null and Render draws straight to the output, which saves a
  // full-screen copy.
  if (renderer_ && (canvasWidth_ != outputWidth_ || canvasHeight_ != outputHeight_)) {
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvasWidth_, canvasHeight_);
    if (canvas_) {
      SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
      // Only the finished canvas is smoothed; SDL's global hint would smooth every picture too.
      SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeLinear);
    }
  }
}

Vec2 RenderModule::OutputToCanvas(Vec2 output) const {
  // Undoes the viewport's offset and scale. With the viewport 2520 wide at x = 20 and a canvas
  // 1680 wide, output x 1280 becomes 1260 * 1680 / 2520 = 840, the middle. Points on the bars are
  // not clamped and land outside the canvas.
  return {(output.x - viewportX_) * canvasWidth_ / std::max(viewportW_, 1),
          (output.y - viewportY_) * canvasHeight_ / std::max(viewportH_, 1)};
}

Vec2 RenderModule::OutputSize() const {
  // The size the layout was made for, so that it agrees with OutputToCanvas.
  return {static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)};
}

Vec2 RenderModule::FingerToCanvas(Vec2 normalised) const {
  const Vec2 size = OutputSize();
  return OutputToCanvas({normalised.x * size.x, normalised.y * size.y});
}

Vec2 RenderModule::WorldToCanvas(Vec2 world) const {
  // A temporary context without a renderer reuses the formula that drawing uses, so the two cannot
  // drift apart.
  RenderContext context;
  context.logicalWidth = canvasWidth_;
  context.logicalHeight = canvasHeight_;
  context.view = lastView_;
  return context.WorldToCanvas(world);
}

int RenderModule::AddOverlay(int order, std::function<void(RenderContext&)> draw) {
  const int id = nextOverlayId_++;
  overlays_.push_back({id, order, std::move(draw)});
  // The stable sort keeps overlays of equal order in the sequence they were added.
  std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  return id;
}

void RenderModule::RemoveOverlay(int id) {
  std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderModule::BeginFrame() {
  EventPump::PollOnce();
  if (window_) CheckFullscreenGranted();
}

void RenderModule::Render() {
  ++framesRendered_;
  // Must come before the context is filled, which copies the canvas size, and before the canvas
  // becomes the render target, since a new layout destroys that texture.
  if (layoutDirty_) UpdateLayout();
  RenderContext context;
  context.renderer = renderer_;
  context.logicalWidth = canvasWidth_;
  context.logicalHeight = canvasHeight_;
  Camera* camera = Camera::Main();
  // Without a camera the view is 7.2 world units high whatever the canvas: 720 / 7.2 gives 100
  // pixels per unit. The view is stored even when nothing draws, so WorldToCanvas also works on
  // the null backend.
  context.view = camera ? camera->View(canvasHeight_) : CameraView{{0, 0}, canvasHeight_ / 7.2f};
  lastView_ = context.view;

  if (renderer_) {
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    const Color bg = camera ? camera->backgroundColor : settings_.clearColor;
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(renderer_);

    // Sorted by layer, order, then activation; the keys are read once per frame.
    drawList_.clear();
    for (Renderer* r : Renderer::Active())
      if (r->isActiveAndEnabled()) drawList_.push_back({r->SortingLayerIndex(), r->orderInLayer, r->activationIndex_, r});
    // std::sort is not stable, so activation settles ties; otherwise renderers of equal layer and
    // order could swap places between frames.
    std::sort(drawList_.begin(), drawList_.end(), [](const DrawEntry& a, const DrawEntry& b) {
      return std::tie(a.layer, a.order, a.activation) < std::tie(b.layer, b.order, b.activation);
    });
    for (const DrawEntry& e : drawList_) e.renderer->Draw(context);
    // Iterates over a copy, so a callback may add or remove overlays without invalidating the
    // loop; such changes take effect in the next frame.
    auto overlays = overlays_;
    for (auto& o : overlays) o.draw(context);

    if (canvas_) {
      // Back to the output itself. It is cleared first because the canvas copy covers just the
      // viewport, and the bars would otherwise keep old contents.
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_SetRenderDrawColor(renderer_, Byte(settings_.clearColor.r), Byte(settings_.clearColor.g), Byte(settings_.clearColor.b), 255);
      SDL_RenderClear(renderer_);
      const SDL_Rect dst{viewportX_, viewportY_, viewportW_, viewportH_};
      SDL_RenderCopy(renderer_, canvas_, nullptr, &dst);
    }
  }
  drawCalls_ = context.drawCalls;

  // Taken before presenting, because the back buffer's contents are not reliable afterwards. The
  // comparison is >=, so a request for a frame already past is met at the next render. The flag is
  // set before writing, so a failed write is reported once and not retried each frame.
  if (!settings_.screenshotPath.empty() && !screenshotWritten_ && Time::FrameCount() >= settings_.screenshotFrame) {
    screenshotWritten_ = true;
    if (SaveScreenshot(settings_.screenshotPath))
      Log::Info("Screenshot written to " + settings_.screenshotPath);
    else
      Log::Error("The screenshot " + settings_.screenshotPath + " could not be written.");
  }
  if (renderer_) SDL_RenderPresent(renderer_);
}

bool RenderModule::SaveScreenshot(const std::string& path) {
  if (!renderer_) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outputWidth_, outputHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (ok) {
    // The picture is opaque whatever the canvas's alpha says.
    SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
    auto* px = static_cast<uint32_t*>(shot->pixels);
    // The pitch is in bytes, so height * pitch / 4 counts every 32-bit pixel, including any
    // padding at the row ends. The OR sets alpha to 255 and leaves the colour alone.
    for (int i = 0; i < shot->h * shot->pitch / 4; ++i) px[i] |= 0xFF000000u;
    ok = IMG_SavePNG(shot, path.c_str()) == 0;
  }
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
