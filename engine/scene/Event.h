// A designer-wired event: persistent calls read from scene data plus listeners added at run time.
#pragma once

#include <cstdint>
#include <functional>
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

    // Persistent calls first (in data order), then runtime listeners (in the order added).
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
    };
    std::vector<Listener> listeners_;
    Token next_ = 1;
};

}  // namespace engine
