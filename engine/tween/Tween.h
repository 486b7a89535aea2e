// A handle to a running tween: a slot index and a generation, so a handle to a finished (or
// killed) tween reads as inactive and every setter on it does nothing. Setters return the handle,
// so a tween reads as one chain:
//   Tweens::Scale(panel, 1.4f, 0.45f).SetEase(Ease::OutBack).OnComplete([&] { ... });
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

class Tween {
public:
    Tween() = default;
    Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

    // Seconds before it starts (start values are taken when it starts).
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // `count` plays in all (-1: forever); Yoyo plays every second one backwards.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on real time (ignores the time scale) when true; game time is the default.
    Tween& SetUpdate(bool realTime);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetId(std::string id);
    // Links the tween to an object: killed with it, found by Tweens::Kill(object).
    Tween& SetTarget(const Object& target);
    Tween& OnComplete(std::function<void()> fn);
    // After every update, with the tween's progress applied.
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // Kills it (with `complete`, jumps to the end first and runs the completion callback).
    void Kill(bool complete = false);
    // Jumps to the end: sets the end value and runs the completion callback.
    void Complete();
    // Back to the start values and the delay, then plays again.
    void Restart();
    void Pause();
    void Play();

    bool IsActive() const;   // not finished or killed
    bool IsPlaying() const;  // active, not paused and past its delay
    // Seconds of the tween's clock since it started (delay excluded).
    float Elapsed() const;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    bool operator==(const Tween&) const = default;

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0 never names a tween
};

}  // namespace engine
