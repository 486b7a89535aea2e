/*
 * Stores each object's pose relative to its parent and works out world values on demand by
 * recursing up the parent chain, with nothing cached. World-space setters convert their argument
 * into the parent's space and store the local result. Pose changes end in MarkChanged, which flags
 * the whole subtree, since the descendants' world poses move too. SetParent keeps the parent
 * pointer and the parent's child list in step, then brings the object's scene and active state up
 * to date.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void Transform::MarkChanged() {
    hasChanged = true;
    for (auto* c : children_) c->MarkChanged();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkChanged();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalised on each store, so rounding errors from repeated turns don't build up into a
    // skewed rotation.
    localRotation_ = glm::normalize(q);
    MarkChanged();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkChanged();
}

// The local position is a point in the parent's space, so the parent's TransformPoint carries it
// through the remaining ancestors.
Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
Quaternion Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }
// A per-axis product that ignores rotation: a scale of 3 under a parent of 2 gives 6. With
// rotated, unevenly scaled parents it is only an approximation.
Vector3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkChanged();
}
void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    MarkChanged();
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // The order of the two is free: the local position depends on the parent alone, not on this
    // object's rotation.
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotate, then move. With scale 2, no rotation and position (5,0,0), the local
    // point (1,0,0) becomes (7,0,0) in the parent's space.
    Vector3 p = localRotation_ * (localScale_ * local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes the outermost ancestor first, then this transform's move, rotation and scale, the
    // reverse of TransformPoint.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 unrotated = glm::inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 here rather than infinity or NaN.
    auto safe = [](float s) { return s == 0.0f ? 0.0f : 1.0f / s; };
    return unrotated * Vector3{safe(localScale_.x), safe(localScale_.y), safe(localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

void Transform::RotateAround(const Vector3& worldAxis, float degrees) {
    // Multiplying on the left turns about a world axis, while Rotate multiplies on the right for
    // the object's own axes. The position stays as it is.
    SetRotation(math::AngleAxis(degrees, worldAxis) * Rotation());
}

void Transform::Rotate(const Vector3& localEulerDegrees) {
    SetLocalRotation(localRotation_ * math::Euler(localEulerDegrees));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * m : m;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this) return;
    // Only a transform with children can be an ancestor of the new parent; leaves (every object a
    // loader or a clone attaches, parents first) skip the walk up to the root.
    if (!children_.empty())
        for (Transform* p = parent; p; p = p->parent_)
            if (p == this) return;  // would make a cycle
    // The world pose is read before relinking, because these getters go through parent_ and would
    // answer for the new parent afterwards.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * worldRot : worldRot);
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3{1, 1, 1};
        // Divides out the new parent's scale: world 6 under a parent of 2 stores 3. Where the
        // parent's axis is 0, the world value is stored undivided.
        auto safe = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScale_ = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
    }
    MarkChanged();
    GameObject& go = GetGameObject();
    // An object detached to the root keeps the scene it was in; only a new parent can move it,
    // together with its subtree.
    if (parent_ && parent_->GetGameObject().GetScene() != go.GetScene())
        go.SetSceneRecursive(parent_->GetGameObject().GetScene());
    go.RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots are ordered by their scene, in creation order.
        auto* scene = GetGameObject().GetScene();
        if (!scene) return 0;
        // The index is found by searching the scene's root list; an object without a scene, or not
        // in that list, reports 0.
        auto roots = scene->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// The index counts positions after this transform has been taken out: in A, B, C, moving A to 1
// gives B, A, C. Out-of-range values are clamped, and roots are left alone.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    std::erase(c, this);
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Matches one path segment per level, so "a/b" finds a child b of a direct child a. If one child
// named a has no b, the search goes on to the next sibling of that name.
Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* c : children_) {
        if (c->GetGameObject().Name() == head) {
            if (slash == std::string::npos) return c;
            if (auto* found = c->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
