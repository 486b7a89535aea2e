/*
 * Works out where a player can stand and what can be seen from there, using boxes in place of
 * colliders. The constructor sorts the colliders into solids_ and the leaves of locked doors, lays
 * a grid over the level, and then repeats Flood and CanReach until no further door opens. Flood
 * fills reachable_ with surface heights for each cell, using Standable to keep the body out of
 * walls. CanReach looks from those surfaces to points on an object, and Sees tests the line
 * between them. Both depend on shut_, so reachable_ must be flooded anew whenever a door leaves
 * that set.
 */
#include "app/LevelReach.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/Fixtures.h"
#include "gameplay/IInteract.h"
#include "gameplay/Pickables.h"

namespace {

using engine::GameObject;
using engine::Vector3;

bool Active(const GameObject& go) {
    for (const engine::Transform* t = &go.GetTransform(); t; t = t->Parent())
        if (!t->GetGameObject().ActiveSelf()) return false;
    return true;
}

// A collider's shape as a box through the object's full transform (spheres and capsules by
// their bounding box).
std::optional<LevelReach::Box> BoxOf(const engine::Collider& c) {
    // A collider that is none of the three types below keeps these values: a unit cube around the
    // object's origin.
    Vector3 centre{0, 0, 0}, half{0.5f, 0.5f, 0.5f};
    if (auto* b = dynamic_cast<const engine::BoxCollider*>(&c)) {
        centre = b->center;
        half = glm::abs(b->size) * 0.5f;
    } else if (auto* s = dynamic_cast<const engine::SphereCollider*>(&c)) {
        centre = s->center;
        half = Vector3(std::abs(s->radius));
    } else if (auto* k = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
        centre = k->center;
        // The height includes the round caps, so half of it can't be less than the radius: height
        // 1 with radius 0.8 gives 0.8, a sphere.
        const float r = std::abs(k->radius), h = std::max(std::abs(k->height) * 0.5f, r);
        half = {r, r, r};
        half[std::clamp(k->direction, 0, 2)] = h;
    }
    // The box's own frame: the object's transform with the collider's centre as origin; its
    // scale goes into the half extents so the frame stays invertible for flat boxes.
    const glm::mat4 m = c.GetTransform().LocalToWorldMatrix();
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the signs, so i from 0 to 7 visits every corner; i = 5 is +x,
        // -y, +z.
        const Vector3 corner = centre + Vector3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
        const Vector3 w = Vector3(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    // One sum tests all six values, since a NaN or an infinity in one of them carries through.
    // Such a collider gets no box, as a single NaN would spoil the comparisons made later.
    if (!std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z)) return std::nullopt;
    Vector3 axes[3];
    Vector3 worldHalf;
    for (int i = 0; i < 3; ++i) {
        // A matrix column is the object's axis in world space and its length is the scale along
        // it. A half extent of 0.5 under scale 2 becomes 1 m with a unit axis. A column scaled to
        // nothing has no direction, so a world axis stands in for it.
        const Vector3 a = Vector3(m[i]);
        const float len = glm::length(a);
        axes[i] = len > 1e-6f ? a / len : Vector3(i == 0, i == 1, i == 2);
        worldHalf[i] = half[i] * len;
    }
    const Vector3 origin = Vector3(m * glm::vec4(centre, 1.0f));
    glm::mat4 frame(1.0f);
    for (int i = 0; i < 3; ++i) frame[i] = glm::vec4(axes[i], 0);
    frame[3] = glm::vec4(origin, 1);
    const glm::mat4 toLocal = glm::inverse(frame);
    if (!std::isfinite(toLocal[0][0] + toLocal[1][1] + toLocal[2][2] + toLocal[3][0])) return std::nullopt;
    return LevelReach::Box{lo, hi, toLocal, worldHalf, &c.GetGameObject(), true};
}

// The part of the line p + t * d (t in [t0, t1]) inside the box, as parameters.
std::optional<std::pair<float, float>> Clip(const LevelReach::Box& box, const Vector3& p, const Vector3& d, float t0, float t1) {
    // A direction has w = 0, so the box's position does not shift it. The parameter t means the
    // same in both frames, and the result applies to the world line directly.
    const Vector3 lp = Vector3(box.toLocal * glm::vec4(p, 1)), ld = Vector3(box.toLocal * glm::vec4(d, 0));
    for (int i = 0; i < 3; ++i) {
        // The line runs parallel to this pair of faces: it is either outside them for its whole
        // length or not limited by them, and dividing by ld would blow up.
        if (std::abs(ld[i]) < 1e-9f) {
            if (lp[i] < -box.half[i] || lp[i] > box.half[i]) return std::nullopt;
            continue;
        }
        // Where the line meets the two faces of this axis. With half 1, lp -3 and ld 2 it enters
        // at t = 1 and leaves at t = 2. The part inside the box is what the ranges of all three
        // axes share.
        float u = (-box.half[i] - lp[i]) / ld[i], v = (box.half[i] - lp[i]) / ld[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return std::nullopt;
    }
    return std::make_pair(t0, t1);
}

// Heights where the vertical line through (x, z) is inside the box.
std::optional<std::pair<float, float>> Column(const LevelReach::Box& box, float x, float z) {
    if (x < box.min.x || x > box.max.x || z < box.min.z || z > box.max.z) return std::nullopt;
    // The line starts at the box's lowest height and climbs 1 m per unit of t, so adding min.y
    // turns the parameters into world heights. On a ramp the second one is the surface right at
    // (x, z), not the ramp's highest point.
    auto c = Clip(box, {x, box.min.y, z}, {0, 1, 0}, 0, box.max.y - box.min.y);
    if (!c) return std::nullopt;
    return std::make_pair(box.min.y + c->first, box.min.y + c->second);
}

template <class T>
const T* InSelfOrParents(const GameObject& go) {
    for (const engine::Transform* t = &go.GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

bool IsPartOf(const GameObject& part, const GameObject& whole) { return part.GetTransform().IsChildOf(whole.GetTransform()); }

// Whether the segment a -> b passes through the box (strictly between its ends).
bool Crosses(const Vector3& a, const Vector3& b, const LevelReach::Box& box) {
    const Vector3 lo = glm::min(a, b), hi = glm::max(a, b);
    if (hi.x < box.min.x || lo.x > box.max.x || hi.y < box.min.y || lo.y > box.max.y || hi.z < box.min.z || lo.z > box.max.z) return false;
    // The ends are trimmed a little, so a box that merely touches the eye or the target does not
    // count as in between.
    return Clip(box, a, b - a, 1e-4f, 1 - 1e-4f).has_value();
}

bool Contains(const LevelReach::Box& box, const Vector3& p, float margin) {
    // The frame's axes have unit length, so the margin is in metres whatever the object's scale.
    const Vector3 l = Vector3(box.toLocal * glm::vec4(p, 1));
    for (int i = 0; i < 3; ++i)
        if (std::abs(l[i]) > box.half[i] + margin) return false;
    return true;
}

}  // namespace

LevelReach::LevelReach(const std::vector<GameObject*>& objects, Vector3 spawn, float reach, const std::set<std::string>& levelOpened,
                       const std::set<std::string>& levelHidden)
    : spawn_(spawn), reach_(reach) {
    // A hidden name on an ancestor counts too, since hiding an object takes away all that is under
    // it.
    auto hidden = [&](const GameObject& go) {
        for (const engine::Transform* t = &go.GetTransform(); t; t = t->Parent())
            if (levelHidden.count(t->GetGameObject().Name())) return true;
        return false;
    };
    std::map<const GameObject*, const Door*> doorOf;
    for (GameObject* go : objects) {
        if (!Active(*go)) continue;
        // Keys are gathered in a pass of their own, because the next pass must know whether a door
        // has a key before it can file it as shut. A key is a Pickables whose click event calls
        // KeyFound on an object with a Door.
        for (Pickables* key : go->GetComponents<Pickables>())
            for (auto& call : key->OnClickEvents.persistentCalls)
                if (call.operation == "KeyFound" && call.target)
                    if (auto* d = call.target->GetComponent<Door>()) keys_[d].push_back(go);
    }
    for (GameObject* go : objects) {
        if (!Active(*go)) continue;
        // What the player carries is no wall, nor what the level takes away.
        if (InSelfOrParents<Pickables>(*go) || hidden(*go)) continue;
        for (engine::Collider* c : go->GetComponents<engine::Collider>()) {
            if (!c->Enabled() || c->isTrigger) continue;
            auto box = BoxOf(*c);
            if (!box) continue;
            if (const Door* d = go->GetComponent<Door>()) {
                // Locked doors opened only by keys wait for a reachable key; the others open.
                if (!d->IsKeyFound && keys_.count(d) && !levelOpened.count(go->Name())) {
                    doors_[d] = *box;
                    shut_.insert(d);
                }
                continue;
            }
            // Fixtures (drawers, clocks, ...) stand in the way but the ray may stop on them.
            box->blocksSight = InSelfOrParents<IInteract>(*go) == nullptr;
            solids_.push_back(*box);
        }
    }
    // Starting with a metre around the spawn keeps the grid from being empty when there are no
    // solids.
    float minX = spawn.x - 1, maxX = spawn.x + 1, minZ = spawn.z - 1, maxZ = spawn.z + 1;
    for (auto& b : solids_) {
        minX = std::min(minX, b.min.x);
        maxX = std::max(maxX, b.max.x);
        minZ = std::min(minZ, b.min.z);
        maxZ = std::max(maxZ, b.max.z);
    }
    // A ground plane kilometres wide must not make the grid as large.
    constexpr float kMaxSpan = 120;
    minX_ = std::max(minX, spawn.x - kMaxSpan);
    minZ_ = std::max(minZ, spawn.z - kMaxSpan);
    // The extra cell covers the far edge: a span of 2 m gives 10 cells of 0.2 m and one more. With
    // the span limit the grid has at most about 1200 cells a side.
    nx_ = static_cast<int>(std::ceil((std::min(maxX, spawn.x + kMaxSpan) - minX_) / kCell)) + 1;
    nz_ = static_cast<int>(std::ceil((std::min(maxZ, spawn.z + kMaxSpan) - minZ_) / kCell)) + 1;
    // Open a door as soon as one of its keys can be taken, until nothing changes.
    for (bool changed = true; changed;) {
        Flood();
        changed = false;
        for (auto it = shut_.begin(); it != shut_.end();) {
            const auto& keys = keys_[*it];
            if (std::any_of(keys.begin(), keys.end(), [&](const GameObject* k) { return CanReach(*k); })) {
                it = shut_.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
    }
}

bool LevelReach::Standable(int cx, int cz, float y) const {
    const float x = minX_ + (static_cast<float>(cx) + 0.5f) * kCell, z = minZ_ + (static_cast<float>(cz) + 0.5f) * kCell;
    // The body's room, sampled at its middle and a radius out on each side.
    const float samples[5][2] = {{0, 0}, {kRadius, 0}, {-kRadius, 0}, {0, kRadius}, {0, -kRadius}};
    auto blocks = [&](const Box& b) {
        if (x < b.min.x - kRadius || x > b.max.x + kRadius || z < b.min.z - kRadius || z > b.max.z + kRadius) return false;
        // What ends within a step of the feet is walked over, and what starts above the head is
        // walked under. Standing at height 0, a box up to 0.4 or one from 1.9 upwards is no
        // obstacle, while one from 0.7 to 0.75 is.
        if (b.max.y <= y + kStep || b.min.y >= y + kHeight) return false;
        for (auto& s : samples)
            if (auto c = Column(b, x + s[0], z + s[1]); c && c->second > y + kStep && c->first < y + kHeight) return true;
        return false;
    };
    if (std::any_of(solids_.begin(), solids_.end(), blocks)) return false;
    // Shut doors live outside solids_, so they have to be tested separately here and in Sees.
    for (const Door* d : shut_)
        if (blocks(doors_.at(d))) return false;
    return true;
}

void LevelReach::Flood() {
    reachable_.clear();
    // The surfaces of each cell: the tops of the solid boxes over its centre.
    std::map<int, std::vector<float>> surfaces;
    for (auto& b : solids_) {
        // Boxes topping out more than 30 m above the spawn offer no surface to stand on, though
        // they still block.
        if (b.max.y > spawn_.y + 30) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor((b.min.x - minX_) / kCell)));
        const int x1 = std::min(nx_ - 1, static_cast<int>(std::floor((b.max.x - minX_) / kCell)));
        const int z0 = std::max(0, static_cast<int>(std::floor((b.min.z - minZ_) / kCell)));
        const int z1 = std::min(nz_ - 1, static_cast<int>(std::floor((b.max.z - minZ_) / kCell)));
        for (int cx = x0; cx <= x1; ++cx)
            for (int cz = z0; cz <= z1; ++cz) {
                const float x = minX_ + (static_cast<float>(cx) + 0.5f) * kCell, z = minZ_ + (static_cast<float>(cz) + 0.5f) * kCell;
                // The cell index is unique because cz stays below nz_: with nz_ = 11, cell (2, 3)
                // is 25. A cell can hold several heights, such as a floor and the storey above it.
                if (auto c = Column(b, x, z)) surfaces[cx * nz_ + cz].push_back(c->second);
            }
    }
    const int sx = static_cast<int>(std::floor((spawn_.x - minX_) / kCell)), sz = static_cast<int>(std::floor((spawn_.z - minZ_) / kCell));
    // Leaving here, or below for want of a floor, keeps reachable_ empty, which is what HasStart
    // reports.
    if (sx < 0 || sz < 0 || sx >= nx_ || sz >= nz_) return;
    std::optional<float> startY;
    // The start is the highest surface at or just under the spawn. For a spawn at 1.0 over
    // surfaces at 0, 0.9 and 3 that is 0.9; the 0.05 allows for a spawn set slightly into its
    // floor.
    for (float y : surfaces[sx * nz_ + sz])
        if (y <= spawn_.y + 0.05f && (!startY || y > *startY)) startY = y;
    if (!startY) return;
    std::deque<std::tuple<int, int, float>> open{{sx, sz, *startY}};
    reachable_[sx * nz_ + sz].push_back(*startY);
    // Heights within a millimetre count as one surface, so overlapping floor pieces are not walked
    // twice and the search comes to an end.
    auto seen = [&](int cell, float y) {
        auto it = reachable_.find(cell);
        return it != reachable_.end() && std::any_of(it->second.begin(), it->second.end(), [&](float v) { return std::abs(v - y) < 1e-3f; });
    };
    while (!open.empty()) {
        auto [cx, cz, y] = open.front();
        open.pop_front();
        const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& d : dirs) {
            const int nx = cx + d[0], nz = cz + d[1];
            if (nx < 0 || nz < 0 || nx >= nx_ || nz >= nz_) continue;
            const int cell = nx * nz_ + nz;
            auto it = surfaces.find(cell);
            if (it == surfaces.end()) continue;
            for (float y2 : it->second) {
                // The step limit holds both ways: from 0 the search goes on to 0.4 but not to 0.5,
                // and it does not drop off a ledge higher than a step either.
                if (std::abs(y2 - y) > kStep || seen(cell, y2) || !Standable(nx, nz, y2)) continue;
                reachable_[cell].push_back(y2);
                open.emplace_back(nx, nz, y2);
            }
        }
    }
}

bool LevelReach::Sees(const Vector3& eye, const Vector3& target, const GameObject& of) const {
    auto blocks = [&](const Box& b) {
        // The object's own parts and the things it is part of never hide it.
        if (IsPartOf(*b.owner, of) || IsPartOf(of, *b.owner)) return false;
        // A box around the target holds it (a wardrobe, a chest of drawers); the player opens it.
        if (Contains(b, target, 0.02f)) return false;
        return Crosses(eye, target, b);
    };
    for (auto& b : solids_)
        if (b.blocksSight && blocks(b)) return false;
    for (const Door* d : shut_)
        if (blocks(doors_.at(d))) return false;
    return true;
}

bool LevelReach::CanReach(const GameObject& go) const {
    if (reachable_.empty()) return false;
    // Points of the object the ray may hit: the middle of its collider, then its corners.
    std::vector<Vector3> targets;
    std::optional<Box> own;
    // The first collider that yields a box stands for the whole object; without one, its position
    // is the only target.
    for (engine::Collider* c : go.GetComponents<engine::Collider>())
        if ((own = BoxOf(*c))) break;
    if (own) {
        // The corners are pulled in to 0.4 of the full size, so they lie inside the box: for a 1 m
        // width they sit 0.4 m either side of the middle. A point right on the edge could be lost
        // in a touching wall.
        const Vector3 mid = (own->min + own->max) * 0.5f, half = (own->max - own->min) * 0.4f;
        targets.push_back(mid);
        for (int i = 0; i < 8; ++i) targets.push_back(mid + Vector3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
    } else {
        targets.push_back(go.GetTransform().Position());
    }
    // The reach in whole cells, rounded up: 5 m at 0.2 m a cell is 25. The square this gives is
    // wider than the reach in its corners, so the exact distance from the eye is still tested
    // below.
    const int span = static_cast<int>(std::ceil(reach_ / kCell));
    for (const Vector3& t : targets) {
        const int tx = static_cast<int>(std::floor((t.x - minX_) / kCell)), tz = static_cast<int>(std::floor((t.z - minZ_) / kCell));
        // Nearest places first: most objects are seen from the first few.
        std::vector<std::pair<float, Vector3>> eyes;
        for (int cx = std::max(0, tx - span); cx <= std::min(nx_ - 1, tx + span); ++cx)
            for (int cz = std::max(0, tz - span); cz <= std::min(nz_ - 1, tz + span); ++cz) {
                auto it = reachable_.find(cx * nz_ + cz);
                if (it == reachable_.end()) continue;
                for (float y : it->second) {
                    const Vector3 eye{minX_ + (static_cast<float>(cx) + 0.5f) * kCell, y + kEyeHeight, minZ_ + (static_cast<float>(cz) + 0.5f) * kCell};
                    const float d = glm::length(eye - t);
                    if (d <= reach_) eyes.emplace_back(d, eye);
                }
            }
        // Sorting affects the speed only, since one clear line from anywhere within reach settles
        // the answer.
        std::sort(eyes.begin(), eyes.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [d, eye] : eyes)
            if (Sees(eye, t, go)) return true;
    }
    return false;
}
