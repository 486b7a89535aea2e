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

void Event::Invoke() const {
    auto calls = persistentCalls;
    for (auto& call : calls) {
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
    auto listeners = listeners_;
    for (auto& l : listeners) l.fn();
}

Event::Token Event::AddListener(std::function<void()> fn) {
    listeners_.push_back({next_, std::move(fn)});
    return next_++;
}

void Event::RemoveListener(Token token) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.token == token; });
}

void Event::RemoveAllListeners() { listeners_.clear(); }

}  // namespace engine
