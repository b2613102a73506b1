/*
 * Writes a string together with the active language's font and ISO code, so text and face change
 * together; null texts are ignored.
 */
#include "frontend/menu/MenuText.h"

#include "engine/ui/UIText.h"
#include "progression/Language.h"
#include "progression/Localization.h"

namespace vd {

void MenuText::Set(UIText* text, const std::string& value) {
    if (!text) return;
    const Localization& l = Localization::Instance();
    text->font = l.GetFontAsset().resource;
    text->fontFile = l.GetFontAsset().path;
    text->language = Language::ISO();
    text->text = value;
}

}  // namespace vd
