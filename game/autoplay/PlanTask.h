#pragma once
// The autoplayer's plans are coroutines that run one frame at a time: a plan awaits
// `frames.next()` to let a frame pass, and awaits another plan to run it to its end.
//
//   PlanTask<bool> walk(...) { while (far) { steer(); co_await frames.next(); } co_return true; }
//   PlanTask<void> play() { if (!co_await walk(...)) co_return; ... }
//
// Frames resumes the innermost waiting plan once per frame; a plan's parent goes on in the
// same frame that the plan ends in. Destroying the outermost plan ends the whole chain.
#include "engine/core/Coroutine.h"
#include <exception>
#include <optional>
#include <utility>

namespace game {

class Frames {
  public:
    struct Next {
        Frames* frames;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const noexcept { frames->waiting_ = h; }
        void await_resume() const noexcept {}
    };
    Next next() { return Next{this}; }
    // Runs the waiting plan up to its next frame; false when nothing waits.
    bool resume() {
        std::coroutine_handle<> h = std::exchange(waiting_, {});
        if (!h) return false;
        h.resume();
        return true;
    }
    void drop() { waiting_ = {}; }

  private:
    std::coroutine_handle<> waiting_;
};

namespace detail {
struct PlanPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Final {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) const noexcept {
            auto c = h.promise().continuation;
            return c ? c : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};
template <class T>
struct PlanPromise : PlanPromiseBase {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
    T take() { return std::move(*value); }
};
template <>
struct PlanPromise<void> : PlanPromiseBase {
    void return_void() {}
    void take() {}
};
}  // namespace detail

template <class T = void>
class [[nodiscard]] PlanTask {
  public:
    struct promise_type : detail::PlanPromise<T> {
        PlanTask get_return_object() {
            return PlanTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    PlanTask(PlanTask&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    PlanTask& operator=(PlanTask&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~PlanTask() {
        if (h_) h_.destroy();
    }

    // Starts an outermost plan: it runs up to its first frame.
    void start() { h_.resume(); }
    bool done() const { return !h_ || h_.done(); }
    // Rethrows what escaped the plan, once it has ended.
    void check() const {
        if (h_ && h_.done() && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return child;
        }
        T await_resume() {
            if (child.promise().error) std::rethrow_exception(child.promise().error);
            return child.promise().take();
        }
    };
    Awaiter operator co_await() && { return Awaiter{h_}; }

  private:
    explicit PlanTask(Handle h) : h_(h) {}
    Handle h_;
};

}  // namespace game
