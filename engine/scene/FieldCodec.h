// How a serialized field of each value type is read from scene data and copied into a clone.
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/io/QuoteInput.h"
#include "engine/core/Ref.h"
#include "engine/scene/LoadContext.h"

namespace engine {

using Json = nlohmann::json;

std::string DescribeJsonType(const Json& j);

// True when `j` is an integer that `I` can hold (large unsigned values included).
template <class I>
bool JsonIntegerFits(const Json& j) {
    static_assert(std::is_integral_v<I> && sizeof(I) <= sizeof(long long));
    constexpr auto max = static_cast<unsigned long long>(std::numeric_limits<I>::max());
    // Unsigned values are compared before any conversion to long long, where one above its maximum
    // would turn negative and could pass as in range. For int, 3000000000 is greater than
    // 2147483647 and is refused here.
    if (j.is_number_unsigned()) return j.get<unsigned long long>() <= max;
    if (!j.is_number_integer()) return false;
    long long x = j.get<long long>();
    if constexpr (std::is_signed_v<I>)
        return x >= static_cast<long long>(std::numeric_limits<I>::min()) && x <= static_cast<long long>(std::numeric_limits<I>::max());
    else
        return x >= 0 && static_cast<unsigned long long>(x) <= max;
}
// A number as a float; fails (naming the field) for a value a float cannot hold.
float ReadFloat(const Json& j, LoadContext& ctx);

// Plain records (serializable structs inside components) register their fields here.
struct RecordFieldInfo {
    std::string name;
    // The pointer must address a record of the type this entry was registered for, as nothing here
    // can check it.
    std::function<void(void* record, const Json&, LoadContext&)> read;
    // Both pointers are to records of the registered type. The remap lets references inside the
    // record follow the copied tree.
    std::function<void(void* dst, const void* src, const RemapContext&)> copy;
};
struct RecordInfo {
    std::string name;
    std::vector<RecordFieldInfo> fields;
};
// Holds one RecordInfo per type, found by a linear search. FieldCodec consults the global instance
// for types that are neither enums nor specialised, so a record must be registered before data
// containing it is read.
class RecordRegistry {
public:
    static RecordRegistry& Global();
    RecordInfo& Add(std::type_index type, std::string name);
    const RecordInfo* Find(std::type_index type) const;

private:
    std::vector<std::pair<std::type_index, RecordInfo>> records_;
};
void ReadRecord(const RecordInfo& info, void* record, const Json& j, LoadContext& ctx);

// Resolves a reference read from data to the object or component type of the field.
template <class U>
U* ResolveRefTarget(GameObject& go) {
    if constexpr (std::is_same_v<U, GameObject>) {
        return &go;
    } else if constexpr (std::is_same_v<U, Transform>) {
        return &go.GetTransform();
    } else if constexpr (std::is_same_v<U, Object>) {
        // Data can only name a game object, so a field of the base type receives the object
        // itself.
        return &go;
    } else {
        return go.GetComponent<U>();
    }
}

// Finds what a copied reference should point at. A target inside the copied tree is exchanged for
// its counterpart in the clone, one outside is returned unchanged, and null stays null.
template <class U>
U* RemapRefTarget(U* target, const RemapContext& remap) {
    if (!target) return nullptr;
    if constexpr (std::is_same_v<U, GameObject> || std::is_same_v<U, Object>) {
        auto* go = dynamic_cast<GameObject*>(target);
        return go ? remap.Map(go) : target;
    } else {
        auto* comp = dynamic_cast<Component*>(target);
        if (!comp) return target;
        GameObject* mapped = remap.Map(&comp->GetGameObject());
        // Map returns its argument for an object that was not cloned, so equality means the target
        // lies outside the tree.
        if (mapped == &comp->GetGameObject()) return target;
        auto originals = comp->GetGameObject().Components();
        auto clones = mapped->Components();
        // Components are matched by position: the one at index 2 of the original maps to index 2
        // of the clone. This relies on both objects listing their components in the same order.
        for (std::size_t i = 0; i < originals.size() && i < clones.size(); ++i)
            if (originals[i] == comp) return dynamic_cast<U*>(clones[i]);
        return nullptr;
    }
}

// The general case covers enums, stored as their integer value, and records found in
// RecordRegistry. Other value types need a specialisation, or reading them fails.
template <class T, class Enable = void>
struct FieldCodec {
    static void Read(const Json& j, T& value, LoadContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            if (!j.is_number_integer()) ctx.Fail("expected an integer (enum value), got " + DescribeJsonType(j));
            using U = std::underlying_type_t<T>;
            if (!JsonIntegerFits<U>(j)) ctx.Fail("enum value out of range");
            // Only the range of the underlying type is checked, so an integer that matches no
            // enumerator is still accepted.
            value = static_cast<T>(static_cast<U>(j.get<long long>()));
        } else {
            const RecordInfo* info = RecordRegistry::Global().Find(typeid(T));
            if (!info) ctx.Fail(std::string("no serializer for field type ") + typeid(T).name());
            ReadRecord(*info, &value, j, ctx);
        }
    }
    static void Copy(T& dst, const T& src, const RemapContext& remap) {
        if constexpr (std::is_enum_v<T>) {
            dst = src;
        } else {
            const RecordInfo* info = RecordRegistry::Global().Find(typeid(T));
            if (!info) {
                // An unregistered type is copied whole, which leaves references inside it pointing
                // at the originals.
                if constexpr (std::is_copy_assignable_v<T>) dst = src;
                return;
            }
            // Copied field by field so that each reference inside the record passes through the
            // remap.
            for (auto& f : info->fields) f.copy(&dst, &src, remap);
        }
    }
};

template <>
struct FieldCodec<int> {
    static void Read(const Json& j, int& v, LoadContext& ctx);
    static void Copy(int& d, const int& s, const RemapContext&) { d = s; }
};
template <>
struct FieldCodec<float> {
    static void Read(const Json& j, float& v, LoadContext& ctx);
    static void Copy(float& d, const float& s, const RemapContext&) { d = s; }
};
template <>
struct FieldCodec<double> {
    static void Read(const Json& j, double& v, LoadContext& ctx);
    static void Copy(double& d, const double& s, const RemapContext&) { d = s; }
};
template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, LoadContext& ctx);
    static void Copy(bool& d, const bool& s, const RemapContext&) { d = s; }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext& ctx);
    static void Copy(std::string& d, const std::string& s, const RemapContext&) { d = s; }
};
template <>
struct FieldCodec<Vector2> {
    static void Read(const Json& j, Vector2& v, LoadContext& ctx);
    static void Copy(Vector2& d, const Vector2& s, const RemapContext&) { d = s; }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(const Json& j, Vector3& v, LoadContext& ctx);
    static void Copy(Vector3& d, const Vector3& s, const RemapContext&) { d = s; }
};
template <>
struct FieldCodec<Vector4> {
    static void Read(const Json& j, Vector4& v, LoadContext& ctx);
    static void Copy(Vector4& d, const Vector4& s, const RemapContext&) { d = s; }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& v, LoadContext& ctx);
    static void Copy(Quaternion& d, const Quaternion& s, const RemapContext&) { d = s; }
};
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, LoadContext& ctx);
    static void Copy(Color& d, const Color& s, const RemapContext&) { d = s; }
};

// A reference: an object id of the same file, {"prefab": "Name"} for a template, or null.
template <class U>
struct FieldCodec<Ref<U>> {
    // A prefab is looked up at once, while an object id is deferred, because the object it names
    // may come later in the file. Until the fix-up runs, the reference is empty.
    static void Read(const Json& j, Ref<U>& value, LoadContext& ctx) {
        value.Reset();
        if (j.is_null()) return;
        if (j.is_object() && j.contains("prefab")) {
            if (!j["prefab"].is_string()) ctx.Fail("prefab name must be a string");
            if (!ctx.loadPrefab) ctx.Fail("prefabs cannot be referenced here");
            GameObject* go = ctx.loadPrefab(j["prefab"].get<std::string>());
            if (!go) ctx.Fail("unknown prefab " + QuoteInput(j["prefab"].get<std::string>()));
            U* t = ResolveRefTarget<U>(*go);
            if (!t) ctx.Fail("prefab " + QuoteInput(j["prefab"].get<std::string>()) + " lacks the referenced component");
            value = Ref<U>(t);
            return;
        }
        std::string id;
        if (j.is_string()) {
            id = j.get<std::string>();
        } else if (j.is_number_integer()) {
            // Numeric ids become text, so 12 and "12" name the same object.
            id = std::to_string(j.get<long long>());
        } else if (j.is_object() && j.contains("ref") && (j["ref"].is_string() || j["ref"].is_number_integer())) {
            id = j["ref"].is_string() ? j["ref"].get<std::string>() : std::to_string(j["ref"].get<long long>());
        } else {
            ctx.Fail("expected an object id, {\"prefab\": name} or null, got " + DescribeJsonType(j));
        }
        // The fix-up writes through this address later, so the field must not move or be destroyed
        // before RunFixups.
        Ref<U>* slot = &value;
        // The context comes in as a parameter rather than a capture, so a failure is reported at
        // the position RunFixups has restored.
        ctx.Defer([slot, id](LoadContext& c) {
            GameObject* go = c.findObject ? c.findObject(id) : nullptr;
            if (!go) c.Fail("dangling reference to object " + QuoteInput(id));
            U* t = ResolveRefTarget<U>(*go);
            if (!t) c.Fail("object " + QuoteInput(id) + " has no component of the referenced type");
            *slot = Ref<U>(t);
        });
    }
    static void Copy(Ref<U>& dst, const Ref<U>& src, const RemapContext& remap) {
        dst = Ref<U>(RemapRefTarget<U>(src.Get(), remap));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& value, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array, got " + DescribeJsonType(j));
        value.clear();
        // Sized once, before any element is read. Growing the vector element by element could move
        // earlier elements and leave the addresses kept by deferred references dangling.
        value.resize(j.size());
        std::string field = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            // The third element of "items" is reported as "items[2]".
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Read(j[i], value[i], ctx);
        }
        ctx.field = field;
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const RemapContext& remap) {
        dst.clear();
        dst.resize(src.size());
        // Goes through the element codec rather than assigning the vector, so that references held
        // in elements are remapped.
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(dst[i], src[i], remap);
    }
};

}  // namespace engine
