#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the main loop.
//
//   engine::Routine Blink() {
//     for (int i = 0; i < 3; ++i) { Flash(); co_await engine::WaitSeconds(0.1f); }
//   }
//   StartRoutine(Blink());
//
// A sequence runs at once up to its first wait. When its owner's object is
// deactivated or destroyed, the sequence ends without running its remaining
// steps (its locals are destroyed). Awaiting another Routine runs it as a
// sub-sequence of the same owner.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class TimedWorkOwner;

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until };

// One running top-level sequence.
struct RoutineState {
  TimedWorkOwner* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost frame that waits
  WaitKind wait = WaitKind::None;
  double resumeAtSeconds = 0;  // scaled engine time, for WaitKind::Seconds
  std::function<bool()> until;
  std::exception_ptr error;
  bool running = false;
  bool finished = false;
  bool cancelled = false;
};

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
        promise_type& p = self.promise();
        if (p.continuation) return p.continuation;
        if (p.error) p.state->error = p.error;
        p.state->finished = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a Routine runs it inside the awaiting sequence.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    return handle_;
  }
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

  // For the scheduler: takes ownership of the frame.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
inline void Park(Routine::Handle h, WaitKind kind) {
  RoutineState* s = h.promise().state;
  s->leaf = h;
  s->wait = kind;
}
double ScaledNow();
}  // namespace detail

// Resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { detail::Park(h, detail::WaitKind::NextFrame); }
  void await_resume() const noexcept {}
};

// Resumes once this many seconds of scaled time have passed (at least one frame later).
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::Park(h, detail::WaitKind::Seconds);
    h.promise().state->resumeAtSeconds = detail::ScaledNow() + seconds;
  }
  void await_resume() const noexcept {}
};

// Resumes after this frame has been rendered.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { detail::Park(h, detail::WaitKind::EndOfFrame); }
  void await_resume() const noexcept {}
};

// Resumes in the first frame in which the condition holds (at once when it already does).
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) {
    detail::Park(h, detail::WaitKind::Until);
    h.promise().state->until = std::move(condition);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
