// The overlay tutorials: lifted overlay, disabled controls, the taught input or the manual button
// ending them once, the off-time delay and the one-time memory.
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "gameplay/Toturial.h"
#include "gameplay/Toturial_.h"
#include "tests/common/World.h"

namespace {

using engine::GameObject;

// A HUD with a joystick area and a jump button (the other controls), the move hint under the
// HUD (third child), a tutorial layer and a manual "Got it" button.
struct TutorialRig {
    engine::testing::World world;
    GameObject* hud = nullptr;
    GameObject* hint = nullptr;
    engine::TouchButton* jump = nullptr;
    engine::TouchButton* look = nullptr;
    engine::Button* manual = nullptr;
    int done = 0;
    bool controlsOnWhenDone = false;

    // Builds the scene for either tutorial class and returns its component. Call it once per rig,
    // before touching hint, jump, look or manual, which are null until then. The returned
    // reference belongs to the rig's world and dies with it.
    template <class T>
    T& Make(bool withOffTime) {
        RegisterAllTypes();
        world.LoadJson(R"({"objects": []})");
        hud = &world.Create("HUD");
        // Two siblings go before the hint and one after it, so its index is 2. Once it is lifted
        // out, the HUD keeps three children, and a plain reparent would put the hint back at index
        // 3. The sibling index check in the first test depends on that difference.
        world.Create("First").GetTransform().SetParent(&hud->GetTransform());
        world.Create("Second").GetTransform().SetParent(&hud->GetTransform());
        hint = &world.Create("MoveHint");
        hint->GetTransform().SetParent(&hud->GetTransform());
        world.Create("Fourth").GetTransform().SetParent(&hud->GetTransform());
        jump = &world.Create("Jump").AddComponent<engine::TouchButton>();
        look = &world.Create("Look").AddComponent<engine::TouchButton>();
        manual = &world.Create("GotIt").AddComponent<engine::Button>();
        GameObject& layer = world.Create("TutorialLayer");
        // The layer stays inactive while the component is added and its fields are filled, so
        // activation below finds the hint, inputs, button and controls already set.
        layer.SetActive(false);
        T& t = layer.AddComponent<T>();
        t.toturialObject = engine::Ref<GameObject>(hint);
        t.AxisInput = "Horizontal";
        t.ButtonInput = 112;
        t.ManualBtn = engine::Ref<engine::Button>(manual);
        t.OtherControls = {engine::Ref<engine::TouchControl>(jump), engine::Ref<engine::TouchControl>(look)};
        // The untaken branch is discarded at compile time, so ToturialOffTime has to exist only in
        // Toturial_. For Toturial the withOffTime argument has no effect.
        if constexpr (std::is_same_v<T, Toturial_>) t.ToturialOffTime = withOffTime ? 1.0f : 0.0f;
        // The controls are sampled inside the event, because a check after the call returns could
        // not tell whether they came back before or after it. The lambda keeps this pointer, so
        // the rig must stay where it was built.
        t.OnEventDone.AddListener([this] {
            ++done;
            controlsOnWhenDone = jump->Enabled() && look->Enabled();
        });
        layer.SetActive(true);  // creation: captures the overlay's place
        world.Step();
        return t;
    }
    // True needs both controls enabled; one disabled control is enough for false.
    bool ControlsOn() const { return jump->Enabled() && look->Enabled(); }
    engine::InputSystem& Input() { return *engine::Input::System(); }
};

// The last value sends both taught inputs in the same frame, which must still count as a single
// ending.
enum class Ending { Axis, Key, ManualButton, AxisAndKeyInOneFrame };

struct EndCase {
    const char* name;
    Ending ending;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name as the parameter of
// a failing test instead of its raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TutorialEnds : public ::testing::TestWithParam<EndCase> {
protected:
    // Carries out the ending under test with the same axis name and key number that Make gave the
    // tutorial. The input is held for two frames, so the later check that done is 1 also shows
    // that a held input does not end the tutorial twice.
    void Perform(TutorialRig& rig) {
        switch (GetParam().ending) {
            case Ending::Axis: rig.Input().SetAxisRaw("Horizontal", 1); break;
            case Ending::Key: rig.Input().SetKey(112, true); break;
            case Ending::ManualButton: rig.manual->onClick.Invoke(); break;
            case Ending::AxisAndKeyInOneFrame:
                rig.Input().SetAxisRaw("Horizontal", 1);
                rig.Input().SetKey(112, true);
                break;
        }
        rig.world.Step(2);
        // Both inputs are released whichever case ran; for the manual button this changes nothing.
        rig.Input().SetAxisRaw("Horizontal", 0);
        rig.Input().SetKey(112, false);
    }
};

TEST_P(TutorialEnds, ToturialEndsAtOnceOnceWithTheControlsBackFirst) {
    TutorialRig rig;
    Toturial& t = rig.Make<Toturial>(false);
    // The index has to be read before ShowToturial, which moves the hint to another parent.
    const int index = rig.hint->GetTransform().GetSiblingIndex();
    t.ShowToturial();
    EXPECT_TRUE(t.ShowingToturial);
    EXPECT_EQ(rig.hint->GetTransform().Parent(), &t.GetTransform()) << "lifted into the tutorial layer";
    EXPECT_FALSE(rig.ControlsOn());
    rig.world.Step(3);
    EXPECT_EQ(rig.done, 0) << "waits for the taught input";
    Perform(rig);
    EXPECT_EQ(rig.done, 1) << "ends once";
    EXPECT_TRUE(rig.controlsOnWhenDone) << "controls restored before OnEventDone";
    EXPECT_TRUE(rig.ControlsOn());
    EXPECT_EQ(rig.hint->GetTransform().Parent(), &rig.hud->GetTransform());
    EXPECT_EQ(rig.hint->GetTransform().GetSiblingIndex(), index);
    EXPECT_FALSE(t.GetGameObject().ActiveSelf());
}

// With an off time of 1 second, the ending splits in two: the input clears ShowingToturial, while
// the event, the controls and the hint's return wait. The two frames inside Perform already use
// part of that second, so advancing 1.0 more passes its end.
TEST_P(TutorialEnds, Toturial_StaysItsOffTimeThenEndsOnce) {
    TutorialRig rig;
    Toturial_& t = rig.Make<Toturial_>(true);
    t.ShowToturial();
    Perform(rig);
    EXPECT_FALSE(t.ShowingToturial) << "the checks stop at the input";
    EXPECT_EQ(rig.done, 0) << "the overlay stays ToturialOffTime longer";
    EXPECT_FALSE(rig.ControlsOn());
    rig.world.Advance(1.0);
    EXPECT_EQ(rig.done, 1);
    EXPECT_TRUE(rig.controlsOnWhenDone);
    EXPECT_EQ(rig.hint->GetTransform().Parent(), &rig.hud->GetTransform());
}

// Four endings times two parameterized tests give eight tests.
INSTANTIATE_TEST_SUITE_P(Table, TutorialEnds,
                         ::testing::Values(EndCase{"axis", Ending::Axis}, EndCase{"key", Ending::Key},
                                           EndCase{"manual_button", Ending::ManualButton},
                                           EndCase{"axis_and_key_in_one_frame", Ending::AxisAndKeyInOneFrame}));

// The early tap must neither end anything nor use up the button. After that, done has to equal the
// showing number, which catches an ending that is missing as well as one counted twice in the
// second round.
TEST(Toturial, AnEarlyManualTapIsIgnoredAndTheButtonServesEveryShowing) {
    TutorialRig rig;
    Toturial& t = rig.Make<Toturial>(false);
    rig.manual->onClick.Invoke();  // before the tutorial shows
    EXPECT_EQ(rig.done, 0);
    for (int showing = 1; showing <= 2; ++showing) {
        t.ShowToturial(0.5f);
        // The show delay is 0.5 seconds, so 0.6 puts the tutorial on screen before the tap.
        rig.world.Advance(0.6);
        ASSERT_TRUE(t.ShowingToturial);
        EXPECT_FALSE(rig.ControlsOn());
        rig.manual->onClick.Invoke();
        EXPECT_EQ(rig.done, showing);
        EXPECT_TRUE(rig.ControlsOn()) << "showing " << showing;
    }
}

TEST(Toturial, ControlsNamedFromAnotherSceneAreSwitchedOffAndOnToo) {
    TutorialRig rig;
    Toturial& t = rig.Make<Toturial>(false);
    // This button is not in OtherControls, so only the lookup by name can reach it. The second
    // name matches no object and must not stop the first from being handled.
    auto& fire = rig.world.Create("FireButton").AddComponent<engine::TouchButton>();
    t.OtherControlNames = {"FireButton", "NoSuchButton"};
    t.ShowToturial();
    EXPECT_FALSE(fire.Enabled());
    rig.manual->onClick.Invoke();
    EXPECT_TRUE(fire.Enabled());
}

TEST(Toturial, AChainedTutorialOnOnEventDoneKeepsTheControlsOff) {
    TutorialRig rig;
    Toturial& first = rig.Make<Toturial>(false);
    GameObject& secondLayer = rig.world.Create("SecondLayer");
    Toturial& second = secondLayer.AddComponent<Toturial>();
    second.toturialObject = engine::Ref<GameObject>(&rig.world.Create("LookHint"));
    second.OtherControls = first.OtherControls;
    rig.world.Step();
    // The second tutorial starts from inside the first one's event and shares its controls. The
    // first must restore them before raising the event; restoring afterwards would undo what the
    // second has just switched off.
    first.OnEventDone.AddListener([&] { second.ShowToturial(); });
    first.ShowToturial();
    rig.manual->onClick.Invoke();
    EXPECT_TRUE(second.ShowingToturial);
    EXPECT_FALSE(rig.ControlsOn()) << "the second tutorial's controls stay off";
}

TEST(Toturial_, OneTimeTutorialIsRememberedWhenShownNotWhenScheduled) {
    TutorialRig rig;
    Toturial_& t = rig.Make<Toturial_>(false);
    // The key starts with the hint's object name, so renaming the hint in Make changes it.
    const std::string key = "MoveHint (GameObject)ToturialDone";
    EXPECT_EQ(t.OneTimeKey(), key);
    t.ShowToturial_OneTime(2);
    rig.world.Advance(1.0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 0) << "not shown yet";
    // 1.0 and 1.1 add up to 2.1 seconds, just past the requested delay of 2. The key must change
    // from 0 to 1 in this stretch and not when the call is made.
    rig.world.Advance(1.1);
    EXPECT_TRUE(t.ShowingToturial);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 1) << "stored once shown";
    rig.manual->onClick.Invoke();
    rig.world.Step();
    t.ShowToturial_OneTime(0);
    rig.world.Advance(0.5);
    EXPECT_FALSE(t.ShowingToturial) << "a later call shows nothing";
}

TEST(Toturial_, ShowToturialOneTimeShowsUntilEndToturialStoresToturialDone) {
    TutorialRig rig;
    Toturial_& t = rig.Make<Toturial_>(false);
    // Ending by the button stores nothing for this variant, so the second call must show the
    // tutorial again. Only the explicit EndToturial below makes the third call show nothing.
    for (int i = 0; i < 2; ++i) {
        t.ShowToturialOneTime(0);
        rig.world.Step(2);
        EXPECT_TRUE(t.ShowingToturial) << "call " << i;
        rig.manual->onClick.Invoke();
        rig.world.Step(2);
    }
    t.EndToturial();
    // This key carries no object name, unlike the one OneTimeKey returns.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ToturialDone"), 1);
    t.ShowToturialOneTime(0);
    rig.world.Step(2);
    EXPECT_FALSE(t.ShowingToturial);
}

}  // namespace
