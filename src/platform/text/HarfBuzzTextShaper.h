#pragma once
// The text shaper both apps install: HarfBuzz shapes runs of one face and one script (so Thai
// marks stack, Cyrillic and Latin kern, Japanese, Korean and Chinese use their regional glyph
// forms), a character the requested font lacks is drawn from the next font of the fallback
// order, and wrapped lines break where the Unicode rules allow (ICU: Thai by dictionary, CJK
// between characters). Results are cached by request (least recently used go first).

#include <list>
#include <memory>
#include <unordered_map>

#include "engine/ui/TextShaper.h"

struct hb_buffer_t;

namespace vd {

class FontLibrary;
class LineBreaker;

class HarfBuzzTextShaper : public TextShaper {
public:
    static constexpr std::size_t kCacheCapacity = 4096;  // shaped texts kept

    explicit HarfBuzzTextShaper(std::shared_ptr<FontLibrary> fonts);
    ~HarfBuzzTextShaper() override;

    std::shared_ptr<const ShapedText> Shape(const TextShapeRequest& request) override;
    std::string FaceName(std::uint16_t face) const override;
    Stats GetStats() const override;

    FontLibrary& fonts() { return *fonts_; }

private:
    struct RequestHash {
        std::size_t operator()(const TextShapeRequest& r) const;
    };
    using CacheList = std::list<std::pair<TextShapeRequest, std::shared_ptr<const ShapedText>>>;

    std::shared_ptr<ShapedText> ShapeNow(const TextShapeRequest& request);

    std::shared_ptr<FontLibrary> fonts_;
    std::unique_ptr<LineBreaker> breaker_;
    hb_buffer_t* buffer_ = nullptr;
    CacheList lru_;  // most recent first
    std::unordered_map<TextShapeRequest, CacheList::iterator, RequestHash> cache_;
    Stats stats_;
};

}  // namespace vd
