// Base of everything that lives in a scene: a name, an instance id and the liveness record that
// weak references read.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it; outlives the object so that a Ref can tell.
struct ObjectControl {
    Object* object = nullptr;
    bool alive = true;
};

// Counts every change of an object's liveness, a behaviour's enabled flag or an object's active
// state: a system that polls such states of many components can skip the poll while it stands still.
inline std::atomic<std::uint64_t> g_lifeChanges{0};
inline void NoteLifeChange() { g_lifeChanges.fetch_add(1, std::memory_order_relaxed); }
inline std::uint64_t LifeChanges() { return g_lifeChanges.load(std::memory_order_relaxed); }
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return instanceId_; }
    // False from the moment Destroy is called.
    bool IsAlive() const { return control_->alive; }

    // Absent at once, freed at the end of the frame (or after `delay` seconds of game time).
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);

    const std::shared_ptr<detail::ObjectControl>& Control() const { return control_; }

protected:
    void MarkDead() {
        control_->alive = false;
        detail::NoteLifeChange();
    }

private:
    friend class Runtime;
    virtual void DestroyNow() = 0;
    virtual void DestroyDeferred() = 0;

    std::string name_;
    int instanceId_;
    std::shared_ptr<detail::ObjectControl> control_;
};

}  // namespace engine
