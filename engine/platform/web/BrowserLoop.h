#pragma once
// The browser owns the frame loop: a page may not block, so the engine's frames
// run from the browser's animation-frame callback instead of Engine::Run.

#include "engine/app/Engine.h"

namespace engine {

// Hands the engine's frames to the browser and does not return to the caller,
// whose locals stay alive for the page's life. Frames follow every second
// animation frame (30 per second on a 60 Hz display); the step is the real time
// between them, or the fixed step when the engine has one.
[[noreturn]] void HandFramesToBrowser(Engine& engine);

}  // namespace engine
