#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
std::vector<Camera*>& List() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::Reflect(TypeBuilder& t) {
  t.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

CameraView Camera::View(int canvasHeight) const {
  CameraView view;
  view.center = transform().position().xy();
  view.pixelsPerUnit = canvasHeight / (2.0f * std::max(orthographicSize, 0.001f));
  return view;
}

Camera* Camera::Main() {
  for (Camera* c : List())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::OnActivate() {
  if (!listed_) List().push_back(this);
  listed_ = true;
}

void Camera::OnDeactivate() {
  auto& l = List();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  listed_ = false;
}

void Camera::OnDestroy() { Camera::OnDeactivate(); }

Camera::~Camera() { Camera::OnDeactivate(); }

}  // namespace engine
