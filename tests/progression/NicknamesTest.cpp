/*
 * Checks the nickname generator: names of two or three syllables, batches without duplicates, the
 * fallback when a name is taken, and the numbered default names. The draws come from the shared
 * random engine, which the fixture seeds before each test. Seeding it again with the same value
 * repeats the draws, and the tests of taken names use this to learn the first name in advance.
 * SyllableCount and IsSyllable judge the results against the generator's own syllable list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include "core/Random.h"
#include "progression/Nicknames.h"

namespace vd {
namespace {

bool IsSyllable(std::string_view piece) {
    return std::find(Nicknames::Syllables.begin(), Nicknames::Syllables.end(), piece) != Nicknames::Syllables.end();
}

// The number of syllables `text` splits into, trying every split; 0 when it does not split.
int SyllableCount(std::string_view text, int depth = 0) {
    if (text.empty()) return depth;
    for (std::string_view s : Nicknames::Syllables) {
        // When text is shorter than the syllable, substr returns what is left and the comparison
        // fails, so the longer substr below never starts past the end.
        if (text.substr(0, s.size()) == s) {
            // A split that fails, or ends with too few or too many syllables, does not stop the
            // search: the loop goes on to the next syllable that fits. This matters when one
            // syllable is the beginning of another.
            if (int n = SyllableCount(text.substr(s.size()), depth + 1); n >= Nicknames::kMinSyllables &&
                                                                         n <= Nicknames::kMaxSyllables) {
                return n;
            }
        }
    }
    return 0;
}

std::string Lowered(std::string s) {
    // The cast is needed because tolower is undefined for negative char values. Only the first
    // letter changes, as that is the only one the generator capitalises.
    s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
}

class NicknamesTest : public ::testing::Test {
protected:
    // A fixed seed makes the draws, and so the results, the same on each run.
    void SetUp() override { Random::Engine().Seed(7); }
};

TEST_F(NicknamesTest, NamesAreTwoOrThreeSyllablesCapitalised) {
    std::set<int> counts;
    std::set<std::string> firstSyllables;
    for (int i = 0; i < 500; ++i) {
        const std::string name = Nicknames::Generate();
        // Must stop the test on failure, because the next line reads name[0].
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        const int n = SyllableCount(Lowered(name));
        EXPECT_NE(n, 0) << name << " is not made of 2 or 3 syllables";
        counts.insert(n);
        for (std::string_view s : Nicknames::Syllables) {
            // A name may add more than one syllable to the set when one is a prefix of another.
            if (Lowered(name).starts_with(s)) firstSyllables.insert(std::string(s));
        }
    }
    EXPECT_EQ(counts, (std::set<int>{2, 3}));
    EXPECT_EQ(firstSyllables.size(), Nicknames::Syllables.size()) << "every syllable can open a name";
}

TEST_F(NicknamesTest, BatchesHoldDistinctNames) {
    struct Case {
        int count;
        size_t want;
    };
    // Zero and negative counts both give an empty batch; the larger ones must be filled
    // completely.
    for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{1, 1}, Case{16, 16}, Case{200, 200}}) {
        const auto names = Nicknames::Generate(c.count);
        EXPECT_EQ(names.size(), c.want) << c.count;
        // A set drops duplicates, so equal sizes mean that all names in the batch differ.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << c.count;
    }
}

TEST_F(NicknamesTest, ABatchTooLargeStopsAtEveryPossibleName) {
    // Ten more names are asked for than exist, so a generator that kept redrawing until the batch
    // was full would never return.
    const auto names = Nicknames::Generate(Nicknames::kDistinctNames + 10);
    EXPECT_EQ(names.size(), static_cast<size_t>(Nicknames::kDistinctNames));
}

TEST_F(NicknamesTest, ANameOutsideAnEmptyListIsTheFirstDraw) {
    Random::Engine().Seed(42);
    const std::string first = Nicknames::Generate();
    // Seeding again rewinds the engine, so the call below makes the same first draw and, with
    // nothing taken, has to return it.
    Random::Engine().Seed(42);
    EXPECT_EQ(Nicknames::Generate(std::vector<std::string>{}), first);
}

TEST_F(NicknamesTest, ATakenNameFallsBackToALowerCaseSyllable) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Random::Engine().Seed(seed);
        const std::string first = Nicknames::Generate();
        // Taken: the first name and a few syllables, so the fallback must redraw past them.
        const std::vector<std::string> nicks = {first, "mon", "kor", "li", "zag"};
        // Without this second seeding the generator would draw some other name, and the taken
        // branch would hardly ever be reached.
        Random::Engine().Seed(seed);
        const std::string got = Nicknames::Generate(nicks);
        // The fallback is a bare syllable in lower case, unlike the capitalised names of the
        // normal path.
        EXPECT_TRUE(IsSyllable(got)) << got;
        EXPECT_EQ(std::find(nicks.begin(), nicks.end(), got), nicks.end()) << got;
    }
}

TEST_F(NicknamesTest, EverySyllableTakenStillEnds) {
    Random::Engine().Seed(3);
    const std::string first = Nicknames::Generate();
    // With each syllable and the first draw taken, neither the normal path nor the single-syllable
    // fallback has a free answer. The call must still return, with an untaken name of two or three
    // syllables.
    std::vector<std::string> nicks(Nicknames::Syllables.begin(), Nicknames::Syllables.end());
    nicks.push_back(first);
    Random::Engine().Seed(3);
    const std::string got = Nicknames::Generate(nicks);
    EXPECT_EQ(std::find(nicks.begin(), nicks.end(), got), nicks.end()) << got;
    EXPECT_NE(SyllableCount(Lowered(got)), 0) << got;
}

TEST_F(NicknamesTest, DefaultPlayerNameRunsFrom100To9998) {
    // Both extremes start at the opposite end of the range, so the first draw replaces them.
    int lowest = Nicknames::kDefaultNumberEnd;
    int highest = 0;
    for (int i = 0; i < 50000; ++i) {
        const std::string name = Nicknames::DefaultPlayerName();
        ASSERT_TRUE(name.starts_with("Player#")) << name;
        // "Player#" is 7 characters long, so "Player#100" leaves "100".
        const int n = std::stoi(name.substr(7));
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_GE(lowest, 100);
    EXPECT_LE(highest, 9998);
    // The limits above must hold for every draw, while these two only ask that the draws come near
    // both ends. Hitting exactly 100 or 9998 is left to chance.
    EXPECT_LT(lowest, 200);
    EXPECT_GT(highest, 9900);
}

}  // namespace
}  // namespace vd
