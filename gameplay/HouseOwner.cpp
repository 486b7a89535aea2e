/*
 * Each frame, Update measures the player's speed, tests visibility and then either fills the meter
 * or drains it and patrols. Death comes first and ends the frame; being spotted comes next and
 * freezes both meter and patrol, because nothing here resets that flag. The meter value is shared
 * by Update, which changes it within 0 to 1, and ShowMeter, which copies it to the HUD. Patrol
 * keeps its waypoint index and waiting time between frames, so an interrupted walk resumes where
 * it left off.
 */
#include "gameplay/HouseOwner.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Light.h"
#include "engine/scene/Find.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "gameplay/GameManager.h"
#include "gameplay/NpcHealth.h"
#include "gameplay/Player_Detection.h"

namespace {

// The address comparison counts the root itself, whatever IsChildOf answers for it.
bool Within(const engine::Transform& t, const engine::Transform& root) { return &t == &root || t.IsChildOf(root); }

}  // namespace

void HouseOwner::Start() {
    anim_ = engine::Ref<engine::Animator>(GetGameObject().GetComponentInChildren<engine::Animator>(true));
    ShowMeter();
}

// May return null, which Update treats as an unseen player.
engine::Transform* HouseOwner::Target() const {
    if (auto* t = target.Get()) return t;
    auto* gm = GameManager::Instance();
    return gm ? gm->player.Get() : nullptr;
}

// Negative intensities count as zero, so they cannot cancel other lights. With a threshold of
// 0.35, lights of 0.2 and 0.1 leave the house dark.
bool HouseOwner::HouseIsDark(float threshold) {
    float level = 0;
    for (auto* light : engine::FindObjectsOfType<engine::Light>())
        if (light->IsActiveAndEnabled()) level += std::max(0.0f, light->intensity);
    return level < threshold;
}

// The factors multiply: with the defaults, a running, carrying player in the dark gives 0.6 * 2 *
// 1.5 * 0.4 = 0.72 per second, a full meter in about 1.4 seconds.
float HouseOwner::FillRate(bool running, bool carrying, bool dark) const {
    float rate = fillPerSecond;
    if (running) rate *= runFactor;
    if (carrying) rate *= carryFactor;
    if (dark) rate *= darkFactor;
    return rate;
}

bool HouseOwner::CanSee(const engine::Transform& player) const {
    const engine::Transform& self = GetTransform();
    const engine::Vector3 eye = self.Position() + engine::Vector3{0, eyeHeight, 0};
    // The player's chest: a little below the eye line of a standing player.
    const engine::Vector3 aim = player.Position() + engine::Vector3{0, 1.2f, 0};
    const engine::Vector3 to = aim - eye;
    const float distance = glm::length(to);
    // One exit for two cases: beyond range gives false, while practically touching gives true,
    // since a near-zero vector has no direction to normalize.
    if (distance > viewRange || distance < 1e-3f) return distance < 1e-3f;
    engine::Vector3 flatForward = self.Forward();
    flatForward.y = 0;
    engine::Vector3 flatTo = to;
    flatTo.y = 0;
    if (glm::length(flatForward) < 1e-6f || glm::length(flatTo) < 1e-6f) return true;
    const float cosAngle = glm::dot(glm::normalize(flatForward), glm::normalize(flatTo));
    // Half the cone on each side: 100 degrees gives 50, so the cosine must be at least about 0.64.
    // The clamp matters because cosine rises again past 180.
    const float half = std::clamp(viewAngle * 0.5f, 0.0f, 180.0f);
    if (cosAngle < std::cos(glm::radians(half))) return false;
    // Line of sight: anything solid in between that is neither the owner nor the player blocks.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(engine::Ray(eye, to), distance)) {
        auto* c = hit.collider.Get();
        if (!c || c->isTrigger) continue;
        const engine::Transform& t = c->GetTransform();
        if (Within(t, self) || Within(t, player)) continue;
        return false;
    }
    return true;
}

void HouseOwner::Update() {
    if (auto* health = GetGameObject().GetComponent<NpcHealth>(); health && health->IsDead) {
        if (detection > 0) {
            detection = 0;
            ShowMeter();
        }
        return;
    }
    const float dt = engine::Time::deltaTime();
    engine::Transform* player = Target();
    bool seen = false;
    bool running = false;
    if (player && player->GetGameObject().ActiveInHierarchy()) {
        const engine::Vector3 pos = player->Position();
        // Speed comes from the distance moved since the last frame: 0.1 m in 0.02 s is 5 m/s,
        // which counts as running.
        if (haveLast_ && dt > 0) running = glm::length(pos - lastTargetPos_) / dt >= runSpeed;
        lastTargetPos_ = pos;
        haveLast_ = true;
        seen = CanSee(*player);
    } else {
        // Forgetting the position keeps a player who reappears elsewhere from seeming to have run
        // there.
        haveLast_ = false;
    }
    if (spotted) {
        ShowMeter();
        return;
    }
    if (seen) {
        auto* detect = Player_Detection::Instance();
        const bool carrying = detect && detect->Interacting;
        detection = std::min(1.0f, detection + FillRate(running, carrying, HouseIsDark(darkBelow)) * dt);
    } else {
        detection = std::max(0.0f, detection - drainPerSecond * dt);
        Patrol(dt);
    }
    ShowMeter();
    if (detection >= 1.0f && !spotted) {
        // Set before the event fires, so handlers already read the owner as spotted.
        spotted = true;
        if (auto* a = anim_.Get()) a->SetFloat("speed", 0);
        OnSpotted.Invoke();
    }
}

void HouseOwner::Patrol(float dt) {
    // Stops while it looks at the player: only an unseen player lets it walk on.
    std::vector<engine::Transform*> points;
    for (auto& w : waypoints)
        if (auto* t = w.Get()) points.push_back(t);
    float speed = 0;
    if (!points.empty() && dt > 0) {
        // The list is rebuilt on each call without unset waypoints and may have shrunk, so the
        // index is wrapped before use.
        next_ %= points.size();
        engine::Transform& self = GetTransform();
        engine::Vector3 pos = self.Position();
        engine::Vector3 goal = points[next_]->Position();
        // Levelling the goal keeps the walk horizontal and lets height differences not count
        // towards arrival.
        goal.y = pos.y;
        engine::Vector3 to = goal - pos;
        const float left = glm::length(to);
        if (left < 0.05f) {
            waited_ += dt;
            if (waited_ >= waitAtWaypoint) {
                waited_ = 0;
                next_ = (next_ + 1) % points.size();
            }
        } else {
            // Turn towards the goal, walk once roughly facing it.
            const float wantYaw = glm::degrees(std::atan2(to.x, to.z));
            const float yaw = self.EulerAngles().y;
            // Wraps the difference so the owner turns the short way: from yaw 350 to 10, -340 +
            // 540 = 200, minus 180 gives 20.
            float diff = std::fmod(wantYaw - yaw + 540.0f, 360.0f) - 180.0f;
            const float step = turnSpeed * dt;
            const float turn = std::clamp(diff, -step, step);
            self.SetRotation(engine::math::Euler(0, yaw + turn, 0));
            if (std::abs(diff - turn) < 30.0f) {
                // Capping the move at the remaining distance prevents overshooting; left is at
                // least 0.05 here, so the division below is sound.
                const float move = std::min(left, walkSpeed * dt);
                self.SetPosition(pos + to / left * move);
                speed = walkSpeed;
            }
        }
    }
    if (auto* a = anim_.Get(); a && a->IsActiveAndEnabled()) a->SetFloat("speed", speed);
}

void HouseOwner::ShowMeter() {
    if (auto* meter = detectionMeter.Get()) meter->fillAmount = detection;
    if (auto* root = meterRoot.Get()) {
        const bool show = detection > 0 || spotted;
        if (root->ActiveSelf() != show) root->SetActive(show);
    }
}
