/*
 * Tells the component registry the names of five gameplay types together with the fields and
 * operations reachable by name. RegisterStakesTypes does it in one pass, and the two tool fixtures
 * share a helper for the members they have in common. It has to run before anything looks these
 * types up in the registry.
 */
#include "gameplay/StakesTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "gameplay/NoiseMeter.h"
#include "gameplay/TaskHint.h"
#include "gameplay/TimeLimit.h"
#include "gameplay/ToolLock.h"
#include "gameplay/ToolPickup.h"

namespace {

// A template because member pointers are taken through T: any type with members of these names can
// use it, and one lacking a name fails to compile. Adding an entry here exposes it on ToolLock and
// ToolPickup alike.
template <class T>
void FixtureFields(engine::ComponentSchema<T>& s) {
    s.Field("TaskID", &T::TaskID)
        .Field("ItemName", &T::ItemName)
        .Field("Hud", &T::Hud)
        .Field("IsHighlightable", &T::IsHighlightable)
        .Field("IsDone", &T::IsDone)
        .Field("OnClickEvents", &T::OnClickEvents)
        .Operation("ActionEvent", &T::ActionEvent)
        .Operation("OnDetect", &T::OnDetect)
        .Operation("GotUnDetect", &T::GotUnDetect)
        .Operation("showHighlight", &T::showHighlight);
}

}  // namespace

// The strings are separate from the C++ identifiers, so renaming a member does not change its
// registered name; data that uses a name depends on the string staying the same.
void RegisterStakesTypes() {
    auto& reg = engine::ComponentRegistry::Global();
    reg.Register<NoiseMeter>("NoiseMeter")
        .Field("Limit", &NoiseMeter::Limit)
        .Field("DecayPerSecond", &NoiseMeter::DecayPerSecond)
        .Field("Level", &NoiseMeter::Level)
        .Field("Gauge", &NoiseMeter::Gauge)
        .Field("Label", &NoiseMeter::Label)
        .Field("OnTooLoud", &NoiseMeter::OnTooLoud)
        .Operation("MakeNoise", &NoiseMeter::MakeNoise);
    reg.Register<TaskHint>("TaskHint").Field("TaskID", &TaskHint::TaskID);
    reg.Register<TimeLimit>("TimeLimit")
        .Field("Seconds", &TimeLimit::Seconds)
        .Field("Label", &TimeLimit::Label)
        .Field("OnTimeUp", &TimeLimit::OnTimeUp)
        .Operation("StartTimer", &TimeLimit::StartTimer)
        .Operation("StopTimer", &TimeLimit::StopTimer);
    {
        // The schema is kept in a variable so that the shared fields and then the type's own can
        // be added to it.
        auto s = reg.Register<ToolLock>("ToolLock");
        FixtureFields(s);
        s.Field("RequiredTool", &ToolLock::RequiredTool)
            .Field("LockedNotice", &ToolLock::LockedNotice)
            .Field("IsUnlocked", &ToolLock::IsUnlocked)
            .Field("OnUnlocked", &ToolLock::OnUnlocked)
            .Field("OnRefused", &ToolLock::OnRefused);
    }
    {
        auto s = reg.Register<ToolPickup>("ToolPickup");
        FixtureFields(s);
        s.Field("Tool", &ToolPickup::Tool);
    }
}
