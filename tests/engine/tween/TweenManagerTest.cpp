/*
 * Runs tweens frame by frame in a test world and checks the values they write, their callbacks and
 * the life of their handles. The Tweens functions start a tween and return a handle for chained
 * settings; stepping the world moves it on, and finishing or killing it frees its record for
 * reuse. Targets are transforms, canvas groups, images or plain float callbacks, and the last test
 * starts tweens from components authored in JSON. Expected values follow from start, end, duration
 * and ease, with tolerances for whole frames.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "tests/common/World.h"

namespace engine {
namespace {

struct TweenManagerTest : ::testing::Test {
    // Registered before any test loads JSON, where "TweenAnimation" is found by its type name.
    TweenManagerTest() {
        RegisterUiTypes();
        RegisterTweenTypes();
    }
    testing::World world;  // 60 frames per second
    // Declared after world because its initialiser uses it: members are built in order of
    // declaration.
    TweenManager& tweens = world.runtime().Get<TweenManager>();
};

TEST_F(TweenManagerTest, MovesAfterItsDelayAndCompletesOnce) {
    Transform& t = world.Create("Panel").GetTransform();
    t.SetPosition({-220, 5, 1});
    int completed = 0;
    // The delay comes before the duration, so the move runs from 0.25 s to 0.75 s.
    Tween tw = Tweens::MoveX(t, 310, 0.5f).SetEase(Ease::InOutSine).SetDelay(0.25f).OnComplete([&] { ++completed; });
    world.Advance(0.25);
    EXPECT_NEAR(t.Position().x, -220, 1e-3) << "still waiting";
    world.Advance(0.25);
    // The middle of -220 and 310 is 45. The ease is steepest here, about 28 units a frame, so a
    // tolerance of 2 would show a slip of a single frame.
    EXPECT_NEAR(t.Position().x, 45, 2) << "half way in time, half way with in-out-sine";
    EXPECT_EQ(t.Position().y, 5) << "only x moves";
    EXPECT_TRUE(tw.IsActive());
    // 0.8 s in total, just past the end at 0.75 s.
    world.Advance(0.3);
    EXPECT_FLOAT_EQ(t.Position().x, 310);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive()) << "a finished tween's handle reads inactive";
    // Had this callback been taken and run, completed would read 11.
    tw.SetDelay(5).OnComplete([&] { completed += 10; });
    world.Advance(1);
    EXPECT_EQ(completed, 1) << "setters on a dead handle do nothing";
}

TEST_F(TweenManagerTest, LocalRotationTakesTheShortestWay) {
    Transform& t = world.Create("Door").GetTransform();
    t.SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees and passes 0 half way; the long way of 340
    // degrees would be at 180 by then.
    Tweens::LocalRotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
    world.Advance(0.5);
    const float y = t.LocalEulerAngles().y;
    // Rounding can leave the angle on either side of 0, where it reads as just above 0 or just
    // below 360.
    EXPECT_TRUE(y < 0.6f || y > 359.4f) << "through 0, not through 180: " << y;
    world.Advance(0.6);
    EXPECT_NEAR(t.LocalEulerAngles().y, 10, 1e-3);
    // The door swing: closed to 100 degrees about the vertical axis and back.
    t.SetLocalEulerAngles({0, 0, 0});
    Tweens::LocalRotate(t, {0, 100, 0}, 1);
    world.Advance(1.1);
    EXPECT_NEAR(t.LocalEulerAngles().y, 100, 1e-3);
    EXPECT_NEAR(t.LocalEulerAngles().x, 0, 1e-3);
}

TEST_F(TweenManagerTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform& a = world.Create("A").GetTransform();
    Transform& b = world.Create("B").GetTransform();
    int completions = 0, kills = 0;
    // Separate counters for completion and kill, because a plain kill must call OnKill and not
    // OnComplete.
    Tweens::Scale(a, 0.0f, 1).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    Tweens::LocalRotate(a, {0, 0, 90}, 1);
    Tweens::Scale(b, 2.0f, 1);
    world.Step(3);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(tweens.CountOfTarget(a), 2);
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    // Two tweens were killed but only the scale had an OnKill callback.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completions, 0) << "a kill does not complete";
    // Taken after the kill, part of the way from 1 to 0; 1.5 s would have finished the scale had
    // it gone on.
    const Vector3 frozen = a.LocalScale();
    world.Advance(1.5);
    EXPECT_EQ(a.LocalScale(), frozen);
    EXPECT_FLOAT_EQ(b.LocalScale().x, 2);
    // Killing with completion jumps to the end.
    Tweens::Scale(a, 3.0f, 10).OnComplete([&] { ++completions; });
    // No frame has run since this 10 s tween was made, so the 3 below comes from the kill alone.
    Tweens::Kill(a, true);
    EXPECT_FLOAT_EQ(a.LocalScale().x, 3);
    EXPECT_EQ(completions, 1);
    // A game object stands for its components.
    auto& panelGo = world.Create("Panel");
    Tweens::Scale(panelGo.GetTransform(), 2.0f, 1);
    Tweens::Fade(panelGo.AddComponent<CanvasGroup>(), 0, 1);
    // Counts both tweens, one on the transform and one on the canvas group, though neither was
    // started on the game object itself.
    EXPECT_EQ(Tweens::Kill(panelGo), 2);
    // A destroyed target ends its tweens quietly.
    Tweens::Scale(b, 5.0f, 1).OnComplete([&] { ++completions; });
    // Destroyed before the tween's first frame: its OnComplete must not run, and the tween must
    // still leave the active list.
    Object::Destroy(&b.GetGameObject());
    world.Advance(1.2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, GameTimeStallsAtTimeScaleZeroWhileRealTimeGoesOn) {
    auto& go = world.Create("Controls");
    auto& group = go.AddComponent<CanvasGroup>();
    auto& fill = world.Create("Gauge").AddComponent<Image>();
    fill.fillAmount = 0;
    Tweens::Fade(group, 0, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time; the fade above stays on game time, which is
    // the default.
    Tweens::FillAmount(fill, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    world.Advance(0.5);
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
    EXPECT_NEAR(fill.fillAmount, 0.5f, 0.02f);
    Time::SetTimeScale(0);
    // Four times what the fill still needs, while the fade must not move from 0.5.
    world.Advance(2);
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f) << "paused";
    EXPECT_FLOAT_EQ(fill.fillAmount, 1) << "real time went on";
    Time::SetTimeScale(1);
    // The fade has 0.5 s left and resumes where it stood.
    world.Advance(0.6);
    EXPECT_FLOAT_EQ(group.alpha, 0);
}

TEST_F(TweenManagerTest, FloatTweensReportEveryUpdateAndLoop) {
    std::vector<float> seen;
    Tweens::Float(0, 1, 0.1f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    world.Advance(0.2);
    // 0.1 s is six frames of 1/60 s, each reporting at least one value.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // Two yoyo loops go there and back.
    Transform& t = world.Create("Pulse").GetTransform();
    int done = 0;
    // Each loop takes 0.5 s: from 1 to 2, then back to 1, so completion comes once, after 1 s, and
    // not after each loop.
    Tweens::Scale(t, 2.0f, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    world.Advance(0.5);
    // One frame changes the scale by 2 / 60 = 0.033, so 0.05 allows for being a frame off the
    // turning point.
    EXPECT_NEAR(t.LocalScale().x, 2, 0.05);
    world.Advance(0.55);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenManagerTest, ShakeReturnsToTheStart) {
    Transform& cam = world.Create("Camera").GetTransform();
    cam.SetLocalEulerAngles({10, 20, 0});
    const Quaternion start = cam.LocalRotation();
    Tweens::ShakeRotation(cam, 0.5f, {5, 5, 5}, 20, 90);
    bool moved = false;
    // 25 frames are about 0.42 s, so all the samples fall within the 0.5 s shake.
    for (int i = 0; i < 25; ++i) {
        world.Step();
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // and its sign is dropped because q and -q are the same rotation. Below 0.99999 means
        // turned by more than about half a degree.
        moved = moved || std::abs(glm::dot(cam.LocalRotation(), start)) < 0.99999f;
    }
    EXPECT_TRUE(moved);
    world.Advance(0.2);
    EXPECT_NEAR(std::abs(glm::dot(cam.LocalRotation(), start)), 1.0f, 1e-6);
}

// A gun's shake: 0.1 s, strength 1, vibrato 1. Vibrato x duration is 0.1 swings; the camera must
// still visibly turn (by most of a degree) and come back.
TEST_F(TweenManagerTest, AShortLowVibratoShakeStillTurnsTheCamera) {
    Transform& cam = world.Create("Camera").GetTransform();
    const Quaternion start = cam.LocalRotation();
    Tweens::ShakeRotation(cam, 0.1f, {1, 1, 1}, 1, 1, true);
    float most = 0;
    // Six frames cover the whole 0.1 s; the peak is kept because the last frame may already be
    // back at the start.
    for (int i = 0; i < 6; ++i) {
        world.Step();
        // Rounding can push the dot product slightly above 1, where acos gives NaN, hence the min.
        // The doubling turns the half angle into the full one.
        const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(cam.LocalRotation(), start)))));
        most = std::max(most, angle);
    }
    EXPECT_GT(most, 0.8f) << "degrees turned at the peak";
    world.Advance(0.1);
    EXPECT_NEAR(std::abs(glm::dot(cam.LocalRotation(), start)), 1.0f, 1e-6);
}

TEST_F(TweenManagerTest, ThePoolIsReusedAndOldHandlesStayDead) {
    Transform& t = world.Create("Thing").GetTransform();
    std::vector<Tween> first;
    for (int i = 0; i < 200; ++i) first.push_back(Tweens::LocalMoveX(t, float(i), 0.05f));
    world.Advance(0.2);
    // Taken once the first 200 have finished, so it is the size the pool needs for one round.
    const std::size_t capacity = tweens.Capacity();
    EXPECT_GE(capacity, 200u);
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 200; ++i) Tweens::LocalMoveX(t, float(i), 0.05f);
        // Four times the tween's length, so each round has given its records back before the next
        // one asks for them.
        world.Advance(0.2);
    }
    EXPECT_EQ(tweens.Capacity(), capacity) << "finished records are reused";
    // The later rounds took over the slots these 200 handles point to.
    for (auto& h : first) EXPECT_FALSE(h.IsActive()) << "a reused slot does not revive an old handle";
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, AuthoredAnimationsRestartById) {
    // Both animations sit on one object and differ in id. Only the first has autoPlay, so the
    // second stays still until it is restarted by id.
    world.LoadJson(R"({"objects": [
      {"id": "icon", "name": "Icon", "transform": {"scale": [1, 1, 1]}, "components": [
        {"type": "TweenAnimation", "id": "AppOpen_Icon", "animationType": "Scale", "endValueV3": [2, 2, 2],
         "duration": 0.5, "easeType": "Linear", "autoPlay": true},
        {"type": "TweenAnimation", "id": "Inhouse_Icon", "animationType": "LocalRotate", "endValueV3": [0, 0, 90],
         "duration": 0.5, "autoPlay": false}]}
    ]})");
    Transform& t = world.Find("Icon")->GetTransform();
    world.Advance(0.7);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2);
    EXPECT_NEAR(t.LocalEulerAngles().z, 0, 1e-3) << "not played yet";
    EXPECT_GE(TweenAnimation::RestartById(world.Find("Icon")->GetComponent<Transform>()->GetGameObject(), "AppOpen_Icon"), 1);
    world.Step();
    // One frame into 0.5 s is a scale of about 1.03; without the jump back to the start it would
    // still be 2.
    EXPECT_LT(t.LocalScale().x, 1.1f) << "back to the start and playing again";
    world.Advance(0.3);
    // 19 frames after the restart: 1 + 0.317 / 0.5 is about 1.63, inside the tolerance.
    EXPECT_NEAR(t.LocalScale().x, 1.6f, 0.05f);
    // This form takes no game object and also starts an animation that has never played.
    Tweens::RestartById("Inhouse_Icon");
    world.Advance(0.6);
    EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-2);
    // An id that matches nothing is no error: the count is 0.
    EXPECT_EQ(Tweens::RestartById("Nothing"), 0);
}

}  // namespace
}  // namespace engine
