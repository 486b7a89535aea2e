/*
 * Registers the tutorial, timeline, animation-callback and ad-break components, each under the
 * text name by which the registry knows it. Data members go in through Field and methods through
 * Operation. The two tutorial types share most of their entries, so a helper template adds the
 * common part and each then adds its own. AnimationData goes in as a record because it is a plain
 * struct stored inside AnimationEvents. The include of AnimationClip.h completes a type that
 * AnimationEvents.h only forward-declares.
 */
#include "gameplay/CutsceneTypes.h"

#include "ads/TimelineAdsController.h"
#include "ads/VexPlayable.h"
#include "engine/anim/AnimationClip.h"
#include "engine/input/TouchControl.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/AnimationEvents.h"
#include "gameplay/TimelineController.h"
#include "gameplay/TimelineEvent.h"
#include "gameplay/TimelineManager.h"
#include "gameplay/Toturial.h"
#include "gameplay/Toturial_.h"

namespace {

// Adds the entries that Toturial and Toturial_ have in common. The fields are named through T, so
// instantiating this for a type that lacks one of them fails to compile. A field added here
// appears on both components, while one that belongs to a single type has to go in
// RegisterCutsceneTypes.
template <class T>
void TutorialFields(engine::ComponentSchema<T>& s) {
    // ShowToturial is overloaded, so its bare address would be ambiguous and the casts select by
    // parameter list. The text names must differ too: "ShowToturial" stands for the overload that
    // takes a float, "ShowToturialNow" for the one without arguments.
    s.Field("toturialObject", &T::toturialObject)
        .Field("AxisInput", &T::AxisInput)
        .Field("ButtonInput", &T::ButtonInput)
        .Field("DefaultParent", &T::DefaultParent)
        .Field("ToturialParent", &T::ToturialParent)
        .Field("ManualBtn", &T::ManualBtn)
        .Field("OtherControls", &T::OtherControls)
        .Field("OtherControlNames", &T::OtherControlNames)
        .Field("OnEventDone", &T::OnEventDone)
        .Field("ShowingToturial", &T::ShowingToturial)
        .Field("IndexOrderNo", &T::IndexOrderNo)
        .Operation("ShowToturial", static_cast<void (Toturial::*)(float)>(&Toturial::ShowToturial))
        .Operation("ShowToturialNow", static_cast<void (Toturial::*)()>(&Toturial::ShowToturial))
        .Operation("ManualBtnChk", &Toturial::ManualBtnChk);
}

}  // namespace

void RegisterCutsceneTypes() {
    auto& reg = engine::ComponentRegistry::Global();
    // Kept in a named variable because it is used twice: the helper takes it by non-const
    // reference, then the type's own operation is added to it.
    auto tutorial = reg.Register<Toturial>("Toturial");
    TutorialFields(tutorial);
    tutorial.Operation("ToturialSystem", &Toturial::ToturialSystem);
    auto timed = reg.Register<Toturial_>("Toturial_");
    TutorialFields(timed);
    // ShowToturialOneTime and ShowToturial_OneTime are separate methods, as are EndToturial and
    // End_Toturial. The underscore is all that tells the names apart, so text that refers to them
    // must be spelled exactly.
    timed.Field("ToturialOffTime", &Toturial_::ToturialOffTime)
        .Operation("ToturialSystem", &Toturial_::ToturialSystem)
        .Operation("ShowToturialOneTime", &Toturial_::ShowToturialOneTime)
        .Operation("EndToturial", &Toturial_::EndToturial)
        .Operation("ShowToturial_OneTime", &Toturial_::ShowToturial_OneTime)
        .Operation("End_Toturial", &Toturial_::End_Toturial);

    // The strings copy the members' mixed capitals, "IsTimelinePlaying" but "isTimelineSkipped";
    // evening out one side alone would leave name and member different.
    reg.Register<TimelineManager>("TimelineManager")
        .Field("timelineController", &TimelineManager::timelineController)
        .Field("playableDirector", &TimelineManager::playableDirector)
        .Field("SkipButton", &TimelineManager::SkipButton)
        .Field("skipFor_TimelinePrompt", &TimelineManager::skipFor_TimelinePrompt)
        .Field("skipFor_TimelinePromptPanel", &TimelineManager::skipFor_TimelinePromptPanel)
        .Field("timelineDurationPanel", &TimelineManager::timelineDurationPanel)
        .Field("timelineDurationText", &TimelineManager::timelineDurationText)
        .Field("IsTimelinePlaying", &TimelineManager::IsTimelinePlaying)
        .Field("isTimelineSkipped", &TimelineManager::isTimelineSkipped)
        .Operation("Show_Timeline_Panel_Status", &TimelineManager::Show_Timeline_Panel_Status)
        .Operation("SkipTimeline", &TimelineManager::SkipTimeline);
    reg.Register<TimelineController>("TimelineController")
        .Field("showSkipBtn", &TimelineController::showSkipBtn)
        .Field("director", &TimelineController::director)
        .Field("isEndTimeline", &TimelineController::isEndTimeline)
        .Operation("PlayTimeline", &TimelineController::PlayTimeline);
    reg.Register<TimelineEvent>("TimelineEvent")
        .Field("cameras", &TimelineEvent::cameras)
        .Field("MainCam", &TimelineEvent::MainCam)
        .Field("EnabledEvent", &TimelineEvent::EnabledEvent)
        .Field("DisabledEvent", &TimelineEvent::DisabledEvent);
    // These are the four members a designer fills in per entry; AnimationEvents::Start reads the
    // first three and MyFunction invokes the fourth.
    reg.RegisterRecord<AnimationData>("AnimationData")
        .Field("ClipName", &AnimationData::ClipName)
        .Field("animation", &AnimationData::animation)
        .Field("CallTime", &AnimationData::CallTime)
        .Field("AnimationEvent", &AnimationData::AnimationEvent);
    // Anim and AnimationHashCodes are left out because Start fills them in at run time.
    // "MyFunction" is also the function name Start writes into its clip callbacks, so the two
    // strings have to stay the same.
    reg.Register<AnimationEvents>("AnimationEvents")
        .Field("animationData", &AnimationEvents::animationData)
        .Operation("MyFunction", &AnimationEvents::MyFunction);

    reg.Register<VexPlayable>("VexPlayable")
        .Field("PlayOnAwake", &VexPlayable::PlayOnAwake)
        .Field("CanPlayAd", &VexPlayable::CanPlayAd)
        .Operation("playCutscene", &VexPlayable::playCutscene);
    // The field named "Toturial" is a member of this controller and separate from the component
    // type registered under that name above.
    reg.Register<TimelineAdsController>("TimelineAdsController")
        .Field("timelinePanel", &TimelineAdsController::timelinePanel)
        .Field("DurationTxt", &TimelineAdsController::DurationTxt)
        .Field("SkipBtn", &TimelineAdsController::SkipBtn)
        .Field("SkipBigBtn", &TimelineAdsController::SkipBigBtn)
        .Field("Toturial", &TimelineAdsController::Toturial)
        .Field("BgImage", &TimelineAdsController::BgImage)
        .Field("CanPlayAd", &TimelineAdsController::CanPlayAd)
        .Operation("SkipCutscene", &TimelineAdsController::SkipCutscene);
}
