// Every character of every text in assets/localization has a glyph in the font of the text's
// language, so no player sees an empty box. Checks each language a key carries, whichever
// languages that is.

#include <gtest/gtest.h>

#include "progression/Language.h"
#include "progression/Localization.h"
#include "text/ShaperFixture.h"

namespace vd {
namespace {

TEST(LocalizationGlyphs, EveryTextHasAGlyphForEachCharacterInItsLanguagesFont) {
    ShaperFixture f;
    Language::SetOverride("EN");
    Localization localization;
    Language::SetOverride("");
    ASSERT_FALSE(localization.dictionary().empty());
    const auto& fonts = localization.fontAssets();
    int checked = 0;
    for (const auto& [key, row] : localization.dictionary()) {
        for (const auto& [code, text] : row) {
            auto font = fonts.find(code);
            const std::string resource = font != fonts.end() ? font->second.resource : fonts.at("DEF").resource;
            TextShapeRequest request;
            request.text = text;
            request.font = resource;
            request.language = code;
            auto shaped = f.shaper.Shape(request);
            EXPECT_EQ(shaped->missingCharacters + shaped->fallbackCharacters, 0)
                << "\"" << key << "\" in " << code << " (" << resource << "): " << text;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace vd
