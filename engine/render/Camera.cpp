/*
 * Derives the view's centre and zoom from the object's position and the half height, and finds the
 * main camera among those that joined a shared set on activation.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
void Camera::Reflect(TypeBuilder& t) {
  t.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

CameraView Camera::View(int canvasHeight) const {
  CameraView view;
  view.center = transform().position().xy();
  // The floor keeps a zero or negative size from dividing by zero or flipping the view.
  view.pixelsPerUnit = canvasHeight / (2.0f * std::max(orthographicSize, 0.001f));
  return view;
}

Vec2 Camera::ViewHalfSize(int canvasWidth, int canvasHeight) const {
  const float half = std::max(orthographicSize, 0.001f);
  // At size 3.6, a 1280 x 720 canvas gives {6.4, 3.6}; a height of 0 divides as 1.
  return {half * canvasWidth / std::max(canvasHeight, 1), half};
}

Camera* Camera::Main() {
  for (Camera* c : ActiveSet<Camera>::members())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::OnActivate() { membership_.Join(); }

void Camera::OnDeactivate() { membership_.Leave(); }

}  // namespace engine
