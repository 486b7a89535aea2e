// Weak handle to a scene object or component: reads false once the target is destroyed.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) control_ = static_cast<const Object*>(target)->Control();
        ptr_ = target;
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : control_(other.control_), ptr_(other.ptr_) {}

    // The target, or null when it was never set or has been destroyed.
    T* Get() const { return control_ && control_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // Identity of the target, alive or not (what was assigned).
    const void* Identity() const { return control_.get(); }
    void Reset() {
        control_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    template <class U>
    Ref<U> As() const {
        Ref<U> r;
        if (auto* t = Get()) {
            if (auto* u = dynamic_cast<U*>(t)) r = Ref<U>(u);
        }
        return r;
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::ObjectControl> control_;
    T* ptr_ = nullptr;
};

template <class T>
inline bool IsLive(const T* obj) {
    return obj && static_cast<const Object*>(obj)->IsAlive();
}

}  // namespace engine
