/*
 * Builds a small engine world in which tests place objects, advance physics step by step and read
 * back what contacts were reported. The fixture installs its own project settings and then adds
 * the physics module, so layer names and ignored pairs are the same for each test. Contact
 * callbacks end up as strings in a probe's list, and tests compare that list after stepping.
 * Motion for kinematic bodies comes from a component that requests a new move in each physics
 * step.
 */
#pragma once
// A tiny engine with the physics module, one physics step per frame, and probes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace aw_test {

// Records every contact moment as "Moment:OtherName".
class ContactProbe : public engine::Component {
 public:
  // Oldest first, and never cleared here, so counts cover the probe's whole life and back() is the
  // latest event.
  std::vector<std::string> events;
  void OnCollisionBegin(const engine::Collision& c) override { Add("CollisionBegin", c); }
  void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", c); }
  void OnCollisionEnd(const engine::Collision& c) override { Add("CollisionEnd", c); }
  void OnTriggerBegin(const engine::Collision& c) override { Add("TriggerBegin", c); }
  void OnTriggerStay(const engine::Collision& c) override { Add("TriggerStay", c); }
  void OnTriggerEnd(const engine::Collision& c) override { Add("TriggerEnd", c); }
  // Matches the whole string, so both the moment and the other object's name must agree. Each
  // match adds 1, as the comparison converts to a number.
  size_t Count(const std::string& e) const {
    size_t n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }
  bool Has(const std::string& e) const { return Count(e) > 0; }

 private:
  void Add(const char* moment, const engine::Collision& c) { events.push_back(std::string(moment) + ":" + c.gameObject->name()); }
};

// Moves its kinematic body by a fixed velocity with kinematic moves.
class KinematicMover : public engine::Component {
 public:
  engine::Vec2 velocity;
  // A move lasts a single step, so it is asked for again each time, starting from where the body
  // is now. A velocity of 60 gives a target 1.2 further on. The object must have a Rigidbody.
  void OnPhysicsStep() override {
    auto* rb = GetComponent<engine::Rigidbody>();
    rb->MovePosition(rb->position() + velocity * engine::Time::FixedDeltaTime());
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  // The engine member already exists when this body runs. The settings are made current before the
  // physics module is added. Ghost is paired with all four layers, itself included, so it touches
  // nothing.
  PhysicsScene() {
    engine::ProjectSettings::SetCurrent(engine::ProjectSettings::Parse(
        R"({"tags": ["Player", "Bullet"], "layers": ["Default", "Player", "Enemy", "Ghost"],
            "ignoredCollisions": [["Ghost", "Player"], ["Ghost", "Enemy"], ["Ghost", "Default"], ["Ghost", "Ghost"]]})",
        "test"));
    physics = &engine.AddModule<engine::PhysicsModule>();
  }

  engine::GameObject* Make(const std::string& name, engine::Vec2 at) {
    auto* o = engine.world().CreateObject(name);
    o->transform().SetPosition(at);
    return o;
  }
  // The object gets a collider and no Rigidbody, and that is what makes it static in these tests.
  engine::GameObject* StaticBox(const std::string& name, engine::Vec2 at, engine::Vec2 size, bool trigger = false) {
    auto* o = Make(name, at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
  }
  engine::Rigidbody* Body(engine::GameObject* o, engine::BodyType type, float gravityScale = 1) {
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetBodyType(type);
    rb->SetGravityScale(gravityScale);
    return rb;
  }
  // The lookup result is dereferenced unchecked, so the name must be one of the layers listed in
  // the constructor.
  int Layer(const char* name) { return *engine::ProjectSettings::Current().LayerIndex(name); }
  void Step(int n = 1) { engine.StepFrames(n); }

  // Each frame lasts 0.02 s, so 50 steps make one second. Loading of project settings is off
  // because the constructor supplies them.
  engine::Engine engine{{.fixedFrameSeconds = 0.02f, .loadProjectSettings = false, .logToFile = false}};
  engine::PhysicsModule* physics = nullptr;
};

}  // namespace aw_test
