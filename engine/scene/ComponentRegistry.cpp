/*
 * Keeps the table of component types, runs their operations by name, and reads and copies the
 * designer-wired calls of events. Lookups of fields and operations climb from a type through its
 * registered bases, nearest first. Invoking finds the operation, fits the argument to its kind and
 * only then calls it. Reading an event checks each call's shape, component type and operation at
 * once, but leaves object ids to deferred callbacks that write through pointers into the event.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

#include "engine/io/QuoteInput.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry r;
    return r;
}

TypeInfo& ComponentRegistry::Slot(std::type_index type, const std::string& name) {
    auto it = byType_.find(type);
    if (it == byType_.end()) {
        // Held by pointer so that its address survives rehashing: byName_ and callers keep raw
        // TypeInfo pointers.
        auto info = std::make_unique<TypeInfo>();
        info->type = type;
        it = byType_.emplace(type, std::move(info)).first;
    }
    TypeInfo& info = *it->second;
    // A type answers to one name only. Registered first as "Door" and then as "Gate", it is found
    // under "Gate" alone.
    if (!info.name.empty() && info.name != name) byName_.erase(info.name);
    info.name = name;
    byName_[name] = &info;
    return info;
}

const TypeInfo* ComponentRegistry::FindByName(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second.get();
}

// typeid of the reference gives the dynamic type, and only an exact match counts: a subclass that
// was never registered yields null even when its base is registered.
const TypeInfo* ComponentRegistry::TypeOf(const Component& c) const { return Find(typeid(c)); }

// void marks a type without a base. A base that was named but not registered also gives null,
// which ends the walks below.
const TypeInfo* ComponentRegistry::Base(const TypeInfo& t) const {
    return t.baseType == std::type_index(typeid(void)) ? nullptr : Find(t.baseType);
}

// The nearest type wins, so a derived field hides a base field of the same name. The pointer goes
// stale when that type is registered again, because its fields are cleared.
const FieldInfo* ComponentRegistry::FindField(const TypeInfo& t, const std::string& name) const {
    for (const TypeInfo* cur = &t; cur; cur = Base(*cur))
        for (auto& f : cur->fields)
            if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* ComponentRegistry::FindOperation(const TypeInfo& t, const std::string& name) const {
    for (const TypeInfo* cur = &t; cur; cur = Base(*cur)) {
        auto it = cur->operations.find(name);
        if (it != cur->operations.end()) return &it->second;
    }
    return nullptr;
}

// Walks up to the root, then emits in reverse, so base fields come before derived ones. Fields
// that share a name are all kept, unlike in FindField.
std::vector<const FieldInfo*> ComponentRegistry::AllFields(const TypeInfo& t) const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* cur = &t; cur; cur = Base(*cur)) chain.push_back(cur);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

// Asks isInstance, a dynamic_cast, instead of comparing type indices, so subclasses match even if
// they are not registered.
Component* ComponentRegistry::FindComponent(const GameObject& go, const TypeInfo& t) const {
    for (Component* c : go.Components())
        if (t.isInstance && t.isInstance(*c)) return c;
    return nullptr;
}

namespace {
// Guards the std::get calls inside the invokers, which throw when the variant holds another type.
bool Fits(ArgKind kind, const Argument& a) {
    switch (kind) {
        case ArgKind::None: return true;
        case ArgKind::Int: return std::holds_alternative<int>(a);
        case ArgKind::Float: return std::holds_alternative<float>(a);
        case ArgKind::Bool: return std::holds_alternative<bool>(a);
        case ArgKind::String: return std::holds_alternative<std::string>(a);
        case ArgKind::Object: return std::holds_alternative<Ref<Object>>(a);
    }
    return false;
}
}  // namespace

// Works on a copy, so the caller's argument is unchanged. An int 3 reaches a float operation as
// 3.0f, while a float 3.0f for an int operation is refused with false.
bool ComponentRegistry::InvokeOperation(Component& c, const std::string& name, const Argument& arg) const {
    const TypeInfo* t = TypeOf(c);
    if (!t) return false;
    const OperationInfo* op = FindOperation(*t, name);
    if (!op) return false;
    Argument a = arg;
    // An int argument is accepted where a float is expected (animation callbacks pass ints).
    if (op->arg == ArgKind::Float && std::holds_alternative<int>(a)) a = static_cast<float>(std::get<int>(a));
    // An operation without parameters accepts whatever is passed and drops it.
    if (op->arg == ArgKind::None) a = std::monostate{};
    if (!Fits(op->arg, a)) return false;
    op->invoke(c, a);
    return true;
}

const StaticOperationInfo* ComponentRegistry::FindStaticOperation(const std::string& name) const {
    auto it = statics_.find(name);
    return it == statics_.end() ? nullptr : &it->second;
}

bool ComponentRegistry::InvokeStatic(const std::string& name, const Argument& arg) const {
    const StaticOperationInfo* op = FindStaticOperation(name);
    if (!op) return false;
    Argument a = arg;
    // The same conversions as in InvokeOperation; keep the two in step.
    if (op->arg == ArgKind::Float && std::holds_alternative<int>(a)) a = static_cast<float>(std::get<int>(a));
    if (op->arg == ArgKind::None) a = std::monostate{};
    if (!Fits(op->arg, a)) return false;
    op->invoke(a);
    return true;
}

bool ComponentRegistry::HasOperationNamed(const std::string& name) const { return !OperationArgKinds(name).empty(); }

// One entry for each type that declares the name itself, so kinds can repeat, and in no fixed
// order. Inherited operations turn up through the base's own entry.
std::vector<ArgKind> ComponentRegistry::OperationArgKinds(const std::string& name) const {
    std::vector<ArgKind> kinds;
    for (auto& [_, info] : byType_) {
        auto it = info->operations.find(name);
        if (it != info->operations.end()) kinds.push_back(it->second.arg);
    }
    return kinds;
}

// Sorted by name, since byName_ is an ordered map.
std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    return out;
}

namespace {

// Checks the JSON against the kind and returns the value. The code counts on ctx.Fail not
// returning: j is dereferenced right after the null check. Only the Object kind uses slot, which
// must stay valid until the deferred callbacks have run.
Argument ReadArgument(ArgKind kind, const Json* j, LoadContext& ctx, std::vector<std::function<void()>>* /*unused*/,
                      Argument* slot) {
    if (kind == ArgKind::None) {
        if (j && !j->is_null()) ctx.Fail("operation takes no argument");
        return std::monostate{};
    }
    if (!j) ctx.Fail(std::string("missing argument of type ") + ArgKindName(kind));
    switch (kind) {
        case ArgKind::Int:
            if (!j->is_number_integer()) ctx.Fail("argument must be an integer, got " + DescribeJsonType(*j));
            // Checked before narrowing: 3000000000 is a valid JSON integer but does not fit a
            // 32-bit int.
            if (!JsonIntegerFits<int>(*j)) ctx.Fail("integer argument out of range");
            return static_cast<int>(j->get<long long>());
        case ArgKind::Float:
            if (!j->is_number()) ctx.Fail("argument must be a number, got " + DescribeJsonType(*j));
            return ReadFloat(*j, ctx);
        case ArgKind::Bool:
            if (!j->is_boolean()) ctx.Fail("argument must be true or false, got " + DescribeJsonType(*j));
            return j->get<bool>();
        case ArgKind::String:
            if (!j->is_string()) ctx.Fail("argument must be a string, got " + DescribeJsonType(*j));
            return j->get<std::string>();
        case ArgKind::Object: {
            if (j->is_null()) return Ref<Object>();
            if (!j->is_string()) ctx.Fail("argument must be an object id, got " + DescribeJsonType(*j));
            std::string id = j->get<std::string>();
            // The id is looked up later, when the object may have been created. The callback has
            // to run after the caller has stored the empty reference returned below, or that would
            // overwrite the result.
            ctx.Defer([slot, id](LoadContext& c) {
                GameObject* go = c.findObject ? c.findObject(id) : nullptr;
                if (!go) c.Fail("dangling reference to object " + QuoteInput(id) + " in call argument");
                *slot = Ref<Object>(static_cast<Object*>(go));
            });
            return Ref<Object>();
        }
        case ArgKind::None: break;
    }
    return std::monostate{};
}

}  // namespace

void FieldCodec<Event>::Read(const Json& j, Event& value, LoadContext& ctx) {
    value.persistentCalls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) ctx.Fail("an event is an array of calls, got " + DescribeJsonType(j));
    // Sized once before the loop because the deferred callbacks keep pointers to the elements.
    // Growing the vector before they have run would leave those pointers dangling.
    value.persistentCalls.resize(j.size());
    std::string field = ctx.field;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Puts the index into the path used for errors, so the third call of "onClick" is reported
        // as "onClick[2]". The plain name is restored after the loop.
        ctx.field = field + "[" + std::to_string(i) + "]";
        const Json& call = j[i];
        if (!call.is_object()) ctx.Fail("a call is an object with target, component, operation and arg");
        // Unknown keys are refused so that a misspelling such as "args" is reported and not
        // silently ignored.
        for (auto& [k, _] : call.items())
            if (k != "target" && k != "component" && k != "operation" && k != "arg") ctx.Fail("unknown key " + QuoteInput(k) + " in call");
        if (!call.contains("target") || !call["target"].is_string()) ctx.Fail("call needs a target object id");
        if (!call.contains("component") || !call["component"].is_string()) ctx.Fail("call needs a component type");
        if (!call.contains("operation") || !call["operation"].is_string()) ctx.Fail("call needs an operation");
        PersistentCall& pc = value.persistentCalls[i];
        pc.component = call["component"].get<std::string>();
        pc.operation = call["operation"].get<std::string>();
        const Json* arg = call.contains("arg") ? &call["arg"] : nullptr;
        ArgKind kind = ArgKind::None;
        const TypeInfo* type = nullptr;
        // GameObject is handled apart from the registry and offers only SetActive with a bool. Its
        // type stays null, which skips the component check in the callback.
        if (pc.component == "GameObject") {
            if (pc.operation != "SetActive") ctx.Fail("unknown operation GameObject." + ShowInput(pc.operation, kQuotedInputBytes, false));
            kind = ArgKind::Bool;
        } else {
            type = ComponentRegistry::Global().FindByName(pc.component);
            if (!type) ctx.Fail("unknown component type " + QuoteInput(pc.component));
            // The search includes base types, so a call may name an inherited operation.
            const OperationInfo* op = ComponentRegistry::Global().FindOperation(*type, pc.operation);
            if (!op) ctx.Fail("unknown operation " + pc.component + "." + ShowInput(pc.operation, kQuotedInputBytes, false));
            kind = op->arg;
        }
        pc.argument = ReadArgument(kind, arg, ctx, nullptr, &pc.argument);
        std::string target = call["target"].get<std::string>();
        std::string component = pc.component;
        PersistentCall* slot = &pc;
        // Strings are captured by value because the locals are gone when this runs; slot points
        // into the event itself.
        ctx.Defer([slot, target, type, component](LoadContext& c) {
            GameObject* go = c.findObject ? c.findObject(target) : nullptr;
            if (!go) c.Fail("dangling reference to call target " + QuoteInput(target));
            if (type && !ComponentRegistry::Global().FindComponent(*go, *type))
                c.Fail("call target " + QuoteInput(target) + " has no " + component);
            slot->target = Ref<GameObject>(go);
        });
    }
    ctx.field = field;
}

// Copies the calls, then redirects targets and GameObject arguments through remap. The cast yields
// null for an empty reference or another kind of object, and such arguments stay as copied.
void FieldCodec<Event>::Copy(Event& dst, const Event& src, const RemapContext& remap) {
    dst.persistentCalls = src.persistentCalls;
    for (auto& pc : dst.persistentCalls) {
        pc.target = Ref<GameObject>(remap.Map(pc.target.Get()));
        if (auto* r = std::get_if<Ref<Object>>(&pc.argument)) {
            if (auto* go = dynamic_cast<GameObject*>(r->Get())) *r = Ref<Object>(static_cast<Object*>(remap.Map(go)));
        }
    }
}

}  // namespace engine
