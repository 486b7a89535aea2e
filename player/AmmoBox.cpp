/*
 * Turns a trigger contact into one ChangeAmmo call; colliders without a Controller beside them
 * leave the box in place.
 */
#include "player/AmmoBox.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "player/Controller.h"

void AmmoBox::OnTriggerEnter(engine::Collider& other) {
    if (!IsAlive()) return;
    Controller* c = other.GetComponent<Controller>();
    if (!c) return;
    c->ChangeAmmo(ammoType, amount);
    engine::Object::Destroy(&GetGameObject());
}
