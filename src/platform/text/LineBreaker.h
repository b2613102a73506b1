#pragma once
// Where a line may break in a UTF-8 text, by the Unicode line-breaking rules (ICU), which
// also break Thai between words (a dictionary: Thai writes no spaces) and CJK text between
// characters (keeping closing punctuation off a line's start), and where a word too long for
// its line may be cut (between user-perceived characters).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class LineBreaker {
public:
    LineBreaker();
    ~LineBreaker();
    LineBreaker(const LineBreaker&) = delete;
    LineBreaker& operator=(const LineBreaker&) = delete;

    // Byte offsets in `text` where a new line may start, ascending, each > 0 and <= size;
    // `language` is the game's code ("TH", "JA"...) or empty.
    std::vector<std::uint32_t> BreakOpportunities(std::string_view text, std::string_view language);
    // Byte offsets of the character (grapheme cluster) boundaries, ascending, each > 0.
    std::vector<std::uint32_t> CharacterBoundaries(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vd
