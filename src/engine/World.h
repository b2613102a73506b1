#pragma once
// The world: every live GameObject, the frame loop and the scene switch.
//
// One frame, in this order (Frame):
//   1. fixed steps of 0.02 s of game time that fall in this frame: FixedUpdate of every
//      component, then each system's FixedStep (physics triggers report enter/stay here);
//   2. Start (first time only) and Update of every active component, in creation order;
//      then each system's AfterUpdate (navigation agents move here);
//   3. timed sequences whose wait is over resume;
//   4. LateUpdate of every active component;
//   5. end of frame: deferred destroys, then a pending scene switch;
//   6. render (the desktop app, after Frame returns).
// Start runs before a component's first FixedUpdate or Update, whichever comes first.
// Each phase walks the components that existed when it began, so a component may create or
// destroy objects during its update.

#include <functional>
#include <memory>
#include <typeinfo>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RhythmQueue.h"
#include "engine/Sequence.h"

namespace vd {

class Camera;
class Component;

// An engine service stepped by the frame loop (physics, navigation...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep(float dt) { (void)dt; }
    virtual void AfterUpdate(float dt) { (void)dt; }
    // An object is about to be destroyed (its components are still there).
    virtual void OnObjectDestroyed(GameObject& object) { (void)object; }
    // The scene is being replaced (before the new scene is built).
    virtual void OnSceneUnload() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in (the latest one created that is still alive).
    static World& Current();
    static bool HasCurrent();

    GameObject* Create(std::string name, Transform* parent = nullptr);
    // Marks an object (and its children) for destruction at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys at once (OnDestroy runs now); memory is released at the end of the frame.
    void DestroyImmediate(GameObject* object);
    // Keeps the root of `object` alive across scene changes.
    void DontDestroyOnLoad(GameObject* object);

    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    template <typename T>
    T* FindObjectOfType() const {
        for (Component* c : components_) {
            if (c && c->IsAlive() && c->gameObject().activeInHierarchy()) {
                if (auto* t = dynamic_cast<T*>(c)) return t;
            }
        }
        return nullptr;
    }
    // Every live object, in creation order.
    std::vector<GameObject*> Objects() const;
    // Every camera component not yet destroyed, in the order a walk over the objects (creation
    // order) and their components meets them; destroyed ones stay until the end-of-frame sweep.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    size_t ObjectCount() const { return objects_.size(); }
    // Bumped whenever a component is registered or destroyed on its own (a destroyed object's
    // components read as gone through Ref), so a list of components found by a walk over the
    // objects can tell that the walk would find the same ones again.
    std::uint64_t componentsVersion() const { return componentsVersion_; }

    // Runs one frame of `dt` seconds of game time.
    void Frame(float dt);
    // The end-of-frame sweep alone (tests and scene builders).
    void EndOfFrame();

    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    // An engine service owned by this world (physics, navigation...): created on first use
    // with `T(World&)`, stepped like any added system, and kept until the world goes, after
    // all of its objects.
    template <typename T>
    T& System() {
        if (T* found = FindSystem<T>()) return *found;
        auto created = std::make_unique<T>(*this);
        T& ref = *created;
        ownedSystems_.push_back(std::move(created));
        AddSystem(&ref);
        return ref;
    }
    // The owned service of type T, or null when it has not been created. Answers are kept
    // (services live as long as the world), so calling it for every query stays cheap.
    template <typename T>
    T* FindSystem() const {
        const std::type_info* key = &typeid(T);
        for (const SystemLookup& found : systemLookups_) {
            if (found.type == key) return static_cast<T*>(found.system);
        }
        for (const auto& s : ownedSystems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                systemLookups_.push_back({key, t});
                return t;
            }
        }
        return nullptr;
    }

    SequenceRunner& sequences() { return sequences_; }

    // Whether a view draws this world (the window's renderer marks it each frame). Headless
    // runs have none, so work whose only effect is on what is drawn may be left out.
    bool viewed() const { return viewed_; }
    void SetViewed(bool viewed) { viewed_ = viewed; }

    // Bumped whenever an object is activated, deactivated or re-parented, so what is cached
    // from objects' activeInHierarchy can tell it still holds.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }

    // Scene switching: `SceneManager` asks for it; it happens at the end of the frame.
    void RequestSceneSwitch(std::function<void()> build);
    bool sceneSwitchPending() const { return static_cast<bool>(pendingSwitch_); }
    // Destroys every object that does not survive scene changes, now.
    void UnloadScene();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    static constexpr std::uint8_t kFixedUpdateBit = 1;
    static constexpr std::uint8_t kUpdateBit = 2;
    static constexpr std::uint8_t kLateUpdateBit = 4;
    void Register(Component* c);
    // Wakes a component up (Awake) and queues it for the rhythms.
    void Awaken(Component& c);
    void AwakeTree(GameObject& object);
    // The object became active in the hierarchy: its awake components are queued again.
    void Requeue(GameObject& object);
    void MarkDestroyed(GameObject& object);
    void DestroyNow(GameObject& object);
    void RunFixedSteps(float dt);
    void Sweep();

    // Declared first so it is destroyed last: objects may still reach their services while
    // they are torn down.
    std::vector<std::unique_ptr<WorldSystem>> ownedSystems_;
    struct SystemLookup {
        const std::type_info* type;
        void* system;  // a T* for that type
    };
    mutable std::vector<SystemLookup> systemLookups_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null slots are swept
    std::vector<Camera*> cameras_;        // see cameras()
    std::uint64_t objectsCreated_ = 0;    // every object ever made (creation indices)
    std::uint64_t componentsCreated_ = 0;  // every component ever registered (creation indices)
    std::uint64_t componentsVersion_ = 1;  // see componentsVersion()
    // The components each rhythm may call (see RhythmQueue).
    RhythmQueue fixedUpdaters_{&Component::lacksFixedUpdate_, kFixedUpdateBit};
    RhythmQueue updaters_{&Component::lacksUpdate_, kUpdateBit};
    RhythmQueue lateUpdaters_{&Component::lacksLateUpdate_, kLateUpdateBit};
    std::vector<WorldSystem*> systems_;
    std::vector<GameObject*> pendingDestroy_;
    SequenceRunner sequences_;
    std::function<void()> pendingSwitch_;
    double time_ = 0.0;
    std::int64_t fixedStepsDone_ = 0;
    std::int64_t frame_ = 0;
    World* previous_ = nullptr;
    std::uint64_t hierarchyVersion_ = 1;
    // Bumped whenever an object is made, marked for destruction or destroyed.
    std::uint64_t objectsVersion_ = 1;
    // The answers FindWithTag gave (null included), valid while no object came or went, none
    // was activated, deactivated or re-parented and no tag was set since they were found.
    struct TagLookup {
        std::string tag;
        GameObject* object;
    };
    mutable std::vector<TagLookup> tagLookups_;
    mutable std::uint64_t tagLookupsObjects_ = 0;
    mutable std::uint64_t tagLookupsHierarchy_ = 0;
    mutable std::uint64_t tagLookupsTags_ = 0;
    bool viewed_ = false;
    bool sweepNeeded_ = false;  // something was destroyed since the last sweep
    bool objectsGone_ = false;  // an object was destroyed since the last sweep
    std::vector<GameObject*> trimmedObjects_;  // objects a component was destroyed on since then
    bool inPhase_ = false;      // a frame phase is calling components (memory is freed after it)
};

}  // namespace vd
