// Physics costs in a level-sized world of about 2,000 static boxes (walls, pillars, crates on a
// grid of rooms). Goals: 1,000 ray casts of 20 units in 1 ms; one capsule move in 10 µs; one
// physics step with 10 moving bodies and 50 trigger volumes in 0.2 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Baseline.h"
#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"

using namespace engine;

namespace {

constexpr float kCell = 4;
constexpr int kCells = 45;  // 45 × 45 cells, one static box each, plus the floor
constexpr float kHalfLevel = kCells * kCell / 2;

struct Level {
    Runtime rt;
    World& w = rt.world();
    Physics& physics = *w.module<Physics>();
    std::mt19937 rng{1234};

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    Level() {
        GameObject& floor = w.createObject("Terrain");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = {2 * kHalfLevel, 1, 2 * kHalfLevel};
        GameObject& root = w.createObject("Level");
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                GameObject& o = w.createObject("Block", &root);
                const bool wall = (i + j) % 3 != 0;
                const Vec3 size =
                    wall ? (uniform(0, 1) < 0.5f ? Vec3(kCell, 3, 0.2f) : Vec3(0.2f, 3, kCell))
                         : Vec3(uniform(0.3f, 1.5f), uniform(0.3f, 1.5f), uniform(0.3f, 1.5f));
                o.transform().setPosition({-kHalfLevel + (i + 0.5f) * kCell + uniform(-1, 1),
                                           size.y / 2,
                                           -kHalfLevel + (j + 0.5f) * kCell + uniform(-1, 1)});
                o.transform().setEulerAngles({0, wall ? 0 : uniform(0, 90), 0});
                o.addComponent<BoxCollider>().size = size;
            }
        rt.step(Time::kFixedDeltaTime);  // builds the world
        rt.step();                       // and sets the frame time controller moves use
    }
};

// One raw Bullet sweep of the player's capsule over a frame's walk: the least a move costs.
auto sweepOnce(Level& level, GameObject& player, float dt) {
    auto shape = std::make_shared<btCapsuleShape>(0.5f, 1.0f);
    return [&level, &player, shape, dt] {
        const Vec3 p = player.transform().position();
        btTransform from, to;
        from.setIdentity();
        to.setIdentity();
        from.setOrigin(btVector3(p.x, p.y, p.z));
        const Vec3 e = p + Vec3(4, -9.81f, 4) * dt;
        to.setOrigin(btVector3(e.x, e.y, e.z));
        btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
        level.physics.impl().world.convexSweepTest(shape.get(), from, to, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    };
}

void BM_Raycast1000x20(benchmark::State& state) {
    Level level;
    struct Ray {
        Vec3 origin, dir;
    };
    std::vector<Ray> rays(1000);
    for (Ray& r : rays) {
        r.origin = {level.uniform(-kHalfLevel, kHalfLevel), level.uniform(0.5f, 2.5f),
                    level.uniform(-kHalfLevel, kHalfLevel)};
        const float a = level.uniform(0, 2 * kPi);
        r.dir = glm::normalize(Vec3(std::cos(a), level.uniform(-0.2f, 0.1f), std::sin(a)));
    }
    int hits = 0;
    auto ours = [&] {
        for (const Ray& r : rays) hits += level.physics.raycast(r.origin, r.dir, 20).has_value();
        benchmark::DoNotOptimize(hits);
    };
    for (auto _ : state) ours();
    state.counters["hitRate"] = double(hits) / (double(state.iterations()) * rays.size());
    // Against Bullet's own ray test over the same world.
    btCollisionWorld& world = level.physics.impl().world;
    auto bullet = [&] {
        for (const Ray& r : rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const Vec3 end = r.origin + r.dir * 20.0f;
            const btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    };
    bench::ratio(state, "vsBulletRayTest", ours, bullet);
}
BENCHMARK(BM_Raycast1000x20)->Unit(benchmark::kMicrosecond);

void BM_CapsuleMove(benchmark::State& state) {
    Level level;
    GameObject& player = level.w.createObject("Player");
    player.transform().setPosition({2, 1.02f, 2});
    auto& cc = player.addComponent<CharacterController>();
    const float dt = Time::deltaTime();
    float heading = 0;
    int n = 0;
    auto ours = [&] {
        // Walk at 4 units a second under gravity, turning now and then; bump into what is there.
        if (++n % 90 == 0) heading += 1.3f;
        cc.move(Vec3(4 * std::cos(heading), -9.81f, 4 * std::sin(heading)) * dt);
    };
    for (auto _ : state) ours();
    state.counters["grounded"] = cc.isGrounded();
    bench::ratio(state, "vsOneBulletSweep", ours, sweepOnce(level, player, dt));
}
BENCHMARK(BM_CapsuleMove)->Unit(benchmark::kMicrosecond);

// The dearest common case: pushing diagonally along a wall, so that every move slides and also
// tries stepping up before it settles for sliding.
void BM_CapsuleMoveAlongWall(benchmark::State& state) {
    Level level;
    GameObject& wall = level.w.createObject("Wall");
    wall.transform().setPosition({0, 1.5f, 0});
    wall.addComponent<BoxCollider>().size = {0.2f, 3, 1000};
    GameObject& player = level.w.createObject("Player");
    player.transform().setPosition({-1, 1.02f, 0});
    auto& cc = player.addComponent<CharacterController>();
    const float dt = Time::deltaTime();
    int n = 0;
    auto ours = [&] {
        // Back to the start before the corner with the next block (some fifty moves on): pressed
        // into a corner, it would no longer slide.
        if (++n % 40 == 0) player.transform().setPosition({-1, 1.02f, 0});
        cc.move(Vec3(3, -9.81f, 3) * dt);
    };
    for (auto _ : state) ours();
    state.counters["sliding"] = (cc.collisionFlags() & kCollidedSides) != 0;
    bench::ratio(state, "vsOneBulletSweep", ours, sweepOnce(level, player, dt));
}
BENCHMARK(BM_CapsuleMoveAlongWall)->Unit(benchmark::kMicrosecond);

void BM_StepTenBodiesFiftyTriggers(benchmark::State& state) {
    Level level;
    // An open yard in the middle of the level.
    const Vec3 yard(0, 0, 0);
    for (int i = 0; i < 50; ++i) {
        GameObject& t = level.w.createObject("Trigger");
        t.transform().setPosition(yard + Vec3(level.uniform(-12, 12), 1, level.uniform(-12, 12)));
        auto& b = t.addComponent<BoxCollider>();
        b.size = {1.5f, 2, 1.5f};
        b.isTrigger = true;
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 10; ++i) {
        GameObject& o = level.w.createObject("Body");
        o.transform().setPosition(yard + Vec3(level.uniform(-10, 10), 1, level.uniform(-10, 10)));
        if (i % 2)
            o.addComponent<CapsuleCollider>();
        else
            o.addComponent<BoxCollider>();
        auto& rb = o.addComponent<Rigidbody>();
        rb.freezeRotation = true;
        bodies.push_back(&rb);
    }
    level.physics.fixedStep();
    // Each body steers like a walking monster: a fresh velocity every step, so none sleeps.
    auto steer = [&](int n, size_t i, const Vec3& p, float vy) {
        const float a = 0.01f * n + i;
        Vec3 v(3 * std::cos(a), vy, 3 * std::sin(a));
        if (glm::length(Vec3(p.x, 0, p.z) - yard) > 12) v = Vec3(-p.x, v.y, -p.z) * 0.3f;
        return v;
    };
    int n = 0;
    auto ours = [&] {
        ++n;
        for (size_t i = 0; i < bodies.size(); ++i) {
            Rigidbody* rb = bodies[i];
            rb->setVelocity(steer(n, i, rb->transform().position(), rb->velocity().y));
        }
        level.physics.fixedStep();
    };
    for (auto _ : state) ours();
    // Against Bullet's own step of the same world, its bodies steered the same way straight
    // through Bullet: what is left is our syncing, trigger and event bookkeeping. (Unsteered,
    // Bullet's bodies would soon slow down and sleep, and the baseline would be of another world.)
    PhysicsImpl& impl = level.physics.impl();
    std::vector<btRigidBody*> raw;
    for (Rigidbody* rb : bodies) raw.push_back(PhysicsImpl::primaryOf(*rb)->rigid());
    bench::ratio(state, "vsBulletStep", ours, [&] {
        ++n;
        for (size_t i = 0; i < raw.size(); ++i) {
            const btVector3 v = raw[i]->getLinearVelocity();
            raw[i]->setLinearVelocity(
                toBt(steer(n, i, toVec(raw[i]->getWorldTransform().getOrigin()), v.y())));
            raw[i]->activate();
        }
        impl.world.stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
    });
}
BENCHMARK(BM_StepTenBodiesFiftyTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace
