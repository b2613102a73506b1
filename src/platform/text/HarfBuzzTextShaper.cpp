/*
 * Turns a text request into positioned glyphs grouped in lines, and keeps recent results. Shape
 * answers from a least recently used cache or calls ShapeNow, which gets the font chain and
 * handles the text paragraph by paragraph. Itemize cuts a stretch into runs of one face and
 * script, HarfBuzz shapes each run, and the line breaker supplies the places where a paragraph may
 * wrap. A wrapped paragraph is shaped once whole to measure it, then again line by line for the
 * final glyphs. Text positions are byte offsets into the whole UTF-8 text throughout.
 */
#include "platform/text/HarfBuzzTextShaper.h"

#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "platform/text/FontLibrary.h"
#include "platform/text/LineBreaker.h"

namespace vd {
namespace {

using FaceId = FontLibrary::FaceId;

// The game's language codes as BCP 47 tags (they choose regional forms and language rules).
const char* LanguageTag(std::string_view code) {
    if (code == "TH") return "th";
    if (code == "JA") return "ja";
    if (code == "KO") return "ko";
    if (code == "CH-s") return "zh-Hans";
    if (code == "RU") return "ru";
    // A code not listed above, an empty one included, is shaped as English.
    return "en";
}

// Characters that need no glyph of their own: controls, format characters, variation selectors.
bool NeedsNoGlyph(UChar32 cp) {
    return cp < 0x20 || u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_iscntrl(cp);
}

bool IsBlank(UChar32 cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }

// A stretch of text drawn from one face in one script.
struct Run {
    // Byte offsets, end exclusive; the runs of one Itemize call follow each other without gaps.
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    FaceId face = 0;
    UScriptCode script = USCRIPT_COMMON;
};

struct Coverage {
    // missing counts characters that neither their chosen face nor the first face of the chain
    // has; fallback counts those drawn from a later face because the first lacks them.
    int missing = 0;
    int fallback = 0;
};

// Splits [begin, end) of `text` into runs by face (the first face of the chain that has the
// character; marks and other inherited characters stay with their base) and by script.
std::vector<Run> Itemize(const std::string& text, std::uint32_t begin, std::uint32_t end, const FontLibrary& fonts,
                         const std::vector<FaceId>& chain, Coverage* coverage) {
    std::vector<Run> runs;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    auto i = static_cast<int32_t>(begin);
    const auto n = static_cast<int32_t>(end);
    while (i < n) {
        const auto at = static_cast<std::uint32_t>(i);
        UChar32 cp = 0;
        U8_NEXT(s, i, n, cp);
        if (cp < 0) cp = 0xFFFD;
        UErrorCode status = U_ZERO_ERROR;
        UScriptCode script = uscript_getScript(cp, &status);
        const bool inherits = script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
        Run* current = runs.empty() ? nullptr : &runs.back();
        // The chain must not be empty. A character that no face has stays on the first one, which
        // draws its missing-glyph box.
        FaceId face = chain.front();
        bool found = false;
        // Spaces, digits and punctuation stay on the current face when it has them, so a space
        // between two Thai words does not split the run.
        if (current && inherits && fonts.HasGlyph(current->face, cp)) {
            face = current->face;
            found = true;
        } else if (current && script == USCRIPT_INHERITED) {
            face = current->face;  // a mark stays on its base's face, drawn or not
        } else {
            for (FaceId f : chain) {
                if (fonts.HasGlyph(f, cp)) {
                    face = f;
                    found = true;
                    break;
                }
            }
        }
        // Only the measuring call passes coverage. The calls made while shaping lines pass null,
        // so no character is counted twice.
        if (!NeedsNoGlyph(cp) && coverage) {
            const bool inPrimary = fonts.HasGlyph(chain.front(), cp);
            if (!found && !inPrimary) ++coverage->missing;
            else if (!inPrimary) ++coverage->fallback;
        }
        if (inherits && current) script = current->script;
        // A run that starts with neutral characters takes the first real script that follows on
        // the same face. In "1 a" the digit opens a common run, the space joins it, and the letter
        // turns the whole run Latin.
        if (current && current->face == face && (current->script == script || current->script == USCRIPT_COMMON)) {
            if (current->script == USCRIPT_COMMON) current->script = script;
            current->end = static_cast<std::uint32_t>(i);
        } else {
            runs.push_back({at, static_cast<std::uint32_t>(i), face, script});
        }
    }
    return runs;
}

}  // namespace

std::size_t HarfBuzzTextShaper::RequestHash::operator()(const TextShapeRequest& r) const {
    std::size_t h = std::hash<std::string>{}(r.text);
    // Each step depends on the hash so far, so equal values in two fields, such as pixelSize and
    // wrapWidth, do not cancel out.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(r.font));
    mix(std::hash<float>{}(r.pixelSize));
    mix(std::hash<float>{}(r.wrapWidth));
    mix(std::hash<std::string>{}(r.language));
    return h;
}

HarfBuzzTextShaper::HarfBuzzTextShaper(std::shared_ptr<FontLibrary> fonts)
    : fonts_(std::move(fonts)), breaker_(std::make_unique<LineBreaker>()), buffer_(hb_buffer_create()) {}

HarfBuzzTextShaper::~HarfBuzzTextShaper() { hb_buffer_destroy(buffer_); }

std::string HarfBuzzTextShaper::FaceName(std::uint16_t face) const { return fonts_->FaceName(face); }

TextShaper::Stats HarfBuzzTextShaper::GetStats() const {
    Stats s = stats_;
    s.cached = cache_.size();
    return s;
}

std::shared_ptr<const ShapedText> HarfBuzzTextShaper::Shape(const TextShapeRequest& request) {
    ++stats_.requests;
    if (auto it = cache_.find(request); it != cache_.end()) {
        // splice moves the entry to the front without invalidating iterators, so those stored in
        // cache_ stay good.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->second;
    }
    ++stats_.shaped;
    std::shared_ptr<const ShapedText> shaped = ShapeNow(request);
    lru_.emplace_front(request, shaped);
    cache_.emplace(request, lru_.begin());
    if (cache_.size() > kCacheCapacity) {
        // The map entry goes first, because its key is read from the list node that pop_back
        // destroys. Callers still holding the evicted result keep it alive through their
        // shared_ptr.
        cache_.erase(lru_.back().first);
        lru_.pop_back();
    }
    return shaped;
}

std::shared_ptr<ShapedText> HarfBuzzTextShaper::ShapeNow(const TextShapeRequest& request) {
    auto out = std::make_shared<ShapedText>();
    const std::string& text = request.text;
    const float size = std::max(request.pixelSize, 0.0f);
    out->pixelSize = size;
    const std::vector<FaceId>& chain = fonts_->Chain(request.font);
    const auto textSize = static_cast<std::uint32_t>(text.size());
    if (chain.empty()) {
        // Not even the default font: every line is empty and every character missing.
        out->lines.push_back({});
        Coverage none;
        const auto* s = reinterpret_cast<const uint8_t*>(text.data());
        for (int32_t i = 0, n = static_cast<int32_t>(textSize); i < n;) {
            UChar32 cp = 0;
            U8_NEXT(s, i, n, cp);
            if (!NeedsNoGlyph(cp)) ++none.missing;
        }
        out->missingCharacters = none.missing;
        return out;
    }
    const FontLibrary::Face& primary = *fonts_->Get(chain.front());
    // Pixels per font unit: 32 pixels at 2048 units per em gives 1/64.
    const float primaryScale = size / primary.unitsPerEm;
    out->ascent = primary.ascender * primaryScale;
    // The descender is negative, so subtracting it adds its depth. Only the first face sets line
    // metrics, so the spacing stays even when a fallback face draws some characters.
    out->lineHeight = (primary.ascender - primary.descender + primary.lineGap) * primaryScale;
    hb_language_t language = hb_language_from_string(LanguageTag(request.language), -1);

    // Shapes [begin, end) as one line at `baseline`; appends its glyphs and returns its width.
    auto shapeLine = [&](std::uint32_t begin, std::uint32_t end, float baseline, std::vector<ShapedGlyph>& glyphs) {
        float pen = 0.0f;
        for (const Run& run : Itemize(text, begin, end, *fonts_, chain, nullptr)) {
            const FontLibrary::Face& face = *fonts_->Get(run.face);
            const float scale = size / face.unitsPerEm;
            hb_buffer_clear_contents(buffer_);
            // The whole text is passed with the run as a window into it. HarfBuzz can then see the
            // neighbouring characters as context, and clusters come back as offsets into the full
            // text, which the width table below relies on.
            hb_buffer_add_utf8(buffer_, text.data(), static_cast<int>(textSize), run.begin,
                               static_cast<int>(run.end - run.begin));
            hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
            // The ICU short name is the four-letter ISO 15924 code, such as "Latn", which HarfBuzz
            // reads directly.
            hb_buffer_set_script(buffer_, hb_script_from_string(uscript_getShortName(run.script), -1));
            hb_buffer_set_language(buffer_, language);
            // Marks are not merged into their base's cluster up front, while clusters still stay
            // in text order.
            hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
            hb_shape(face.font, buffer_, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
            for (unsigned g = 0; g < count; ++g) {
                ShapedGlyph glyph;
                // After shaping, the codepoint field holds a glyph index of the run's face, not a
                // character.
                glyph.glyph = info[g].codepoint;
                glyph.face = run.face;
                glyph.cluster = info[g].cluster;
                // HarfBuzz offsets point up and the layout's y runs down, hence the minus on y.
                // The pen carries on across runs, and each run has its own scale because faces
                // differ in units per em.
                glyph.position = {pen + static_cast<float>(pos[g].x_offset) * scale,
                                  baseline - static_cast<float>(pos[g].y_offset) * scale};
                glyph.advance = static_cast<float>(pos[g].x_advance) * scale;
                pen += glyph.advance;
                glyphs.push_back(glyph);
            }
        }
        return pen;
    };

    // The width of a line of [begin, end) with its trailing blanks left out, from the advances
    // of the paragraph shaped as one line (each glyph counted at its cluster's first byte).
    auto trimmedEnd = [&](std::uint32_t begin, std::uint32_t end) {
        while (end > begin) {
            std::int32_t i = static_cast<std::int32_t>(end);
            UChar32 cp = 0;
            // Steps back one whole character and never before begin. A range of blanks alone ends
            // at begin and has width 0.
            U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), static_cast<std::int32_t>(begin), i, cp);
            if (!IsBlank(cp) && cp != '\n') break;
            end = static_cast<std::uint32_t>(i);
        }
        return end;
    };

    Coverage coverage;
    auto addLine = [&](std::uint32_t begin, std::uint32_t end) {
        ShapedLine line;
        line.textBegin = begin;
        line.textEnd = trimmedEnd(begin, end);
        // The count of lines already added is this line's index, so this must run before the push:
        // the third line sits at ascent + 2 * lineHeight.
        line.baseline = out->ascent + static_cast<float>(out->lines.size()) * out->lineHeight;
        line.firstGlyph = static_cast<std::uint32_t>(out->glyphs.size());
        // Only the trimmed range is shaped, so trailing blanks yield no glyphs and do not widen
        // the line. The glyph count is taken from how far the shared array grew.
        line.width = shapeLine(line.textBegin, line.textEnd, line.baseline, out->glyphs);
        line.glyphCount = static_cast<std::uint32_t>(out->glyphs.size()) - line.firstGlyph;
        out->lines.push_back(line);
    };

    std::uint32_t paragraph = 0;
    while (true) {
        const auto newline = text.find('\n', paragraph);
        const auto paragraphEnd = newline == std::string::npos ? textSize : static_cast<std::uint32_t>(newline);
        // Called only for its counts; the runs are discarded.
        Itemize(text, paragraph, paragraphEnd, *fonts_, chain, &coverage);
        // An empty paragraph still adds a line, so "a\n" gives two lines and an empty text gives
        // one.
        if (request.wrapWidth <= 0.0f || paragraphEnd == paragraph) {
            addLine(paragraph, paragraphEnd);
        } else {
            // Advances of the paragraph on one line, summed per byte for quick range widths.
            std::vector<ShapedGlyph> flat;
            shapeLine(paragraph, paragraphEnd, 0.0f, flat);
            std::vector<float> before(paragraphEnd - paragraph + 1, 0.0f);
            for (const ShapedGlyph& g : flat) {
                if (g.cluster >= paragraph && g.cluster < paragraphEnd) before[g.cluster - paragraph + 1] += g.advance;
            }
            // Running sums turn any range width into one subtraction. Advances 5, 6 and 7 at bytes
            // 0 to 2 give 0, 5, 11, 18, and bytes 1 to 3 measure 18 - 5 = 13.
            for (std::size_t k = 1; k < before.size(); ++k) before[k] += before[k - 1];
            auto width = [&](std::uint32_t b, std::uint32_t e) {
                return before[trimmedEnd(b, e) - paragraph] - before[b - paragraph];
            };
            const std::string_view body(text.data() + paragraph, paragraphEnd - paragraph);
            std::vector<std::uint32_t> breaks = breaker_->BreakOpportunities(body, request.language);
            // The breaker saw only the paragraph, so its offsets are moved to the whole text's.
            for (auto& b : breaks) b += paragraph;
            // The paragraph's end must be the last break, so that breaks[next] exists for as long
            // as start is before it.
            if (breaks.empty() || breaks.back() != paragraphEnd) breaks.push_back(paragraphEnd);

            std::uint32_t start = paragraph;
            std::size_t next = 0;
            while (start < paragraphEnd) {
                while (next < breaks.size() && breaks[next] <= start) ++next;
                // 0 means that no break fits; a real line end is past start and so is never 0.
                std::uint32_t lineEnd = 0;
                // Takes the last break before the first one that is too wide: with 100 to fill and
                // widths 40, 90 and 130, the line ends at the second. Blanks before a break are
                // not measured, so they cannot push a word down.
                for (std::size_t k = next; k < breaks.size() && width(start, breaks[k]) <= request.wrapWidth; ++k) {
                    lineEnd = breaks[k];
                }
                if (lineEnd == 0) {
                    // The next word alone is wider than the line: cut it between characters,
                    // keeping at least one on the line.
                    const std::uint32_t wordEnd = breaks[next];
                    const std::string_view word(text.data() + start, wordEnd - start);
                    for (std::uint32_t c : breaker_->CharacterBoundaries(word)) {
                        // The first boundary is accepted whatever its width, so even a very narrow
                        // wrap width moves forward.
                        if (lineEnd != 0 && width(start, start + c) > request.wrapWidth) break;
                        lineEnd = start + c;
                    }
                    // Without any boundary the whole word goes on the line, since start has to
                    // advance for the loop to end.
                    if (lineEnd == 0) lineEnd = wordEnd;
                }
                addLine(start, lineEnd);
                start = lineEnd;
            }
        }
        if (newline == std::string::npos) break;
        // Steps over the newline itself, which belongs to no line.
        paragraph = paragraphEnd + 1;
    }
    out->missingCharacters = coverage.missing;
    out->fallbackCharacters = coverage.fallback;
    // The box is as wide as the widest shaped line, not as the wrap width asked for.
    for (const ShapedLine& line : out->lines) out->size.x = std::max(out->size.x, line.width);
    out->size.y = static_cast<float>(out->lines.size()) * out->lineHeight;
    return out;
}

}  // namespace vd
