#pragma once
// A window's size as the display server has it. SDL takes a full-screen request
// for done and reports the new size at once, even where nothing grants it (an X
// server without a window manager keeps the window as it was).

struct SDL_Window;

namespace engine {

// False when the platform offers no better figure than SDL's own.
bool DisplayServerWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace engine
