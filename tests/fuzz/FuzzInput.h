#pragma once
// Helpers shared by the fuzz targets: the input as text, and a quiet log (a reader's one-line
// errors are expected; printing them would only slow the fuzzer down).

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Log.h"

namespace vd::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void QuietLog() {
    static const bool quiet = [] {
        Log::SetSink([](LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
}

}  // namespace vd::fuzz
