// Every component type registers once: its name, its serialized fields and its bindable operations.
// Scene loading, Invoke by name, animation callbacks, events and the content validator share it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Argument.h"
#include "engine/scene/Event.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<void(Component& dst, const Component& src, const RemapContext&)> copy;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Argument&)> invoke;
};

// A static operation that input scripts call by name (e.g. "AdsManager.Interstitial_Ad").
struct StaticOperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(const Argument&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::type_index baseType{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::map<std::string, OperationInfo> operations;
};

template <>
struct FieldCodec<Event> {
    static void Read(const Json& j, Event& value, LoadContext& ctx);
    static void Copy(Event& dst, const Event& src, const RemapContext& remap);
};

namespace detail {
template <class P>
struct ArgTraits;
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int Get(const Argument& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float Get(const Argument& a) { return std::get<float>(a); }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool Get(const Argument& a) { return std::get<bool>(a); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string Get(const Argument& a) { return std::get<std::string>(a); }
};
template <class U>
struct ArgTraits<U*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static U* Get(const Argument& a) {
        Object* o = std::get<Ref<Object>>(a).Get();
        if (!o) return nullptr;
        if (auto* direct = dynamic_cast<U*>(o)) return direct;
        if (auto* go = dynamic_cast<GameObject*>(o)) return ResolveRefTarget<U>(*go);
        if (auto* comp = dynamic_cast<Component*>(o)) return ResolveRefTarget<U>(comp->GetGameObject());
        return nullptr;
    }
};
template <class U>
struct ArgTraits<U&> : ArgTraits<U*> {};
template <class P>
using ArgOf = ArgTraits<std::remove_cvref_t<P>>;
}  // namespace detail

template <class T>
class ComponentSchema {
public:
    explicit ComponentSchema(TypeInfo& info) : info_(info) {}

    template <class C, class M>
    ComponentSchema& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        info_.fields.push_back({name,
                                [member](Component& c, const Json& j, LoadContext& ctx) {
                                    FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                                },
                                [member](Component& d, const Component& s, const RemapContext& r) {
                                    FieldCodec<M>::Copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, r);
                                }});
        return *this;
    }

    template <class C, class R>
    ComponentSchema& Operation(const std::string& name, R (C::*fn)()) {
        info_.operations[name] = {name, ArgKind::None, [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class C, class R, class P>
    ComponentSchema& Operation(const std::string& name, R (C::*fn)(P)) {
        constexpr ArgKind kind = detail::ArgOf<P>::kind;
        info_.operations[name] = {name, kind, [fn](Component& c, const Argument& a) {
                                      if constexpr (std::is_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>) {
                                          auto* p = detail::ArgTraits<std::remove_reference_t<P>*>::Get(a);
                                          if (p) (static_cast<T&>(c).*fn)(*p);
                                      } else {
                                          (static_cast<T&>(c).*fn)(detail::ArgOf<P>::Get(a));
                                      }
                                  }};
        return *this;
    }
    // Fields and operations of an already registered base are looked up through it.
    template <class B>
    ComponentSchema& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.baseType = typeid(B);
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
class RecordSchema {
public:
    explicit RecordSchema(RecordInfo& info) : info_(info) {}
    template <class M>
    RecordSchema& Field(const std::string& name, M T::*member) {
        info_.fields.push_back({name,
                                [member](void* rec, const Json& j, LoadContext& ctx) {
                                    FieldCodec<M>::Read(j, static_cast<T*>(rec)->*member, ctx);
                                },
                                [member](void* d, const void* s, const RemapContext& r) {
                                    FieldCodec<M>::Copy(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, r);
                                }});
        return *this;
    }

private:
    RecordInfo& info_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    // Registers T under `name` (again: the same schema is returned, so registration is idempotent).
    template <class T>
    ComponentSchema<T> Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = Slot(typeid(T), name);
        if (!info.isInstance) {
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
            info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        }
        info.fields.clear();
        info.operations.clear();
        return ComponentSchema<T>(info);
    }
    template <class T>
    RecordSchema<T> RegisterRecord(const std::string& name) {
        RecordInfo& info = RecordRegistry::Global().Add(typeid(T), name);
        info.fields.clear();
        return RecordSchema<T>(info);
    }

    // Static operations: registered once at start (again: replaced).
    template <class R>
    void StaticOperation(const std::string& name, R (*fn)()) {
        statics_[name] = {name, ArgKind::None, [fn](const Argument&) { fn(); }};
    }
    template <class R, class P>
    void StaticOperation(const std::string& name, R (*fn)(P)) {
        statics_[name] = {name, detail::ArgOf<P>::kind, [fn](const Argument& a) { fn(detail::ArgOf<P>::Get(a)); }};
    }
    const StaticOperationInfo* FindStaticOperation(const std::string& name) const;
    // Calls static operation `name`; false when there is none or the argument does not fit.
    bool InvokeStatic(const std::string& name, const Argument& arg) const;
    // Whether any registered type has an operation of this name (its own or inherited).
    bool HasOperationNamed(const std::string& name) const;
    // The argument kind of the operation `name` of any registered type (None when none has it).
    std::vector<ArgKind> OperationArgKinds(const std::string& name) const;

    const TypeInfo* FindByName(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* TypeOf(const Component& c) const;
    const TypeInfo* Base(const TypeInfo& t) const;
    // Searches the type and its bases.
    const FieldInfo* FindField(const TypeInfo& t, const std::string& name) const;
    const OperationInfo* FindOperation(const TypeInfo& t, const std::string& name) const;
    std::vector<const FieldInfo*> AllFields(const TypeInfo& t) const;
    // The first live component on `go` that is of type `t` (or derives from it).
    Component* FindComponent(const GameObject& go, const TypeInfo& t) const;
    // Calls operation `name` of the component's dynamic type; false when there is none or the
    // argument does not fit.
    bool InvokeOperation(Component& c, const std::string& name, const Argument& arg) const;
    std::vector<std::string> TypeNames() const;

private:
    TypeInfo& Slot(std::type_index type, const std::string& name);
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
    std::map<std::string, TypeInfo*> byName_;
    std::map<std::string, StaticOperationInfo> statics_;
};

// Engine component types (the transform pseudo-type, UI, audio, ...) register here.
void RegisterEngineTypes();

}  // namespace engine
