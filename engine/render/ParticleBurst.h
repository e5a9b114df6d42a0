#pragma once
// A burst of particles: `count` squares leave the position in random directions,
// coloured startColor times the gradient over their lifetime, fading as it says.
// Deactivating the object ends the particles in flight.
//
//   burst->PlayAt({2, 1});   // or the operation "Play" at the object's position

#include <vector>

#include "engine/core/Random.h"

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
  // Directions and speeds from a generator of its own, so that a purely visual burst
  // leaves the shared random sequence (and so the game's outcomes) alone. Each burst's
  // generator starts from a seed of its own, so bursts played together scatter apart.
  bool ownRandom = false;

  // Restarts the burst's own generator (a picture that must repeat exactly).
  void SeedOwnRandom(uint64_t seed) { ownGenerator_.Seed(seed); }
  void Play();
  void PlayAt(Vec2 worldPosition);
  size_t AliveCount() const { return particles_.size(); }
  // Where the live particles are, in world units.
  std::vector<Vec2> Positions() const;
  // The colour of a particle at that fraction of its life (0..1).
  Color ColorAt(float lifeFraction) const;

  void Draw(RenderContext& context) override;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age;
  };
  float RandomIn(float min, float max);

  std::vector<Particle> particles_;
  static uint64_t NextOwnSeed();
  Random::Generator ownGenerator_{NextOwnSeed()};
};

}  // namespace engine
