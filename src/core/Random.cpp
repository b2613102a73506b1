/*
 * Expands a 64-bit seed into four words of state, and draws integers, floats and chances by
 * stepping it through NextU32. A seed therefore replays only if the same draws are made in the
 * same order. SeedAll restarts both shared sources, which otherwise start from the clock on first
 * use.
 */
#include "core/Random.h"

#include <chrono>

namespace vd {
namespace {

// Advances x in place, so successive calls give different words.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// 2^24 - 1: floats in [0, 1] are drawn on a grid of 24 bits so both ends are reachable.
constexpr std::uint32_t kUnitSteps = (1u << 24) - 1u;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix(x);
    const std::uint64_t b = SplitMix(x);
    s_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
          static_cast<std::uint32_t>(b >> 32)};
    // An all-zero state would stay zero at each step and yield only zeros.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first because b - a can exceed int: from -2147483648 to 2147483647 it is 4294967295.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection sampling keeps the draw unbiased.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    // For a span of 10 the limit is 4294967290; the six draws above that are retried, as they
    // would favour remainders 0 to 5.
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

// Keeps the top 24 bits, which a float holds exactly: 0 gives 0 and 16777215 gives 1.
float Random::Value() { return static_cast<float>(NextU32() >> 8 & kUnitSteps) / static_cast<float>(kUnitSteps); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

bool Random::Chance(float p) { return Value() < p; }

Random& Random::Engine() {
    static Random instance(ClockSeed());
    return instance;
}

Random& Random::Shuffler() {
    static Random instance(ClockSeed() ^ 0x5DEECE66Dull);
    return instance;
}

void Random::SeedAll(std::uint64_t seed) {
    Engine().Seed(seed);
    Shuffler().Seed(seed ^ 0x5DEECE66Dull);
}

std::uint64_t Random::ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace vd
