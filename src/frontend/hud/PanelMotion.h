#pragma once
// How a drawn panel opens and closes: it fades in with a small slide up while its flow value is
// shown, and fades out with the reverse once that value hides. It takes presses from its first
// frame (nothing waits on the motion) and none while it fades away. It slides rather than
// scales, so its pictures and texts keep their size (each size drawn is a raster of its own).
//
//   PanelMotion motion;
//   const PanelMotion::Look look = motion.Advance(source->activeInHierarchy(), Time::deltaTime());
//   cover->SetActive(look.drawn); group->alpha = look.alpha; group->interactable = look.interactive;
//   panel->anchoredPosition = home + glm::vec2(0, look.slide);

namespace vd {

class PanelMotion {
public:
    static constexpr float kSeconds = 0.2f;     // an opening or a closing
    static constexpr float kSlide = -36.0f;     // canvas units below its place where it begins to open

    struct Look {
        bool drawn = false;        // anything of the panel shows
        float alpha = 0.0f;        // 0..1
        float slide = kSlide;      // canvas units from its place (y up)
        bool interactive = false;  // it is open (or opening): it takes presses
        bool opened = false;       // it began to open in this step
    };

    // One frame of `dt` seconds with the panel's flow value shown or hidden.
    Look Advance(bool shown, float dt);
    // Straight to open or closed, without motion (a panel that was up before the HUD looked).
    void Snap(bool shown) { progress_ = shown ? 1.0f : 0.0f; }
    float progress() const { return progress_; }

private:
    float progress_ = 0.0f;  // 0 closed .. 1 open
};

}  // namespace vd
