// A designer-wired event: persistent calls read from scene data plus listeners added at run time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Argument.h"

namespace engine {

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  // registered type name, or "GameObject"
    std::string operation;
    Argument argument;
};

class Event {
public:
    using Token = std::uint64_t;

    Event() = default;
    // A copy has listeners of its own.
    Event(const Event& other);
    Event& operator=(const Event& other);
    Event(Event&& other) noexcept;
    Event& operator=(Event&& other) noexcept;
    // An event freed by one of its own calls (its owner destroyed) makes no further call.
    ~Event();

    // Persistent calls first (in data order), then runtime listeners (in the order added). What
    // is called is fixed when it starts; a listener removed meanwhile is skipped.
    void Invoke() const;
    Token AddListener(std::function<void()> fn);
    void RemoveListener(Token token);
    // Removes runtime listeners only; the calls of the data stay.
    void RemoveAllListeners();
    int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    std::vector<PersistentCall> persistentCalls;

private:
    struct Listener {
        Token token;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Listener>> listeners_;
    Token next_ = 1;
    // False once this event is gone; made by the first Invoke, which may outlive it.
    mutable std::shared_ptr<bool> alive_;
};

}  // namespace engine
