/*
 * Turns ICU break iterators into plain lists of byte offsets. A public call picks an iterator, by
 * language for line breaks or the single shared one for characters, and hands it to one helper
 * that walks the text. Iterators are kept between calls and hold the text being walked, so one
 * breaker object must not be used from two threads at once.
 */
#include "platform/text/LineBreaker.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include "core/Log.h"

namespace vd {
namespace {

// The game's language codes to ICU locales (the rules differ a little per language).
const char* LocaleOf(std::string_view code) {
    if (code == "TH") return "th";
    if (code == "JA") return "ja";
    if (code == "KO") return "ko";
    if (code == "CH-s") return "zh_Hans";
    if (code == "RU") return "ru";
    // An empty or unlisted code gets the English rules.
    return "en";
}

// Offsets count bytes because ICU reads the UTF-8 directly. A null iterator, empty text or ICU
// failure gives an empty list.
std::vector<std::uint32_t> Boundaries(icu::BreakIterator* it, std::string_view text) {
    std::vector<std::uint32_t> out;
    if (!it || text.empty()) return out;
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) return out;
    it->setText(ut, status);
    if (U_SUCCESS(status)) {
        // Setting the text leaves the iterator at 0, so the first step already passes the start:
        // line breaks of "ab cd" come out as 3 and 5.
        for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
            if (b > 0) out.push_back(static_cast<std::uint32_t>(b));
        }
    }
    // The iterator keeps a clone of the text; detach it before the text goes.
    UText* empty = utext_openUTF8(nullptr, "", 0, &status);
    it->setText(empty, status);
    utext_close(empty);
    utext_close(ut);
    return out;
}

}  // namespace

struct LineBreaker::Impl {
    std::map<std::string, std::unique_ptr<icu::BreakIterator>, std::less<>> lines;  // by locale
    std::unique_ptr<icu::BreakIterator> characters;

    icu::BreakIterator* Lines(const char* locale) {
        auto it = lines.find(locale);
        if (it != lines.end()) return it->second.get();
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> bi(icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
        if (U_FAILURE(status)) {
            Log::Error("text", std::string("no line-break rules for ") + locale + ": " + u_errorName(status));
            bi.reset();
        }
        // A failed locale is stored as null, so its error is logged once and later calls find no
        // breaks.
        return lines.emplace(locale, std::move(bi)).first->second.get();
    }
};

LineBreaker::LineBreaker() : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    impl_->characters.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) impl_->characters.reset();
}

LineBreaker::~LineBreaker() = default;

std::vector<std::uint32_t> LineBreaker::BreakOpportunities(std::string_view text, std::string_view language) {
    return Boundaries(impl_->Lines(LocaleOf(language)), text);
}

std::vector<std::uint32_t> LineBreaker::CharacterBoundaries(std::string_view text) {
    return Boundaries(impl_->characters.get(), text);
}

}  // namespace vd
