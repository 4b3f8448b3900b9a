/*
 * Each wait stores its condition in the promise's wake and leaves the coroutine suspended; nothing
 * here resumes it later.
 */
#include "engine/scene/Sequence.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    try {
        // Rethrows the active exception to learn its type; once logged, the coroutine goes on to
        // its final suspend point.
        throw;
    } catch (const std::exception& e) {
        Log::warning("A timed sequence stopped on an error: ", e.what());
    } catch (...) {
        Log::warning("A timed sequence stopped on an unknown error");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    SequenceWake w;
    w.kind = unscaled ? SequenceWake::UnscaledTime : SequenceWake::GameTime;
    w.at = (unscaled ? Time::unscaledTime() : Time::time()) + seconds;
    h.promise().wake = std::move(w);
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    SequenceWake w;
    w.kind = SequenceWake::Predicate;
    w.predicate = predicate;
    h.promise().wake = std::move(w);
}

// The child handle was released from its Sequence, so without a world it must be destroyed here.
// Returning false then resumes the parent at once, with the child never started.
bool Sequence::ChildAwaiter::await_suspend(Handle parent) {
    World* world = World::current();
    if (!world) {
        if (child) child.destroy();
        return false;
    }
    return world->awaitChild(parent, child);
}

}  // namespace engine
