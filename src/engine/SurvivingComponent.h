#pragma once
// A scene component that survives scene changes: the first instance registers itself as
// Instance and is kept alive; a later one (from a second load of its scene) destroys its own
// object at once. Derived classes call `ClaimInstance()` first thing in Awake and return when
// it says false.

#include "engine/Component.h"
#include "engine/World.h"

namespace vd {

template <typename T>
class SurvivingComponent : public Component {
public:
    static T* Instance() { return instance_.get(); }

protected:
    bool ClaimInstance() {
        if (T* existing = instance_.get(); existing && existing != this) {
            world().DestroyImmediate(&gameObject());
            return false;
        }
        instance_ = Ref<T>(static_cast<T*>(this));
        world().DontDestroyOnLoad(&gameObject());
        return true;
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace vd
