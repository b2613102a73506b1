/*
 * Walks UTF-8 by code point, with Next as the one decoder that counting, stepping forward and
 * cutting build on. Each call to Next moves at least one byte, so those loops end even on broken
 * input. Previous works backwards from the continuation bits alone.
 */
#include "engine/ui/Utf8.h"

namespace vd {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// The offset must be below text.size(), since the lead byte is read unchecked.
char32_t Utf8::Next(std::string_view text, size_t& offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++offset;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++offset;
        return kReplacement;
    }
    // A three-byte lead at offset 4 needs a size of at least 7; with 6, 4 + 2 >= 6 and the lead
    // alone is consumed.
    if (offset + static_cast<size_t>(extra) >= text.size()) {  // cut short at the end
        ++offset;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(text[offset + i]);
        if (!IsContinuation(c)) {
            // Only the lead is skipped, so the byte that broke the sequence is decoded on its own
            // next time.
            ++offset;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    offset += static_cast<size_t>(extra) + 1;
    return cp;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t Utf8::Count(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        Next(text, i);
        ++n;
    }
    return n;
}

size_t Utf8::Previous(std::string_view text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    if (offset == 0) return 0;
    // Steps back over continuation bytes to a lead, at most four bytes in all, so a long run of
    // stray ones cannot drag it further.
    size_t i = offset - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i])) && offset - i < 4) --i;
    return i;
}

size_t Utf8::After(std::string_view text, size_t offset) {
    if (offset >= text.size()) return text.size();
    Next(text, offset);
    return offset;
}

std::string_view Utf8::Prefix(std::string_view text, size_t count) {
    size_t i = 0;
    // A count beyond the text's length simply yields the whole text.
    for (size_t n = 0; n < count && i < text.size(); ++n) Next(text, i);
    return text.substr(0, i);
}

}  // namespace vd
