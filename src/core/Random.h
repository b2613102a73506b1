#pragma once
// The game's pseudo-random sources. One engine source (Random::Engine) serves every random
// draw of the game's rules; one shuffle generator (Random::Shuffler) serves list shuffles. Both
// are seeded once per process: from the clock by default, from `--seed` or a setting on request.
// The generator is our own (xoshiro128**), so a seed replays identically on every platform.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vd {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t SeedValue() const { return seed_; }

    std::uint32_t NextU32();
    // Uniform integer in [a, b); a when b <= a.
    int Range(int a, int b);
    // Uniform float in [a, b], both ends included.
    float Range(float a, float b);
    // Uniform float in [0, 1], both ends included.
    float Value();
    // A chance test: draws r from [0, 1] and succeeds when r < p.
    bool Chance(float p);

    // Fisher-Yates from the end: while n > 1, draw k in [0, n-1], reduce n, swap k and n.
    template <typename T>
    void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = Range(0, n);
            --n;
            std::swap(list[k], list[n]);
        }
    }

    // A uniformly chosen element, or none for an empty list.
    template <typename T>
    std::optional<T> Element(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
    }
    // Index of a uniformly chosen element, or none for an empty list.
    std::optional<size_t> Index(size_t count) {
        if (count == 0) return std::nullopt;
        return static_cast<size_t>(Range(0, static_cast<int>(count)));
    }

    // The process-wide sources.
    static Random& Engine();
    static Random& Shuffler();
    // Seeds both process-wide sources from one seed (the shuffler gets a derived seed).
    static void SeedAll(std::uint64_t seed);
    // A seed taken from the clock.
    static std::uint64_t ClockSeed();

private:
    std::uint64_t seed_ = 0;
    std::array<std::uint32_t, 4> s_{};
};

}  // namespace vd
