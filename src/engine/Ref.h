#pragma once
// Weak handles. Every GameObject and Component carries a life token; a Ref<T> reads as empty
// once its object has been destroyed (at the end of the frame of a Destroy, or at once for
// DestroyImmediate). No raw pointer to a scene object should outlive the frame it was read in.

#include <memory>

namespace vd {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    bool IsAlive() const { return token_->alive; }

private:
    friend class World;
    void Kill() { token_->alive = false; }

private:

private:
    std::shared_ptr<LifeToken> token_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), token_(object ? object->lifeToken() : nullptr) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.get()), token_(other.get() ? other.get()->lifeToken() : nullptr) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace vd
