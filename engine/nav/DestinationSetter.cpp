#include "engine/nav/DestinationSetter.h"

#include "engine/data/FieldCodec.h"

namespace engine {

void DestinationSetter::Reflect(TypeBuilder& t) { t.Field("target", &DestinationSetter::target); }

}  // namespace engine
