/*
 * Keeps one process-wide map from name to factory, and builds an object tree by running the
 * factory on the current world and then hanging the result under the requested parent.
 */
#include "engine/Templates.h"

#include <map>

#include "core/Log.h"
#include "engine/World.h"

namespace vd {
namespace {
// A static inside a function is built on first use, so a registration made during static
// initialisation already finds the map.
std::map<std::string, Templates::Factory>& Registry() {
    static std::map<std::string, Templates::Factory> r;
    return r;
}
}  // namespace

// Registering a name again replaces its earlier factory.
void Templates::Register(const std::string& name, Factory factory) { Registry()[name] = std::move(factory); }

bool Templates::Has(const std::string& name) { return Registry().count(name) > 0; }

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (const auto& [n, f] : Registry()) out.push_back(n);
    return out;
}

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("templates", "no template named \"" + name + "\"");
        return nullptr;
    }
    GameObject* o = it->second(World::Current());
    if (o && parent) o->transform().SetParent(parent, false);
    return o;
}

GameObject* Templates::Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent) {
    GameObject* o = Instantiate(name, parent);
    if (o) {
        // These are world values, so they come after parenting: the setters convert them into the
        // parent's space.
        o->transform().SetPosition(position);
        o->transform().SetRotation(rotation);
    }
    return o;
}

}  // namespace vd
