/*
 * Looks up an item's text under a prefixed key and falls back to the plain item name when the
 * translation is empty.
 */
#include "progression/ItemDisplayName.h"

#include "progression/Localization.h"

namespace vd {

std::string ItemDisplayName::KeyOf(const std::string& name) { return kKeyPrefix + name; }

std::string ItemDisplayName::Of(const std::string& name) {
    std::string text = Localization::Instance().Translate(KeyOf(name));
    return text.empty() ? name : text;
}

}  // namespace vd
