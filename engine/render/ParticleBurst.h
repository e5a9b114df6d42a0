#pragma once
// A burst of particles: `count` squares leave the position in random directions,
// coloured startColor times the gradient over their lifetime, fading as it says.
//
//   burst->PlayAt({2, 1});   // or the operation "Play" at the object's position

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/data/Assets.h"

namespace engine {

class ParticleBurst : public Renderer {
 public:
  static constexpr const char* TypeName = "ParticleBurst";
  static void Reflect(TypeBuilder& t);

  int count = 20;
  float lifetimeSeconds = 0.8f;
  float minSpeed = 1, maxSpeed = 3;  // world units per second
  float size = 0.08f;                // world units (edge of a square)
  float gravity = 0;                 // world units per second squared (downwards)
  Color startColor = Color::White();
  // Colour over lifetime, keys spread evenly from birth to death (empty: white).
  std::vector<Color> gradient{Color::White(), Color{1, 1, 1, 0}};
  bool playOnStart = false;
  AssetRef<Sprite> sprite;           // optional; squares when unset

  void Play();
  void PlayAt(Vec2 worldPosition);
  size_t AliveCount() const { return particles_.size(); }
  // The colour of a particle at that fraction of its life (0..1).
  Color ColorAt(float lifeFraction) const;

  void Draw(RenderContext& context) override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age;
  };
  std::vector<Particle> particles_;
};

}  // namespace engine
