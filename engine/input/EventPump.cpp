/*
 * Passes SDL events and app pause changes to registered callbacks, with its state in one
 * function-local static. PollOnce drains SDL's queue through Deliver, while SetAppPaused calls the
 * pause listeners directly. Both kinds of listener take ids from one counter, so no two
 * registrations share an id.
 */
#include "engine/input/EventPump.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "engine/time/Time.h"

namespace engine {
namespace {
struct State {
  std::vector<std::pair<int, EventPump::Listener>> listeners;
  std::vector<std::pair<int, EventPump::PauseListener>> pauseListeners;
  int nextId = 1;
  // No real frame count reaches this, so the first PollOnce reads the queue even in frame 0.
  uint64_t polledFrame = ~0ull;
  bool paused = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

int EventPump::AddListener(Listener listener) {
  const int id = S().nextId++;
  S().listeners.emplace_back(id, std::move(listener));
  return id;
}

void EventPump::RemoveListener(int id) {
  auto& l = S().listeners;
  std::erase_if(l, [id](const auto& p) { return p.first == id; });
}

void EventPump::PollOnce() {
  if (S().polledFrame == Time::FrameCount()) return;
  // Marked before delivery, so a listener that calls PollOnce itself returns at once.
  S().polledFrame = Time::FrameCount();
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Deliver(event);
}

void EventPump::Deliver(const SDL_Event& event) {
  // Copy: a listener may add or remove listeners.
  auto listeners = S().listeners;
  for (auto& [id, listener] : listeners) listener(event);
}

bool EventPump::appPaused() { return S().paused; }

void EventPump::SetAppPaused(bool paused) {
  if (S().paused == paused) return;
  // Stored first, so a listener that reads appPaused sees the new value.
  S().paused = paused;
  auto listeners = S().pauseListeners;
  for (auto& [id, listener] : listeners) listener(paused);
}

int EventPump::AddPauseListener(PauseListener listener) {
  const int id = S().nextId++;
  S().pauseListeners.emplace_back(id, std::move(listener));
  return id;
}

void EventPump::RemovePauseListener(int id) {
  std::erase_if(S().pauseListeners, [id](const auto& p) { return p.first == id; });
}

}  // namespace engine
