/*
 * Turns JSON values into typed fields and reports bad data with its position. A record reader
 * looks up each key among the registered fields and hands the value to that field's reader,
 * extending the path in the LoadContext on the way down and restoring it afterwards. References
 * cannot be resolved while objects are still being made, so they are queued with Defer and settled
 * later by RunFixups. A failed check ends in LoadContext::Fail, which throws, so the code after a
 * check may rely on it.
 */
#include "engine/scene/FieldCodec.h"

#include <cmath>
#include <limits>

#include "engine/io/QuoteInput.h"

namespace engine {

std::string DescribeJsonType(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unexpected value";
    }
}

// Stores the current objectId and field with the function, because the context will have moved on
// by the time it runs. Without a fixups list there is nowhere to queue, and the read fails.
void LoadContext::Defer(std::function<void(LoadContext&)> fn) const {
    if (!fixups) {
        Fail("references cannot be resolved here");
    }
    fixups->push_back({objectId, field, std::move(fn)});
}

void LoadContext::RunFixups() {
    if (!fixups) return;
    auto* pending = fixups;
    // While this is null, a Defer made by a fix-up fails instead of growing the vector being
    // looped over.
    fixups = nullptr;  // a fix-up defers nothing further
    for (auto& f : *pending) {
        objectId = f.objectId;
        field = f.field;
        f.resolve(*this);
    }
    fixups = pending;
}

RecordRegistry& RecordRegistry::Global() {
    static RecordRegistry r;
    return r;
}

// Adding a type again returns the existing entry and ignores the new name. The reference points
// into a vector, so it holds only until another type is added.
RecordInfo& RecordRegistry::Add(std::type_index type, std::string name) {
    for (auto& [t, info] : records_)
        if (t == type) return info;
    records_.push_back({type, RecordInfo{std::move(name), {}}});
    return records_.back().second;
}

const RecordInfo* RecordRegistry::Find(std::type_index type) const {
    for (auto& [t, info] : records_)
        if (t == type) return &info;
    return nullptr;
}

// Members without a key in the JSON keep the value they had. In a record at "stats", the key "hp"
// is read with the path "stats.hp".
void ReadRecord(const RecordInfo& info, void* record, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object (" + info.name + "), got " + DescribeJsonType(j));
    std::string field = ctx.field;
    for (auto& [key, value] : j.items()) {
        const RecordFieldInfo* f = nullptr;
        for (auto& candidate : info.fields)
            if (candidate.name == key) f = &candidate;
        // Set before the check below so that the message for an unknown key names that key.
        ctx.field = field + "." + key;
        if (!f) ctx.Fail("unknown field of " + info.name);
        f->read(record, value, ctx);
    }
    ctx.field = field;
}

void FieldCodec<int>::Read(const Json& j, int& v, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("expected an integer, got " + DescribeJsonType(j));
    if (!JsonIntegerFits<int>(j)) ctx.Fail("integer out of range");
    v = static_cast<int>(j.get<long long>());
}
float ReadFloat(const Json& j, LoadContext& ctx) {
    double d = j.get<double>();
    // Checked as a double, before narrowing: 1e39 is finite here but above the float maximum of
    // about 3.4e38, so it fails.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) ctx.Fail("number out of range");
    return static_cast<float>(d);
}
void FieldCodec<float>::Read(const Json& j, float& v, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + DescribeJsonType(j));
    v = ReadFloat(j, ctx);
}
void FieldCodec<double>::Read(const Json& j, double& v, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + DescribeJsonType(j));
    v = j.get<double>();
    if (!std::isfinite(v)) ctx.Fail("number out of range");
}
void FieldCodec<bool>::Read(const Json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false, got " + DescribeJsonType(j));
    v = j.get<bool>();
}
void FieldCodec<std::string>::Read(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string, got " + DescribeJsonType(j));
    v = j.get<std::string>();
}

namespace {
// Reads N numbers from an array of exactly N, or from an object keyed by the letters in names,
// which must hold at least N characters. Components left out of an object stay 0: {"y": 2} with
// "xyz" gives 0, 2, 0.
template <int N>
std::array<float, N> Numbers(const Json& j, LoadContext& ctx, const char* names) {
    std::array<float, N> out{};
    if (j.is_array()) {
        if (j.size() != N) ctx.Fail("expected " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!j[static_cast<std::size_t>(i)].is_number()) ctx.Fail("expected numbers");
            out[static_cast<std::size_t>(i)] = ReadFloat(j[static_cast<std::size_t>(i)], ctx);
        }
        return out;
    }
    if (j.is_object()) {
        for (auto& [k, val] : j.items()) {
            bool known = false;
            for (int i = 0; i < N; ++i)
                if (k.size() == 1 && k[0] == names[i]) {
                    if (!val.is_number()) ctx.Fail("expected numbers");
                    out[static_cast<std::size_t>(i)] = ReadFloat(val, ctx);
                    known = true;
                }
            if (!known) ctx.Fail("unknown vector component " + QuoteInput(k) + " (expected one of " + std::string(names, N) + ")");
        }
        return out;
    }
    // Fail never returns, so this path needs no return value.
    ctx.Fail("expected an array of " + std::to_string(N) + " numbers, got " + DescribeJsonType(j));
}
}  // namespace

void FieldCodec<Vector2>::Read(const Json& j, Vector2& v, LoadContext& ctx) {
    auto n = Numbers<2>(j, ctx, "xy");
    v = {n[0], n[1]};
}
void FieldCodec<Vector3>::Read(const Json& j, Vector3& v, LoadContext& ctx) {
    auto n = Numbers<3>(j, ctx, "xyz");
    v = {n[0], n[1], n[2]};
}
void FieldCodec<Vector4>::Read(const Json& j, Vector4& v, LoadContext& ctx) {
    auto n = Numbers<4>(j, ctx, "xyzw");
    v = {n[0], n[1], n[2], n[3]};
}
// Takes exactly three angles in array form; an array of four raw quaternion components is refused.
void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& v, LoadContext& ctx) {
    auto n = Numbers<3>(j, ctx, "xyz");
    v = math::Euler(n[0], n[1], n[2]);
}
void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
    // An array of three gets alpha 1. Everything else, objects included, takes the four-component
    // path below.
    if (j.is_array() && j.size() == 3) {
        auto n = Numbers<3>(j, ctx, "rgb");
        v = {n[0], n[1], n[2], 1};
        return;
    }
    auto n = Numbers<4>(j, ctx, "rgba");
    v = {n[0], n[1], n[2], n[3]};
}

}  // namespace engine
