#pragma once
// Ratios against a baseline measured in the same run: on a shared, busy machine the times of
// two things measured side by side move together, so their ratio holds where times do not.
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// Seconds per call of f, over as many calls as fill about 30 ms (at least three).
template <class F>
double perCall(F&& f) {
    using Clock = std::chrono::steady_clock;
    long calls = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    while (calls < 3 || elapsed < 0.03) {
        f();
        ++calls;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return elapsed / static_cast<double>(calls);
}

// Sets the counter `name` to the time of `ours` over the time of `baseline`, both measured
// now, in turn, three times (the median of the three ratios).
template <class A, class B>
void ratio(benchmark::State& state, const char* name, A&& ours, B&& baseline) {
    double r[3];
    for (double& x : r) x = perCall(ours) / perCall(baseline);
    const double lo = std::min({r[0], r[1], r[2]}), hi = std::max({r[0], r[1], r[2]});
    state.counters[name] = r[0] + r[1] + r[2] - lo - hi;
}

}  // namespace bench
