// Position, rotation and scale of a game object, relative to its parent, and the object hierarchy.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    Vector3 LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * math::forward; }
    Vector3 Right() const { return Rotation() * math::right; }
    Vector3 Up() const { return Rotation() * math::up; }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    // Turns about an axis given in world space.
    void RotateAround(const Vector3& worldAxis, float degrees);
    // Turns by Euler angles about the object's own axes.
    void Rotate(const Vector3& localEulerDegrees);
    glm::mat4 LocalToWorldMatrix() const;

    Transform* Parent() const { return parent_; }
    // With worldPositionStays the world pose is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Find(const std::string& path) const;
    Transform* Root();
    bool IsChildOf(const Transform& other) const;

    // Set on any change of this transform or an ancestor; cleared by whoever consumes it.
    bool hasChanged = true;

private:
    friend class GameObject;
    void MarkChanged();
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
