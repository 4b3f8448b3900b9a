// PCG32: small, fast, and identical on every platform, unlike std:: distributions.
#pragma once

#include <cstdint>
#include <string_view>

namespace assetgen {

class Rng {
  public:
    explicit Rng(std::uint64_t seed, std::uint64_t stream = 0x5851f42d4c957f2dULL)
        : inc_((stream << 1u) | 1u) {
        next();
        state_ += seed;
        next();
    }

    std::uint32_t next() {
        std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
        auto rot = std::uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // [0,1) with 53 random bits.
    double uniform() {
        std::uint64_t hi = next() >> 5, lo = next() >> 6;
        return double((hi << 26) | lo) * (1.0 / 9007199254740992.0);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return 2.0 * uniform() - 1.0; }
    // Integer in [0, n).
    int below(int n) { return n <= 0 ? 0 : int((std::uint64_t(next()) * std::uint64_t(n)) >> 32); }
    bool chance(double p) { return uniform() < p; }
    // Approximately normal (Irwin-Hall of four), mean 0, sd 1.
    double gauss() {
        return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508075688772;
    }
    Rng fork(std::uint64_t salt) {
        return Rng(std::uint64_t(next()) << 32 ^ next() ^ salt, salt + 1);
    }

  private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_;
};

// FNV-1a, so every asset gets its own seed from its name.
inline std::uint64_t seedOf(std::string_view name) {
    std::uint64_t h = 14695981039346656037ULL;
    for (char c : name) {
        h ^= std::uint8_t(c);
        h *= 1099511628211ULL;
    }
    return h;
}

inline std::uint32_t hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace assetgen
