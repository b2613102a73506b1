/*
 * Lays text out in two passes: Shape first decodes the bytes into characters with advances, then
 * walks them once, cutting a line at each newline or overflow. Each cut appends its glyphs and
 * line to the result in text order, and the next baseline follows from the number of lines already
 * there. Text offsets are bytes, not characters.
 */
#include "engine/ui/ApproximateTextShaper.h"

#include <algorithm>

namespace vd {
namespace {

// Decodes one UTF-8 character at `i` (advancing it); malformed bytes read as U+FFFD.
char32_t Decode(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A bad lead byte or a sequence cut off by the end of the text uses up one byte, so the
    // caller's loop still advances.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return U'\uFFFD';
    }
    // The mask keeps the lead byte's payload bits: E2 82 AC has extra 2 and mask 0x0F, giving 2,
    // then 0x82, then 0x20AC.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// U+FFFD falls in this range too, so malformed bytes take the wide advance.
bool IsWide(char32_t cp) { return cp >= 0x1100; }

}  // namespace

std::shared_ptr<const ShapedText> ApproximateTextShaper::Shape(const TextShapeRequest& request) {
    ++stats_.requests;
    ++stats_.shaped;
    auto out = std::make_shared<ShapedText>();
    const float em = request.pixelSize;
    out->pixelSize = em;
    out->lineHeight = kLineHeight * em;
    out->ascent = kAscent * em;

    struct Char {
        char32_t cp;
        std::uint32_t offset;
        float advance;
    };
    std::vector<Char> chars;
    for (std::size_t i = 0; i < request.text.size();) {
        const auto offset = static_cast<std::uint32_t>(i);
        const char32_t cp = Decode(request.text, i);
        chars.push_back({cp, offset, (IsWide(cp) ? kWideAdvance : kNarrowAdvance) * em});
    }
    const auto textSize = static_cast<std::uint32_t>(request.text.size());

    auto emitLine = [&](std::size_t from, std::size_t to, std::uint32_t end) {
        ShapedLine line;
        line.firstGlyph = static_cast<std::uint32_t>(out->glyphs.size());
        // An empty text or one ending in a newline leaves no character at from, so the line begins
        // at the end of the text.
        line.textBegin = from < chars.size() ? chars[from].offset : textSize;
        line.textEnd = end;
        line.baseline = out->ascent + static_cast<float>(out->lines.size()) * out->lineHeight;
        float x = 0.0f, inked = 0.0f;
        for (std::size_t k = from; k < to; ++k) {
            out->glyphs.push_back({static_cast<std::uint32_t>(chars[k].cp), 0, chars[k].offset, {x, line.baseline},
                                   chars[k].advance});
            x += chars[k].advance;
            // Trailing spaces keep their glyphs and move x, but do not count towards the line's
            // width.
            if (chars[k].cp != U' ') inked = x;
        }
        line.glyphCount = static_cast<std::uint32_t>(out->glyphs.size()) - line.firstGlyph;
        line.width = inked;
        out->lines.push_back(line);
    };

    // A new line may start after a space or before a wide character; a word longer than the
    // line breaks where it overflows.
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0;  // index of the character a new line could start with
    float x = 0.0f;
    auto endOf = [&](std::size_t next) {
        // A space before the break stays outside the line's text range; without one, the range
        // ends where the next line begins.
        return chars[next - 1].cp == U' ' ? chars[next - 1].offset : chars[next].offset;
    };
    for (std::size_t k = 0; k < chars.size(); ++k) {
        if (chars[k].cp == U'\n') {
            emitLine(lineStart, k, chars[k].offset);
            lineStart = lastBreak = k + 1;
            x = 0.0f;
            continue;
        }
        if (IsWide(chars[k].cp)) lastBreak = k;
        // Spaces may hang past the edge, and k > lineStart leaves at least one character on a
        // line, however narrow the wrap width.
        if (request.wrapWidth > 0.0f && chars[k].cp != U' ' && k > lineStart &&
            x + chars[k].advance > request.wrapWidth) {
            // With "ab cde", a wrap width of 2 em and half-em advances, d would reach 2.5 em, so
            // the line breaks at index 3 and c is carried over with x at 0.5 em.
            const std::size_t next = lastBreak > lineStart ? lastBreak : k;
            emitLine(lineStart, next, endOf(next));
            lineStart = lastBreak = next;
            x = 0.0f;
            for (std::size_t j = lineStart; j < k; ++j) x += chars[j].advance;
        }
        x += chars[k].advance;
        if (chars[k].cp == U' ') lastBreak = k + 1;
    }
    // Runs even when no characters remain, so empty text still has one line and its height.
    emitLine(lineStart, chars.size(), textSize);

    for (const ShapedLine& line : out->lines) out->size.x = std::max(out->size.x, line.width);
    out->size.y = static_cast<float>(out->lines.size()) * out->lineHeight;
    return out;
}

std::string ApproximateTextShaper::FaceName(std::uint16_t) const { return "built-in"; }

}  // namespace vd
