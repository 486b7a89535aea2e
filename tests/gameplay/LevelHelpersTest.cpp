/*
 * Runs two small level components in a scratch world and checks what they do frame by frame. One
 * mirrors a held key into an animator bool; the other moves its object under the UI manager's
 * control group and then removes itself. The tests build their objects in code, step the world and
 * read the result back from the scene.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelTriggers.h"
#include "gameplay/UISender.h"
#include "tests/gameplay/HeistWorld.h"

namespace engine::testing {
namespace {

TEST(StartCleaningTest, PlayingFollowsTheHeldKey) {
    HeistWorld h;
    auto& mop = h.world.Create("Mop");
    auto& body = h.world.Create("MopBody");
    body.GetTransform().SetParent(&mop.GetTransform(), false);
    auto& anim = body.AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Mop";
    AnimatorParameter playing;
    playing.name = "Playing";
    playing.type = AnimatorParameterType::Bool;
    controller->parameters.push_back(playing);
    AnimatorState idle;
    idle.name = "idle";
    controller->states.push_back(idle);
    anim.SetController(controller);
    auto& cleaning = mop.AddComponent<StartCleaning>();
    cleaning.UseKey = 99;
    auto& input = h.world.runtime().Get<InputSystem>();
    h.world.Step();
    ASSERT_EQ(cleaning.Anim.Get(), &anim) << "found among the children at the first frame";
    // Two held frames in a row tell a held key from a key press: a check for the press alone would
    // drop the bool on the second frame.
    const struct {
        bool held;
    } frames[] = {{true}, {true}, {false}, {true}, {false}};
    for (const auto& f : frames) {
        input.SetKey(99, f.held);
        h.world.Step();
        EXPECT_EQ(anim.GetBool("Playing"), f.held);
    }
}

TEST(UISenderTest, JoinsTheControlGroupOnceTheGameManagerIsLive) {
    HeistWorld h;
    auto& group = h.world.Create("Controls").AddComponent<CanvasGroup>();
    UIManager::Instance()->controlGroup = &group;
    auto& hint = h.world.Create("HintArrow");
    hint.AddComponent<UISender>();
    // Three frames without a manager show that the component keeps waiting instead of giving up.
    h.world.Step(3);
    EXPECT_EQ(hint.GetTransform().Parent(), nullptr) << "no game manager yet";
    EXPECT_NE(hint.GetComponent<UISender>(), nullptr);
    h.world.Add<GameManager>("GameManager");
    h.world.Step(2);
    EXPECT_EQ(hint.GetTransform().Parent(), &group.GetTransform());
    EXPECT_EQ(hint.GetComponent<UISender>(), nullptr) << "it removes itself";
}

}  // namespace
}  // namespace engine::testing
