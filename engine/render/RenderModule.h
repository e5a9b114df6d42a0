#pragma once
// The render module: a window (resizable, fullscreen toggle with F11 or Alt+Enter;
// a toggle nothing grants is taken back after half a second, so the picture keeps
// the window's real size), an offscreen canvas (SDL's software renderer on a
// memory surface; needs no video driver at all) or nothing (null backend: sprites still load, nothing draws).
//
//   engine.AddModule<engine::RenderModule>(engine::RenderSettings{
//       .backend = engine::RenderBackend::Offscreen, .screenshotPath = "shot.png", .screenshotFrame = 30});
//
// The world is drawn on a logical canvas (default 1280 x 720) with sprites at 1:1
// where possible; the finished canvas is scaled once onto the output. With
// ScaleMode::Extend the canvas keeps the whole design size and grows along one
// axis to the screen's shape: wider from 16:9 to 21:9, taller down to 4:3 (screens
// beyond get bars); ScaleMode::Letterbox keeps the design size. Phones
// are held in landscape (SDL orientation hint); a portrait window gets bars.
// Losing focus or going to the background pauses (holds the time scale as
// kFocusHold, tells EventPump's pause listeners, e.g. audio) until focus returns.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/render/RenderContext.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

enum class RenderBackend { Window, Offscreen, Null };
enum class ScaleMode { Extend, Letterbox };

struct RenderSettings {
  RenderBackend backend = RenderBackend::Offscreen;
  int width = 1280, height = 720;                 // window or offscreen output, pixels
  int logicalWidth = 1280, logicalHeight = 720;   // design canvas, pixels
  ScaleMode scaleMode = ScaleMode::Extend;
  float minAspect = 4.0f / 3.0f, maxAspect = 21.0f / 9.0f;  // width / height range of Extend
  std::string title = "Aerowisp";
  std::string icon;                               // packaged picture of the window's icon; empty: none
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = false;
  bool pauseWhenUnfocused = true;
  std::string screenshotPath;                     // empty: none
  uint64_t screenshotFrame = 0;                   // frame number (1 is the first frame)
  Color clearColor{0, 0, 0, 1};                   // bars and background without a camera
};

class RenderModule : public EngineModule {
 public:
  explicit RenderModule(RenderSettings settings = {});
  ~RenderModule() override;
  RenderModule(const RenderModule&) = delete;

  void BeginFrame() override;
  void Render() override;
  bool KeepRunning() const override { return !closeRequested_; }

  // Writes a PNG of the output at the end of frame `frame` (the --screenshot FILE --at-frame N option).
  void SetScreenshot(std::string path, uint64_t frame);
  // Writes a PNG of what was last drawn, now. False on the null backend or on failure.
  bool SaveScreenshot(const std::string& path);
  bool screenshotWritten() const { return screenshotWritten_; }

  RenderBackend backend() const { return settings_.backend; }
  int canvasWidth() const { return canvasWidth_; }
  int canvasHeight() const { return canvasHeight_; }
  // Output (window) pixels to canvas pixels and back.
  Vec2 OutputToCanvas(Vec2 output) const;
  // The output's size in pixels, as of the last layout.
  Vec2 OutputSize() const;
  // A finger's position, 0..1 of the window as touch events give it, in canvas pixels.
  Vec2 FingerToCanvas(Vec2 normalised) const;
  // A world position in canvas pixels, through the camera of the frame being drawn.
  Vec2 WorldToCanvas(Vec2 world) const;
  // The camera view of the last frame (or the default view).
  const CameraView& view() const { return lastView_; }

  // The name under which a lost focus holds the game's time.
  static constexpr const char* kFocusHold = "focus lost";

  void ToggleFullscreen();
  bool paused() const { return paused_; }
  int drawCallsLastFrame() const { return drawCalls_; }
  uint64_t framesRendered() const { return framesRendered_; }

  // Passes drawn after the world in canvas space, lowest order first (the UI uses one).
  int AddOverlay(int order, std::function<void(RenderContext&)> draw);
  void RemoveOverlay(int id);

  SDL_Renderer* sdlRenderer() const { return renderer_; }
  static RenderModule* Current();

 private:
  void UpdateLayout();
  void CheckFullscreenGranted();
  void SetPaused(bool paused);
  void HandleEvent(const void* event);

  RenderSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* offscreen_ = nullptr;
  SDL_Texture* canvas_ = nullptr;  // only when the canvas differs from the output
  int outputWidth_ = 0, outputHeight_ = 0;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  int viewportX_ = 0, viewportY_ = 0, viewportW_ = 0, viewportH_ = 0;
  CameraView lastView_;
  struct DrawEntry {
    int layer, order;
    uint64_t activation;
    Renderer* renderer;
  };
  std::vector<DrawEntry> drawList_;  // kept to reuse its storage
  struct Overlay {
    int id, order;
    std::function<void(RenderContext&)> draw;
  };
  std::vector<Overlay> overlays_;
  int nextOverlayId_ = 1;
  int listener_ = 0;
  int drawCalls_ = 0;
  uint64_t framesRendered_ = 0;
  bool closeRequested_ = false;
  bool paused_ = false;
  bool screenshotWritten_ = false;
  bool layoutDirty_ = true;  // a size-change event came
  // When to compare SDL's window size with the display server's after a full-screen toggle (0: no check due).
  static constexpr uint64_t kGrantMilliseconds = 500;
  uint64_t checkGrantAtTicks_ = 0;
  bool ownsVideo_ = false;
};

}  // namespace engine
