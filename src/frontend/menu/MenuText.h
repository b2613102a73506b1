#pragma once
// Texts the menus write while they run (numbers, nicks, translated values): the text goes in
// with the active language's font, so every script shapes with the face that carries it.

#include <string>

namespace vd {

class UIText;

class MenuText {
public:
    static void Set(UIText* text, const std::string& value);
};

}  // namespace vd
