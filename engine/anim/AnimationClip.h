// A keyframed animation: transform curves for named child paths (local position, Euler rotation,
// scale; linear between keys), a length, and events that call an operation by name when playback
// passes their time.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

enum class CurveProperty { Position, Rotation, Scale };

struct Keyframe {
    float time = 0;
    Vector3 value{0, 0, 0};
};

// One property of one transform. The path is relative to the animator's object, "" for itself,
// "Arm/Hand" for a grandchild (as Transform::Find reads it).
struct TransformCurve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    std::vector<Keyframe> keys;  // in time order
    // Holds the first and last key outside their range; Euler angles are interpolated as numbers.
    Vector3 Evaluate(float time) const;
};

// Calls `operation` with `argument` on the behaviours of the animated object. An event added for
// one object (`receiver`, its instance id; 0 for every animator playing the clip) fires only there.
struct AnimationEvent {
    float time = 0;
    std::string operation;
    int argument = 0;
    int receiver = 0;
    bool operator==(const AnimationEvent&) const = default;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;  // seconds
    std::vector<TransformCurve> curves;

    // Events in time order (equal times keep the order they were added in).
    const std::vector<AnimationEvent>& Events() const { return events_; }
    void AddEvent(AnimationEvent event);
    // Adds the event unless an equal one (time, operation, argument, receiver) is there already:
    // clips are shared, so callers that add events each time they start would pile them up.
    // Returns whether it was added.
    bool AddEventOnce(AnimationEvent event);
    void ClearEvents() { events_.clear(); }
    // Takes off the events added for one object (receiver instance id, not 0).
    void RemoveEventsFor(int receiver);

    // Reads the clip format of docs/engine/anim.md; throws std::runtime_error naming what is wrong.
    static std::shared_ptr<AnimationClip> LoadFromJson(const nlohmann::json& doc, const std::string& name);
    // Reads a file; the clip is named after the file without ".anim.json".
    static std::shared_ptr<AnimationClip> LoadFromFile(const std::filesystem::path& file);

private:
    std::vector<AnimationEvent> events_;
};

const char* CurvePropertyName(CurveProperty property);

}  // namespace engine
