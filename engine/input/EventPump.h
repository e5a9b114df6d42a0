#pragma once
// The one reader of SDL's event queue. Every module that needs platform events
// (window, input, UI, audio) listens here; the first module to ask in a frame
// polls, so the queue is read exactly once per frame. Tests push events directly.
//
// Also the app lifecycle: paused while the window has lost focus or the app is
// in the background (SDL's app events on phones).

#include <functional>

union SDL_Event;

namespace engine {

class EventPump {
 public:
  using Listener = std::function<void(const SDL_Event&)>;
  using PauseListener = std::function<void(bool paused)>;

  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Reads SDL's queue once per engine frame (no-op when SDL's events are not initialised).
  static void PollOnce();
  // Delivers one event to the listeners at once (tests, replays).
  static void Deliver(const SDL_Event& event);

  static bool appPaused();
  static void SetAppPaused(bool paused);  // notifies pause listeners on a change
  static int AddPauseListener(PauseListener listener);
  static void RemovePauseListener(int id);
};

}  // namespace engine
