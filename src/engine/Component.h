#pragma once
// The base of every scene component. The frame loop calls its rhythms: Awake when it is
// created on an active object (or when the object first becomes active), Start before its
// first Update, then Update / LateUpdate once per frame and FixedUpdate on each fixed step,
// while the component is enabled and its object active. OnDestroy runs when it goes.

#include <cstdint>

#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace vd {

class GameObject;
class Transform;
class Collider;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled = true;
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void Start() {}
    // The base versions of the three per-frame rhythms only note that the component does not
    // use them, so the frame loop stops calling them: overrides never call the base version.
    virtual void Update() { lacksUpdate_ = true; }
    virtual void LateUpdate() { lacksLateUpdate_ = true; }
    virtual void FixedUpdate() { lacksFixedUpdate_ = true; }
    // Likewise the base contact reports only note that the component does not listen.
    virtual void OnTriggerEnter(Collider& other) {
        (void)other;
        lacksTriggerEnter_ = true;
    }
    virtual void OnTriggerStay(Collider& other) {
        (void)other;
        lacksTriggerStay_ = true;
    }
    // False once the base report of that kind has run: the physics world stops calling it.
    bool hearsTriggerEnter() const { return !lacksTriggerEnter_; }
    bool hearsTriggerStay() const { return !lacksTriggerStay_; }
    virtual void OnDestroy() {}

    // Starts a timed sequence owned by this component's object. It runs at once up to its
    // first wait, then resumes between frames; it ends when the object is destroyed.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    // Stops every sequence this component started.
    void StopAllSequences();

    template <typename T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class World;
    friend class RhythmQueue;
    GameObject* owner_ = nullptr;
    std::uint64_t creationIndex_ = 0;  // the world's count of components when this one joined
    std::uint8_t queued_ = 0;          // the RhythmQueues it is in (one bit each)
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool lacksUpdate_ = false;
    bool lacksLateUpdate_ = false;
    bool lacksFixedUpdate_ = false;
    bool lacksTriggerEnter_ = false;
    bool lacksTriggerStay_ = false;
};

}  // namespace vd

#include "engine/GameObject.h"

namespace vd {
template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace vd
