#pragma once
// One row of the kill feed: the killer's nick, a skull, the victim's nick, each nick in its
// fighter's colour. A row stays for `disappear` seconds, then fades out over one second and
// removes its own object.
//
// Object tree of the row template ("SummaryRow"): the row object with this component, and the
// children "Who" (UIText), "Skull" (HudImage) and "Whom" (UIText).

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class HudImage;
class PlayerInfo;
class UIText;

class SummaryRow : public Component {
public:
    static constexpr const char* kTemplate = "SummaryRow";  // the row template's name
    static constexpr float kDisappear = 2.0f;               // seconds a row stays before fading

    Ref<UIText> whoText;       // the killer's nick
    Ref<UIText> whomText;      // the victim's nick
    Ref<HudImage> skullImg;    // between the two nicks
    float disappear = kDisappear;  // seconds until the fade starts
    float alpha = 1.0f;            // 0..1, applied to both texts and the skull while fading

    // Registers the row template (once; later calls do nothing).
    static void RegisterTemplate();

    // Shows `who` killed `whom`.
    void SetData(const PlayerInfo& who, const PlayerInfo& whom);

    void Update() override;

private:
    void ApplyAlpha();
};

}  // namespace vd
