/*
 * Turns the JSON form of an animation clip into an AnimationClip, samples its curves and keeps its
 * events sorted. LoadFromFile parses the text and hands it to LoadFromJson, which reads curves,
 * then length, then events, since each step needs the one before it. The small readers on top
 * throw a std::runtime_error that starts with the place of the fault, so a bad document yields no
 * clip at all. Evaluate and the event methods rely on keys and events being in time order, which
 * the loader checks for keys and AddEvent keeps for events.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include "engine/io/QuoteInput.h"

namespace engine {

namespace {
using Json = nlohmann::json;

using detail::AnimFail;
using detail::AnimOnlyKeys;

// The range check runs on the float, not on the JSON number, because a finite double such as 1e300
// does not fit in a float.
float ReadTime(const Json& j, const std::string& where) {
    if (!j.is_number()) AnimFail(where, "time must be a number");
    float t = j.get<float>();
    if (!std::isfinite(t) || t < 0) AnimFail(where, "time must be a finite number >= 0");
    return t;
}

Vector3 ReadVector(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) AnimFail(where, "value must be an array of three numbers");
    Vector3 v{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) AnimFail(where, "value must be an array of three numbers");
        v[i] = j[static_cast<std::size_t>(i)].get<float>();
        if (!std::isfinite(v[i])) AnimFail(where, "value must be finite");
    }
    return v;
}

// Comparing a JSON value with a string is false for any other JSON type, so a number or null ends
// at the failure too.
CurveProperty ReadProperty(const Json& j, const std::string& where) {
    if (j == "position") return CurveProperty::Position;
    if (j == "rotation") return CurveProperty::Rotation;
    if (j == "scale") return CurveProperty::Scale;
    AnimFail(where, "property must be \"position\", \"rotation\" or \"scale\"");
}
}  // namespace

// Must use the same words as ReadProperty, since the loader's messages quote them back to whoever
// wrote the clip.
const char* CurvePropertyName(CurveProperty property) {
    switch (property) {
        case CurveProperty::Position: return "position";
        case CurveProperty::Rotation: return "rotation";
        case CurveProperty::Scale: return "scale";
    }
    return "position";
}

// Finds the two keys around the time by binary search and blends them linearly. With keys at 1 s
// (value 0) and 3 s (value 10), time 1.5 gives f = 0.25 and the value 2.5. Two keys at the same
// time make a step: from that time on the later one counts.
Vector3 TransformCurve::Evaluate(float time) const {
    if (keys.empty()) return {0, 0, 0};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave a time strictly between the first and last key, so next is not
    // end() and has a predecessor.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = std::prev(next);
    const float span = next->time - prev->time;
    if (span <= 0) return next->value;
    const float f = (time - prev->time) / span;
    return prev->value + (next->value - prev->value) * f;
}

// upper_bound places the event after those of equal time: with events at 0.5, 1 and 2, a new one
// at 1 goes in at index 2.
void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::RemoveEventsFor(int receiver) {
    // Receiver 0 marks the events meant for every animator, including those read from the file, so
    // it must not match here.
    if (receiver == 0) return;
    std::erase_if(events_, [receiver](const AnimationEvent& e) { return e.receiver == receiver; });
}

bool AnimationClip::AddEventOnce(AnimationEvent event) {
    // The search has to come before the move below, which may leave the event's strings empty.
    if (std::find(events_.begin(), events_.end(), event) != events_.end()) return false;
    AddEvent(std::move(event));
    return true;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFromJson(const Json& doc, const std::string& name) {
    const std::string where = "animation clip " + engine::QuoteInput(name);
    if (!doc.is_object()) AnimFail(where, "expected a JSON object");
    AnimOnlyKeys(doc, {"length", "curves", "events"}, where);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    float lastTime = 0;

    // The document is const, and operator[] on a const object does not add a missing key, so each
    // optional key is tested with contains first.
    if (doc.contains("curves")) {
        const Json& curves = doc["curves"];
        if (!curves.is_array()) AnimFail(where, "\"curves\" must be an array");
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const std::string at = where + " curves[" + std::to_string(i) + "]";
            const Json& c = curves[i];
            if (!c.is_object()) AnimFail(at, "a curve is an object with path, property and keys");
            AnimOnlyKeys(c, {"path", "property", "keys"}, at);
            TransformCurve curve;
            if (c.contains("path")) {
                if (!c["path"].is_string()) AnimFail(at, "path must be a string");
                curve.path = c["path"].get<std::string>();
            }
            if (!c.contains("property")) AnimFail(at, "missing property");
            curve.property = ReadProperty(c["property"], at);
            if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
                AnimFail(at, "keys must be a non-empty array");
            for (std::size_t k = 0; k < c["keys"].size(); ++k) {
                const std::string kat = at + " keys[" + std::to_string(k) + "]";
                const Json& key = c["keys"][k];
                if (!key.is_object()) AnimFail(kat, "a key is an object with time and value");
                AnimOnlyKeys(key, {"time", "value"}, kat);
                if (!key.contains("time") || !key.contains("value")) AnimFail(kat, "a key needs time and value");
                Keyframe kf{ReadTime(key["time"], kat), ReadVector(key["value"], kat)};
                // Equal times pass, which allows a step; going back in time would break the binary
                // search in Evaluate.
                if (!curve.keys.empty() && kf.time < curve.keys.back().time) AnimFail(kat, "keys must be in time order");
                curve.keys.push_back(kf);
            }
            // The animator keeps one curve index per state, path and property, so a second curve
            // for the same pair could not be played.
            for (const TransformCurve& other : clip->curves)
                if (other.path == curve.path && other.property == curve.property)
                    AnimFail(at, std::string("a second ") + CurvePropertyName(curve.property) + " curve for path " +
                                 engine::QuoteInput(curve.path));
            lastTime = std::max(lastTime, curve.keys.back().time);
            clip->curves.push_back(std::move(curve));
        }
    }

    // A given length wins even if it is shorter than the last key. Without one the clip ends at
    // its latest key: curves ending at 0.8 and 1.2 give 1.2, and no curves give 0.
    if (doc.contains("length")) {
        clip->length = ReadTime(doc["length"], where + " length");
    } else {
        clip->length = lastTime;
    }

    if (doc.contains("events")) {
        const Json& events = doc["events"];
        if (!events.is_array()) AnimFail(where, "\"events\" must be an array");
        for (std::size_t i = 0; i < events.size(); ++i) {
            const std::string at = where + " events[" + std::to_string(i) + "]";
            const Json& e = events[i];
            if (!e.is_object()) AnimFail(at, "an event is an object with time, operation and argument");
            AnimOnlyKeys(e, {"time", "operation", "argument"}, at);
            if (!e.contains("time")) AnimFail(at, "missing time");
            if (!e.contains("operation") || !e["operation"].is_string() || e["operation"].get<std::string>().empty())
                AnimFail(at, "operation must be a non-empty string");
            AnimationEvent ev;
            ev.time = ReadTime(e["time"], at);
            // The length must be settled before this check. An event exactly at the end is
            // allowed.
            if (ev.time > clip->length) AnimFail(at, "time lies after the end of the clip");
            ev.operation = e["operation"].get<std::string>();
            if (e.contains("argument")) {
                if (!e["argument"].is_number_integer()) AnimFail(at, "argument must be an integer");
                // Read in a wide type first, so that 3000000000 is reported as out of range and
                // not cut down to an int.
                auto v = e["argument"].get<long long>();
                if (v < INT32_MIN || v > INT32_MAX) AnimFail(at, "argument out of range");
                ev.argument = static_cast<int>(v);
            }
            // Events may stand in any order in the file, because AddEvent sorts each one in. Their
            // receiver stays 0.
            clip->AddEvent(std::move(ev));
        }
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    // With exceptions switched off, a syntax error gives a discarded value, which the next line
    // turns into a message that names the file.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error(file.string() + ": not valid JSON");
    std::string name = file.filename().string();
    const std::string suffix = ".anim.json";
    // "walk.anim.json" becomes "walk". A file called just ".anim.json" keeps its full name, so the
    // clip name does not end up empty.
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return LoadFromJson(doc, name);
}

}  // namespace engine
