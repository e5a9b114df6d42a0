#pragma once
// Shakes the following camera for a moment by raising its noise gains. Shakes may
// overlap: the first to end stills the camera for all.

#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/core/Ref.h"
#include "engine/flow/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class CameraShake : public engine::Component {
 public:
  static constexpr const char* TypeName = "CameraShake";
  static void Reflect(engine::TypeBuilder& t);

  float ShakeDuration = 0.35f;  // seconds
  float ShakeAmplitude = 1.2f;  // noise amplitude gain during the shake
  float ShakeFrequency = 1;     // noise frequency gain set by the shake (kept afterwards)
  engine::Ref<engine::FollowCamera> VirtualCamera;  // else the camera of the object tagged "vmcam"
  engine::Ref<engine::CameraNoise> virtualCameraNoise;

  void Shake();
  // Bound in scene data; turning is not wanted, so it stays empty.
  void TurnCamera() {}

  // The shake itself, shared with the player's own hit shake.
  static engine::Routine ShakeSequence(engine::Ref<engine::CameraNoise> noise, float amplitude, float frequency,
                                       float durationSeconds);

 protected:
  void OnStart() override;
};
