/*
 * Keeps a process-wide table of scene builders and replaces a world's scene by running one of
 * them. LoadScene and background loads hand a callback to World::RequestSceneSwitch, while LoadNow
 * unloads and builds on the spot. A background load is an AsyncOperation shared with the caller,
 * which AsyncLoadSystem moves forward one step per AfterUpdate. Each route sets the active name
 * and the load count before Build, so the hook and the builder already see the new values.
 */
#include "engine/SceneManager.h"

#include <map>

#include "core/Log.h"
#include "engine/World.h"

namespace vd {
namespace {

// Progress a background load reports on its successive frames; the last value is where a load
// with held activation waits.
constexpr float kLoadSteps[] = {0.25f, 0.5f, 0.75f, 0.9f};
// Must equal the last entry of kLoadSteps exactly, because AfterUpdate compares progress with it
// using ==.
constexpr float kHeldProgress = 0.9f;

struct SceneState;

class AsyncLoadSystem final : public WorldSystem {
public:
    void AfterUpdate(float dt) override;
    std::vector<std::shared_ptr<AsyncOperation>> loads;
    // Runs parallel to loads: steps[i] is the next kLoadSteps index for loads[i], so both vectors
    // must grow and shrink together.
    std::vector<int> steps;
    World* world = nullptr;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::string active;
    int loadCount = 0;
    std::unique_ptr<AsyncLoadSystem> async;
    SceneManager::Builder beforeBuild;
};

// Built on first use, so a scene registered during static initialization finds the state ready.
SceneState& S() {
    static SceneState s;
    return s;
}

// Builds a scene into `world`, after the app's hook.
void Build(World& world, const SceneManager::Builder& builder) {
    // The hook is copied first, so it may call SetBeforeSceneBuild without destroying the function
    // that is running.
    if (const SceneManager::Builder hook = S().beforeBuild) hook(world);
    builder(world);
}

void SwitchTo(World& world, const std::string& name) {
    auto it = S().builders.find(name);
    if (it == S().builders.end()) return;
    auto builder = it->second;
    // The callback outlives this call, so it owns copies of the name and the builder; the world is
    // held by reference and must still exist when it runs.
    world.RequestSceneSwitch([&world, name, builder] {
        S().active = name;
        ++S().loadCount;
        Build(world, builder);
    });
}

// Four calls report 0.25, 0.5, 0.75 and 0.9, so the fifth is the earliest that can request the
// switch. With activation held, the step stays at 4 and progress at 0.9 until the caller allows
// it.
void AsyncLoadSystem::AfterUpdate(float) {
    for (size_t i = 0; i < loads.size(); ++i) {
        auto& op = *loads[i];
        if (op.isDone) continue;
        const int step = steps[i];
        if (step < static_cast<int>(std::size(kLoadSteps))) {
            op.progress = kLoadSteps[step];
            steps[i] = step + 1;
            continue;
        }
        // A ready load also waits while a switch is pending, and tries again on the next call.
        if (op.progress == kHeldProgress && op.allowSceneActivation && !world->sceneSwitchPending()) {
            auto opPtr = loads[i];
            auto it = S().builders.find(op.sceneName);
            auto builder = it->second;
            World* w = world;
            // Holding the shared pointer keeps the operation alive until the switch, even if the
            // caller and loads have let go of it.
            world->RequestSceneSwitch([opPtr, builder, w] {
                S().active = opPtr->sceneName;
                ++S().loadCount;
                opPtr->progress = 1.0f;
                opPtr->isDone = true;
                Build(*w, builder);
            });
        }
    }
    // Forget loads that are over.
    for (size_t i = loads.size(); i-- > 0;) {
        // Walking from the back means an erase shifts only entries that were already checked.
        if (loads[i]->isDone) {
            loads.erase(loads.begin() + static_cast<long>(i));
            steps.erase(steps.begin() + static_cast<long>(i));
        }
    }
}

}  // namespace

// Registering a name again replaces its builder.
void SceneManager::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

bool SceneManager::Has(const std::string& name) { return S().builders.count(name) > 0; }

// The names come out in the map's sorted order, not in order of registration.
std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> out;
    for (const auto& [n, b] : S().builders) out.push_back(n);
    return out;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("scene", "no scene named \"" + name + "\"");
        return;
    }
    SwitchTo(World::Current(), name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        Log::Error("scene", "no scene named \"" + name + "\"");
        return nullptr;
    }
    World& world = World::Current();
    auto& async = S().async;
    // One system serves one world, so a load for a different world replaces it and drops the loads
    // it was tracking.
    if (!async || async->world != &world) {
        if (async && async->world && World::HasCurrent()) async->world->RemoveSystem(async.get());
        async = std::make_unique<AsyncLoadSystem>();
        async->world = &world;
    }
    world.AddSystem(async.get());
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    async->loads.push_back(op);
    async->steps.push_back(0);
    return op;
}

bool SceneManager::LoadNow(World& world, const std::string& name) {
    auto it = S().builders.find(name);
    // An unknown name returns before the world is touched, so the current scene stays.
    if (it == S().builders.end()) {
        Log::Error("scene", "no scene named \"" + name + "\"");
        return false;
    }
    world.UnloadScene();
    S().active = name;
    ++S().loadCount;
    Build(world, it->second);
    return true;
}

void SceneManager::SetBeforeSceneBuild(Builder hook) { S().beforeBuild = std::move(hook); }

const std::string& SceneManager::ActiveSceneName() { return S().active; }
int SceneManager::LoadCount() { return S().loadCount; }

void SceneManager::ResetForTests() {
    // The system goes out of the world first, since resetting the state below frees it.
    if (S().async && S().async->world && World::HasCurrent()) S().async->world->RemoveSystem(S().async.get());
    S() = SceneState{};
}

}  // namespace vd
