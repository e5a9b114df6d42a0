#pragma once
// The orthographic world camera: it looks at its object's position (the following
// camera in engine/camera moves that transform). The first active camera draws.

#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/scene/ActiveSet.h"
#include "engine/scene/Component.h"

namespace engine {

class TypeBuilder;

class Camera : public Component {
 public:
  static constexpr const char* TypeName = "Camera";
  static void Reflect(TypeBuilder& t);

  // Half the visible height in world units. With the 720-pixel canvas the
  // default 3.6 gives 100 canvas pixels per unit, so 100 px/unit sprites draw 1:1.
  float orthographicSize = 3.6f;
  Color backgroundColor{0.1f, 0.12f, 0.18f, 1};

  // The view for a canvas of that height.
  CameraView View(int canvasHeight) const;
  // Half the world a canvas of that size shows (units): the height is fixed, the width follows the shape.
  Vec2 ViewHalfSize(int canvasWidth, int canvasHeight) const;

  // The first enabled camera on an active object, or nullptr.
  static Camera* Main();

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  ActiveSet<Camera>::Membership membership_{this};
};

}  // namespace engine
