/*
 * Carries out the calls of an event. Calls from scene data are matched by component and operation
 * name through the component registry, while run-time listeners are plain functions. Invoke works
 * on copies of both lists, so either may change while it runs. Listeners are shared objects, which
 * is how a removal reaches the copy held by a running Invoke; alive_ does the same for the
 * destruction of the whole event.
 */
#include "engine/scene/Event.h"

#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    return "none";
}

// Makes new Listener objects, since shared ones would let a removal in one event silence the
// other. Tokens and next_ carry over, so a token of the source also removes the matching listener
// of the copy.
Event::Event(const Event& other) : persistentCalls(other.persistentCalls), next_(other.next_) {
    for (auto& l : other.listeners_) listeners_.push_back(std::make_shared<Listener>(*l));
}

Event& Event::operator=(const Event& other) {
    if (this != &other) {
        Event copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Event::Event(Event&& other) noexcept
    : persistentCalls(std::move(other.persistentCalls)), listeners_(std::move(other.listeners_)), next_(other.next_) {}

Event& Event::operator=(Event&& other) noexcept {
    if (this != &other) {
        // Marks the old listeners removed before they are replaced, so an Invoke already running
        // on this event skips them.
        RemoveAllListeners();
        persistentCalls = std::move(other.persistentCalls);
        listeners_ = std::move(other.listeners_);
        next_ = other.next_;
    }
    return *this;
}

Event::~Event() {
    if (alive_) *alive_ = false;
    RemoveAllListeners();
}

void Event::Invoke() const {
    // Copies first: a call may destroy the component that owns this event, and with it the event.
    if (!alive_) alive_ = std::make_shared<bool>(true);
    // Held locally because the member cannot be read once the event is gone.
    auto alive = alive_;
    auto calls = persistentCalls;
    auto listeners = listeners_;
    for (auto& call : calls) {
        if (!*alive) return;
        GameObject* go = call.target.Get();
        if (!go) continue;  // a destroyed target is skipped, as a missing optional object is
        if (call.component == "GameObject") {
            if (call.operation == "SetActive" && std::holds_alternative<bool>(call.argument))
                go->SetActive(std::get<bool>(call.argument));
            continue;
        }
        auto& reg = ComponentRegistry::Global();
        const TypeInfo* type = reg.FindByName(call.component);
        if (!type) continue;
        Component* c = reg.FindComponent(*go, *type);
        if (!c) continue;
        if (!reg.InvokeOperation(*c, call.operation, call.argument))
            Debug::LogError("event call " + call.component + "." + call.operation + " could not be made");
    }
    for (auto& l : listeners) {
        if (!*alive) return;
        if (!l->removed) l->fn();
    }
}

Event::Token Event::AddListener(std::function<void()> fn) {
    listeners_.push_back(std::make_shared<Listener>(Listener{next_, std::move(fn), false}));
    return next_++;
}

void Event::RemoveListener(Token token) {
    std::erase_if(listeners_, [&](const std::shared_ptr<Listener>& l) {
        if (l->token != token) return false;
        // The flag is for a running Invoke, whose copied list still holds this listener after the
        // erase.
        l->removed = true;
        return true;
    });
}

void Event::RemoveAllListeners() {
    for (auto& l : listeners_) l->removed = true;
    listeners_.clear();
}

}  // namespace engine
