/*
 * Simulates short-lived particles and draws them as tinted sprites or plain squares. PlayAt
 * appends to particles_, so bursts can overlap; OnFrame then ages, moves and removes the
 * particles, and Draw colours each by the share of its life it has spent. Drawing changes no
 * particle, so motion comes from the frame update alone.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleBurst::Reflect(TypeBuilder& t) {
  Renderer::Reflect(t);
  t.Field("count", &ParticleBurst::count)
      .Field("lifetimeSeconds", &ParticleBurst::lifetimeSeconds)
      .Field("minSpeed", &ParticleBurst::minSpeed)
      .Field("maxSpeed", &ParticleBurst::maxSpeed)
      .Field("size", &ParticleBurst::size)
      .Field("gravity", &ParticleBurst::gravity)
      .Field("startColor", &ParticleBurst::startColor)
      .Field("gradient", &ParticleBurst::gradient)
      .Field("playOnStart", &ParticleBurst::playOnStart)
      .Field("sprite", &ParticleBurst::sprite)
      .Field("ownRandom", &ParticleBurst::ownRandom)
      .Operation("Play", &ParticleBurst::Play);
}

void ParticleBurst::Play() { PlayAt(transform().position().xy()); }

void ParticleBurst::PlayAt(Vec2 at) {
  for (int i = 0; i < count; ++i) {
    const float angle = RandomIn(0.0f, 360.0f);
    const float speed = RandomIn(minSpeed, maxSpeed);
    particles_.push_back({at, Rotate({speed, 0}, angle), 0});
  }
}

// Both draws in PlayAt go through here, so ownRandom switches angle and speed together. Their
// order matters too: swapping them changes the burst a given seed produces.
float ParticleBurst::RandomIn(float min, float max) {
  return ownRandom ? ownGenerator_.Range(min, max) : Random::Range(min, max);
}

std::vector<Vec2> ParticleBurst::Positions() const {
  std::vector<Vec2> out;
  for (const Particle& p : particles_) out.push_back(p.position);
  return out;
}

uint64_t ParticleBurst::NextOwnSeed() {
  // Counted in creation order, which a seeded run repeats.
  static uint64_t created = 0;
  return 0x5eed5eedULL + ++created;
}

Color ParticleBurst::ColorAt(float f) const {
  Color g = Color::White();
  if (gradient.size() == 1) g = gradient[0];
  if (gradient.size() > 1) {
    // With three keys, f = 0.75 gives scaled 1.5 and i = 1, halfway between the last two keys. At
    // f = 1 scaled is 2; the cap at size - 2 keeps i + 1 in range while the blend reaches 1.
    const float scaled = Clamp(f, 0.0f, 1.0f) * (gradient.size() - 1);
    const size_t i = std::min(static_cast<size_t>(scaled), gradient.size() - 2);
    g = Color::Lerp(gradient[i], gradient[i + 1], scaled - i);
  }
  return {startColor.r * g.r, startColor.g * g.g, startColor.b * g.b, startColor.a * g.a};
}

void ParticleBurst::OnStart() {
  if (playOnStart) Play();
}

void ParticleBurst::OnFrame() {
  const float dt = Time::DeltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so a new particle already feels gravity in its first step.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetimeSeconds; });
}

void ParticleBurst::OnDeactivate() {
  Renderer::OnDeactivate();
  particles_.clear();
}

void ParticleBurst::Draw(RenderContext& context) {
  for (const auto& p : particles_) {
    const Color c = ColorAt(p.age / lifetimeSeconds);
    if (sprite) {
      SpriteDraw d;
      d.position = p.position;
      d.tint = c;
      context.DrawSprite(*sprite.get(), d);
      continue;
    }
    const Vec2 at = context.WorldToCanvas(p.position);
    const float px = size * context.view.pixelsPerUnit;
    context.FillRect(at.x - px / 2, at.y - px / 2, px, px, c);
  }
}

}  // namespace engine
