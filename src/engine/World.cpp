/*
 * Owns the objects, drives the frame and tears objects down in two stages. Destruction first marks
 * things dead and runs their callbacks, while the memory stays until Sweep() at the end of a
 * frame, so pointers held by lists and running loops remain readable meanwhile. Components enter
 * through Register(), are woken by Awaken() and are then called from one queue per rhythm. Version
 * counters, bumped on changes to objects, components and hierarchy, tell cached lookups when to
 * start over.
 */
#include "engine/World.h"

#include <algorithm>
#include <cmath>

#include "core/Input.h"
#include "core/Log.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Time.h"

namespace vd {
namespace {
World* gCurrent = nullptr;
}  // namespace

// Worlds nest: a new one becomes current and remembers the one before, which its destructor puts
// back.
World::World() : previous_(gCurrent) { gCurrent = this; }

World::~World() {
    // Tear down without running game callbacks: objects go root-last so children unlink first.
    pendingSwitch_ = nullptr;
    for (auto& o : objects_) o->Kill();
    for (Component* c : components_) {
        if (c) c->Kill();
    }
    sequences_.DropOrphans();
    components_.clear();
    cameras_.clear();
    // Components are freed while all the objects still exist, so a component's destructor can
    // still reach its owner.
    for (auto& o : objects_) {
        for (auto& c : o->components_) c.reset();
    }
    objects_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

// Needs a living world; ask HasCurrent() first when there may be none.
World& World::Current() { return *gCurrent; }
bool World::HasCurrent() { return gCurrent != nullptr; }

GameObject* World::Create(std::string name, Transform* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = o.get();
    raw->creationIndex_ = objectsCreated_++;
    objects_.push_back(std::move(o));
    ++objectsVersion_;
    if (parent) {
        // Keeps the local values, so a new child starts at its parent's origin.
        raw->transform().SetParent(parent, false);
        raw->SetLayer(parent->gameObject().layer());
    }
    return raw;
}

// The component must be fully constructed by now: during a base class constructor the cast below
// would not recognise a Camera.
void World::Register(Component* c) {
    c->creationIndex_ = componentsCreated_++;
    ++componentsVersion_;
    components_.push_back(c);
    if (auto* camera = dynamic_cast<Camera*>(c)) {
        // by object, then by component: a camera added later to an older object goes before
        // those of newer objects
        const auto at = std::upper_bound(cameras_.begin(), cameras_.end(), camera, [](const Camera* a, const Camera* b) {
            const std::uint64_t objectA = a->owner_->creationIndex_;
            const std::uint64_t objectB = b->owner_->creationIndex_;
            return objectA != objectB ? objectA < objectB : a->creationIndex_ < b->creationIndex_;
        });
        cameras_.insert(at, camera);
    }
}

void World::Awaken(Component& c) {
    // Set before Awake() runs, so that a nested AwakeTree(), say from a re-parenting inside
    // Awake(), does not wake the component twice.
    c.awoken_ = true;
    fixedUpdaters_.Add(c);
    updaters_.Add(c);
    lateUpdaters_.Add(c);
    c.Awake();
}

void World::Requeue(GameObject& object) {
    for (const auto& c : object.components_) {
        // Components that never woke up are left out; they enter the queues through Awaken().
        if (c->awoken_) {
            fixedUpdaters_.Add(*c);
            updaters_.Add(*c);
            lateUpdaters_.Add(*c);
        }
    }
}

void World::AwakeTree(GameObject& object) {
    if (!object.activeSelf_) return;
    // Goes by index and reads the size anew each time, because Awake() may add components and move
    // the array.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!c->awoken_ && !c->destroyed_) Awaken(*c);
    }
    // A copy, since Awake() may re-parent children while the loop runs.
    const auto children = object.transform().children();
    for (Transform* child : children) AwakeTree(child->gameObject());
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyPending_ || !object->IsAlive()) return;
    MarkDestroyed(*object);
    // The top object alone is queued; DestroyNow() takes its children along. Marking the children
    // already hides them from the lookups by tag and name.
    pendingDestroy_.push_back(object);
}

void World::MarkDestroyed(GameObject& object) {
    object.destroyPending_ = true;
    ++objectsVersion_;
    for (Transform* child : object.transform().children()) MarkDestroyed(child->gameObject());
}

// Unlike an object, a component is destroyed at once: OnDestroy runs here if it ever woke up, and
// just the freeing waits for Sweep(). The flag is set first, so a repeated call from OnDestroy
// returns early.
void World::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    ++componentsVersion_;
    component->owner_->InvalidateLookups();
    trimmedObjects_.push_back(component->owner_);
    sweepNeeded_ = true;
    sequences_.StopAllOf(component);
    if (component->awoken_) component->OnDestroy();
    component->Kill();
}

void World::DestroyImmediate(GameObject* object) {
    // An object already waiting for its deferred destruction is accepted too; EndOfFrame() later
    // finds it dead and skips it.
    if (!object || !object->IsAlive()) return;
    DestroyNow(*object);
}

void World::DestroyNow(GameObject& object) {
    // Children first, like a depth-first teardown.
    const auto children = object.transform().children();
    // Walks a copy, because each destroyed child detaches itself from the parent's list.
    for (Transform* child : children) {
        if (child->gameObject().IsAlive()) DestroyNow(child->gameObject());
    }
    for (WorldSystem* s : systems_) s->OnObjectDestroyed(object);
    object.InvalidateLookups();
    for (auto& c : object.components_) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
            c->Kill();
        }
    }
    // After the callbacks, so OnDestroy can still see the parent.
    object.transform().Detach();
    object.Kill();
    ++objectsVersion_;
    objectsGone_ = true;
    sweepNeeded_ = true;
    object.destroyPending_ = true;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform().root();
    // The root carries the flag because UnloadScene() looks at roots and destroys or spares whole
    // trees.
    root->gameObject().surviving_ = true;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    if (tagLookupsObjects_ != objectsVersion_ || tagLookupsHierarchy_ != hierarchyVersion_ ||
        tagLookupsTags_ != GameObject::tagEdits()) {
        tagLookups_.clear();
        tagLookupsObjects_ = objectsVersion_;
        tagLookupsHierarchy_ = hierarchyVersion_;
        tagLookupsTags_ = GameObject::tagEdits();
    }
    for (const TagLookup& known : tagLookups_) {
        if (known.tag == tag) return known.object;
    }
    GameObject* found = nullptr;
    for (const auto& o : objects_) {
        if (o->IsAlive() && !o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy()) {
            found = o.get();
            break;
        }
    }
    // The tag is copied, as the caller's view may not outlive this call. A null answer is stored
    // as well, which spares repeated walks for a missing tag.
    tagLookups_.push_back(TagLookup{std::string(tag), found});
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o->IsAlive() && !o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    }
    return out;
}

GameObject* World::Find(std::string_view name) const {
    // Names are plain members without an edit counter, so the walk is repeated on each call.
    for (const auto& o : objects_) {
        if (o->IsAlive() && !o->destroyPending_ && o->name == name && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) {
        // Includes inactive objects and those marked for destruction, unlike the lookups above.
        if (o->IsAlive()) out.push_back(o.get());
    }
    return out;
}

void World::AddSystem(WorldSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void World::RunFixedSteps(float dt) {
    (void)dt;
    // Fixed steps are counted from game time so their number never drifts.
    const auto target = static_cast<std::int64_t>(std::floor(time_ / Time::kFixedDeltaTime + 1e-6));
    // With frames of 0.03 s, time 0.03 gives 1.5, so one step; time 0.06 gives 3, so two more. The
    // small addition keeps a quotient just under a whole number from losing a step. A frame of 1 s
    // runs all 50 steps.
    while (fixedStepsDone_ < target) {
        ++fixedStepsDone_;
        Time::SetInFixedStep(true);
        // A queue hands over only live components on active objects: `enabled` is what is left.
        fixedUpdaters_.Run(componentsCreated_, [](Component& c) {
            if (!c.enabled) return;
            if (!c.started_) {
                c.started_ = true;
                c.Start();
                // Start may have switched the component off, so this is asked again before the
                // first update.
                if (!c.isActiveAndEnabled()) return;
            }
            c.FixedUpdate();
        });
        for (WorldSystem* s : systems_) s->FixedStep(Time::kFixedDeltaTime);
        Time::SetInFixedStep(false);
    }
}

void World::Frame(float dt) {
    // Written as a negation so that NaN becomes 0 as well as negative values.
    if (!(dt >= 0.0f)) dt = 0.0f;
    ++frame_;
    time_ += dt;
    Time::SetFrameCount(frame_);
    Time::SetTime(time_);
    Time::SetDeltaTime(dt);
    // Holds back Sweep(), so a scene unloaded inside a callback does not free the component being
    // called.
    inPhase_ = true;

    // 1. Fixed steps.
    RunFixedSteps(dt);

    // 2. Start and Update.
    updaters_.Run(componentsCreated_, [](Component& c) {
        if (!c.enabled) return;
        if (!c.started_) {
            c.started_ = true;
            c.Start();
            if (!c.isActiveAndEnabled()) return;
        }
        c.Update();
    });
    for (WorldSystem* s : systems_) s->AfterUpdate(dt);

    // 3. Timed sequences.
    sequences_.ResumeDue();

    // 4. LateUpdate.
    lateUpdaters_.Run(componentsCreated_, [](Component& c) {
        // Does not call Start: a component first created by a timed sequence waits until the next
        // frame.
        if (c.started_ && c.enabled) c.LateUpdate();
    });
    inPhase_ = false;

    // 5. End of frame.
    EndOfFrame();
    Input::EndFrame();
}

void World::EndOfFrame() {
    // Deferred destroys (an OnDestroy may destroy more: loop until none are left).
    while (!pendingDestroy_.empty()) {
        // The batch is moved out because OnDestroy may queue further objects while it is walked.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* o : batch) {
            // An earlier entry may have taken this one down as its child.
            if (o->IsAlive()) DestroyNow(*o);
        }
    }
    sequences_.DropOrphans();
    if (sweepNeeded_) Sweep();

    if (pendingSwitch_) {
        auto build = std::move(pendingSwitch_);
        // Cleared before UnloadScene(), which calls EndOfFrame() again and would otherwise start
        // the same switch once more. A switch requested by the build itself waits for a later end
        // of frame.
        pendingSwitch_ = nullptr;
        UnloadScene();
        build();
    }
}

void World::Sweep() {
    // A scene unloaded from inside a component's call leaves the freeing to the end of the frame.
    if (inPhase_) return;
    // Raw pointers leave the lists and queues before their owners free the memory below, since
    // these filters read the component's own flag. Dead objects go last because the trimmed list
    // still asks them whether they are alive.
    sweepNeeded_ = false;
    // Free what is gone.
    components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return !c || c->destroyed_; }),
                      components_.end());
    std::erase_if(cameras_, [](const Camera* c) { return c->destroyed_; });
    for (RhythmQueue* queue : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) queue->RemoveDestroyed();
    // Objects that lost a component and live on (a dead object's components go with it).
    for (GameObject* o : trimmedObjects_) {
        if (!o->IsAlive()) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }), cs.end());
    }
    trimmedObjects_.clear();
    if (objectsGone_) {
        objectsGone_ = false;
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->IsAlive(); }),
                       objects_.end());
    }
}

// A later request replaces an earlier one that is still pending.
void World::RequestSceneSwitch(std::function<void()> build) { pendingSwitch_ = std::move(build); }

void World::UnloadScene() {
    for (WorldSystem* s : systems_) s->OnSceneUnload();
    // Roots are collected first, as OnDestroy callbacks may change the object list.
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (o->IsAlive() && !o->transform().parent() && !o->surviving_) roots.push_back(o.get());
    }
    for (GameObject* r : roots) {
        // The OnDestroy of an earlier root may already have destroyed this one.
        if (r->IsAlive()) DestroyNow(*r);
    }
    EndOfFrame();
}

}  // namespace vd
