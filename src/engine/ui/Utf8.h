#pragma once
// Small UTF-8 helpers for the text elements: walking code points, counting them, and cutting
// at code-point boundaries. Invalid bytes read as U+FFFD one byte at a time.

#include <cstdint>
#include <string>
#include <string_view>

namespace vd {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;
    // Decodes the code point at `offset` and moves `offset` past it.
    static char32_t Next(std::string_view text, size_t& offset);
    static void Append(std::string& out, char32_t cp);
    static size_t Count(std::string_view text);
    // The byte offset of the code point before / after the one at `offset` (clamped to the text).
    static size_t Previous(std::string_view text, size_t offset);
    static size_t After(std::string_view text, size_t offset);
    // The first `count` code points of `text`.
    static std::string_view Prefix(std::string_view text, size_t count);
};

}  // namespace vd
