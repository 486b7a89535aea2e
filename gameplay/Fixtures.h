// The fixtures of the house: a door that swings open once its key is found, a drawer that slides
// in and out, a clock that moves, a painting that falls, a water dispenser that runs for ten
// seconds, and fixtures with no reaction of their own (basketball, cat bed, remote).
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "gameplay/Dropables.h"

class Door : public Dropables {
public:
    static constexpr float kOpenAngle = 100.0f;
    static constexpr float kSwingSeconds = 1.0f;
    static constexpr const char* kLockedNotice = "Find The Door Key";

    bool IsOpen = false;
    bool IsKeyFound = false;
    engine::Event DoorLocked;
    // What a press on the locked door tells the player: a sealed vault has no key to find.
    std::string LockedNotice = kLockedNotice;

    // Fires OnClickEvents, then the door's reaction (which reports progress itself).
    void ActionEvent() override;
    void SpecificOnInteract() override;
    void KeyFound() { IsKeyFound = true; }
};

// Slides between its closed pose (where it starts, when it starts closed) and the closed pose
// minus OpenOffset. A press while the drawer moves is ignored, so it never leaves its track.
class Drawer : public Dropables {
public:
    static constexpr float kMoveSeconds = 1.0f;

    bool IsOpen = false;
    engine::Vector3 OpenOffset{0, 0, 0};

    void Start() override;
    void ActionEvent() override;
    void SpecificOnInteract() override;
    bool Moving() const { return move_.IsActive(); }

private:
    engine::Vector3 closedPose_{0, 0, 0};
    engine::Tween move_;
};

// Every press moves it by MoveOffset from where it is; OnDone fires when a move ends.
class Clock : public Dropables {
public:
    static constexpr float kMoveSeconds = 1.0f;

    engine::Vector3 MoveOffset{0, 0, 0};
    engine::Event OnDone;

    void SpecificOnInteract() override;
};

class Painting : public Dropables {
public:
    engine::Ref<engine::Rigidbody> body;

    void Start() override;
    // Falls, and leaves detection.
    void SpecificOnInteract() override;
};

class WaterDispencer : public Dropables {
public:
    static constexpr float kRunSeconds = 10.0f;

    engine::Ref<engine::GameObject> WaterParticles;
    bool IsOpen = false;

    void SpecificOnInteract() override;
    void TurnOffWater();
};

class BasketBall : public Dropables {};
class CatBed : public Dropables {};
class Remote : public Dropables {};
