/*
 * Checks text lookup, fallback to English, font choice and the mapping of system languages to the
 * game's codes, first on a small inline table and then on the shipped data. FromJson builds a
 * table for a given code without touching the shared instance, so most tests need no cleanup. The
 * last test goes through Localization::Instance(), which ItemDisplayName reads, and resets the
 * managers afterwards.
 */
#include <gtest/gtest.h>

#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "core/Managers.h"
#include "progression/ItemDisplayName.h"
#include "progression/Language.h"
#include "progression/Localization.h"

namespace vd {

// Each row serves one case: a full row with a placeholder, a row whose Russian text is empty, a
// quoted list, and a row that has no English at all.
const char* kTable = R"({
  "lvl_n": {"EN": "LVL {0}", "RU": "УР. {0}"},
  "only_en": {"EN": "English", "RU": ""},
  "streaks": {"EN": "\"Double\", \"Triple\"", "RU": ""},
  "no_en": {"RU": "Только"}
})";

TEST(Localization, TranslateFallsBackToEnglishAndFormats) {
    const auto ru = Localization::FromJson(kTable, "RU");
    struct Case {
        const char* key;
        std::string want;
    };
    // With RU active, "lvl_n" uses its own text, "only_en" falls back because its Russian text is
    // empty, and an unknown key gives an empty string. "no_en" works since only the active text is
    // needed. The argument 5 is passed to each, and texts without {0} ignore it.
    const Case cases[] = {{"lvl_n", "УР. 5"}, {"only_en", "English"}, {"missing", ""}, {"no_en", "Только"}};
    for (const auto& c : cases) EXPECT_EQ(ru.Translate(c.key, {5}), c.want) << c.key;
    EXPECT_EQ(Localization::FromJson(kTable, "EN").Translate("lvl_n", {5}), "LVL 5");
    // TH does not appear in the row at all, and that falls back to English just as an empty text
    // does.
    EXPECT_EQ(Localization::FromJson(kTable, "TH").Translate("lvl_n", {7}), "LVL 7");
}

TEST(Localization, TranslateArrayKeepsAnEmptyActiveText) {
    const auto en = Localization::FromJson(kTable, "EN");
    // The stored text is one string of quoted items; the quotes and the comma are consumed,
    // leaving two entries.
    EXPECT_EQ(en.TranslateArray("streaks"), (std::vector<std::string>{"Double", "Triple"}));
    // Unlike Translate, an empty active text counts as present: an empty list.
    EXPECT_TRUE(Localization::FromJson(kTable, "RU").TranslateArray("streaks").empty());
    EXPECT_TRUE(en.TranslateArray("missing").empty());
}

TEST(Localization, ARowWithoutEnglishIsAContentError) {
    const auto l = Localization::FromJson(kTable, "EN");
    // Only the missing English counts: rows with an empty Russian text are not reported. The
    // assertion also guards the index 0 used next.
    ASSERT_EQ(l.ContentErrors().size(), 1u);
    EXPECT_NE(l.ContentErrors()[0].find("no_en"), std::string::npos);
}

TEST(Localization, FontFollowsTheActiveCode) {
    struct Case {
        const char* code;
        const char* resource;
    };
    // Korean, Japanese and simplified Chinese share one font, Thai has its own, and the other
    // codes here take the default. The table is empty, so the choice rests on the code alone.
    for (const Case c : {Case{"KO", "Fonts/CJK"}, Case{"JA", "Fonts/CJK"}, Case{"CH-s", "Fonts/CJK"}, Case{"TH", "Fonts/TH"},
                         Case{"RU", "Fonts/DEF"}, Case{"EN", "Fonts/DEF"}}) {
        EXPECT_EQ(Localization::FromJson("{}", c.code).GetFontAsset().resource, c.resource) << c.code;
    }
}

TEST(Language, SystemLanguageMapsToCodes) {
    struct Case {
        const char* system;
        const char* code;
    };
    // Both separators are covered, as in "ru_RU.UTF-8" and "zh-Hans", and so is a bare "ko". A
    // language without a code of its own, such as "de_DE", becomes EN.
    for (const Case c : {Case{"ru_RU.UTF-8", "RU"}, Case{"zh-Hans", "CH-s"}, Case{"ko", "KO"}, Case{"th_TH", "TH"},
                         Case{"ja_JP", "JA"}, Case{"de_DE", "EN"}, Case{"", "EN"}, Case{"C.UTF-8", "EN"}}) {
        EXPECT_EQ(Language::FromSystemLanguage(c.system), c.code) << c.system;
    }
}

TEST(Localization, ShippedTablesHaveEnglishForEveryKey) {
    Language::SetOverride("EN");
    Localization table;
    for (const auto& e : table.ContentErrors()) ADD_FAILURE() << e;
    // An empty table would have no content errors either, so this keeps the loop above from
    // passing on nothing.
    EXPECT_FALSE(table.dictionary().empty());
    Language::SetOverride("");
}

// The player reads an item's own name, in every language the game ships, never its catalogue
// name; a name the table lacks falls back to the catalogue name.
TEST(Localization, EveryCatalogueItemHasAShownNameInEveryLanguage) {
    std::vector<std::string> names;
    for (const WeaponData& w : WeaponsData::Catalogue().data) names.push_back(w.name);
    for (const CharacterData& c : CharactersData::Catalogue().data) names.push_back(c.name);
    const char* const codes[] = {"EN", "RU", "TH", "JA", "KO", "CH-s"};
    Language::SetOverride("EN");
    const Localization table;
    for (const std::string& name : names) {
        const auto row = table.dictionary().find(ItemDisplayName::KeyOf(name));
        // A missing row is reported and skipped, since the end iterator must not be dereferenced.
        // The remaining names are still checked.
        if (row == table.dictionary().end()) {
            ADD_FAILURE() << "no text for " << name;
            continue;
        }
        for (const char* code : codes) {
            const auto text = row->second.find(code);
            // The row is read directly and not through Translate, whose fallback to English would
            // hide a missing or empty text.
            EXPECT_TRUE(text != row->second.end() && !text->second.empty()) << name << " in " << code;
        }
    }
    Language::SetOverride("");
    // Replaces the shared table with a single row, so one name is known and any other is not. The
    // key is the catalogue name with "item_name_" in front.
    Localization::Instance() = Localization::FromJson(R"({"item_name_VikingChief": {"EN": "Viking Chief"}})", "EN");
    EXPECT_EQ(ItemDisplayName::Of("VikingChief"), "Viking Chief");
    EXPECT_EQ(ItemDisplayName::Of("Unlisted"), "Unlisted");
    // Drops the one-row table so that later tests do not read it.
    Managers::ResetAll();
}

}  // namespace vd
