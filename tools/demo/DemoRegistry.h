#pragma once
// The demo scene's own component types; the program registers them only when it
// runs the demo (the game's scenes never name them).

namespace engine {
class TypeRegistry;
}

namespace demo {
void RegisterDemoTypes(engine::TypeRegistry& registry);
}  // namespace demo
