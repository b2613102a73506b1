/*
 * Describes the visible UI elements as JSON, one object per string, for reading the tree without a
 * renderer. Lines runs a layout first so the rectangles are current, then walks the elements in
 * the system's order, adding text, fill and selection keys only where the components call for
 * them. The ordered JSON type keeps keys in the order they are assigned.
 */
#include "engine/ui/UiDump.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"

namespace vd {
namespace {

constexpr double kRectRounding = 10.0;   // tenths of a pixel
constexpr double kFillRounding = 1000.0;

// Scales, rounds and scales back in double: 12.34 at scale 10 becomes 123.4, then 123, then 12.3.
double Round(float v, double scale) { return std::round(static_cast<double>(v) * scale) / scale; }

// An event handler's own kind comes first, so a button that also has an image is reported as a
// button. A handler whose kind is null is passed over.
const char* KindOf(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (const auto* h = dynamic_cast<const UiEventHandler*>(c.get())) {
            if (const char* k = h->UiKind()) return k;
        }
    }
    if (object.GetComponent<UIText>()) return "text";
    if (object.GetComponent<UiImage>()) return "image";
    return "rect";
}

}  // namespace

std::vector<std::string> UiDump::Lines(UiSystem& ui) {
    ui.Layout();
    std::vector<std::string> out;
    const UiSelectable* selected = ui.selected();
    for (const UiSystem::Element& e : ui.elements()) {
        if (!ui.IsVisible(e)) continue;
        const GameObject& go = *e.object;
        nlohmann::ordered_json j;
        j["path"] = UiSystem::PathOf(go);
        j["kind"] = KindOf(go);
        const UiPixelRect& r = e.screenRect;
        j["rect"] = {Round(r.min.x, kRectRounding), Round(r.min.y, kRectRounding), Round(r.width(), kRectRounding),
                     Round(r.height(), kRectRounding)};
        if (const auto* t = go.GetComponent<UIText>()) j["text"] = t->text;
        // A slider's value takes precedence over the fill of an image on the same object.
        if (const auto* s = go.GetComponent<UiSlider>()) {
            j["fill"] = Round(s->normalizedValue(), kFillRounding);
        } else if (const auto* img = go.GetComponent<UiImage>(); img && img->fillMethod != UiFillMethod::None) {
            j["fill"] = Round(img->fillAmount, kFillRounding);
        }
        const auto* sel = go.GetComponent<UiSelectable>();
        // An object without a selectable still gets this key, as false, but no selected key.
        j["interactable"] = sel && sel->interactable;
        if (sel) j["selected"] = sel == selected;
        // Indent -1 keeps the object on one line, and replace substitutes invalid UTF-8 where the
        // default handler would throw.
        out.push_back(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    return out;
}

}  // namespace vd
