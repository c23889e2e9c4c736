#pragma once
#include <exception>
#include <utility>

#include "platform/Coroutine.h"

namespace platform {

// What a suspended timed sequence waits for.
struct WaitRequest {
    enum class Kind { NextFrame, Seconds, RealSeconds, FixedTick } kind = Kind::NextFrame;
    float seconds = 0;
};

// A timed sequence: a C++20 coroutine resumed by the engine between frames.
//   Routine blink() { co_await waitSeconds(0.4f); ...; co_await nextFrame(); }
// Started with Component::startCoroutine, which owns it; it starts running at once up to its
// first co_await and is destroyed (wherever it is suspended) with its component.
// Make sequences member functions or capture-less lambdas taking their values as parameters: the
// captures of a lambda live in the lambda object, which is gone once startCoroutine returns.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        float waited = 0;           // game seconds accumulated since the wait began
        double realStart = 0;       // real time when a RealSeconds wait began
        long long tickAtWait = 0;   // fixed tick counter when a FixedTick wait began
        long long frameAtWait = 0;  // frame in which the wait began (never resumed in that frame)
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

private:
    Handle h_{};
};

struct RoutineAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// co_await waitSeconds(s): resumes after s seconds of game time (scaled frame time).
RoutineAwaiter waitSeconds(float seconds);
// co_await waitRealSeconds(s): resumes after s seconds of real time.
RoutineAwaiter waitRealSeconds(float seconds);
// co_await nextFrame(): resumes on the next frame.
RoutineAwaiter nextFrame();
// co_await nextFixedTick(): resumes at the next fixed-rate tick (0.02 s).
RoutineAwaiter nextFixedTick();

// Engine side: advances the wait of a suspended sequence by this frame's `deltaTime` and tells
// whether it is due to be resumed now.
bool routineWaitDue(Routine::promise_type& promise, float deltaTime);

}  // namespace platform
