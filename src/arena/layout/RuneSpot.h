#pragma once
// One rune spot of an arena: the rune templates it draws from, where runes appear and the
// point its floating timer hangs at. The spawner that places the runes is added by the match.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;

class RuneSpot : public Component {
public:
    int index = 0;                           // position in the layout's rune spot list
    std::vector<std::string> runeTemplates;  // rune template names, at least one, no repeats
    Ref<GameObject> runePosition;            // child "RunePosition": where runes appear
    Ref<GameObject> target;                  // child "Target": where the timer floats
};

}  // namespace vd
