#include "engine/ui/TextShaper.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace vd {
namespace {

std::shared_ptr<TextShaper>& Installed() {
    static std::shared_ptr<TextShaper> shaper;
    return shaper;
}

struct CodePoint {
    char32_t c;
    std::uint32_t byte;
};

}  // namespace

TextShaper& TextShaper::Current() {
    static FixedAdvanceShaper fallback;
    if (auto& s = Installed()) return *s;
    return fallback;
}

void TextShaper::Install(std::shared_ptr<TextShaper> shaper) { Installed() = std::move(shaper); }

ShapedText FixedAdvanceShaper::Shape(const TextShapeRequest& request) {
    ShapedText out;
    const float em = std::max(request.pixelSize, 0.0f);
    const float advance = em * kAdvanceEm;
    out.lineHeight = em * kLineHeightEm;
    out.ascent = em * kAscentEm;

    std::vector<CodePoint> cps;
    for (size_t i = 0; i < request.text.size();) {
        const auto byte = static_cast<std::uint32_t>(i);
        cps.push_back({Utf8::Next(request.text, i), byte});
    }
    const auto textEnd = static_cast<std::uint32_t>(request.text.size());
    const size_t n = cps.size();
    size_t start = 0;
    do {
        // Find where this line ends (end) and where the next one starts (next).
        size_t end = start;
        size_t next = start;
        size_t lastSpace = n;  // none
        float x = 0.0f;
        while (true) {
            if (end == n) {
                next = n;
                break;
            }
            const char32_t c = cps[end].c;
            if (c == U'\n') {
                next = end + 1;
                break;
            }
            if (request.wrapWidth > 0.0f && c != U' ' && end > start && x + advance > request.wrapWidth) {
                if (lastSpace != n) end = lastSpace + 1;
                next = end;
                break;
            }
            if (c == U' ') lastSpace = end;
            x += advance;
            ++end;
        }
        ShapedLine line;
        line.firstGlyph = static_cast<std::uint32_t>(out.glyphs.size());
        line.firstByte = start < n ? cps[start].byte : textEnd;
        line.endByte = end < n ? cps[end].byte : textEnd;
        const float baseline = out.ascent + out.lineHeight * static_cast<float>(out.lines.size());
        float pen = 0.0f;
        float width = 0.0f;
        for (size_t k = start; k < end; ++k) {
            out.glyphs.push_back({static_cast<std::uint32_t>(cps[k].c), {pen, baseline}, cps[k].byte, advance});
            pen += advance;
            if (cps[k].c != U' ') width = pen;
        }
        line.glyphCount = static_cast<std::uint32_t>(out.glyphs.size()) - line.firstGlyph;
        line.width = width;
        out.lines.push_back(line);
        out.size.x = std::max(out.size.x, width);
        const bool endedByBreak = next < n || (next == n && end < n);  // a final '\n' opens a line
        start = next;
        if (start >= n && !endedByBreak) break;
        if (start >= n) {
            // The text ends with a line break: one more, empty line.
            ShapedLine empty;
            empty.firstGlyph = static_cast<std::uint32_t>(out.glyphs.size());
            empty.firstByte = empty.endByte = textEnd;
            out.lines.push_back(empty);
            break;
        }
    } while (true);
    out.size.y = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

}  // namespace vd
