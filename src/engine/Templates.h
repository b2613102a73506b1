#pragma once
// Templates: factories registered by name that build an object tree. "Copying a template
// under a parent" calls the factory and re-parents the result.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vd {

class GameObject;
class Transform;
class World;

class Templates {
public:
    using Factory = std::function<GameObject*(World&)>;

    static void Register(const std::string& name, Factory factory);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // Builds the template under `parent` (local values as the factory made them); null for
    // an unknown name (logged).
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    // Builds it at a world position and rotation.
    static GameObject* Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent = nullptr);
};

}  // namespace vd
