#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Sequence Door::open() {
//       animation->play("openDoor");
//       co_await engine::wait(2.0f);      // game seconds
//       label->setActive(false);
//   }
//   ...  startSequence(open());
//
// A sequence runs at once up to its first wait. Waiting sequences are resumed once per frame,
// after all frame updates and before the late updates. When they resume:
//   wait(s)          in the first later frame whose game time is at least s past the game time
//                    of the frame in which the wait began (so at 60 frames per second,
//                    wait(0.3f) begun in frame N resumes in frame N + 18). Time scale 0 holds it.
//   waitUnscaled(s)  the same in unscaled time; runs on while the game is frozen.
//   nextFrame()      in the next frame, whatever the time scale.
//   until(pred)      at once if pred() already holds, else in the first later frame in which
//                    it holds (tested once per frame).
//   co_await other() runs another sequence inside this one and goes on as soon as it ends.
// A sequence ends when it returns, when stopped, or when its object is deactivated or
// destroyed; it then never resumes. An exception leaving a sequence is logged and ends it.
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <functional>

namespace engine {

using SequenceId = std::uint64_t;

struct SequenceWake {
    enum Kind { Frame, GameTime, UnscaledTime, Predicate, Child } kind = Frame;
    double at = 0;
    std::function<bool()> predicate;
    SequenceId child = 0;
};

class Sequence {
public:
    struct promise_type {
        SequenceWake wake;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    ~Sequence();
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // co_await of a sequence inside another runs it as a child.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

struct WaitSeconds {
    double seconds;
    bool unscaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { h.promise().wake = SequenceWake{}; }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double gameSeconds) { return {gameSeconds, false}; }
inline WaitSeconds waitUnscaled(double seconds) { return {seconds, true}; }
inline NextFrame nextFrame() { return {}; }
inline WaitUntil until(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace engine
