/*
 * Rotates a queue of sprite names, showing the front one and returning it to the back at each
 * switch.
 */
#include "frontend/widgets/ImageSwitcher.h"

#include "engine/Time.h"

namespace vd {

void ImageSwitcher::Start() {
    image = GetComponent<UiImage>();
    queue_.assign(sprites.begin(), sprites.end());
    // Already due, so the first Update shows a sprite without waiting.
    lastSwitch = Time::time();
}

void ImageSwitcher::Update() {
    if (queue_.empty() || Time::time() < lastSwitch) return;
    lastSwitch = Time::time() + animationTime;
    std::string front = std::move(queue_.front());
    queue_.pop_front();
    if (UiImage* i = image.get()) i->sprite = front;
    queue_.push_back(std::move(front));
}

}  // namespace vd
