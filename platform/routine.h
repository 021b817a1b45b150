#pragma once
// Timed routines: C++20 coroutines owned by a component. A routine is created
// suspended; Component::StartRoutine runs it at once up to its first wait. It
// resumes in the routine step of a later frame (see Engine::Frame), in the order
// the waits began, and is destroyed with its owner. Waits count game time.
//
//   Routine Sistem::Baslat() { ...; co_await Wait(1.5); ...; }
//   StartRoutine(Baslat());
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace cp {

class RoutineScheduler;
class Component;

// Identifies one run of a routine on its owner; 0 means none.
using RoutineId = std::uint64_t;

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineId id = 0;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  // Hands the coroutine frame to the scheduler.
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Wait a number of seconds of game time: `co_await Wait(1.5);`
struct Wait {
  double seconds;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Shared state of an operation that completes off the main thread. The worker
// fills `value`, then sets `done` and notifies it; the main thread observes `done`
// in the routine step and resumes the waiting routine there.
template <class T>
struct AsyncState {
  std::atomic<bool> done{false};
  T value{};
};

struct AsyncWaitBase {
  std::shared_ptr<void> keep;  // keeps the state alive while waited on
  const std::atomic<bool>* done = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
};

// Wait for an asynchronous operation: `auto r = co_await Await(files.ReadTextAsync(p));`
template <class T>
struct Await : AsyncWaitBase {
  std::shared_ptr<AsyncState<T>> state;
  explicit Await(std::shared_ptr<AsyncState<T>> s) : state(std::move(s)) {
    keep = state;
    done = &state->done;
  }
  T await_resume() const { return state->value; }
};

}  // namespace cp
