#pragma once
// The base of everything drawn in the world: a sorting layer (by name, ordered as
// in the project settings' "sortingLayers"; unknown names sort as layer 0) and an
// order within the layer. Lower draws first; ties keep creation order.

#include <string>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/scene/ActiveSet.h"
#include "engine/scene/Component.h"

namespace engine {

class TypeBuilder;

class Renderer : public Component {
 public:
  static constexpr const char* TypeName = "Renderer";
  static void Reflect(TypeBuilder& t);

  std::string sortingLayer = "Default";
  int orderInLayer = 0;

  int SortingLayerIndex() const;
  virtual void Draw(RenderContext& context) = 0;
  // Makes now what the first Draw would make (pictures read, textures made), so that a
  // scene's first frame does not; called when the object becomes active and a renderer
  // draws (never headless without pictures).
  virtual void Prepare(SDL_Renderer* /*renderer*/) {}

  // The renderers of active objects, in the order they became active.
  static const std::vector<Renderer*>& Active();

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  mutable std::string cachedLayerName_;
  mutable int cachedLayerIndex_ = 0;
  mutable bool cached_ = false;
  ActiveSet<Renderer>::Membership membership_{this};
  uint64_t activationIndex_ = 0;
  friend class RenderModule;
};

}  // namespace engine
