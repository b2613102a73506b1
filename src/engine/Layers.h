#pragma once
// Layer names and masks. A GameObject sits on one layer (0..31); queries take a mask.

#include <cstdint>
#include <string_view>

namespace vd {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    static constexpr int Character = 8;
    static constexpr int Chest = 9;
    static constexpr int Walls = 10;
    static constexpr int Trigger = 11;
    static constexpr int Floor = 12;
    static constexpr int Zone = 13;  // safe-zone volumes and their border: seen only by zone sensors

    // The layer index of a name, or -1.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    // The mask of the named layers (unknown names add nothing).
    template <typename... Names>
    static LayerMask GetMask(Names... names) {
        LayerMask m = 0;
        ((m |= MaskOf(NameToLayer(names))), ...);
        return m;
    }
    static constexpr LayerMask MaskOf(int layer) { return layer < 0 || layer > 31 ? 0u : (1u << layer); }
    static constexpr LayerMask kAll = 0xFFFFFFFFu;
};

}  // namespace vd
