#pragma once
// Invented bot nicknames made of two or three random syllables ("Monlikor", "Zagli"), and the
// numbered default name of the player ("Player#4711"). Every draw uses the engine's shared
// random source, so a seeded match names its bots the same way every time.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class Nicknames {
public:
    // The syllable table, lower case, in draw order (a draw in [0, 15) picks one).
    static constexpr std::array<std::string_view, 15> Syllables = {
        "mon", "fay", "shi", "zag", "blarg", "rash", "izen", "malo", "zak", "abo", "wonk", "son", "li", "ssen", "kor",
    };
    static constexpr int kMinSyllables = 2;       // syllables in a name, at least
    static constexpr int kMaxSyllables = 3;       // syllables in a name, at most
    // Every different name Generate() can make (15^2 + 15^3); a batch never asks for more.
    static constexpr int kDistinctNames = 15 * 15 + 15 * 15 * 15;

    static constexpr int kDefaultNumberMin = 100;    // the player's default name number, inclusive
    static constexpr int kDefaultNumberEnd = 9999;   // exclusive: numbers run 100..9998
    static constexpr std::string_view kDefaultNameFormat = "Player#{0}";

    // One name of 2 or 3 syllables with its first letter upper case.
    static std::string Generate();
    // `count` names, pairwise different (case-sensitive), in the order they were made. A count
    // below 0 gives none; a count above kDistinctNames is cut to it (with a warning).
    static std::vector<std::string> Generate(int count);
    // One name not held by `nicks`: a generated name, or, while that is taken, a single
    // lower-case syllable drawn at random.
    static std::string Generate(const std::vector<std::string>& nicks);

    // The player's numbered default name, "Player#100" .. "Player#9998".
    static std::string DefaultPlayerName();
};

}  // namespace vd
