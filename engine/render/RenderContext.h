#pragma once
// What a renderer gets while drawing: the SDL renderer (nullptr on the null
// backend), the logical canvas and the world camera's view.

#include "engine/core/Math.h"
#include "engine/render/Image.h"

struct SDL_Renderer;

namespace engine {

struct Sprite;

struct CameraView {
  Vec2 center;                  // world position at the middle of the canvas
  float pixelsPerUnit = 100;    // canvas pixels per world unit
};

struct SpriteDraw {
  Vec2 position;                // world position of the pivot
  Vec2 scale{1, 1};             // a negative x mirrors
  float rotationDegrees = 0;    // about the pivot, counter-clockwise
  Color tint = Color::White();
  float flash = 0;              // 0..1: a white silhouette over the sprite at this opacity
};

class RenderContext {
 public:
  SDL_Renderer* renderer = nullptr;
  int logicalWidth = 1280, logicalHeight = 720;  // canvas pixels
  CameraView view;
  int drawCalls = 0;

  Vec2 WorldToCanvas(Vec2 world) const;
  Vec2 CanvasToWorld(Vec2 canvas) const;
  // A sprite in world space through the camera.
  void DrawSprite(const Sprite& sprite, const SpriteDraw& draw);
  // A sprite at a canvas rectangle (top-left x, y and size in canvas pixels; UI).
  void DrawSpriteRect(const Sprite& sprite, float x, float y, float w, float h, Color tint);
  // A part of the sprite's picture (`source` in picture pixels) at a canvas rectangle.
  void DrawSpritePart(const Sprite& sprite, const PixelRect& source, float x, float y, float w, float h, Color tint);
  // A filled rectangle in canvas pixels (top-left origin).
  void FillRect(float x, float y, float w, float h, Color color);
};

}  // namespace engine
