#pragma once
// A scene object: name, tag, layer, active flag, a Transform and the components it owns.
// Objects are created and destroyed through the World (World::Create, World::Destroy).

#include <cstdint>
#include <typeinfo>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace vd {

class Component;
class World;

// Objects start on a cache line of their own (bytes), so their front part is one or two lines.
inline constexpr std::size_t kHotDataAlignment = 64;

class alignas(kHotDataAlignment) GameObject : public Object {
    // What every frame phase reads for each component and every physics query for each
    // collider sits at the front, together: the activity flags, the layer and the transform
    // (whose local values come first).
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool surviving_ = false;

    int layer_ = 0;  // 0..31, see Layers
    Transform transform_;
    // How many times a layer was set, on any object (starts at 1): while it stays, every
    // object's layer does.
    static inline std::uint64_t sLayerEdits = 1;

public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) {
        tag_ = std::move(tag);
        ++sTagEdits;
    }
    // How many times a tag was set, on any object (starts at 1): while it stays, every
    // object's tag does.
    static std::uint64_t tagEdits() { return sTagEdits; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active (kept up to date by SetActive and SetParent).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        ++sLayerEdits;
    }
    static std::uint64_t layerEdits() { return sLayerEdits; }

    // Marked to survive scene changes (applies to the root object and its children).
    bool survivesSceneChange() const;
    // True once Destroy was called (the object goes at the end of the frame).
    bool isDestroyPending() const { return destroyPending_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // The first live component of type T (or derived from it), or null. Answers are cached per
    // type until a component is added or removed, so calling it every frame stays cheap.
    template <typename T>
    T* GetComponent() const {
        const std::type_info* key = &typeid(T);
        for (const auto& e : lookupCache_) {
            if (e.type == key) return static_cast<T*>(e.component);
        }
        T* found = nullptr;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c)) {
                found = t;
                break;
            }
        }
        lookupCache_.push_back({key, found});
        return found;
    }
    // Forgets the cached GetComponent answers (a component was added or removed).
    void InvalidateLookups() const { lookupCache_.clear(); }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c)) out.push_back(t);
        }
        return out;
    }
    // This object first, then its children depth first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c)) out.push_back(t);
        }
        for (Transform* child : transform_.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    static bool IsGone(const Component& c);
    void Attach(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy from activeSelf and the parent, and the children's when it
    // changes (after SetActive or a change of parent).
    void RefreshActiveInHierarchy();

    std::string tag_ = "Untagged";
    static inline std::uint64_t sTagEdits = 1;  // see tagEdits()
    World* world_;
    std::uint64_t creationIndex_ = 0;  // the world's count of objects when this one was made
    struct Lookup {
        const std::type_info* type;
        void* component;  // a T* for that type, or null
    };
    mutable std::vector<Lookup> lookupCache_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vd
