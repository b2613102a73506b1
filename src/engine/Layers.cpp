/*
 * Translates between layer numbers and names through one constant table, which both lookups scan
 * from the top.
 */
#include "engine/Layers.h"

namespace vd {
namespace {
struct LayerName {
    int layer;
    std::string_view name;
};
constexpr LayerName kNames[] = {{Layers::Default, "Default"},    {1, "TransparentFX"},       {Layers::IgnoreRaycast, "Ignore Raycast"},
                                {4, "Water"},                    {Layers::UI, "UI"},         {Layers::Character, "Character"},
                                {Layers::Chest, "Chest"},        {Layers::Walls, "Walls"},   {Layers::Trigger, "Trigger"},
                                {Layers::Floor, "Floor"},        {Layers::Zone, "Zone"}};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    for (const auto& n : kNames) {
        if (n.name == name) return n.layer;
    }
    // GetMask relies on this value: MaskOf turns -1 into 0, so an unknown name leaves the mask
    // unchanged.
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    for (const auto& n : kNames) {
        if (n.layer == layer) return n.name;
    }
    // A number without an entry, such as 3, gives an empty view.
    return {};
}

}  // namespace vd
