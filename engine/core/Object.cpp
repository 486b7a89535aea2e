/*
 * Gives each object its id and shared liveness record, and sorts destroy requests into delayed,
 * deferred or immediate.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), control_(std::make_shared<detail::ObjectControl>()) {
    control_->object = this;
}

Object::~Object() {
    control_->alive = false;
    detail::NoteLifeChange();
    control_->object = nullptr;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    if (delay > 0) {
        Runtime::Current().QueueDestroy(*obj, delay);
        return;
    }
    obj->DestroyDeferred();
}

void Object::DestroyImmediate(Object* obj) {
    // Tests the object pointer, not the alive flag, so an object already marked dead still gets
    // through to DestroyNow.
    if (!obj || obj->control_->object == nullptr) return;
    obj->DestroyNow();
}

}  // namespace engine
