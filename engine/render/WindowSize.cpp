/*
 * Asks the X server for a window's size where X11 is built in, and otherwise returns false with
 * width and height untouched.
 */
#include "engine/render/WindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

bool DisplayServerWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(AW_HAVE_X11)
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it must be set first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
#else
  (void)window, (void)width, (void)height;
  return false;
#endif
}

}  // namespace engine
