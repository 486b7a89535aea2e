// A part of a game object; every engine and game class attached to objects derives from it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    // The registered type name ("Transform", "Controller", ...), or the C++ type name.
    std::string TypeName() const;
    const std::string& Name() const;
    void SetName(std::string name) override;
    const std::string& Tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

private:
    friend class GameObject;
    void DestroyNow() override;
    void DestroyDeferred() override;
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine
