/*
 * Checks the text shaper's results against real fonts: which glyphs it picks, where lines break,
 * and how byte offsets map to positions on screen. Each test builds its own ShaperFixture, so the
 * cached results and counters of one never reach another. Texts go in through Request and come
 * back as a ShapedText, whose lines hold byte ranges into the source string, not copies of it.
 * Tests that wrap therefore cut the same source string again with LineTexts to prove that no byte
 * was lost or repeated.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "text/ShaperFixture.h"

namespace vd {
namespace {

// The pixel size is the same for every test, and the wrap widths further down (60, 120, 200, 220)
// only give the expected number of lines at that size. A wrap of 0 leaves the text unwrapped, so
// only its own line breaks split it.
TextShapeRequest Request(std::string text, std::string font, float wrap = 0.0f, std::string language = {}) {
    TextShapeRequest r;
    r.text = std::move(text);
    r.font = std::move(font);
    r.pixelSize = 28.0f;
    r.wrapWidth = wrap;
    r.language = std::move(language);
    return r;
}

// The text of each line, concatenated with the line breaks' own bytes, gives back the text.
std::string LineTexts(const std::string& text, const ShapedText& shaped, const char* separator) {
    std::string out;
    for (const ShapedLine& line : shaped.lines) {
        // Goes between lines, not before the first: ranges 0–2 and 3–5 of "ab cd" joined with a
        // space give "ab cd" again.
        if (!out.empty()) out += separator;
        out += text.substr(line.textBegin, line.textEnd - line.textBegin);
    }
    return out;
}

TEST(HarfBuzzTextShaper, EveryLanguageShapesInItsFontWithoutMissingOrBorrowedGlyphs) {
    ShaperFixture f;
    struct Case {
        const char* font;
        const char* language;
        const char* text;
    };
    const Case cases[] = {
        {"Fonts/DEF", "EN", "Level 5, coins: 1 250"},
        {"Fonts/DEF", "RU", "Уровень 5, монеты: 1 250"},
        {"Fonts/TH", "TH", "ที่นี่มีน้ำใจ ผู้เล่น"},
        {"Fonts/CJK", "JA", "レベル５　コイン：１２５０"},
        {"Fonts/CJK", "KO", "레벨 5, 코인: 1 250"},
        {"Fonts/CJK", "CH-s", "等级 5，金币：1250"},
    };
    for (const Case& c : cases) {
        auto shaped = f.shaper.Shape(Request(c.text, c.font, 0.0f, c.language));
        EXPECT_EQ(shaped->missingCharacters, 0) << c.text;
        EXPECT_EQ(shaped->fallbackCharacters, 0) << c.text;
        ASSERT_EQ(shaped->lines.size(), 1u) << c.text;
        EXPECT_GT(shaped->size.x, 0.0f) << c.text;
        // Glyph 0 is the font's "missing glyph" box, so this looks at the glyphs themselves and
        // does not rely on the shaper's own counts alone.
        for (const ShapedGlyph& g : shaped->glyphs) EXPECT_NE(g.glyph, 0u) << c.text << " at byte " << g.cluster;
    }
}

TEST(HarfBuzzTextShaper, ThaiMarksStackOnTheirBaseWithoutAdvancing) {
    ShaperFixture f;
    // ที่: a consonant, a vowel above and a tone mark above it; the marks take no room of their own.
    auto shaped = f.shaper.Shape(Request("ที่", "Fonts/TH", 0.0f, "TH"));
    // Stops the test here on another count, because the checks below index all three glyphs.
    ASSERT_EQ(shaped->glyphs.size(), 3u);
    EXPECT_GT(shaped->glyphs[0].advance, 0.0f);
    EXPECT_EQ(shaped->glyphs[1].advance, 0.0f);
    EXPECT_EQ(shaped->glyphs[2].advance, 0.0f);
    // The tone mark sits higher than the vowel it follows (y grows downwards).
    EXPECT_LT(shaped->glyphs[2].position.y, shaped->glyphs[0].position.y + 0.01f);
}

TEST(HarfBuzzTextShaper, WrapsScriptsWithoutSpacesAtWordsAndCharacters) {
    ShaperFixture f;
    struct Case {
        const char* font;
        const char* language;
        const char* text;
        float wrap;
    };
    const Case cases[] = {
        {"Fonts/TH", "TH", "ผู้เล่นที่ชนะจะได้รับเหรียญทองและประสบการณ์เพิ่มขึ้น", 200.0f},
        {"Fonts/CJK", "JA", "敵を倒すと経験値とコインがもらえます。レベルが上がるとスキルを選べます。", 220.0f},
        {"Fonts/CJK", "CH-s", "击败敌人可以获得经验和金币。升级后可以选择技能。", 220.0f},
        {"Fonts/DEF", "EN", "Defeat the fighters of the arena to earn coins and experience", 220.0f},
    };
    for (const Case& c : cases) {
        auto shaped = f.shaper.Shape(Request(c.text, c.font, c.wrap, c.language));
        EXPECT_GE(shaped->lines.size(), 3u) << c.text;
        // The hundredth of a pixel allows for rounding when advances are summed.
        for (const ShapedLine& line : shaped->lines) EXPECT_LE(line.width, c.wrap + 0.01f) << c.text;
        // Nothing is lost or doubled at the breaks (English loses only the spaces it broke at).
        std::string joined = LineTexts(c.text, *shaped, std::string(c.language) == "EN" ? " " : "");
        EXPECT_EQ(joined, c.text);
    }
    // Thai breaks between words: never between a consonant and its marks.
    auto thai = f.shaper.Shape(Request("ผู้เล่นที่ชนะจะได้รับเหรียญทอง", "Fonts/TH", 120.0f, "TH"));
    const std::string text = "ผู้เล่นที่ชนะจะได้รับเหรียญทอง";
    // Starts at the second line, since the first begins where the text does and not at a break.
    for (std::size_t i = 1; i < thai->lines.size(); ++i) {
        const std::string rest = text.substr(thai->lines[i].textBegin);
        const char* marks[] = {"\u0E49", "\u0E48", "\u0E35", "\u0E39", "\u0E31"};
        // With a start position of 0, rfind can match only at the very beginning, so it returns 0
        // exactly when the line opens with the mark.
        for (const char* m : marks) EXPECT_NE(rest.rfind(m, 0), 0u) << "line " << i << " starts with a mark";
    }
}

TEST(HarfBuzzTextShaper, AWordWiderThanTheLineIsCutBetweenCharacters) {
    ShaperFixture f;
    auto shaped = f.shaper.Shape(Request("Unbreakableworditself", "Fonts/DEF", 60.0f));
    EXPECT_GE(shaped->lines.size(), 3u);
    for (const ShapedLine& line : shaped->lines) EXPECT_LE(line.width, 60.01f);
    EXPECT_EQ(LineTexts("Unbreakableworditself", *shaped, ""), "Unbreakableworditself");
    // A line narrower than a single character still shows one per line.
    auto narrow = f.shaper.Shape(Request("abc", "Fonts/DEF", 1.0f));
    EXPECT_EQ(narrow->lines.size(), 3u);
}

TEST(HarfBuzzTextShaper, CharactersTheFontLacksComeFromTheFallbackFonts) {
    ShaperFixture f;
    auto mixed = f.shaper.Shape(Request("Rank 日本語 ไทย", "Fonts/DEF"));
    EXPECT_EQ(mixed->missingCharacters, 0);
    // Three Japanese and three Thai characters; the Latin letters and the spaces come from the
    // requested font.
    EXPECT_EQ(mixed->fallbackCharacters, 6);
    std::set<std::uint16_t> faces;
    for (const ShapedGlyph& g : mixed->glyphs) faces.insert(g.face);
    // One face each for Latin, Japanese and Thai.
    EXPECT_EQ(faces.size(), 3u);
    // Sinhala is in none of the game's fonts: counted as missing, still laid out.
    auto missing = f.shaper.Shape(Request("\u0D9A", "Fonts/DEF"));
    EXPECT_EQ(missing->missingCharacters, 1);
    EXPECT_EQ(missing->glyphs.size(), 1u);
}

TEST(HarfBuzzTextShaper, ShapesOncePerChangeAndKeepsLinesForBreaksAndEmptyTexts) {
    ShaperFixture f;
    auto first = f.shaper.Shape(Request("Coins", "Fonts/DEF"));
    auto again = f.shaper.Shape(Request("Coins", "Fonts/DEF"));
    // Compares pointers, not contents: an equal result shaped a second time would fail.
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(f.shaper.GetStats().shaped, 1u);
    f.shaper.Shape(Request("Coins", "Fonts/DEF", 100.0f));  // another width is another text
    f.shaper.Shape(Request("Coins!", "Fonts/DEF"));
    EXPECT_EQ(f.shaper.GetStats().shaped, 3u);
    // Four calls but three shapings, as the repeated "Coins" was answered from the cache. Any
    // Shape call added above changes both numbers.
    EXPECT_EQ(f.shaper.GetStats().requests, 4u);

    auto empty = f.shaper.Shape(Request("", "Fonts/DEF"));
    ASSERT_EQ(empty->lines.size(), 1u);
    // An empty text has no width but keeps one line with its height.
    EXPECT_EQ(empty->size.x, 0.0f);
    EXPECT_GT(empty->size.y, 0.0f);
    auto twoLines = f.shaper.Shape(Request("a\n\nb", "Fonts/DEF"));
    ASSERT_EQ(twoLines->lines.size(), 3u);
    // The empty middle line takes a full line height, which puts "b" two below "a".
    EXPECT_FLOAT_EQ(twoLines->lines[2].baseline - twoLines->lines[0].baseline, 2.0f * twoLines->lineHeight);
}

TEST(HarfBuzzTextShaper, CaretAndTapPositionsFollowTheGlyphs) {
    ShaperFixture f;
    const std::string text = "Ник 42";
    auto shaped = f.shaper.Shape(Request(text, "Fonts/DEF"));
    // Below zero so that a first caret at x = 0 passes the strict comparison.
    float previous = -1.0f;
    // Includes the offset just past the last byte, the caret position after the final character.
    for (std::size_t offset = 0; offset <= text.size();) {
        const glm::vec2 caret = shaped->CaretPosition(offset);
        EXPECT_GT(caret.x, previous) << offset;
        EXPECT_EQ(shaped->OffsetAt({caret.x + 0.5f, caret.y}), offset);
        previous = caret.x;
        // Steps by whole characters: two bytes for a Cyrillic letter, one for ASCII, giving 0, 2,
        // 4, 6, 7, 8, 9. A three-byte character in the text would need a longer step. The cast
        // matters where char is signed, as lead bytes would otherwise compare as negative.
        offset += (static_cast<unsigned char>(text[offset]) >= 0xC0) ? 2 : 1;
    }
}

TEST(HarfBuzzTextShaper, AnUnreadableFontFallsBackToTheDefault) {
    ShaperFixture f;
    auto shaped = f.shaper.Shape(Request("Coins", "Fonts/NONE"));
    EXPECT_EQ(shaped->missingCharacters, 0);
    EXPECT_GT(shaped->size.x, 0.0f);
}

}  // namespace
}  // namespace vd
