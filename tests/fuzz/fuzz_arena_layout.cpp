// Fuzz target: an arena layout file through the reader and the geometry checks (the placement
// rules that sample the arena). Navigation-mesh building is left out: it is the library's.

#include <cstdint>

#include "FuzzInput.h"
#include "arena/layout/ArenaLayoutLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd;
    fuzz::QuietLog();
    static const ArenaLayoutLoader loader;
    loader.LoadText(fuzz::Text(data, size), "Arena_1_1", "Arena_1_1.json", ArenaLayoutLoader::Checks::Geometry);
    return 0;
}
