// One frame of Vorrelle (NPCMovement) and the player's health (PlayerHealth) in the test level,
// line casts and obstacle rays included. Goal: 20 µs or less.
#include <benchmark/benchmark.h>

#include "Baseline.h"

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/physics/Physics.h"
#include "game/health/PlayerHealth.h"
#include "game/monster/NPCMovement.h"

namespace {
using engine::Vec3;

struct TestLevel {
    engine::Runtime rt;
    engine::GameObject* player = nullptr;
    engine::GameObject* vorrelle = nullptr;
    game::NPCMovement* npc = nullptr;
    game::PlayerHealth* health = nullptr;

    // d: her distance straight ahead of the player; yaw: where he looks (0: at her).
    TestLevel(float d, float yaw) {
        if (!rt.loadScene("TestLevel")) return;
        player = rt.world().findPath("Player");
        vorrelle = rt.world().findPath("Vorrelle");
        npc = vorrelle->getComponent<game::NPCMovement>();
        health = player->getComponent<game::PlayerHealth>();
        rt.runFor(0.5);
        // From here on the frame hooks are called by hand, and only they run.
        npc->setEnabled(false);
        health->setEnabled(false);
        npc->killTimeShortDist = npc->killTimeLongDist =
            0;  // a long sighting must not end in death
        npc->hasPlayedSeenSound = npc->hasPlayedSeenSoundFar = false;
        health->health = health->Tempohealth = 100;
        player->transform().setPosition({0, 1, -10});
        player->transform().setEulerAngles({0, yaw, 0});
        vorrelle->transform().setPosition({0, 0.85f, -10 + d});
        vorrelle->transform().setEulerAngles({0, 180, 0});
        engine::Physics::current()->syncTransforms();
    }
    bool ok() const { return npc && health; }
    // One frame first, to make sure the case measured is the one meant.
    bool check(bool seen) {
        frame();
        return seen ? npc->vorrelleSeePlayer && npc->myState == game::NPC::Idle
                    : !npc->isVisible && npc->myState == game::NPC::Chasing;
    }
    void frame() {
        npc->update();
        health->update();
    }
    // Against one line cast from her to him, the least a frame of hers needs.
    void compare(benchmark::State& state) {
        auto* physics = engine::Physics::current();
        const engine::Vec3 from = vorrelle->transform().position();
        const engine::Vec3 to = player->transform().position();
        bench::ratio(
            state, "vsOneLineCast", [&] { frame(); },
            [&] { benchmark::DoNotOptimize(physics->linecast(from, to)); });
    }
};

// He looks away: she chases with both obstacle rays; his health takes a recovery step.
void BM_MonsterHealthFrame_LookingAway(benchmark::State& state) {
    TestLevel lv(6, 180);
    if (!lv.ok()) return state.SkipWithError("TestLevel did not load");
    if (!lv.check(false)) return state.SkipWithError("she does not chase");
    for (auto _ : state) lv.frame();
    lv.compare(state);
}
BENCHMARK(BM_MonsterHealthFrame_LookingAway);

// He looks at her in the near band with a clear line while the pull is paused: the line cast,
// the drain and the blood overlay.
void BM_MonsterHealthFrame_SeenNearPaused(benchmark::State& state) {
    TestLevel lv(6, 0);
    if (!lv.ok()) return state.SkipWithError("TestLevel did not load");
    lv.health->seeVorrelleFreeze = true;
    if (!lv.check(true)) return state.SkipWithError("she is not seen");
    for (auto _ : state) lv.frame();
    lv.compare(state);
}
BENCHMARK(BM_MonsterHealthFrame_SeenNearPaused);

// The same while the view is being pulled: three pulls a frame, each starting its pause
// sequence. Those sequences live half a second (30 frames), so they are cleared at that pace.
void BM_MonsterHealthFrame_SeenNearPulling(benchmark::State& state) {
    TestLevel lv(6, 0);
    if (!lv.ok()) return state.SkipWithError("TestLevel did not load");
    if (!lv.check(true)) return state.SkipWithError("she is not seen");
    int frames = 0;
    for (auto _ : state) {
        lv.frame();
        if (++frames == 30) {
            state.PauseTiming();
            lv.health->stopAllSequences();
            lv.player->transform().setEulerAngles({0, 5, 0});
            frames = 0;
            state.ResumeTiming();
        }
    }
    lv.health->stopAllSequences();
    lv.compare(state);
}
BENCHMARK(BM_MonsterHealthFrame_SeenNearPulling);

// Far band, clear line: right cast only, drain at the far rate.
void BM_MonsterHealthFrame_SeenFarPaused(benchmark::State& state) {
    TestLevel lv(12, 0);
    if (!lv.ok()) return state.SkipWithError("TestLevel did not load");
    lv.health->seeVorrelleFreeze = true;
    if (!lv.check(true)) return state.SkipWithError("she is not seen");
    for (auto _ : state) lv.frame();
    lv.compare(state);
}
BENCHMARK(BM_MonsterHealthFrame_SeenFarPaused);

}  // namespace
