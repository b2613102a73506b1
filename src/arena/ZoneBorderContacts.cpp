/*
 * Matches rings against sensors in each physics step. FixedStep first refreshes the rings in play,
 * because Near and Touches answer from the last Refresh, and then tests the sensors in play
 * against them. The lists hold plain pointers and own nothing, so a ring or sensor has to be
 * removed before it is destroyed.
 */
#include "arena/ZoneBorderContacts.h"

#include <algorithm>

#include "arena/ZoneBorder.h"
#include "arena/ZoningBotController.h"
#include "engine/GameObject.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorld.h"

namespace vd {
namespace {

template <typename T>
void Erase(std::vector<T*>& list, T* item) {
    // Drops every occurrence of the pointer and does nothing when it is absent.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

bool InPlay(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().isDestroyPending(); }

}  // namespace

ZoneBorderContacts::ZoneBorderContacts(World& world) { PhysicsWorld::Of(world); }

ZoneBorderContacts& ZoneBorderContacts::Of(World& world) { return world.System<ZoneBorderContacts>(); }

void ZoneBorderContacts::Add(ZoneBorder& border) { borders_.push_back(&border); }
void ZoneBorderContacts::Remove(ZoneBorder& border) { Erase(borders_, &border); }
void ZoneBorderContacts::Add(ZoningBotController& sensor) { sensors_.push_back(&sensor); }
void ZoneBorderContacts::Remove(ZoningBotController& sensor) { Erase(sensors_, &sensor); }

void ZoneBorderContacts::FixedStep(float dt) {
    (void)dt;
    bool anyBorder = false;
    for (ZoneBorder* border : borders_) {
        if (!InPlay(*border)) continue;
        border->Refresh();
        anyBorder = true;
    }
    if (!anyBorder) return;
    // Neither list may change during these loops, as growing or erasing would invalidate their
    // iterators.
    for (ZoningBotController* sensor : sensors_) {
        if (!InPlay(*sensor)) continue;
        glm::vec3 point;
        float reach = 0.0f;
        sensor->Reach(point, reach);
        // InPlay is asked again because a ring out of play was not refreshed above.
        for (ZoneBorder* border : borders_) {
            // Most sensors are far from the ring: their ball is not even worked out.
            if (!InPlay(*border) || !border->Near(point, reach) || !border->Touches(sensor->Ball())) continue;
            sensor->TouchBorder();
            break;  // one touch tells the bot all it needs
        }
    }
}

}  // namespace vd
