/*
 * Validates the components of a scene's objects and appends one readable message for each broken
 * rule, without stopping at the first. Each object is examined on its own for timeline directors,
 * house owners and joints, but the waypoint test searches the colliders of the full object list,
 * so that list has to include the floors. Messages already in the result list are kept.
 */
#include "app/CharacterChecks.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/QuoteInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/timeline/PlayableDirector.h"
#include "gameplay/HouseOwner.h"

namespace {

// The comparison is exact, including case: "loop" does not match "Loop".
bool OneOf(const std::string& v, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (v == a) return true;
    return false;
}

// Whether a box collider of the scene has its top within 0.35 m of `p` and covers it from above.
bool OnAFloor(const engine::Vector3& p, const std::vector<engine::GameObject*>& objects) {
    // The footprint is measured along the world's x and z axes from size and scale alone. Edges
    // count as covered, and one matching box is enough.
    for (engine::GameObject* go : objects) {
        for (auto* box : go->GetComponents<engine::BoxCollider>()) {
            // Triggers do not count as floors.
            if (box->isTrigger) continue;
            const engine::Transform& t = go->GetTransform();
            const engine::Vector3 scale = t.LossyScale();
            const engine::Vector3 centre = t.TransformPoint(box->center);
            // The absolute value matters for mirrored objects: a scale of -2 on a size of 1 gives
            // a half extent of 1, where a negative one could never satisfy the range tests below.
            const engine::Vector3 half = glm::abs(box->size * scale) * 0.5f;
            const float top = centre.y + half.y;
            // A box centred at y = -0.5 with height 1 has its top at 0, so points from -0.35 to
            // 0.35 are accepted.
            if (std::abs(p.x - centre.x) <= half.x && std::abs(p.z - centre.z) <= half.z && p.y >= top - 0.35f && p.y <= top + 0.35f)
                return true;
        }
    }
    return false;
}

}  // namespace

void CharacterChecks::Check(const std::string& file, const std::vector<engine::GameObject*>& objects, std::vector<std::string>& problems) {
    for (engine::GameObject* go : objects) {
        const std::string where = file + ": object " + engine::QuoteInput(go->Name()) + ": ";
        for (auto* d : go->GetComponents<engine::PlayableDirector>()) {
            if (!OneOf(d->wrapMode, {"None", "Hold", "Loop"})) problems.push_back(where + "PlayableDirector wrapMode must be None, Hold or Loop");
            if (!OneOf(d->updateMode, {"GameTime", "UnscaledGameTime"}))
                problems.push_back(where + "PlayableDirector updateMode must be GameTime or UnscaledGameTime");
            // Written as a negated comparison, so a NaN would be reported too. The other range
            // checks here use the same form.
            if (!(d->duration() > 0)) problems.push_back(where + "PlayableDirector has no length (no clips, keys or signals)");
            for (std::size_t i = 0; i < d->tracks.size(); ++i) {
                const auto& t = d->tracks[i];
                const std::string tw = where + "tracks[" + std::to_string(i) + "] ";
                if (!OneOf(t.kind, {"Animation", "Activation", "Camera", "Signal"})) {
                    problems.push_back(tw + "has an unknown kind " + engine::QuoteInput(t.kind));
                    // The remaining rules depend on the kind, so an unknown one gives a single
                    // message instead of misleading follow-ups.
                    continue;
                }
                // Camera and Signal tracks may go without a target.
                if ((t.kind == "Animation" || t.kind == "Activation") && !t.target) problems.push_back(tw + "(" + t.kind + ") has no target");
                if (t.kind == "Animation" && t.keys.empty()) problems.push_back(tw + "(Animation) has no keys");
                if (!OneOf(t.postPlaybackState, {"Inactive", "Active", "Revert", "LeaveAsIs"}))
                    problems.push_back(tw + "postPlaybackState must be Inactive, Active, Revert or LeaveAsIs");
                for (std::size_t c = 0; c < t.clips.size(); ++c) {
                    // A clip from 2 to 2 is reported because it has no length; one starting at
                    // exactly 0 is accepted.
                    if (!(t.clips[c].end > t.clips[c].start) || t.clips[c].start < 0)
                        problems.push_back(tw + "clips[" + std::to_string(c) + "] must start at 0 or later and end after it starts");
                    if (t.kind == "Camera" && !t.clips[c].camera) problems.push_back(tw + "clips[" + std::to_string(c) + "] has no camera");
                }
                // Each key is compared only with the one before it, and equal times pass. For
                // times 0, 2, 1, 1.5 only keys[2] is reported. Starting at 1 also covers tracks
                // with no key or a single one.
                for (std::size_t k = 1; k < t.keys.size(); ++k)
                    if (t.keys[k].time < t.keys[k - 1].time) problems.push_back(tw + "keys[" + std::to_string(k) + "] is out of time order");
                if (t.kind == "Signal" && t.signals.empty()) problems.push_back(tw + "(Signal) has no signals");
                // Applies to signals on a track of any known kind.
                for (std::size_t s = 0; s < t.signals.size(); ++s)
                    if (t.signals[s].call.GetPersistentEventCount() == 0)
                        problems.push_back(tw + "signals[" + std::to_string(s) + "] calls nothing");
            }
        }
        for (auto* o : go->GetComponents<HouseOwner>()) {
            if (o->waypoints.size() < 2) problems.push_back(where + "HouseOwner needs two waypoints or more");
            for (std::size_t i = 0; i < o->waypoints.size(); ++i) {
                // An unset waypoint has no position to test and is passed over, though it still
                // counts towards the minimum of two above.
                const auto* w = o->waypoints[i].Get();
                if (w && !OnAFloor(w->Position(), objects))
                    problems.push_back(where + "HouseOwner waypoints[" + std::to_string(i) + "] is not on a floor");
            }
            // A full circle of 360 is allowed, zero is not.
            if (!(o->viewAngle > 0 && o->viewAngle <= 360)) problems.push_back(where + "HouseOwner viewAngle must be above 0 and at most 360");
            if (!(o->viewRange > 0)) problems.push_back(where + "HouseOwner viewRange must be above 0");
            // One message covers both rates, so it appears once even when both are wrong.
            if (!(o->fillPerSecond > 0) || !(o->drainPerSecond > 0))
                problems.push_back(where + "HouseOwner fillPerSecond and drainPerSecond must be above 0");
        }
        // The two conditions are independent, so one joint can give both messages.
        for (auto* j : go->GetComponents<engine::Joint>()) {
            if (!j->connectedBody) problems.push_back(where + "joint has no connected body");
            if (!go->GetComponent<engine::Rigidbody>()) problems.push_back(where + "joint on an object without a Rigidbody");
        }
    }
}
