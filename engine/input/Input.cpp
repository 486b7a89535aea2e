/*
 * Gives static access to the input of the current run. Each query looks up the current runtime,
 * forwards to its InputSystem and falls back to a neutral value when there is no runtime. Nothing
 * is cached, so a change of runtime shows at the next call.
 */
#include "engine/input/Input.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputSystem* Input::System() {
    auto* rt = Runtime::CurrentOrNull();
    // Get makes the service on first use, so a null result means there is no current runtime, not
    // that input was never installed.
    return rt ? &rt->Get<InputSystem>() : nullptr;
}

namespace {
// R is deduced from the fallback alone, and the result of f is converted to it; 0.0f therefore
// makes a query return float.
template <class R, class F>
R Read(F&& f, R fallback) {
    InputSystem* s = Input::System();
    return s ? f(*s) : fallback;
}
}  // namespace

float Input::GetAxis(const std::string& name) {
    return Read([&](InputSystem& s) { return s.GetAxis(name); }, 0.0f);
}
float Input::GetAxisRaw(const std::string& name) {
    return Read([&](InputSystem& s) { return s.GetAxisRaw(name); }, 0.0f);
}
bool Input::GetButton(const std::string& name) {
    return Read([&](InputSystem& s) { return s.GetButton(name); }, false);
}
bool Input::GetButtonDown(const std::string& name) {
    return Read([&](InputSystem& s) { return s.GetButtonDown(name); }, false);
}
bool Input::GetButtonUp(const std::string& name) {
    return Read([&](InputSystem& s) { return s.GetButtonUp(name); }, false);
}
bool Input::GetKey(int keyCode) {
    return Read([&](InputSystem& s) { return s.GetKey(keyCode); }, false);
}
bool Input::GetKeyDown(int keyCode) {
    return Read([&](InputSystem& s) { return s.GetKeyDown(keyCode); }, false);
}
bool Input::GetKeyUp(int keyCode) {
    return Read([&](InputSystem& s) { return s.GetKeyUp(keyCode); }, false);
}
bool Input::GetMouseButton(int button) {
    return Read([&](InputSystem& s) { return s.GetMouseButton(button); }, false);
}
bool Input::GetMouseButtonDown(int button) {
    return Read([&](InputSystem& s) { return s.GetMouseButtonDown(button); }, false);
}
bool Input::GetMouseButtonUp(int button) {
    return Read([&](InputSystem& s) { return s.GetMouseButtonUp(button); }, false);
}
// The pointer is two-dimensional, so z is 0. Without a runtime the result is the origin, which
// looks the same as a pointer at (0, 0).
Vector3 Input::mousePosition() {
    return Read(
        [](InputSystem& s) {
            Vector2 p = s.PointerPosition();
            return Vector3{p.x, p.y, 0};
        },
        Vector3{0, 0, 0});
}
float Input::GetPointerAxis(const std::string& name) {
    return Read([&](InputSystem& s) { return s.GetPointerAxis(name); }, 0.0f);
}

}  // namespace engine
