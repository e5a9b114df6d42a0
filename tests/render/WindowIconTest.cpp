// A real window on an X display shows the packaged icon the render settings name, as the
// title bar and the task switcher read it (_NET_WM_ICON). Skipped where there is no X display.

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/render/RenderModule.h"

// Last: Xlib's macros (None, Bool, Success) would break the headers above.
#include <SDL.h>
#include <SDL_syswm.h>

using namespace engine;

TEST(WindowIcon, TheWindowShowsThePackagedIcon) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(AW_HAVE_X11)
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  Engine engine({.dataFolder = aw_test::ProcessTempFolder("aw_icon_tests"), .resourceFolder = AW_ASSET_DIR,
                 .logToFile = false});
  auto& render = engine.AddModule<RenderModule>(
      RenderSettings{.backend = RenderBackend::Window, .icon = "Icons/aerowisp-64"});
  if (render.backend() != RenderBackend::Window) GTEST_SKIP() << "no window could be opened";
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(SDL_RenderGetWindow(render.sdlRenderer()), &info) || info.subsystem != SDL_SYSWM_X11)
    GTEST_SKIP() << "not an X11 window";

  Display* x = info.info.x11.display;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(x, info.info.x11.window, XInternAtom(x, "_NET_WM_ICON", False), 0, 2, False,
                               AnyPropertyType, &type, &format, &count, &after, &data),
            Success);
  ASSERT_EQ(count, 2u) << "the window has no icon";
  const auto* size = reinterpret_cast<const unsigned long*>(data);  // 32-bit items come as longs
  EXPECT_EQ(size[0], 64u);
  EXPECT_EQ(size[1], 64u);
  XFree(data);
#else
  GTEST_SKIP() << "built without X11";
#endif
}
