/*
 * Assigns the text to the label before the move empties it.
 */
#include "combat/RuneIndicator.h"

#include "engine/ui/UIText.h"

namespace vd {

void RuneIndicator::SetTimer(std::string text) {
    if (UIText* l = label.get()) l->text = text;
    timer = std::move(text);
}

}  // namespace vd
