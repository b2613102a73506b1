/*
 * Checks that a LocalizedText component, on its first frame, fills the UIText on the same object
 * with the translated text and the font of the active language. Label sets the language, builds
 * the object and runs that frame, so each test receives a label that is already localised.
 */
#include <gtest/gtest.h>

#include "core/Managers.h"
#include "engine/World.h"
#include "engine/ui/UIText.h"
#include "progression/Language.h"
#include "progression/LocalizedText.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

class LocalizedTextTest : public testing_support::GameFixture {
protected:
    // A label with a scene text, localised in `code` on its first frame.
    UIText* Label(const std::string& code, const std::string& key, std::vector<std::string> tokens = {}) {
        // The override comes before the reset, so that the localisation created next is built for
        // this code.
        Language::SetOverride(code);
        Managers::ResetAll();
        GameObject* o = world.Create("label");
        auto* text = o->AddComponent<UIText>();
        text->text = "scene text";
        // Cleared so that any font seen later was set by the component.
        text->font = "";
        auto* localized = o->AddComponent<LocalizedText>();
        localized->key = key;
        localized->tokens = std::move(tokens);
        world.Frame(1.0f / 60.0f);
        return text;
    }
    World world;
};

TEST_F(LocalizedTextTest, TakesTheFontOfTheLanguageAndTheTranslatedText) {
    struct Case {
        const char* code;
        const char* font;
        const char* text;
    };
    for (const Case c : {Case{"KO", "Fonts/CJK", "Lv.5"}, Case{"EN", "Fonts/DEF", "LVL 5"}, Case{"RU", "Fonts/DEF", "УР. 5"}}) {
        SCOPED_TRACE(c.code);
        // The blank and the tab around the key must be trimmed for the lookup to succeed, and the
        // token "5" takes the place of {0}.
        const UIText* label = Label(c.code, " lvl_n\t", {"5"});
        EXPECT_EQ(label->font, c.font);
        EXPECT_EQ(label->text, c.text);
    }
}

TEST_F(LocalizedTextTest, ABlankKeyKeepsTheSceneTextButStillSetsTheFont) {
    // A key made only of blanks counts as no key, so the text is left alone while the font still
    // follows KO.
    const UIText* label = Label("KO", "   ");
    EXPECT_EQ(label->text, "scene text");
    EXPECT_EQ(label->font, "Fonts/CJK");
}

TEST_F(LocalizedTextTest, ItTranslatesOnceWhenItFirstStarts) {
    UIText* label = Label("EN", "lvl_n", {"1"});
    // The tokens change after the first frame. A second translation would give "LVL 2", so "LVL 1"
    // shows that later frames leave the label alone.
    label->GetComponent<LocalizedText>()->tokens = {"2"};
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(label->text, "LVL 1");
}

}  // namespace
}  // namespace vd
