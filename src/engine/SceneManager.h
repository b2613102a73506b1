#pragma once
// Scenes registered by name with a builder. Loading replaces the whole scene (every object
// not marked to survive) at the end of the frame. A background load reports progress; with its
// activation held it stops at exactly 0.9 until `allowSceneActivation` is set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vd {

class World;

struct AsyncOperation {
    float progress = 0.0f;  // 0..1; exactly 0.9 while activation is held
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string sceneName;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

    // Replaces the current scene at the end of this frame. Unknown names are logged and ignored.
    static void LoadScene(const std::string& name);
    // Starts a background load; the scene replaces the current one once the load is ready and
    // its activation is allowed. Null for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Builds a scene at once into a world that has none (app start-up, tests).
    static bool LoadNow(World& world, const std::string& name);

    // Runs before every scene's builder, with the world the scene loads into (after the old
    // scene is gone): the app places the first scene's surviving components this way, so every
    // scene an app starts in has them. Empty (the default) runs nothing.
    static void SetBeforeSceneBuild(Builder hook);

    static const std::string& ActiveSceneName();
    // Number of scene loads so far (tests).
    static int LoadCount();
    static void ResetForTests();
};

}  // namespace vd
