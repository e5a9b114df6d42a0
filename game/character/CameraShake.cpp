/*
 * Raises a camera's noise gains, waits, then returns the amplitude to zero. OnStart resolves the
 * camera and keeps its noise; Shake hands that reference and the three settings to ShakeSequence,
 * which is static and touches no component state.
 */
#include "game/character/CameraShake.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void CameraShake::Reflect(engine::TypeBuilder& t) {
  t.Field("ShakeDuration", &CameraShake::ShakeDuration)
      .Field("ShakeAmplitude", &CameraShake::ShakeAmplitude)
      .Field("ShakeFrequency", &CameraShake::ShakeFrequency)
      .Field("VirtualCamera", &CameraShake::VirtualCamera)
      .Operation("Shake", &CameraShake::Shake)
      .Operation("TurnCamera", &CameraShake::TurnCamera);
}

void CameraShake::OnStart() {
  if (!VirtualCamera)
    if (engine::GameObject* tagged = world().FindWithTag("vmcam")) VirtualCamera = tagged->GetComponent<engine::FollowCamera>();
  if (VirtualCamera) virtualCameraNoise = VirtualCamera->noise();
}

void CameraShake::Shake() { StartRoutine(ShakeSequence(virtualCameraNoise, ShakeAmplitude, ShakeFrequency, ShakeDuration)); }

engine::Routine CameraShake::ShakeSequence(engine::Ref<engine::CameraNoise> noise, float amplitude, float frequency,
                                           float durationSeconds) {
  // With no camera found there is no noise to drive, and a shake request ends here quietly.
  if (!noise) co_return;
  noise->SetAmplitudeGain(amplitude);
  noise->SetFrequencyGain(frequency);
  co_await engine::WaitSeconds(durationSeconds);
  // Tested again because the camera can be destroyed during the wait.
  if (noise) noise->SetAmplitudeGain(0);
}
