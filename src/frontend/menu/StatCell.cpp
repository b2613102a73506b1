/*
 * Writes a value into the cell's text field, with the flag choosing either the text colour or the
 * visibility of the whole cell.
 */
#include "frontend/menu/StatCell.h"

#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "frontend/menu/MenuText.h"

namespace vd {

void StatCell::SetData(const std::string& value, bool active) {
    UIText* text = valueField.get();
    MenuText::Set(text, value);
    if (text) text->color = active ? activeColor : inactiveColor;
}

void StatCell::SetDataAndHide(const std::string& value, bool active) {
    // The text below is written even when this hides the cell.
    gameObject().SetActive(active);
    UIText* text = valueField.get();
    MenuText::Set(text, value);
    if (text) text->color = activeColor;
}

}  // namespace vd
