/*
 * Drives a component's coroutines through a headless runtime and checks on which frame each wait
 * resumes, and what ends a sequence early. A member function of the component builds a Sequence,
 * startSequence hands it to the engine, and stepping the runtime advances it. Results come back
 * through pointers to locals of the test or through the component's own marks. The frame counts
 * assume steps of 1/60 second.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"

using namespace engine;

namespace {
// Shows a face from 0.3 to 0.4 seconds after being told to.
class Scare : public Component {
public:
    Ref<GameObject> face;
    std::vector<std::int64_t> marks;
    // Each mark is the frame number on entry or just after a wait, so differences between marks
    // give the wait lengths in frames.
    Sequence run() {
        marks.push_back(Time::frameCount());
        co_await wait(0.3f);
        face->setActive(true);
        marks.push_back(Time::frameCount());
        co_await wait(0.1f);
        face->setActive(false);
        marks.push_back(Time::frameCount());
    }
    // The loop has no exit, so it runs until the engine ends it. The pointer n must stay valid for
    // as long as frames are stepped.
    Sequence counter(int* n, double gap, bool unscaled) {
        for (;;) {
            co_await (unscaled ? waitUnscaled(gap) : wait(gap));
            ++*n;
        }
    }
    Sequence frames(int* n) {
        for (;;) {
            co_await nextFrame();
            ++*n;
        }
    }
    Sequence inner(std::vector<std::string>* log) {
        log->push_back("inner start");
        co_await wait(0.5);
        log->push_back("inner end");
    }
    Sequence outer(std::vector<std::string>* log) {
        // Awaiting another Sequence suspends this one until the inner one has finished, so the log
        // lines cannot interleave.
        co_await inner(log);
        log->push_back("outer goes on");
        co_await inner(log);
        log->push_back("outer end");
    }
};

struct SequenceTest : ::testing::Test {
    // Must stay the first member: the references below are initialised from its world, in
    // declaration order.
    Runtime rt;
    GameObject& owner = rt.world().createObject("Owner");
    GameObject& face = rt.world().createObject("Face");
    Scare& scare = owner.addComponent<Scare>();
    void SetUp() override {
        face.setActive(false);
        scare.face = &face;
    }
};
}  // namespace

TEST_F(SequenceTest, WaitsResumeOnTheDocumentedFrames) {
    rt.step();
    const auto start = Time::frameCount();
    scare.startSequence(scare.run());
    std::vector<bool> visible;
    for (int i = 0; i < 30; ++i) {
        rt.step();
        // Entry i holds the state after i + 1 steps, so the change on the 18th step shows at index
        // 17 and the one on the 24th at index 23.
        visible.push_back(face.activeSelf());
    }
    ASSERT_EQ(scare.marks.size(), 3u);
    EXPECT_EQ(scare.marks[1] - start, 18);  // 0.3 s at 60 frames per second
    EXPECT_EQ(scare.marks[2] - start, 24);  // 0.4 s
    EXPECT_FALSE(visible[16]);
    EXPECT_TRUE(visible[17]);
    EXPECT_TRUE(visible[22]);
    EXPECT_FALSE(visible[23]);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsGameWaitsButNotFramesOrUnscaledWaits) {
    int game = 0, unscaled = 0, frames = 0;
    scare.startSequence(scare.counter(&game, 0.1, false));
    scare.startSequence(scare.counter(&unscaled, 0.1, true));
    scare.startSequence(scare.frames(&frames));
    // Set before the first step, so the game wait gains nothing for the whole second, while 60
    // frames of 6 per unscaled wait give 10.
    Time::setTimeScale(0);
    rt.runFor(1.0);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(unscaled, 10);
    EXPECT_EQ(frames, 60);
    Time::setTimeScale(1);
    rt.runFor(0.5);
    EXPECT_EQ(game, 5);
}

TEST_F(SequenceTest, DeactivationAndDestructionEndSequences) {
    int a = 0;
    const SequenceId id = scare.startSequence(scare.frames(&a));
    rt.runFor(0.1);
    owner.setActive(false);
    // Asked without a step in between: deactivation ends the sequence at once.
    EXPECT_FALSE(scare.isSequenceRunning(id));
    const int seen = a;
    owner.setActive(true);  // reactivation does not bring it back
    rt.runFor(0.1);
    EXPECT_EQ(a, seen);

    int b = 0;
    scare.startSequence(scare.frames(&b));
    EXPECT_EQ(rt.world().runningSequenceCount(), 1u);
    destroy(owner);
    rt.step();
    EXPECT_EQ(rt.world().runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, DisablingTheComponentKeepsItsSequences) {
    int n = 0;
    scare.startSequence(scare.frames(&n));
    scare.setEnabled(false);
    rt.runFor(0.1);
    EXPECT_EQ(n, 6);
}

TEST_F(SequenceTest, SideBySideAndNestedSequences) {
    std::vector<std::string> log;
    int n = 0;
    scare.startSequence(scare.outer(&log));
    scare.startSequence(scare.counter(&n, 0.25, false));
    rt.runFor(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "outer goes on", "inner start"}));
    rt.runFor(0.5);
    EXPECT_EQ(log.back(), "outer end");
    // 1.1 seconds hold four full gaps of 0.25.
    EXPECT_EQ(n, 4);
    const auto id = scare.startSequence(scare.outer(&log));
    scare.stopSequence(id);  // stopping the outer stops its running inner one too
    // The one left is the endless counter.
    EXPECT_EQ(rt.world().runningSequenceCount(), 1u);
}

TEST_F(SequenceTest, UntilResumesWhenTheConditionHolds) {
    bool open = false;
    int n = 0;
    struct Waiter : Component {
        Sequence s(bool* open, int* n) {
            co_await until([open] { return *open; });
            ++*n;
        }
    };
    auto& w = owner.addComponent<Waiter>();
    w.startSequence(w.s(&open, &n));
    rt.runFor(0.2);
    EXPECT_EQ(n, 0);
    open = true;
    rt.step();
    EXPECT_EQ(n, 1);
}

TEST_F(SequenceTest, AnErrorEndsOnlyThatSequence) {
    struct Thrower : Component {
        Sequence s() {
            // Suspending first makes the throw happen on a later resume, inside the runtime's
            // step.
            co_await nextFrame();
            throw std::runtime_error("boom");
        }
    };
    LogCapture log;
    auto& t = owner.addComponent<Thrower>();
    int n = 0;
    t.startSequence(t.s());
    scare.startSequence(scare.frames(&n));
    rt.runFor(0.1);
    EXPECT_TRUE(log.containsWarning("boom"));
    EXPECT_EQ(n, 6);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
    LogCapture log;
    owner.setActive(false);
    int n = 0;
    // An id of 0 means that nothing was started.
    EXPECT_EQ(scare.startSequence(scare.frames(&n)), 0u);
    EXPECT_TRUE(log.containsWarning("inactive"));
}
