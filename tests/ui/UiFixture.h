#pragma once
// A headless UI tree for tests: a world with one screen canvas on a 1920×1080 window (so one
// canvas unit is one pixel), helpers to add elements and to feed pointer and navigation events.

#include <string>

#include "core/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace vd::test {

class UiFixture {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    UiFixture() {
        Time::Reset();
        Input::EndFrame();
        TextShaper::Install(nullptr);  // the fixed-advance shaper: exact numbers
        root = world.Create("Ui");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        ui().SetScreen({1920, 1080});
    }
    ~UiFixture() { Input::EndFrame(); }

    UiSystem& ui() { return world.System<UiSystem>(); }

    // A child with a RectTransform placed at `anchor` (anchors and pivot), position and size.
    GameObject* Add(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
        GameObject* go = world.Create(name, parent ? &parent->transform() : &root->transform());
        go->AddComponent<RectTransform>()->Place(anchor, position, size);
        return go;
    }
    // The same with a solid image on it (a raycast target).
    GameObject* AddImage(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size) {
        GameObject* go = Add(name, parent, anchor, position, size);
        go->AddComponent<UiImage>();
        return go;
    }

    void Frame() { world.Frame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Feed(std::vector<UiInputEvent> events) {
        UiFrameInput in;
        in.screenSize = screen;
        in.safeArea = safeArea;
        in.events = std::move(events);
        ui().Feed(in);
    }
    void Down(glm::vec2 p, int id = kMousePointerId) { Feed({UiPointerEvent{id, UiPointerPhase::Down, p}}); }
    void MoveTo(glm::vec2 p, int id = kMousePointerId) { Feed({UiPointerEvent{id, UiPointerPhase::Move, p}}); }
    void Up(glm::vec2 p, int id = kMousePointerId) { Feed({UiPointerEvent{id, UiPointerPhase::Up, p}}); }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }
    void Nav(UiNavigation n) { Feed({UiNavigationEvent{n}}); }
    // Centre of an element in window pixels (after a layout).
    glm::vec2 CenterOf(const GameObject& go) {
        ui().Layout();
        const UiPixelRect r = go.GetComponent<RectTransform>()->screenRect();
        return (r.min + r.max) * 0.5f;
    }

    World world;
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
    glm::ivec2 screen{1920, 1080};
    UiPixelRect safeArea;
};

}  // namespace vd::test
