/*
 * Ties string names to C++ member pointers in the global component registry, so that level data
 * can refer to fields and operations by name. Two templates add the names that fixtures and
 * carried items share; a type that uses one opens its own schema, passes it through the template,
 * then adds what is particular to it. The strings stand apart from the members: renaming a member
 * leaves its registered name as it was, while changing a string breaks data that uses the old one.
 */
#include "gameplay/HeistTypes.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "gameplay/ButtonEventsAssign.h"
#include "gameplay/CarryMarkers.h"
#include "gameplay/DropFigures.h"
#include "gameplay/FirgureManager.h"
#include "gameplay/Fixtures.h"
#include "gameplay/LevelTriggers.h"
#include "gameplay/Pickables.h"
#include "gameplay/Player_Detection.h"
#include "gameplay/TriggerEvent.h"
#include "gameplay/UISender.h"

namespace {

// Works by duck typing: a fixture needs no particular base here, but it must have accessible
// members with exactly these names, or the instantiation fails to compile. A name added here is
// therefore demanded of every type passed in below.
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

// Differs from the fixture set in having no IsDone and in adding DropEvent and the carrying
// options. Col and rigid are left out because Pickables::Start looks them up on its own object.
// The operations OnDetect, ActionEvent and DropEvent are virtual, so a pointer taken through
// Pickables still runs the override of a derived object.
template <class T>
void CarryFields(engine::ComponentSchema<T>& s) {
    s.Field("TaskID", &T::TaskID)
        .Field("ItemName", &T::ItemName)
        .Field("Hud", &T::Hud)
        .Field("IsHighlightable", &T::IsHighlightable)
        .Field("OnClickEvents", &T::OnClickEvents)
        .Field("Reusable", &T::Reusable)
        .Field("DivideScale", &T::DivideScale)
        .Field("Mesh", &T::Mesh)
        .Field("BreakClip", &T::BreakClip)
        .Operation("ActionEvent", &T::ActionEvent)
        .Operation("DropEvent", &T::DropEvent)
        .Operation("OnDetect", &T::OnDetect)
        .Operation("GotUnDetect", &T::GotUnDetect)
        .Operation("showHighlight", &T::showHighlight);
}

}  // namespace

void RegisterHeistTypes() {
    auto& reg = engine::ComponentRegistry::Global();
    // UIFPS goes in through RegisterRecord, while the other types here use Register.
    reg.RegisterRecord<UIFPS>("UIFPS")
        .Field("CrossTxt", &UIFPS::CrossTxt)
        .Field("CrossHair", &UIFPS::CrossHair)
        .Field("ItemHolder", &UIFPS::ItemHolder);
    // Interacting is the hand-occupied flag that Pickables sets on pick-up and clears on drop. The
    // Carried and CurrentDetectedItem references it keeps alongside are not registered.
    reg.Register<Player_Detection>("Player_Detection")
        .Field("_Cam", &Player_Detection::_Cam)
        .Field("Distance", &Player_Detection::Distance)
        .Field("DetectLayer", &Player_Detection::DetectLayer)
        .Field("UiRef", &Player_Detection::UiRef)
        .Field("Interacting", &Player_Detection::Interacting)
        .Operation("Detection_Status_Off", &Player_Detection::Detection_Status_Off)
        .Operation("SetInfoCrossHairTxt", &Player_Detection::SetInfoCrossHairTxt);
    reg.Register<ButtonEventsAssign>("ButtonEventsAssign")
        .Field("Button", &ButtonEventsAssign::Button)
        .Field("OnButtonClick", &ButtonEventsAssign::OnButtonClick)
        .Operation("AssignEvents", &ButtonEventsAssign::AssignEvents)
        .Operation("EndAssignEvents", &ButtonEventsAssign::EndAssignEvents)
        .Operation("Events", &ButtonEventsAssign::Events);
    reg.Register<UISender>("UISender");

    {
        // The schema gets a name because the helper takes a non-const reference, which cannot bind
        // to a temporary. The braces end its scope, so the next type can reuse the name s for a
        // schema of a different type.
        auto s = reg.Register<Door>("Door");
        FixtureFields(s);
        s.Field("IsOpen", &Door::IsOpen).Field("IsKeyFound", &Door::IsKeyFound).Field("DoorLocked", &Door::DoorLocked).Field("LockedNotice", &Door::LockedNotice).Operation("KeyFound", &Door::KeyFound);
    }
    {
        auto s = reg.Register<Drawer>("Drawer");
        FixtureFields(s);
        s.Field("IsOpen", &Drawer::IsOpen).Field("OpenOffset", &Drawer::OpenOffset);
    }
    {
        auto s = reg.Register<Clock>("Clock");
        FixtureFields(s);
        s.Field("MoveOffset", &Clock::MoveOffset).Field("OnDone", &Clock::OnDone);
    }
    {
        auto s = reg.Register<Painting>("Painting");
        FixtureFields(s);
    }
    {
        auto s = reg.Register<WaterDispencer>("WaterDispencer");
        FixtureFields(s);
        s.Field("WaterParticles", &WaterDispencer::WaterParticles)
            .Field("IsOpen", &WaterDispencer::IsOpen)
            .Operation("TurnOffWater", &WaterDispencer::TurnOffWater);
    }
    {
        auto s = reg.Register<BasketBall>("BasketBall");
        FixtureFields(s);
    }
    {
        auto s = reg.Register<CatBed>("CatBed");
        FixtureFields(s);
    }
    {
        auto s = reg.Register<Remote>("Remote");
        FixtureFields(s);
    }
    {
        // KeyID here and the KeyID of Figures below are what match a piece to its drop point.
        auto s = reg.Register<DropFigures>("DropFigures");
        FixtureFields(s);
        s.Field("KeyID", &DropFigures::KeyID).Field("Pos", &DropFigures::Pos);
    }
    {
        auto s = reg.Register<Pickables>("Pickables");
        CarryFields(s);
    }
    {
        // Figures inherits the carried-item members, so the same template serves it.
        // DropOnThePoint takes a Transform pointer, so its binding has to supply the target pose.
        auto s = reg.Register<Figures>("Figures");
        CarryFields(s);
        s.Field("KeyID", &Figures::KeyID).Operation("DropOnThePoint", &Figures::DropOnThePoint);
    }
    // The spelling of the registered name follows the class and has to stay in step with the data
    // that names it.
    reg.Register<FirgureManager>("FirgureManager")
        .Field("temp", &FirgureManager::temp)
        .Field("OnAllPieceSet", &FirgureManager::OnAllPieceSet)
        .Operation("CountThePiece", &FirgureManager::CountThePiece);

    reg.Register<TriggerEvent>("TriggerEvent")
        .Field("tags", &TriggerEvent::tags)
        .Field("EnterEvent", &TriggerEvent::EnterEvent)
        .Field("ExitEvent", &TriggerEvent::ExitEvent)
        .Field("StayEvent", &TriggerEvent::StayEvent);
    reg.Register<ThingSetter>("ThingSetter")
        .Field("tags", &ThingSetter::tags)
        .Field("EnterEvent", &ThingSetter::EnterEvent)
        .Field("ExitEvent", &ThingSetter::ExitEvent)
        .Field("StayEvent", &ThingSetter::StayEvent)
        .Field("OnDroppedEvent", &ThingSetter::OnDroppedEvent)
        .Operation("SetPosition", &ThingSetter::SetPosition);
    // DropEvent is a field here, an event to be filled in, whereas on the carried items the same
    // name is an operation to be called.
    reg.Register<OnPickEvent>("OnPickEvent")
        .Field("IsInTrigger", &OnPickEvent::IsInTrigger)
        .Field("PickEvent", &OnPickEvent::PickEvent)
        .Field("DropEvent", &OnPickEvent::DropEvent);
    reg.Register<Pickable_Data>("Pickable_Data").Field("hud", &Pickable_Data::hud);

    // Has no operations: its events fire from the component's own Awake, OnEnable, OnDisable and
    // Start.
    reg.Register<EventTrigger>("EventTrigger")
        .Field("CreatedEvent", &EventTrigger::CreatedEvent)
        .Field("EnabledEvent", &EventTrigger::EnabledEvent)
        .Field("DisabledEvent", &EventTrigger::DisabledEvent)
        .Field("FirstFrameEvent", &EventTrigger::FirstFrameEvent);
    reg.Register<DelayTrigger>("DelayTrigger")
        .Field("OnDelayTrigger", &DelayTrigger::OnDelayTrigger)
        .Operation("TriggerDelay", &DelayTrigger::TriggerDelay);
    reg.Register<StartCleaning>("StartCleaning").Field("Anim", &StartCleaning::Anim).Field("UseKey", &StartCleaning::UseKey);
}
