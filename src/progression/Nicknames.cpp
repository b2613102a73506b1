/*
 * Builds names by joining random syllables and redraws whenever a result is already taken. The
 * batch and exclusion variants both rest on the plain generator, and their loops end only while a
 * free name remains.
 */
#include "progression/Nicknames.h"

#include <algorithm>
#include <cctype>

#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"

namespace vd {
namespace {

constexpr std::string_view kNicknamesLog = "nicknames";

bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string RandomSyllable() {
    const int index = Random::Engine().Range(0, static_cast<int>(Nicknames::Syllables.size()));
    return std::string(Nicknames::Syllables[static_cast<size_t>(index)]);
}

}  // namespace

std::string Nicknames::Generate() {
    // The upper end of the range is excluded, hence the + 1: Range(2, 4) gives 2 or 3.
    const int count = Random::Engine().Range(kMinSyllables, kMaxSyllables + 1);
    std::string name;
    for (int i = 0; i < count; ++i) name += RandomSyllable();
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::vector<std::string> Nicknames::Generate(int count) {
    std::vector<std::string> names;
    if (count <= 0) return names;
    // Past 225 + 3375 = 3600 names the loop below would never end. That count holds because no
    // syllable is the beginning of another, so different draws never spell the same name; a new
    // syllable must keep this.
    if (count > kDistinctNames) {
        Log::Warn(kNicknamesLog, Format("asked for {0} different names, only {1} exist; making {1}", count, kDistinctNames));
        count = kDistinctNames;
    }
    names.reserve(static_cast<size_t>(count));
    while (static_cast<int>(names.size()) < count) {
        std::string name = Generate();
        if (!Holds(names, name)) names.push_back(std::move(name));
    }
    return names;
}

// The result is not added to the list, so a caller naming several bots must add it before the next
// call.
std::string Nicknames::Generate(const std::vector<std::string>& nicks) {
    std::string candidate = Generate();
    while (Holds(nicks, candidate)) {
        const bool syllableFree = std::any_of(Syllables.begin(), Syllables.end(),
                                              [&](std::string_view s) { return !Holds(nicks, std::string(s)); });
        // With every single syllable taken a syllable draw could never end; draw whole names.
        candidate = syllableFree ? RandomSyllable() : Generate();
    }
    return candidate;
}

// The number is checked against nothing, so two calls can return the same name.
std::string Nicknames::DefaultPlayerName() {
    return Format(kDefaultNameFormat, Random::Engine().Range(kDefaultNumberMin, kDefaultNumberEnd));
}

}  // namespace vd
