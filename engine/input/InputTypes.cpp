/*
 * Ties the touch control types and their editable fields to the names under which the global
 * component registry knows them.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/Joystick.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchControl.h"
#include "engine/input/TouchPad.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterInputTypes() {
    auto& r = ComponentRegistry::Global();
    // The shared area field is listed once, on the base type; the three controls below refer to it
    // through Base.
    r.Register<TouchControl>("TouchControl").Field("area", &TouchControl::area);
    r.Register<Joystick>("Joystick")
        .Base<TouchControl>()
        .Field("horizontalAxis", &Joystick::horizontalAxis)
        .Field("verticalAxis", &Joystick::verticalAxis)
        .Field("radius", &Joystick::radius)
        .Field("deadZone", &Joystick::deadZone)
        .Field("floating", &Joystick::floating);
    // Only settings are registered; per-frame state such as the pressed flag stays out. The
    // strings do not follow the C++ names, so renaming a member must not change them.
    r.Register<TouchButton>("TouchButton")
        .Base<TouchControl>()
        .Field("buttonName", &TouchButton::buttonName)
        .Field("keyCode", &TouchButton::keyCode);
    r.Register<TouchPad>("TouchPad")
        .Base<TouchControl>()
        .Field("horizontalAxis", &TouchPad::horizontalAxis)
        .Field("verticalAxis", &TouchPad::verticalAxis)
        .Field("sensitivity", &TouchPad::sensitivity);
}

}  // namespace engine
