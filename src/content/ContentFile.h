#pragma once
// Loading one content file: read and parse the resource, collect the content's one-line errors
// (a missing or malformed file is one of them) and log each. `Content` has an `errors` list and
// a static `Parse(json, fileName)`.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Resources.h"

namespace vd {

inline constexpr std::string_view kContentLogCategory = "content";

template <typename Content>
Content LoadContentFile(std::string_view resource) {
    Content content;
    std::string why;
    if (auto doc = Resources::LoadJson(resource, &why)) {
        content = Content::Parse(*doc, resource);
    } else {
        content.errors.push_back(std::string(resource) + ": " + why);
    }
    for (const auto& e : content.errors) Log::Error(kContentLogCategory, e);
    return content;
}

}  // namespace vd
