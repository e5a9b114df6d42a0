#pragma once
// A cloud drifting along its own horizontal axis; a periodic check sends it
// back to xStartCoordinate once it has passed xEndPosition.

#include "engine/scene/TypeRegistry.h"

class CloudMovement : public engine::Component {
 public:
  static constexpr const char* TypeName = "CloudMovement";
  static void Reflect(engine::TypeBuilder& t);

  float xStartCoordinate = -20;  // world x a cloud returns to
  float xEndPosition = 140;      // world x beyond which it returns
  float movementSpeed = 1;       // units per second
  bool randomizeSpeed = true;    // draw the speed when created and at each return
  float minSpeed = 1;            // units per second
  float maxSpeed = 2;            // units per second

  void CheckPosition();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void DrawSpeed();
};
