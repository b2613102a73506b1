#pragma once
// The shaper both apps install, over the fonts that assets/settings.json names.

#include <memory>

#include "core/Settings.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/HarfBuzzTextShaper.h"

namespace vd {

struct ShaperFixture {
    ShaperFixture() { Settings::Reload(); }
    std::shared_ptr<FontLibrary> fonts = std::make_shared<FontLibrary>();
    HarfBuzzTextShaper shaper{fonts};
};

}  // namespace vd
