#include "engine/nav/DestinationSetter.h"

#include "engine/scene/FieldCodec.h"

namespace engine {

void DestinationSetter::Reflect(TypeBuilder& t) { t.Field("target", &DestinationSetter::target); }

}  // namespace engine
